#include "engine/ui/model_rect_fitter.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

void ModelRectFitter::apply() {
    RectTransform* rect = area ? area.get() : nullptr;
    if (!rect && transform().parent()) rect = transform().parent()->gameObject().getComponent<RectTransform>().get();
    auto filter = getComponent<MeshFilter>();
    Camera* camera = Camera::main(engine());
    if (!rect || !filter || !filter->mesh || !camera) return;

    // The rectangle less its padding, and the parts of it clear of the badge.
    const Rect r = rect->rect();
    struct Area {
        float x0, x1, y0, y1;
    };
    const Area whole{r.x + float(padding.left), r.xMax() - float(padding.right), r.y + float(padding.bottom),
                     r.yMax() - float(padding.top)};
    std::vector<Area> areas{whole};
    if (keepClearOf && keepClearOf->gameObject().activeInHierarchy()) {
        const Rect badge = keepClearOf->rect();
        float bx0 = std::numeric_limits<float>::max(), by0 = bx0, bx1 = -bx0, by1 = -bx0;
        for (Vector2 c : {badge.min(), badge.max(), Vector2{badge.x, badge.yMax()}, Vector2{badge.xMax(), badge.y}}) {
            const Vector3 p = rect->transform().inverseTransformPoint(keepClearOf->transform().transformPoint({c.x, c.y, 0}));
            bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x), by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
        }
        if (bx0 < whole.x1 && bx1 > whole.x0 && by0 < whole.y1 && by1 > whole.y0) {
            areas = {{whole.x0, bx0, whole.y0, whole.y1}, {bx1, whole.x1, whole.y0, whole.y1},
                     {whole.x0, whole.x1, whole.y0, by0}, {whole.x0, whole.x1, by1, whole.y1}};
        }
    }
    const Matrix4x4& toWorld = rect->transform().localToWorldMatrix();
    const Vector3 eye = camera->transform().position();
    const Vector3 forward = camera->transform().forward();
    const Bounds bounds = filter->mesh->bounds();
    const Quaternion turn = transform().rotation();

    // Where the model goes and its scale to fit one area; scale 0 when it does not fit.
    auto fitInto = [&](const Area& area, Vector3& at) -> float {
        const float x0 = area.x0, x1 = area.x1, y0 = area.y0, y1 = area.y1;
        if (x1 <= x0 || y1 <= y0) return 0;
        const Vector3 corners[4] = {toWorld.multiplyPoint3x4({x0, y0, 0}), toWorld.multiplyPoint3x4({x1, y0, 0}),
                                    toWorld.multiplyPoint3x4({x1, y1, 0}), toWorld.multiplyPoint3x4({x0, y1, 0})};
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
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
        Vector3 offsets[8];
        float behind = 0;  // how far the bounds reach past their centre, away from the camera
        for (int k = 0; k < 8; ++k) {
            const Vector3 e{(k & 1 ? 1.0f : -1.0f) * bounds.extents.x, (k & 2 ? 1.0f : -1.0f) * bounds.extents.y,
                            (k & 4 ? 1.0f : -1.0f) * bounds.extents.z};
            offsets[k] = turn * e;
            behind = std::max(behind, -Vector3::dot(offsets[k], towardCamera));
        }

        // The largest scale that keeps every corner inside every plane, with the centre at `position`.
        auto largestScale = [&](const Vector3& position) {
            float best = std::numeric_limits<float>::max();
            for (int i = 0; i < 4; ++i) {
                const float room = Vector3::dot(normals[i], position - through[i]);
                for (const Vector3& v : offsets) {
                    const float reach = -Vector3::dot(normals[i], v);
                    if (reach > 1e-6f) best = std::min(best, room / reach);
                }
            }
            return best == std::numeric_limits<float>::max() ? 0.0f : std::max(0.0f, best);
        };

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
        return scale > 0 && std::isfinite(scale) ? scale : 0.0f;
    };
    Vector3 at;
    float scale = 0;
    for (const Area& area : areas) {
        Vector3 there;
        const float s = fitInto(area, there);
        if (s > scale) scale = s, at = there;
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
