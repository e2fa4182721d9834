#pragma once
// A perspective (or orthographic) view of the scene. The main camera is the first enabled
// camera whose object is tagged "MainCamera". Screen points are pixels with the origin at the
// bottom-left of the screen (engine::Screen); their z is the distance in front of the camera.
//
//   engine::Camera* cam = engine::Camera::main(engine);
//   engine::Ray ray = cam->screenPointToRay({touch.position.x, touch.position.y, 0});
//   engine::Vector3 screen = cam->worldToScreenPoint(target);

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"
#include "engine/render/render_frame.h"

#include <vector>

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    ClearMode clearFlags = ClearMode::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    float depth = 0;              // cameras draw in increasing depth
    int cullingMask = -1;         // layers drawn (bit per layer)
    Vector4 rect{0, 0, 1, 1};     // viewport in screen fractions: x, y, width, height

    Camera();

    // The main camera, or null.
    static Camera* main(Engine& engine);
    // Enabled cameras in drawing order.
    static std::vector<Camera*> allCameras(Engine& engine);

    // The viewport in pixels (x, y, width, height) for the current screen.
    Vector4 pixelRect() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 worldToScreenPoint(const Vector3& world) const;
    Vector3 worldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 screenToWorldPoint(const Vector3& screen) const;
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(const Vector3& screen) const;
    Ray viewportPointToRay(const Vector3& viewport) const;
    Vector3 screenToViewportPoint(const Vector3& screen) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;

    void onEnable() override;
    void onDisable() override;
};

// Left-handed projections onto GL clip space (view z forward maps to depth -1..1).
Matrix4x4 perspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane);
Matrix4x4 orthographicMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane);

}  // namespace engine
