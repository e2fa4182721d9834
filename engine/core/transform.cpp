/*
 * Stores a scene object's placement as local values and derives the world placement lazily.
 * Setters, whether local or world, end by writing a local field and calling markDirty(), which
 * flags the whole subtree. The next world read goes through refresh(), which asks the parent for
 * its cached values first and so climbs only as far as the chain is dirty. World setters convert
 * into the parent's space and then use the local setters. The hierarchy calls edit the child and
 * root lists of SceneObject and Scene, and setParent() recomputes the local values around such a
 * move.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace engine {

Transform::Transform() {
    wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false;
    hasEnabledFlag_ = false;
}

void Transform::markDirty() {
    // Every descendant's world placement changes too, so each gets a new version even when it
    // is already waiting for a refresh.
    ++version_;
    dirty_ = true;
    if (object())
        for (auto& child : object()->children()) child->transform().markDirty();
}

// Const because it only fills the mutable caches. A clean transform relies on markDirty() having
// reached it after any change further up.
void Transform::refresh() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    Transform* p = parent();
    if (p) {
        // The parent's matrix goes on the left, so a point passes through the local placement
        // first. Rotation is cached apart from the matrix, which also carries scale; normalizing
        // keeps rounding errors from building up along deep chains.
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = (p->rotation() * localRotation_).normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}

// Multiplies scales axis by axis up the chain and ignores rotations, so it is only approximate
// when a rotated child sits under a non-uniform scale. Local (1,2,1) under (2,2,2) gives (2,4,2).
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(const Vector3& p) {
    Transform* parentTransform = parent();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    setLocalPosition(parentTransform ? parentTransform->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
    Transform* parentTransform = parent();
    // World rotation is parent * local, so multiplying by the parent's inverse on the left leaves
    // the local part.
    setLocalRotation(parentTransform ? Quaternion::inverse(parentTransform->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setRotation(q);
    setPosition(p);
}

Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().inverse().multiplyPoint3x4(p);
}

void Transform::translate(const Vector3& delta, Space space) {
    // transformDirection() only rotates, so a Self delta follows the object's axes but keeps its
    // length in world units whatever the scale.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = Quaternion::angleAxis(degrees, axis);
    // The offset is taken before the move. setPosition() leaves the rotation alone, so rotation()
    // below still returns the old orientation. An object at (1,0,0) turned 180 degrees about the
    // up axis through the origin lands at (-1,0,0).
    Vector3 offset = position() - point;
    setPosition(point + r * offset);
    setRotation(r * rotation());
}

void Transform::lookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

Transform* Transform::parent() const {
    SceneObject* o = object();
    return o && o->parent_ ? o->parent_->transform_ : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* o = object();
    if (!o) return;
    SceneObject* target = newParent ? newParent->object() : nullptr;
    // Already under this parent, or already a scene root. An object with neither parent nor scene
    // goes on, so that it can be attached as a root.
    if (target == o->parent_ && (target || o->scene_)) return;
    // The walk starts at the target itself, so parenting an object to itself is refused as well.
    for (SceneObject* a = target; a; a = a->parent_) {
        if (a == o) {
            log::error("Cannot parent " + o->path() + " under its own descendant");
            return;
        }
    }
    // Read before detaching, while the old parent chain still defines the world placement.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    Engine& engine = o->engine();
    // The lists hold shared pointers; this one keeps the object alive while it moves between them.
    auto keep = o->self().shared();
    Scene* formerScene = o->scene();
    engine.detach(*o);
    if (target) {
        o->parent_ = target;
        target->children_.push_back(keep);
    } else {
        engine.attachRoot(keep, formerScene ? formerScene : engine.activeScene());
        // attachRoot already refreshed the active state.
    }
    if (worldPositionStays) {
        localRotation_ = newParent ? (Quaternion::inverse(newParent->rotation()) * worldRotation).normalized() : worldRotation;
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // A zero parent scale cannot be divided out, so the world value is used as it is. World
        // scale 2 under parent scale 4 gives local 0.5.
        auto safeDivide = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
        localPosition_ = newParent ? newParent->inverseTransformPoint(worldPosition) : worldPosition;
    }
    dirty_ = false;
    // Needed even when the local values were kept, because the new parent changes the world
    // placement of the whole subtree.
    markDirty();
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        // Works on a copy, so a callback that adds or removes components does not disturb the
        // loop.
        auto currentComponents = current->components_;
        for (auto& c : currentComponents)
            if (!c->isDestroyed()) c->onTransformParentChanged();
        for (auto& child : current->children_) stack.push_back(child.get());
    }
    if (target) o->updateActiveState();
}

int Transform::childCount() const { return object() ? int(object()->children_.size()) : 0; }

Transform& Transform::getChild(int index) const {
    auto& children = object()->children_;
    assert(index >= 0 && index < int(children.size()) && "child index out of range");
    return children[size_t(index)]->transform();
}

// Takes the first live child with a matching name at each level and never backtracks: for
// "arm/hand", a second "arm" is not tried if the first lacks a "hand". An empty path gives null,
// not this transform.
Transform* Transform::find(std::string_view path) const {
    const SceneObject* current = object();
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->children_)
            if (!child->isDestroyed() && child->name_ == name) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current && current != object() ? current->transform_ : nullptr;
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    SceneObject* o = object();
    if (!o) return 0;
    const auto& list = o->parent_ ? o->parent_->children_ : (o->scene_ ? o->scene_->roots_ : o->children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return int(i);
    return 0;
}

void Transform::setSiblingIndex(int index) {
    SceneObject* o = object();
    if (!o) return;
    auto* list = o->parent_ ? &o->parent_->children_ : (o->scene_ ? &o->scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [o](auto& c) { return c.get() == o; });
    if (it == list->end()) return;
    auto keep = *it;
    list->erase(it);
    // Clamped after the erase, when size() is the last valid insert position. Moving A to 2 in A B
    // C leaves B C, then gives B C A; an index of 10 does the same.
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, keep);
}

void Transform::setAsLastSibling() {
    SceneObject* o = object();
    if (!o) return;
    auto* list = o->parent_ ? &o->parent_->children_ : (o->scene_ ? &o->scene_->roots_ : nullptr);
    if (list) setSiblingIndex(int(list->size()) - 1);
}

}  // namespace engine
