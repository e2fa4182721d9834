#pragma once
// A rigid body: the object it sits on moves by physics, and every collider on it and below it
// (down to the next body) forms its compound shape. Angles are degrees except angular velocity,
// which is in radians per second.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class TypeRegistry;
namespace detail {
struct BodyState;
class WorldImpl;
}  // namespace detail

enum class ForceMode {
    Force,           // mass-dependent, spread over the next step
    Acceleration,    // mass-independent, spread over the next step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Kinematic bodies are moved by code (transform, movePosition/moveRotation) and push dynamic
    // bodies without being pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Linear and angular damping in 1/s: each step scales velocity by 1 / (1 + dt * drag).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& radiansPerSecond);
    // Velocity of the body at a world point.
    Vector3 pointVelocity(const Vector3& worldPoint) const;

    // The placement of the body's object (after a pending move, the move's target).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    // Nothing happens when the body's nearest point lies farther than `radius` from `centre`.
    // Otherwise a force of strength * (1 - d / radius) (d = that distance; full strength when
    // radius is 0) acts at the nearest point, directed from the centre lowered by
    // `upwardsModifier` along Y towards the body's centre of mass (straight up if they coincide).
    void addExplosionForce(float strength, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: the object moves now and the body sweeps to it during the next step,
    // pushing what it touches. Dynamic bodies are simply placed there.
    void movePosition(const Vector3& position);
    void moveRotation(const Quaternion& rotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    friend class detail::WorldImpl;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    // Kept while the body is not in a world (inactive object) and applied when it enters one.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    bool velocitySet_ = false;
    detail::BodyState* state_ = nullptr;
};

}  // namespace engine
