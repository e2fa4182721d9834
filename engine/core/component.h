#pragma once
// Base of everything attached to a scene object: lifecycle callbacks, timed sequences, delayed calls.

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
class Transform;
struct TypeInfo;
struct Collision;
class Collider;
struct DumpEntry;
class CloneContext;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // The owning object; null once the object's memory is gone.
    SceneObject* object() const { return object_; }
    SceneObject& gameObject() const;
    Transform& transform() const;
    Engine& engine() const;
    Ref<SceneObject> gameObjectRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

    // Registered type, or null for a type the registry does not know.
    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string typeName() const;

    // Component look-ups forwarded to the owning object.
    template <class T>
    Ref<T> getComponent() const;
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> getComponentInParent() const;

    template <class T>
    Ref<T> self() {
        return Ref<T>(std::static_pointer_cast<T>(std::shared_ptr<Object>(shared_from_this())));
    }

    // Lifecycle; see docs/conventions.md for the order.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTransformParentChanged() {}
    // Physics callbacks (delivered by engine/physics).
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // Whether the component's type overrides one of the physics callbacks: the physics world
    // builds no events for objects without such a component.
    bool handlesContacts() const { return handlesContacts_; }
    // Adds values to this object's entry in a state dump (a label's text, a rectangle on screen).
    virtual void describeForDump(DumpEntry& entry) const;

    // Timed sequences owned by this component. The first step runs inside the call. They are
    // dropped, never resumed, when the object is deactivated or destroyed.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();
    bool isRunning(SequenceHandle handle) const;
    // Runs `call` once after `seconds` of game time, owned like a sequence.
    void invoke(std::function<void()> call, float seconds);
    void cancelInvokes();

protected:
    // Components that never need per-frame callbacks clear these in their constructor.
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsLateUpdate_ = true;
    // Plain components (transforms, colliders) have no enabled flag of their own.
    bool hasEnabledFlag_ = true;

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentLists;
    friend class SequenceScheduler;
    friend class TypeRegistry;
    friend class SceneBuilder;
    friend std::shared_ptr<SceneObject> makeDetachedObject(Engine&, std::string);
    friend std::shared_ptr<SceneObject> cloneTree(Engine&, const SceneObject&, CloneContext&);

    SceneObject* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and onDisable still owed
    bool pendingStart_ = false;
    bool handlesContacts_ = true;  // set where the type is known (see typeHandlesContacts)
    int listIndex_[3] = {-1, -1, -1};
    int sequenceCount_ = 0;
};

// True when T (or a base between it and Component) declares one of the physics callbacks: a
// member pointer to an inherited function has the type of the class that declares it. An
// override that cannot be named here (private or protected) counts as handling.
template <class T>
constexpr bool typeHandlesContacts() {
    if constexpr (requires { &T::onCollisionEnter; &T::onCollisionExit; &T::onTriggerEnter; &T::onTriggerExit; }) {
        return !(std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)> &&
                 std::is_same_v<decltype(&T::onCollisionExit), void (Component::*)(const Collision&)> &&
                 std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> &&
                 std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>);
    } else {
        return true;
    }
}

}  // namespace engine

// The look-up templates above are defined with SceneObject; every user of Component gets them.
#include "engine/core/scene_object.h"
