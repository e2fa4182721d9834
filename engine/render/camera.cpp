/*
 * Builds view and projection matrices for a camera and converts points between world, viewport
 * (0..1) and screen pixels. World points go through the view and projection matrices to the
 * viewport, then through pixelRect to the screen; the way back undoes the same steps without a
 * matrix inverse. Cameras enter the engine's RenderRegistry while enabled, and the static lookups
 * read that list. Matrices are computed afresh on each call, so changes to the public fields take
 * effect at once.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

Matrix4x4 perspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical angle: 60 degrees gives 1 / tan(30) = 1.732.
    float f = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
    Matrix4x4 m;
    m.m[0][0] = f / aspect;
    m.m[1][1] = f;
    m.m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    m.m[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Elements are indexed [column][row], so this copies view z into clip w, and dividing by w
    // gives the perspective. At z = nearPlane the depth works out to -1, at farPlane to 1.
    m.m[2][3] = 1;
    m.m[3][3] = 0;
    return m;
}

Matrix4x4 orthographicMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 m;
    // Scales the box to a size of 2 and shifts its centre to 0: with bottom -5 and top 5, y is
    // scaled by 0.2, so 5 lands on 1.
    m.m[0][0] = 2 / (right - left);
    m.m[1][1] = 2 / (top - bottom);
    m.m[2][2] = 2 / (farPlane - nearPlane);
    m.m[3][0] = -(right + left) / (right - left);
    m.m[3][1] = -(top + bottom) / (top - bottom);
    m.m[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Camera::Camera() {
    wantsUpdate_ = false;
    wantsFixedUpdate_ = false;
    wantsLateUpdate_ = false;
}

Camera* Camera::main(Engine& engine) {
    for (Camera* c : RenderRegistry::of(engine).cameras)
        if (c->object() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    auto list = RenderRegistry::of(engine).cameras;
    // Sorts a copy, so the registry keeps its own order; cameras of equal depth stay in registry
    // order.
    std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}

void Camera::onEnable() { RenderRegistry::add(RenderRegistry::of(engine()).cameras, this); }
void Camera::onDisable() { RenderRegistry::remove(RenderRegistry::of(engine()).cameras, this); }

Vector4 Camera::pixelRect() const {
    const Screen& s = Screen::of(engine());
    float w = float(s.width), h = float(s.height);
    // At least one pixel each way, which keeps aspect() and screenToViewportPoint from dividing by
    // zero. A rect of {0.5, 0, 0.5, 1} on 1920x1080 gives {960, 0, 960, 1080}.
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.z * w), std::max(1.0f, rect.w * h)};
}

float Camera::aspect() const {
    Vector4 r = pixelRect();
    return r.z / r.w;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Uses a scale of one, so scaling the camera's object does not distort the view.
    return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float a = aspect();
        return orthographicMatrix(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                  nearClipPlane, farClipPlane);
    }
    return perspectiveMatrix(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    Vector4 clip = projectionMatrix().multiply(Vector4(view.x, view.y, view.z, 1));
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
    Matrix4x4 p = projectionMatrix();
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    Vector3 view;
    // Solves the projection for view x and y at the given distance. In perspective, with nx = 1, z
    // = 10 and p.m[0][0] = 1.732, x is 5.77; at z = 0 each viewport point collapses onto the
    // camera position.
    if (orthographic) view = {(nx - p.m[3][0]) / p.m[0][0], (ny - p.m[3][1]) / p.m[1][1], z};
    else view = {nx * z / p.m[0][0], ny * z / p.m[1][1], z};
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, so the origin moves with the viewport point while the
    // direction stays the camera's forward.
    if (orthographic) return Ray(nearPoint, transform().forward());
    Vector3 farPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::screenPointToRay(const Vector3& screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

Vector3 Camera::screenToViewportPoint(const Vector3& screen) const {
    Vector4 r = pixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& viewport) const {
    Vector4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

}  // namespace engine
