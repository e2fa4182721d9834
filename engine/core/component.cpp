/*
 * Forwards a component's requests to the engine through its owning object, and decides from the
 * component's state whether they may go ahead. Enabling reaches the engine only for an awake
 * component on an active object; sequences and delayed calls also need an active object when they
 * start. Queries and stop calls do nothing once the owner is gone.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

SceneObject& Component::gameObject() const {
    assert(object_ && "the component's object no longer exists");
    return *object_;
}

Transform& Component::transform() const { return gameObject().transform(); }
Engine& Component::engine() const { return gameObject().engine(); }
Ref<SceneObject> Component::gameObjectRef() const { return object_ ? object_->self() : Ref<SceneObject>(); }

std::string Component::typeName() const { return typeInfo_ ? typeInfo_->name : std::string("?"); }

void Component::setEnabled(bool enabled) {
    // Returning on an unchanged value keeps onEnable and onDisable from running twice in a row.
    if (!hasEnabledFlag_ || enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no callback can run now, so it still counts when the object
    // becomes active later.
    if (isDestroyed() || !object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled) object_->engine().enableComponent(*this);
    else if (enabledCalled_) object_->engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return !isDestroyed() && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::describeForDump(DumpEntry&) const {}

SequenceHandle Component::startSequence(Sequence sequence) {
    // The caller gets an empty handle and a warning here, whereas invoke drops its call silently
    // in the same situation.
    if (isDestroyed() || !object_ || !object_->activeInHierarchy()) {
        log::warning("Sequence not started: the object of " + typeName() + " is inactive");
        return {};
    }
    return object_->engine().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceHandle handle) {
    if (object_) object_->engine().sequences().stop(handle);
}

void Component::stopAllSequences() {
    // The count of owned sequences spares the scheduler a search when there is nothing to stop.
    if (object_ && sequenceCount_ > 0) object_->engine().sequences().stopAll(*this, false);
}

bool Component::isRunning(SequenceHandle handle) const {
    return object_ && object_->engine().sequences().isRunning(handle);
}

void Component::invoke(std::function<void()> call, float seconds) {
    if (isDestroyed() || !object_ || !object_->activeInHierarchy()) return;
    object_->engine().sequences().invoke(*this, std::move(call), seconds);
}

void Component::cancelInvokes() {
    if (object_ && sequenceCount_ > 0) object_->engine().sequences().cancelInvokes(*this);
}

}  // namespace engine
