#include "engine/ui/model_rect_fitter.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void ModelRectFitter::apply() {
    RectTransform* rect = area ? area.get() : nullptr;
    if (!rect && transform().parent()) rect = transform().parent()->gameObject().getComponent<RectTransform>().get();
    auto filter = getComponent<MeshFilter>();
    Camera* camera = Camera::main(engine());
    if (!rect || !filter || !filter->mesh || !camera) return;

    // The rectangle less its padding, in world space.
    const Rect r = rect->rect();
    const float x0 = r.x + float(padding.left), x1 = r.xMax() - float(padding.right);
    const float y0 = r.y + float(padding.bottom), y1 = r.yMax() - float(padding.top);
    if (x1 <= x0 || y1 <= y0) return;
    const Matrix4x4& toWorld = rect->transform().localToWorldMatrix();
    const Vector3 corners[4] = {toWorld.multiplyPoint3x4({x0, y0, 0}), toWorld.multiplyPoint3x4({x1, y0, 0}),
                                toWorld.multiplyPoint3x4({x1, y1, 0}), toWorld.multiplyPoint3x4({x0, y1, 0})};
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Vector3 eye = camera->transform().position();
    const Vector3 forward = camera->transform().forward();
    Vector3 towardCamera = Vector3::cross(corners[1] - corners[0], corners[3] - corners[0]).normalized();
    if (Vector3::dot(towardCamera, eye - centre) < 0) towardCamera = towardCamera * -1.0f;

    // The four side planes of the view through the rectangle, normals pointing inwards.
    Vector3 normals[4], through[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % 4];
        Vector3 n = camera->orthographic ? Vector3::cross(b - a, forward) : Vector3::cross(a - eye, b - eye);
        n = n.normalized();
        if (Vector3::dot(n, centre - a) < 0) n = n * -1.0f;
        normals[i] = n;
        through[i] = a;
    }

    // The bounds' corners about their centre at unit scale, turned like the model.
    const Bounds bounds = filter->mesh->bounds();
    const Quaternion turn = transform().rotation();
    Vector3 offsets[8];
    float behind = 0;  // how far the bounds reach past their centre, away from the camera
    for (int k = 0; k < 8; ++k) {
        const Vector3 e{(k & 1 ? 1.0f : -1.0f) * bounds.extents.x, (k & 2 ? 1.0f : -1.0f) * bounds.extents.y,
                        (k & 4 ? 1.0f : -1.0f) * bounds.extents.z};
        offsets[k] = turn * e;
        behind = std::max(behind, -Vector3::dot(offsets[k], towardCamera));
    }

    // The largest scale that keeps every corner inside every plane, with the centre at `at`.
    auto largestScale = [&](const Vector3& at) {
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < 4; ++i) {
            const float room = Vector3::dot(normals[i], at - through[i]);
            for (const Vector3& v : offsets) {
                const float reach = -Vector3::dot(normals[i], v);
                if (reach > 1e-6f) best = std::min(best, room / reach);
            }
        }
        return best == std::numeric_limits<float>::max() ? 0.0f : std::max(0.0f, best);
    };

    Vector3 at;
    float scale;
    if (camera->orthographic) {
        scale = largestScale(centre) * fill;
        at = centre + towardCamera * (scale * behind * 1.05f);
    } else {
        // On the ray through the centre the largest scale grows with the distance d from the eye;
        // d is the farthest that keeps the model's back in front of the rectangle's plane.
        const Vector3 ray = (centre - eye).normalized();
        const float planeDistance = Vector3::distance(centre, eye);
        const float perDistance = largestScale(eye + ray) * fill;
        const float facing = std::max(1e-3f, -Vector3::dot(ray, towardCamera));
        float d = planeDistance * facing / (facing + perDistance * behind) * 0.97f;
        d = std::max(d, camera->nearClipPlane * 2);
        at = eye + ray * d;
        scale = perDistance * d;
    }
    if (!(scale > 0) || !std::isfinite(scale)) return;

    Vector3 local{scale, scale, scale};
    if (const Transform* parent = transform().parent()) {
        const Vector3 p = parent->lossyScale();
        if (p.x == 0 || p.y == 0 || p.z == 0) return;
        local = {scale / p.x, scale / p.y, scale / p.z};
    }
    transform().setLocalScale(local);
    transform().setPosition(at - turn * Vector3::scale(bounds.center, Vector3{scale, scale, scale}));
}

}  // namespace engine
