/*
 * Runs the frame loop and takes scene objects and components from attachment to destruction. A
 * frame advances the clock, runs fixed steps, starts, updates, due sequences and late updates,
 * then layout and render, and ends with queued destructions and a requested scene change. An
 * enabled component waits in the start queue, and its start moves it into the lists that runPhase
 * walks. Destroyed objects stay in the graveyard until the frame's end, so a callback may destroy
 * its own object.
 */
#include "engine/core/engine.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_builder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// An exception from a callback is logged and swallowed, so one failing component does not stop the
// rest of the phase. The component stays enabled and gets its next callback as usual.
template <class Fn>
void guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("Exception in " + c.typeName() + "." + what + ": " + e.what());
    } catch (...) {
        log::error("Unknown exception in " + c.typeName() + "." + what);
    }
}

void collectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (auto& child : root.children()) collectTree(*child, out);
}

}  // namespace

Engine::Engine()
    : sequences_(time_),
      templates_(*this),
      assets_(*this),
      dontDestroyScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    registerCoreTypes(TypeRegistry::global());
}

Engine::~Engine() { shutdown(); }

void Engine::setContentRoot(const std::filesystem::path& root) {
    contentRoot_ = root;
    std::ifstream in(root / "project.json");
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    Json project = Json::parse(text.str(), nullptr, false);
    if (project.is_discarded() || !project.is_object()) {
        log::error((root / "project.json").string() + ": not valid JSON");
        return;
    }
    if (project.contains("layers") && project["layers"].is_object()) {
        for (auto& [name, index] : project["layers"].items()) {
            if (index.is_number_integer() && index.get<int>() >= 0 && index.get<int>() < 32)
                Layers::define(index.get<int>(), name);
            else
                log::error((root / "project.json").string() + ": layers." + name + ": expected an index 0..31");
        }
    }
}

// ---- objects -------------------------------------------------------------------------------

Scene* Engine::activeScene() const {
    if (!scenes_.empty()) return scenes_.front().get();
    return nullptr;
}

Ref<SceneObject> Engine::createObject(std::string name, Transform* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    object->addComponent<Transform>();
    if (parent && parent->object()) attachChild(object, *parent->object());
    else attachRoot(object, sceneForNewRoots());
    return Ref<SceneObject>(object);
}

// Roots made before a scene is loaded go to an untitled scene created on demand; the next
// successful load destroys them.
Scene* Engine::sceneForNewRoots() {
    if (Scene* scene = activeScene()) return scene;
    if (!untitledScene_) untitledScene_ = std::make_unique<Scene>("Untitled");
    return untitledScene_.get();
}

void Engine::attachRoot(const std::shared_ptr<SceneObject>& object, Scene* scene) {
    object->parent_ = nullptr;
    object->scene_ = scene;
    if (scene) scene->roots_.push_back(object);
    object->updateActiveState();
}

// The list may hold the last reference, and the object is still written to after the erase, so the
// caller must keep it alive, as destroyNow does.
void Engine::detach(SceneObject& object) {
    auto erase = [&object](std::vector<std::shared_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &object; });
        if (it != list.end()) list.erase(it);
    };
    if (object.parent_) {
        erase(object.parent_->children_);
        object.parent_ = nullptr;
    } else if (object.scene_) {
        erase(object.scene_->roots_);
        object.scene_ = nullptr;
    }
}

// ---- component lists ------------------------------------------------------------------------

void Engine::enableComponent(Component& c) {
    // Set before the callback, so if onEnable leads to disableComponent the flag is false
    // afterwards and the check below stops the component from being queued or listed.
    c.enabledCalled_ = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.enabledCalled_ || c.isDestroyed()) return;
    if (c.started_) {
        addToLists(c);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(std::static_pointer_cast<Component>(std::shared_ptr<Object>(c.shared_from_this())));
    }
}

