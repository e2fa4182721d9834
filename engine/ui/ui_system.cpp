/*
 * Runs the UI's share of a frame for one engine. Canvases, animators and event systems sit in
 * registration lists, filled either by the components themselves or by a scan of the loaded scenes
 * at install time. Input is handled first against the existing layout; the layout pass then
 * advances animators, sizes and places rectangles, and turns the visible graphics into one mesh.
 * That order matters, because sizes feed positions, positions feed the mesh, and building the mesh
 * comes before the glyph pages are uploaded.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/text/text_engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/model_rect_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_render.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>

namespace engine {

namespace {

// Compares by address, so a component that is found by the install scan and also registers itself
// ends up in the list once.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.get() == &item) return;
    list.push_back(item.template self<T>());
}

// Removing an item that isn't in the list does nothing.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item; });
}

// Sizes first, children before parents: a content-size fitter reads its children's sizes.
void fitSizes(SceneObject& object) {
    for (const auto& child : object.children())
        if (!child->isDestroyed() && child->activeInHierarchy()) fitSizes(*child);
    // Runs after the recursion, so nested fitters have settled before this one measures them.
    if (auto fitter = object.getComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->apply();
}

// Positions next, parents before children: layout groups place their children, then every
// rectangle writes its pivot into its transform.
void placeChildren(SceneObject& object) {
    if (auto group = object.getComponent<HorizontalLayoutGroup>(); group && group->enabled()) group->arrange();
    if (auto grid = object.getComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->arrange();
    // Iterates over a copy, so a hierarchy change made while a child is being fitted can't
    // invalidate the loop.
    auto children = object.children();
    for (const auto& child : children) {
        if (child->isDestroyed() || !child->activeInHierarchy()) continue;
        // Nested canvases are laid out like any element.
        if (auto rt = child->getComponent<RectTransform>()) rt->applyToTransform();
        if (auto fit = child->getComponent<ModelRectFitter>(); fit && fit->enabled()) fit->apply();
        // Recurses after the child's own transform is written, so its layout groups arrange
        // grandchildren inside a finished rectangle.
        placeChildren(*child);
    }
}

// True when the element's rectangle reaches into its mask rectangle.
bool overlapsClip(const UiElementVisit& v) {
    RectTransform* rt = v.graphic->rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    const Vector2 local[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // All four corners are transformed because rotation can make any of them the extreme one. The
    // resulting box may be larger than a rotated element, so the test can keep an element that
    // misses the mask but doesn't drop a visible one. With a mask covering x 0 to 100, an element
    // covering 100 to 150 shares just an edge: the overlap has width 0 and it is skipped.
    for (const Vector2& corner : local) {
        Vector3 p = v.toCanvas.multiplyPoint3x4({corner.x, corner.y, 0});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect overlap = Rect::intersection(Rect::fromMinMax(lo, hi), v.clip);
    return overlap.width > 0 && overlap.height > 0;
}

}  // namespace

UiSystem& UiSystem::install(Engine& engine) {
    // A second call returns the registered system without adding it to the engine or scanning the
    // scenes again.
    if (auto* existing = engine.service<UiSystem>()) return *existing;
    auto system = std::make_shared<UiSystem>(engine);
    engine.setService<UiSystem>(system);
    engine.addSystem(system);
    for (Scene* scene : engine.loadedScenes())
        for (const auto& root : scene->roots()) system->adoptExisting(*root);
    return *system;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine), renderResources_(std::make_unique<UiRenderResources>()) {}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::of(const Engine& engine) { return engine.service<UiSystem>(); }

void UiSystem::adoptExisting(SceneObject& object) {
    // An inactive object ends the descent, since nothing below it can be active in the hierarchy
    // either.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) addCanvas(*canvas);
        if (auto* animator = dynamic_cast<Animator*>(c.get())) addAnimator(*animator);
        if (auto* events = dynamic_cast<EventSystem*>(c.get())) addEventSystem(*events);
    }
    for (const auto& child : object.children()) adoptExisting(*child);
}

void UiSystem::addCanvas(Canvas& canvas) { addOnce(canvases_, canvas); }
void UiSystem::removeCanvas(Canvas& canvas) { removeFrom(canvases_, canvas); }
void UiSystem::addAnimator(Animator& animator) { addOnce(animators_, animator); }
void UiSystem::removeAnimator(Animator& animator) { removeFrom(animators_, animator); }
void UiSystem::addEventSystem(EventSystem& system) { addOnce(eventSystems_, system); }
void UiSystem::removeEventSystem(EventSystem& system) { removeFrom(eventSystems_, system); }

EventSystem* UiSystem::eventSystem() const {
    // Searches from the newest registration back, so disabling the latest event system hands
    // control to the one registered before it.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (*it && (*it)->isActiveAndEnabled()) return it->get();
    return nullptr;
}

// Nested canvases are left out because layout and drawing reach them through their root. The raw
// pointers don't keep the canvases alive, so use the list at once rather than storing it.
std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& c : canvases_)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    return out;
}

void UiSystem::beginFrame() {
    EventSystem* events = eventSystem();
    Input* input = Input::of(engine_);
    if (events && input) events->process(input->touches());
}

void UiSystem::layoutCanvases() {
    for (Canvas* canvas : canvases()) {
        // The root must have its size before anything below it is fitted or placed.
        canvas->updateRoot();
        fitSizes(canvas->gameObject());
        placeChildren(canvas->gameObject());
    }
}

void UiSystem::layout() {
    const float dt = engine_.time().deltaTime();
    // Advancing an animator can switch components on or off and so change animators_; the copy
    // keeps this loop valid.
    auto animators = animators_;
    for (const auto& a : animators)
        if (a) a->advance(dt);
    layoutCanvases();
    buildMesh();
    // Populating the mesh lays out text and may add glyphs to the atlas, so pages are uploaded
    // after it.
    renderResources_->syncGlyphPages(engine_);
    renderResources_->submitOverlay(engine_, mesh_);
}

// Depends on the transforms written by layoutCanvases. The returned reference is to the member
// mesh, which the next build clears and refills.
const UiMesh& UiSystem::buildMesh() {
    mesh_.clear();
    UiMeshBuilder builder(mesh_);
    UiDrawContext context;
    context.text = &textEngine(engine_);
    for (const UiElementVisit& v : collectElements(canvases())) {
        if (v.clipped && !overlapsClip(v)) continue;  // scrolled out of its viewport
        // Set per element because root canvases can have different scale factors, and text is
        // rasterized at this scale.
        context.pixelsPerUnit = v.root->scaleFactor();
        builder.beginElement(v.toCanvas, v.root, v.sortingOrder, v.alpha, v.clipped ? &v.clip : nullptr);
        v.graphic->populateMesh(builder, context);
    }
    return mesh_;
}

}  // namespace engine
