/*
 * Keeps the effective active state of objects in step with their own flag, their parents and the
 * scene of their root, and turns changes of it into component callbacks. setActive goes through
 * updateActiveState, which compares the wanted state with the stored one; setActiveInHierarchy
 * then runs the callbacks and passes the change down to the children. attachComponent wakes a
 * newcomer itself when the object is already active. Callbacks may change the tree, so the walks
 * use copies and check the state again as they go.
 */
#include "engine/core/scene_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components that outlive their object (held by handles) must not see a dangling owner.
    for (auto& c : components_) c->object_ = nullptr;
    // A child held by another shared_ptr can outlive this object; it then becomes the top of its
    // own tree.
    for (auto& child : children_) child->parent_ = nullptr;
}

// Only a root stores its scene, so the walk goes to the top; a detached tree gives null.
Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

bool SceneObject::isTemplate() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->templateRoot_;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!isDestroyed()) updateActiveState();
}

void SceneObject::dontDestroyOnLoad() {
    if (parent_) {
        log::warning("dontDestroyOnLoad only works on root objects: " + path());
        return;
    }
    if (scene_ == &engine_->dontDestroyOnLoadScene()) return;
    // Holds a strong reference so the object cannot be freed between detach and attachRoot.
    auto keep = self().shared();
    engine_->detach(*this);
    engine_->attachRoot(keep, &engine_->dontDestroyOnLoadScene());
}

void SceneObject::attachComponent(std::shared_ptr<Component> component, const std::type_info* type) {
    component->object_ = this;
    if (type) component->typeInfo_ = TypeRegistry::global().find(std::type_index(*type));
    if (auto t = dynamic_cast<Transform*>(component.get())) {
        // The first Transform wins. transform_ is a plain pointer; components_ owns the object.
        if (!transform_) transform_ = t;
    }
    components_.push_back(component);
    if (activeInHierarchy_ && !isDestroyed()) {
        Component& c = *component;
        c.awoken_ = true;
        try {
            c.awake();
        } catch (const std::exception& e) {
            log::error("Exception in " + c.typeName() + ".awake: " + e.what());
        }
        // awake may have disabled, deactivated or destroyed the component or its object, so the
        // state is read again here.
        if (c.enabled_ && activeInHierarchy_ && !c.isDestroyed()) engine_->enableComponent(c);
    }
}

Ref<Component> SceneObject::addComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::global().find(typeName);
    if (!info || !info->create) return {};
    auto component = info->create();
    attachComponent(component, nullptr);
    component->typeInfo_ = info;
    return Ref<Component>(component);
}

Ref<Component> SceneObject::getComponent(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::global().find(typeName);
    if (!wanted) return {};
    for (const auto& c : components_)
        if (!c->isDestroyed() && c->typeInfo_ && c->typeInfo_->isA(*wanted)) return Ref<Component>(c);
    return {};
}

// Unlike attachComponent, this neither wakes the component nor sets transform_.
void SceneObject::attachComponentDetached(std::shared_ptr<Component> component, const TypeInfo* info, bool enabled) {
    component->object_ = this;
    component->typeInfo_ = info;
    component->enabled_ = enabled;
    components_.push_back(std::move(component));
}

void SceneObject::appendChildDetached(std::shared_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void SceneObject::updateActiveState() {
    // A root counts as having an active parent only when it is in a scene and is no template. An
    // active child under an inactive parent therefore gets false, and its activeSelf_ stays true
    // for later.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && !templateRoot_);
    bool desired = activeSelf_ && parentActive && !isDestroyed();
    if (desired != activeInHierarchy_) setActiveInHierarchy(desired);
}

void SceneObject::setActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    auto keepAlive = self().shared();
    // A copy, because awake may add components. Those are woken by attachComponent, as
    // activeInHierarchy_ is already true.
    auto components = components_;
    if (active) {
        // Parents wake before children; each component gets onEnable right after its awake.
        for (auto& c : components) {
            // A callback switched the object off again, and that nested call has already handled
            // the components and children.
            if (!activeInHierarchy_) return;
            if (c->isDestroyed() || c->object_ != this) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                try {
                    c->awake();
                } catch (const std::exception& e) {
                    log::error("Exception in " + c->typeName() + ".awake: " + e.what());
                }
            }
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->isDestroyed()) engine_->enableComponent(*c);
        }
    } else {
        for (auto& c : components) {
            if (c->isDestroyed() || c->object_ != this) continue;
            if (c->enabledCalled_) engine_->disableComponent(*c);
            if (c->sequenceCount_ > 0) engine_->sequences().stopAll(*c, true);
        }
    }
    auto children = children_;
    for (auto& child : children) {
        // A callback reversed the state; going on would apply the outdated one to the remaining
        // children.
        if (activeInHierarchy_ != active) return;
        if (child->parent_ == this) child->updateActiveState();
    }
}

}  // namespace engine