void Engine::disableComponent(Component& c) {
    c.enabledCalled_ = false;
    removeFromLists(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::addToLists(Component& c) {
    // The order must match the Phase values, since runPhase picks its list by int(phase).
    const bool wants[3] = {c.wantsFixedUpdate_, c.wantsUpdate_, c.wantsLateUpdate_};
    for (int k = 0; k < 3; ++k) {
        if (!wants[k] || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = int(lists_[k].items.size());
        lists_[k].items.push_back(&c);
    }
}

void Engine::removeFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        int index = c.listIndex_[k];
        if (index < 0) continue;
        // The slot is emptied rather than erased because runPhase may be walking this list; the
        // other stored indices stay valid until compactList closes the gaps.
        lists_[k].items[size_t(index)] = nullptr;
        lists_[k].dirty = true;
        c.listIndex_[k] = -1;
    }
}

// Closes the gaps in place and keeps the order: A, null, B becomes A, B, and B's stored index
// drops from 2 to 1.
void Engine::compactList(Phase phase) {
    ComponentList& list = lists_[int(phase)];
    if (!list.dirty) return;
    size_t write = 0;
    for (size_t read = 0; read < list.items.size(); ++read) {
        Component* c = list.items[read];
        if (!c) continue;
        c->listIndex_[int(phase)] = int(write);
        list.items[write++] = c;
    }
    list.items.resize(write);
    list.dirty = false;
}

void Engine::runPhase(Phase phase) {
    ComponentList& list = lists_[int(phase)];
    // The count is fixed up front and items are read by index, as callbacks may append and move
    // the storage. A component added during the walk waits for the next run of the phase.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        switch (phase) {
            case Phase::Fixed: guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); }); break;
            case Phase::Update: guarded(*c, "update", [c] { c->update(); }); break;
            case Phase::Late: guarded(*c, "lateUpdate", [c] { c->lateUpdate(); }); break;
        }
    }
    compactList(phase);
}

// A component joins the phase lists only after its start, so no update runs ahead of it. After 64
// rounds the rest waits for the next frame, which bounds starts that keep creating components.
void Engine::runPendingStarts() {
    // Components created by a start run their own start in the same phase.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& c : batch) {
            // Cleared even when the start is skipped, so enabling the component later can queue it
            // again.
            c->pendingStart_ = false;
            if (c->isDestroyed() || !c->enabledCalled_ || c->started_) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
            if (c->enabledCalled_ && !c->isDestroyed()) addToLists(*c);
        }
    }
}

// ---- frame ----------------------------------------------------------------------------------

void Engine::addSystem(std::shared_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::frame(float deltaTime) {
    if (shutDown_) return;
    // The clamp applies to both clocks: with a maximum of 0.1 and a time scale of 0.5, a 0.3 s
    // frame adds 0.1 to unscaledTime_ and 0.05 to time_.
    float dt = std::clamp(deltaTime, 0.0f, time_.maximumDeltaTime_);
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.unscaledTime_ += dt;
    ++time_.frameCount_;

    for (auto& s : systems_) s->beginFrame();

    // Leftover time carries over: with a 0.02 step, a 0.05 s frame runs two fixed steps and keeps
    // 0.01, so the next 0.05 s frame runs three.
    time_.fixedAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    // A tiny tolerance keeps 0.02 s frames at exactly one step despite rounding.
    while (time_.fixedAccumulator_ + 1e-9 >= step) {
        time_.fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        // Components go before the systems, so what a fixedUpdate sets is in place when fixedStep
        // runs.
        runPhase(Phase::Fixed);
        for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
    }

    runPendingStarts();
    runPhase(Phase::Update);
    sequences_.resumeDue();
    runPhase(Phase::Late);
    for (auto& s : systems_) s->layout();
    for (auto& s : systems_) s->render();
    runEndOfFrame();
}

void Engine::runEndOfFrame() {
    const double now = time_.time_;
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        if (it->first <= now + 1e-6) {
            pendingDestroy_.push_back(std::move(it->second));
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction callbacks may queue more destructions; those run in this frame too.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& object : batch) {
            // The same component can be queued twice, and a child may have gone with its parent
            // earlier in the batch.
            if (object->isDestroyed()) continue;
            if (auto o = std::dynamic_pointer_cast<SceneObject>(object)) destroyNow(*o);
            else if (auto c = std::dynamic_pointer_cast<Component>(object)) destroyComponentNow(*c);
        }
    }
    for (auto& s : systems_) s->endOfFrame();
    if (pendingScene_) {
        // Copied and cleared before the load, so a loadScene call from the new scene's callbacks
        // is kept for the next frame's end.
        std::string name = *pendingScene_;
        pendingScene_.reset();
        loadSceneNow(name);
    }
    graveyard_.clear();
    // Order matters: objects waiting in the graveyard can still hold asset handles, so it is
    // emptied again before the asset cache looks for entries that it alone owns.
    if (templates_.takeReleaseRequest()) {
        templates_.releaseUnused();
        graveyard_.clear();
        assets_.releaseUnused();
    }
}

