/*
 * Derives a canvas's world placement from the main camera and the plane distance, writing the
 * transform only where a value differs from the current one.
 */
#include "engine/ui/canvas_camera.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

void placeInFrontOfCamera(Canvas& canvas) {
    Camera* camera = Camera::main(canvas.engine());
    if (!camera) return;
    const Transform& eye = camera->transform();
    const float distance = canvas.planeDistance;
    // An orthographic view has the same height at any distance. In perspective it grows with
    // distance: at 100 units and a 60 degree field of view it is 2 * 100 * tan(30°), about 115.5.
    const float viewHeight = camera->orthographic ? 2 * camera->orthographicSize
                                                  : 2 * distance * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
    const Vector2 screen = canvas.screenSize();
    // World units per canvas unit: the canvas's height in units covers the view's height.
    const float scale = screen.y > 0 ? viewHeight / screen.y * canvas.scaleFactor() : 1;
    Transform& t = canvas.transform();
    const Vector3 position = eye.position() + eye.forward() * distance;
    const Quaternion rotation = eye.rotation();
    if (t.position() != position || t.rotation() != rotation) t.setPositionAndRotation(position, rotation);
    Vector3 local{scale, scale, scale};
    // Only the local scale can be set, so the parent's scale is divided out: a wanted 0.2 under a
    // parent scaled by 2 becomes 0.1. If any parent component is 0 the division is skipped and the
    // plain scale is used.
    if (const Transform* parent = t.parent()) {
        const Vector3 p = parent->lossyScale();
        if (p.x != 0 && p.y != 0 && p.z != 0) local = {scale / p.x, scale / p.y, scale / p.z};
    }
    if (t.localScale() != local) t.setLocalScale(local);
}

}  // namespace engine
