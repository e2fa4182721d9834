#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its object or an
// ancestor (all colliders under one body form that body's compound shape); without a body above
// it, it is static. Membership follows activation, the enabled flag and reparenting; the physics
// world applies changes before its next step or query.

#include "engine/core/component.h"
#include "engine/physics/collider_geometry.h"

namespace engine {

class Rigidbody;
class TypeRegistry;
struct Bounds;
namespace detail {
struct ColliderState;
class WorldImpl;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports enter and exit instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // The body this collider is part of; unset for a static collider (or one not in a world).
    Ref<Rigidbody> attachedRigidbody() const;
    // World-space bounding box; empty when the collider is not in a world.
    Bounds bounds() const;

    // The shape in local space. Subclasses call geometryChanged() when a field changes.
    virtual ColliderGeometry geometry() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

protected:
    void geometryChanged();

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    friend class detail::WorldImpl;

    bool isTrigger_ = false;
    detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