// ---- destruction ----------------------------------------------------------------------------

void Engine::destroy(const Ref<SceneObject>& object, float delay) {
    if (!object) return;
    // The delayed entry leaves destroyQueued_ unset, so a later call without delay still takes
    // effect; the entry then finds the object already destroyed.
    if (delay > 0) {
        timedDestroy_.emplace_back(time_.time_ + delay, object.shared());
        return;
    }
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    pendingDestroy_.push_back(object.shared());
}

void Engine::destroy(const Ref<Component>& component, float delay) {
    if (!component) return;
    if (delay > 0) timedDestroy_.emplace_back(time_.time_ + delay, component.shared());
    else pendingDestroy_.push_back(component.shared());
}

void Engine::destroyImmediate(const Ref<SceneObject>& object) {
    if (object) destroyNow(*object);
}

void Engine::destroyImmediate(const Ref<Component>& component) {
    if (component) destroyComponentNow(*component);
}

// Works in stages over the whole tree: onDisable on active objects, then onDestroy and the
// destroyed mark, then release of registered fields, then unlinking. Components that never awoke
// get no onDestroy.
void Engine::destroyNow(SceneObject& root) {
    if (root.isDestroyed()) return;
    auto keep = root.self().shared();
    graveyard_.push_back(keep);
    // The raw pointers stay good even if a callback destroys a descendant, because that nested
    // call puts the descendant in the graveyard.
    std::vector<SceneObject*> tree;
    collectTree(root, tree);
    // Detach first so nothing below can be re-activated while the callbacks run.
    for (SceneObject* o : tree) {
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        auto components = o->components_;
        for (auto& c : components) {
            if (c->enabledCalled_) disableComponent(*c);
            if (c->sequenceCount_ > 0) sequences_.stopAll(*c, true);
        }
    }
    for (SceneObject* o : tree) {
        auto components = o->components_;
        for (auto& c : components) {
            if (c->isDestroyed()) continue;
            // Checked again because the first pass skips inactive objects and a callback may have
            // started a sequence since.
            if (c->sequenceCount_ > 0) sequences_.stopAll(*c, true);
            if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            removeFromLists(*c);
            c->markDestroyed();
        }
        o->markDestroyed();
    }
    // After every onDestroy of the tree has run, so none of them finds a field already empty.
    for (SceneObject* o : tree)
        for (auto& c : o->components_) releaseReferences(*c);
    detach(root);
}

void Engine::destroyComponentNow(Component& c) {
    if (c.isDestroyed()) return;
    SceneObject* o = c.object_;
    // The transform lives as long as its object: find, for one, goes through root->transform()
    // with no check of its own.
    if (o && &c == o->transform_) {
        log::error("A transform cannot be destroyed; destroy its object instead: " + o->path());
        return;
    }
    auto keep = std::static_pointer_cast<Component>(std::shared_ptr<Object>(c.shared_from_this()));
    graveyard_.push_back(keep);
    if (c.enabledCalled_) disableComponent(c);
    if (c.sequenceCount_ > 0) sequences_.stopAll(c, true);
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    removeFromLists(c);
    c.markDestroyed();
    releaseReferences(c);
    if (o) {
        auto& list = o->components_;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    }
}

void Engine::releaseReferences(Component& c) {
    if (!c.typeInfo_) return;
    for (const FieldInfo* field : c.typeInfo_->allFields())
        if (field->release) field->release(c);
}

void destroy(const Ref<SceneObject>& object, float delay) {
    if (object) object->engine().destroy(object, delay);
}
void destroy(const Ref<Component>& component, float delay) {
    if (component && component->object()) component->engine().destroy(component, delay);
}
void destroyImmediate(const Ref<SceneObject>& object) {
    if (object) object->engine().destroyImmediate(object);
}
void destroyImmediate(const Ref<Component>& component) {
    if (component && component->object()) component->engine().destroyImmediate(component);
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

// The surviving and untitled scenes are listed only while they have roots. The order matters to
// find, which returns the first match.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    if (!dontDestroyScene_->roots().empty()) out.push_back(dontDestroyScene_.get());
    if (untitledScene_ && !untitledScene_->roots().empty()) out.push_back(untitledScene_.get());
    return out;
}

