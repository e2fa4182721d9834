#pragma once
// Placement of a scene object: local position, rotation and scale under its parent, with the
// world placement derived (and cached) from the chain of parents.

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(const Vector3& p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(const Vector3& d) const { return Quaternion::inverse(rotation()) * d; }
    Vector3 transformVector(const Vector3& v) const { return localToWorldMatrix().multiplyVector(v); }

    void translate(const Vector3& delta, Space space = Space::Self);
    void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const;
    Transform& root();
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& getChild(int index) const;
    // A direct child by name, or a "/"-separated path of names; null when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // Changes whenever the world placement of this transform changes (for physics and caches).
    uint32_t version() const { return version_; }

private:
    friend class SceneObject;
    friend class Engine;
    void markDirty();
    void refresh() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 world_{};
    mutable Quaternion worldRotation_{};
    mutable bool dirty_ = true;
    uint32_t version_ = 1;
};

}  // namespace engine
