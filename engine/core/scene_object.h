/*
 * Ties the object tree together: each object shares ownership of its children and components and
 * points back to its parent, scene and engine with plain pointers. Component searches walk that
 * tree downwards or upwards, match by dynamic cast and skip components already destroyed.
 * addComponent is the ordinary way to extend an object, while the Detached calls assemble a tree
 * without waking it. activeSelf_ is the object's own setting; activeInHierarchy_ is what the
 * downward searches test.
 */
#pragma once
// A scene object: name, tag, layer, active flag, one transform, components, ordered children.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Engine;
class Scene;
class CloneContext;
struct TypeInfo;

class SceneObject : public Object {
public:
    // Use Engine::createObject; objects always live in an engine.
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Kept when scenes are switched (only for root objects; a child is moved to the root).
    void dontDestroyOnLoad();

    Transform& transform() const { return *transform_; }
    SceneObject* parent() const { return parent_; }
    Scene* scene() const;
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // "/"-separated names from the scene root.
    std::string path() const;
    bool isTemplate() const;

    template <class T>
    Ref<T> addComponent() {
        auto component = std::make_shared<T>();
        component->handlesContacts_ = typeHandlesContacts<T>();
        attachComponent(component, &typeid(T));
        return Ref<T>(component);
    }
    // By registered type name; unset when the name is unknown.
    Ref<Component> addComponent(std::string_view typeName);

    // Returns the first match in the order of components_. The cast also accepts classes derived
    // from T, so asking for a base type finds whichever derived component comes first.
    template <class T>
    Ref<T> getComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> getComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto t = std::dynamic_pointer_cast<T>(c)) out.emplace_back(t);
        return out;
    }
    // This object first, then descendants depth-first.
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const {
        // The test covers the starting object too: without includeInactive, a call on an inactive
        // object finds nothing, even if that object has a T itself.
        if (!includeInactive && !activeInHierarchy_) return {};
        if (auto c = getComponent<T>()) return c;
        // A child's whole subtree is searched before its next sibling: with children A and B, a T
        // on a grandchild under A wins over a T on B.
        for (const auto& child : children_)
            if (auto c = child->getComponentInChildren<T>(includeInactive)) return c;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    Ref<T> getComponentInParent() const {
        // Active state plays no part on the way up, so inactive ancestors match as well.
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto c = o->getComponent<T>()) return c;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> getComponentsInParent() const {
        std::vector<Ref<T>> out;
        for (const SceneObject* o = this; o; o = o->parent_)
            for (auto& c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    Ref<Component> getComponent(std::string_view typeName) const;

    // Building detached trees (scene files, copies): nothing wakes.
    void attachComponentDetached(std::shared_ptr<Component> component, const TypeInfo* info, bool enabled);
    void appendChildDetached(std::shared_ptr<SceneObject> child);
    // Writes only the flag and leaves activeInHierarchy_ as it was, so on a tree already in use
    // the two could disagree.
    void setActiveSelfDetached(bool active) { activeSelf_ = active; }

    // Needs an object already owned by a shared_ptr; inside the constructor shared_from_this()
    // would throw std::bad_weak_ptr.
    Ref<SceneObject> self() { return Ref<SceneObject>(std::static_pointer_cast<SceneObject>(shared_from_this())); }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneBuilder;
    friend std::shared_ptr<SceneObject> makeDetachedObject(Engine&, std::string);
    friend std::shared_ptr<SceneObject> cloneTree(Engine&, const SceneObject&, CloneContext&);
    friend class TemplateLibrary;

    template <class T>
    void collectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
        // An inactive object cuts off its whole subtree; otherwise parents are appended before
        // their children into the one shared vector.
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : getComponents<T>()) out.push_back(c);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void attachComponent(std::shared_ptr<Component> component, const std::type_info* type);
    void updateActiveState();
    void setActiveInHierarchy(bool active);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true, so searches without includeInactive pass over
    // a new object until activation reaches it.
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    // A plain pointer, since the parent already owns this object through children_; a shared one
    // would form a cycle that is never freed.
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for root objects: the scene that holds them
    bool templateRoot_ = false;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    // transform() dereferences this unchecked, so it must be set before the object is handed out.
    Transform* transform_ = nullptr;
};

// These bodies stand after SceneObject because they call its member templates, which need the
// complete type.
template <class T>
Ref<T> Component::getComponent() const {
    return gameObject().getComponent<T>();
}
template <class T>
Ref<T> Component::getComponentInChildren(bool includeInactive) const {
    return gameObject().getComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::getComponentInParent() const {
    return gameObject().getComponentInParent<T>();
}

}  // namespace engine