void Engine::unloadAllScenes(bool includeSurvivors) {
    std::vector<Scene*> victims;
    for (auto& s : scenes_) victims.push_back(s.get());
    if (untitledScene_) victims.push_back(untitledScene_.get());
    if (includeSurvivors) victims.push_back(dontDestroyScene_.get());
    for (Scene* scene : victims) {
        // destroyNow erases each root from roots_, so the loop walks a copy.
        auto roots = scene->roots_;
        for (auto& root : roots) destroyNow(*root);
    }
    scenes_.clear();
    untitledScene_.reset();
}

bool Engine::loadSceneNow(const std::string& name) {
    std::filesystem::path file = contentRoot_ / "scenes" / (name + ".json");
    std::ifstream in(file);
    if (!in) {
        log::error("Scene \"" + name + "\" not found: " + file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadSceneFromText(name, text.str(), file.string());
}

// The new tree is built in full before replaceScenes unloads anything, so a scene that fails to
// build leaves the present ones running.
bool Engine::loadSceneFromText(const std::string& name, const std::string& text, const std::string& fileLabel) {
    SceneBuilder builder(*this, fileLabel);
    std::vector<std::shared_ptr<SceneObject>> roots;
    if (!builder.buildScene(text, roots)) {
        log::error("Scene \"" + name + "\" failed to load: " + builder.error());
        return false;
    }
    return replaceScenes(name, std::make_unique<Scene>(name), std::move(roots));
}

bool Engine::replaceScenes(const std::string&, std::unique_ptr<Scene> scene,
                           std::vector<std::shared_ptr<SceneObject>> roots) {
    unloadAllScenes(false);
    Scene* target = scene.get();
    scenes_.push_back(std::move(scene));
    // Attach all roots first, then wake them in file order.
    for (auto& root : roots) {
        root->scene_ = target;
        target->roots_.push_back(root);
    }
    // Callbacks of an earlier root may destroy a later one or move it to another scene; such a
    // root is not woken here.
    for (auto& root : roots)
        if (!root->isDestroyed() && root->scene_ == target) root->updateActiveState();
    return true;
}

// A plain name is searched depth first through active objects, skipping inactive branches. With a
// slash, "A/B/C" needs a root named A, whose transform then looks up "B/C". No match gives an
// unset handle.
Ref<SceneObject> Engine::find(std::string_view path) const {
    size_t slash = path.find('/');
    for (Scene* scene : loadedScenes()) {
        for (const auto& root : scene->roots()) {
            if (root->isDestroyed()) continue;
            if (slash == std::string_view::npos) {
                std::vector<SceneObject*> stack{root.get()};
                while (!stack.empty()) {
                    SceneObject* o = stack.back();
                    stack.pop_back();
                    if (!o->activeInHierarchy()) continue;
                    if (o->name() == path) return o->self();
                    // Pushed in reverse, so the first child is popped first and siblings are tried
                    // in order.
                    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
                }
            } else if (root->name() == path.substr(0, slash)) {
                if (Transform* t = root->transform().find(path.substr(slash + 1))) return t->object()->self();
            }
        }
    }
    return {};
}

std::vector<Ref<SceneObject>> Engine::findWithTag(std::string_view tag) const {
    std::vector<Ref<SceneObject>> out;
    for (Scene* scene : loadedScenes()) {
        for (const auto& root : scene->roots()) {
            std::vector<SceneObject*> tree;
            collectTree(*root, tree);
            for (SceneObject* o : tree)
                if (o->activeInHierarchy() && o->compareTag(tag)) out.push_back(o->self());
        }
    }
    return out;
}

// ---- shutdown -------------------------------------------------------------------------------

void Engine::shutdown() {
    if (shutDown_) return;
    // Set before any callback runs, so a nested call, or the destructor after an explicit
    // shutdown, does nothing.
    shutDown_ = true;
    pendingScene_.reset();
    unloadAllScenes(true);
    // The queues are emptied after the unload because onDisable and onDestroy may still have added
    // to them.
    pendingDestroy_.clear();
    timedDestroy_.clear();
    pendingStarts_.clear();
    sequences_.clear();
    templates_.clear();
    assets_.clear();
    // Systems go after the scenes, since the components' last callbacks may still use them.
    for (auto& s : systems_) s->shutdown();
    graveyard_.clear();
}

}  // namespace engine
