/*
 * Flattens the canvas hierarchies into a draw-ordered list of graphics. A recursive walk carries
 * the inherited placement, mask, alpha, hit flags and sorting order down by value, updates them
 * from the components on each object, and stamps the result onto that object's graphics before
 * visiting the children. A final stable sort by sorting order keeps the walk order among equals.
 */
#include "engine/ui/ui_tree.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

namespace {

// What a subtree inherits from above; every graphic in it gets a copy.
using WalkState = UiElementVisit;

// The axis-aligned box around four corners. A diamond with corners (0,-1), (1,0), (0,1) and (-1,0)
// gives the box from (-1,-1) to (1,1).
Rect boundsOf(const Vector2 corners[4]) {
    Vector2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
        hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
    }
    return Rect::fromMinMax(lo, hi);
}

// The state is a copy, so what one child changes reaches its own descendants but not its siblings.
void walk(SceneObject& object, WalkState state, bool isRoot, std::vector<UiElementVisit>& out) {
    if (!object.activeInHierarchy()) return;
    Transform& t = object.transform();
    // The root's own transform is skipped because canvas space is the root's local space.
    if (!isRoot) state.toCanvas = state.toCanvas * Matrix4x4::trs(t.localPosition(), t.localRotation(), t.localScale());

    // One look at the components: casts are what a walk spends its time on.
    Canvas* nested = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    RectTransform* rt = nullptr;
    size_t firstGraphic = out.size();
    for (const auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        const Component& component = *c;
        // Exact type comparison is cheaper than a cast, but a class derived from one of these four
        // would not match here.
        const std::type_info& type = typeid(component);
        if (type == typeid(RectTransform)) rt = static_cast<RectTransform*>(c.get());
        else if (type == typeid(Canvas)) nested = static_cast<Canvas*>(c.get());
        else if (type == typeid(CanvasGroup)) group = static_cast<CanvasGroup*>(c.get());
        else if (type == typeid(RectMask2D)) mask = static_cast<RectMask2D*>(c.get());
        else if (c->enabled())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                // Holds the place with just the pointer: a group or mask later in the component
                // list can still change the state, which is copied in after the loop.
                out.push_back({});
                out.back().graphic = g;
            }
    }
    // A nested order replaces the inherited one for the whole subtree; it isn't added to it.
    if (!isRoot && nested && nested->enabled() && nested->overrideSorting) state.sortingOrder = nested->sortingOrder;
    if (group && group->enabled()) {
        // Alphas multiply, so a 0.5 group inside a 0.5 group draws at 0.25.
        state.alpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        state.interactable = state.interactable && group->interactable;
    }
    if (rt && mask && mask->enabled()) {
        Rect r = rt->rect();
        Vector2 corners[4];
        const Vector2 local[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
        for (int i = 0; i < 4; ++i) {
            Vector3 p = state.toCanvas.multiplyPoint3x4({local[i].x, local[i].y, 0});
            corners[i] = {p.x, p.y};
        }
        Rect bounds = boundsOf(corners);
        // Nested masks narrow each other. The state is updated before the stamping below, so a
        // mask also clips graphics on its own object.
        state.clip = state.clipped ? Rect::intersection(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    if (!rt) {
        out.resize(firstGraphic);  // graphics draw only inside a rectangle
    } else {
        for (size_t i = firstGraphic; i < out.size(); ++i) {
            Graphic* g = out[i].graphic;
            out[i] = state;
            out[i].graphic = g;
        }
    }
    // Copy: drawing code never changes the tree, but hit tests run inside event handlers.
    auto children = object.children();
    for (const auto& child : children)
        if (!child->isDestroyed()) walk(*child, state, false, out);
}

}  // namespace

std::vector<UiElementVisit> collectElements(const std::vector<Canvas*>& roots) {
    std::vector<UiElementVisit> out;
    for (Canvas* root : roots) {
        if (!root || root->isDestroyed() || !root->isActiveAndEnabled() || !root->isRootCanvas()) continue;
        WalkState state;
        state.root = root;
        state.toCanvas = Matrix4x4::identity();
        state.sortingOrder = root->sortingOrder;
        walk(root->gameObject(), state, true, out);
    }
    // Stability is required: elements with equal sorting order must stay in hierarchy order, or
    // siblings would swap depth.
    std::stable_sort(out.begin(), out.end(),
                     [](const UiElementVisit& a, const UiElementVisit& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace engine
