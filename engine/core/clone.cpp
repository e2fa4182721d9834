/*
 * Copies object trees and puts the copies into the running scene. The work runs in two passes: the
 * first builds objects and components and records which original became which copy, the second
 * copies field values and uses that record to redirect references. The result stays detached until
 * attachChild or attachRoot links it in, so its placement can be settled before it becomes active.
 * The instantiate methods differ only in how they choose that placement.
 */
#include "engine/core/clone.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_builder.h"

namespace engine {
namespace {

// Recurses through the children and builds objects without filling component fields. Each created
// component is added to pairs next to its original, for the field pass in cloneTree.
std::shared_ptr<SceneObject> copyStructure(Engine& engine, const SceneObject& original, CloneContext& clone,
                                           std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = makeDetachedObject(engine, original.name());
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    clone.map(&original, copy);
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    // A new object already has its transform as its first component, so that one is mapped here
    // and the loop below skips the original's transform instead of creating a second.
    clone.map(&from, std::static_pointer_cast<Object>(copy->components().front()));
    for (const auto& component : original.components()) {
        if (component.get() == &from || component->isDestroyed()) continue;
        const TypeInfo* info = component->typeInfo();
        // Without a registered factory the component is left out of the copy and logged, while the
        // rest of the tree is still copied.
        if (!info || !info->create) {
            log::error("Cannot copy an unregistered component on " + original.path());
            continue;
        }
        auto c = info->create();
        // Raw pointers suffice because the original and the copied tree own these components for
        // as long as the list is used.
        pairs.emplace_back(component.get(), c.get());
        clone.map(component.get(), c);
        copy->attachComponentDetached(c, info, component->enabled());
    }
    for (const auto& child : original.children()) {
        if (child->isDestroyed()) continue;
        auto childCopy = copyStructure(engine, *child, clone, pairs);
        copy->appendChildDetached(childCopy);
    }
    copy->setActiveSelfDetached(original.activeSelf());
    return copy;
}

}  // namespace

std::shared_ptr<SceneObject> cloneTree(Engine& engine, const SceneObject& original, CloneContext& clone) {
    // Filled by the first pass. Copying fields during that pass would miss references to objects
    // that come later in the tree.
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = copyStructure(engine, original, clone, pairs);
    // Fields after the whole structure exists, so references inside the tree can be remapped.
    for (auto& [from, to] : pairs)
        for (const FieldInfo* field : from->typeInfo()->allFields()) field->copy(*to, *from, clone);
    return copy;
}

std::shared_ptr<SceneObject> Engine::copyForInstantiate(const SceneObject& original) {
    CloneContext clone;
    auto copy = cloneTree(*this, original, clone);
    copy->setName(original.name() + "(Clone)");
    return copy;
}

void Engine::attachChild(const std::shared_ptr<SceneObject>& object, SceneObject& parent) {
    object->parent_ = &parent;
    parent.children_.push_back(object);
    // The cached placement depended on the old parent. The active state is updated last, when the
    // object is linked to its parent in both directions.
    object->transform().markDirty();
    object->updateActiveState();
}

Ref<SceneObject> Engine::instantiate(const Ref<SceneObject>& original, Transform* parent) {
    if (!original) {
        log::error("Instantiate: the original is missing or destroyed");
        return {};
    }
    auto copy = copyForInstantiate(*original);
    // With a parent, the copied local placement is kept, so the copy sits relative to the new
    // parent as the original does to its own.
    if (parent && parent->object()) {
        attachChild(copy, *parent->object());
    } else {
        // Without a parent the copy keeps the original's world placement.
        Transform& t = copy->transform();
        // For an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0),
        // the root copy gets (11, 0, 0).
        t.setLocalPosition(original->transform().position());
        t.setLocalRotation(original->transform().rotation());
        t.setLocalScale(original->transform().lossyScale());
        attachRoot(copy, sceneForNewRoots());
    }
    return Ref<SceneObject>(copy);
}

Ref<SceneObject> Engine::instantiate(const Ref<SceneObject>& original, const Vector3& position,
                                     const Quaternion& rotation, Transform* parent) {
    if (!original) {
        log::error("Instantiate: the original is missing or destroyed");
        return {};
    }
    auto copy = copyForInstantiate(*original);
    Transform& t = copy->transform();
    if (parent && parent->object()) {
        // Placed in the world before it wakes under the parent.
        copy->parent_ = parent->object();
        // The parent pointer is set for now without joining the parent's child list, so the world
        // values given below are converted against the right parent.
        t.markDirty();
        t.setRotation(rotation);
        t.setPosition(position);
        // Undone so that attachChild makes the whole link, child list and active state included.
        copy->parent_ = nullptr;
        attachChild(copy, *parent->object());
    } else {
        // A root has no parent, so world and local values are the same here. The scale stays the
        // original's local scale.
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        attachRoot(copy, sceneForNewRoots());
    }
    return Ref<SceneObject>(copy);
}

// Copies the whole object that owns the component and returns the matching component of the copy.
// A non-null position needs a non-null rotation as well, since both are dereferenced together.
Ref<Component> Engine::instantiateComponent(const Ref<Component>& component, const Vector3* position,
                                            const Quaternion* rotation, Transform* parent) {
    if (!component || !component->object()) return {};
    Ref<SceneObject> original = component->object()->self();
    // Find the copied component by its index on the object.
    const auto& list = original->components();
    size_t index = size_t(std::find(list.begin(), list.end(), component.shared()) - list.begin());
    Ref<SceneObject> copy = position ? instantiate(original, *position, *rotation, parent) : instantiate(original, parent);
    if (!copy || index >= copy->components().size()) return {};
    return Ref<Component>(copy->components()[index]);
}

}  // namespace engine
