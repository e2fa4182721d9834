#include "engine/ui/ui_tree.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

namespace {

struct WalkState {
    Canvas* root;
    Matrix4x4 toCanvas;
    bool clipped = false;
    Rect clip;
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    int sortingOrder = 0;
};

Rect boundsOf(const Vector2 corners[4]) {
    Vector2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
        hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
    }
    return Rect::fromMinMax(lo, hi);
}

void walk(SceneObject& object, WalkState state, bool isRoot, std::vector<UiElementVisit>& out) {
    if (!object.activeInHierarchy()) return;
    Transform& t = object.transform();
    if (!isRoot) state.toCanvas = state.toCanvas * Matrix4x4::trs(t.localPosition(), t.localRotation(), t.localScale());

    if (!isRoot) {
        if (auto nested = object.getComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting)
            state.sortingOrder = nested->sortingOrder;
    }
    if (auto group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
        state.interactable = state.interactable && group->interactable;
    }
    RectTransform* rt = object.getComponent<RectTransform>().get();
    if (rt) {
        if (auto mask = object.getComponent<RectMask2D>(); mask && mask->enabled()) {
            Rect r = rt->rect();
            Vector2 corners[4];
            const Vector2 local[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
            for (int i = 0; i < 4; ++i) {
                Vector3 p = state.toCanvas.multiplyPoint3x4({local[i].x, local[i].y, 0});
                corners[i] = {p.x, p.y};
            }
            Rect bounds = boundsOf(corners);
            state.clip = state.clipped ? Rect::intersection(state.clip, bounds) : bounds;
            state.clipped = true;
        }
        for (const auto& c : object.components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                UiElementVisit visit;
                visit.graphic = g;
                visit.root = state.root;
                visit.toCanvas = state.toCanvas;
                visit.clipped = state.clipped;
                visit.clip = state.clip;
                visit.alpha = state.alpha;
                visit.blocksRaycasts = state.blocks;
                visit.interactable = state.interactable;
                visit.sortingOrder = state.sortingOrder;
                out.push_back(visit);
            }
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
        state.sortingOrder = root->sortingOrder;
        walk(root->gameObject(), state, true, out);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const UiElementVisit& a, const UiElementVisit& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace engine
