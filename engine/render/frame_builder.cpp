/*
 * Builds the frame description that a render backend draws, starting from the live scene. Lighting
 * is gathered once and shared, then each enabled camera gets a pass: the renderers add draws to a
 * list, the view frustum culls that list, and the survivors are sorted. The shadow view comes last
 * because it is fitted to the receivers that survived culling. Its casters are chosen from the
 * list before culling, so an object outside the view can still throw a shadow into it. Draws and
 * their bounds are parallel arrays matched by index.
 */
#include "engine/render/frame_builder.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

using Planes = std::array<Vector4, 6>;

// Clip planes of a view-projection matrix (GL clip space), pointing inwards.
Planes frustumPlanes(const Matrix4x4& m) {
    // Matrices are stored column first (m[column][row]), so a row takes one element from each
    // column.
    auto row = [&](int r) { return Vector4(m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vector4 a, Vector4 b, float s) { return Vector4(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s); };
    // A point is inside when -w <= x <= w, which gives the planes w + x >= 0 and w - x >= 0, and
    // likewise for y and z. They are not normalised, which is enough for intersects() because it
    // tests only a sign.
    return {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
}

// Rejects a box only when it lies wholly behind one plane, so a box near a frustum corner may be
// kept although it is outside. For the plane x + 1 >= 0 and a box centred at x = -3, centre is -2:
// a half width of 1 gives -1 and is rejected, 2.5 gives 0.5 and is kept.
bool intersects(const Planes& planes, const Bounds& b) {
    for (const auto& p : planes) {
        float centre = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (centre + reach < 0) return false;
    }
    return true;
}

Bounds unite(const Bounds& a, const Bounds& b) { return Bounds::fromMinMax(Vector3::min(a.min(), b.min()), Vector3::max(a.max(), b.max())); }

// Boxes that only touch count as overlapping, and `out` is left alone when the result is false.
bool overlap(const Bounds& a, const Bounds& b, Bounds& out) {
    Vector3 lo = Vector3::max(a.min(), b.min()), hi = Vector3::min(a.max(), b.max());
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    out = Bounds::fromMinMax(lo, hi);
    return true;
}

// The sun named in the settings wins while it is active; otherwise the most intense registered
// light is taken, the first one among equals. Null when there is no light at all.
const Light* pickSun(Engine& engine, const RenderSettings& rs) {
    if (rs.sun && rs.sun->isActiveAndEnabled()) return rs.sun.get();
    const Light* best = nullptr;
    for (const Light* l : RenderRegistry::of(engine).lights)
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void fillLighting(Engine& engine, FrameLighting& out) {
    RenderSettings& rs = RenderSettings::of(engine);
    // The ambient colours read below come from the environment, so it has to be brought up to date
    // first.
    if (!rs.environmentUpdated()) rs.updateEnvironment();
    if (const Light* sun = pickSun(engine, rs)) {
        out.hasSun = true;
        out.sunDirection = sun->transform().forward();
        out.sunColor = sun->color * sun->intensity;
        // A strength of 0 makes buildFrame skip the shadow view altogether.
        out.shadowStrength = sun->shadows == LightShadows::None ? 0.0f : clamp01(sun->shadowStrength);
        out.softShadows = sun->shadows == LightShadows::Soft;
    }
    out.ambientSky = rs.ambientProbeSky();
    out.ambientEquator = rs.ambientProbeEquator();
    out.ambientGround = rs.ambientProbeGround();
    out.fog = rs.fog;
    out.fogMode = rs.fogMode;
    out.fogColor = rs.fogColor;
    out.fogDensity = rs.fogDensity;
    out.fogStart = rs.fogStartDistance;
    out.fogEnd = rs.fogEndDistance;
    out.sky = rs.skybox ? rs.skybox.get() : nullptr;
    out.reflection = rs.customReflection && rs.customReflection->shape() == TextureShape::Cube ? rs.customReflection.get() : nullptr;
    out.reflectionIntensity = rs.reflectionIntensity;
}

// The sun's orthographic view around what the camera shows of shadow receivers, up to the
// shadow distance. The light-space origin is snapped to shadow texels so shadows do not
// shimmer while the camera moves.
void fitShadow(const Camera& camera, const FrameLighting& light, float shadowDistance, const Bounds& receivers,
               int mapSize, ShadowView& shadow) {
    float farPlane = std::min(camera.farClipPlane, shadowDistance);
    // Both early returns leave `shadow` untouched, and buildFrame then collects no casters unless
    // it is already enabled.
    if (farPlane <= camera.nearClipPlane) return;
    // Starts as a point in the middle of the near plane and grows to hold the eight corners of the
    // view slice.
    Bounds slice{camera.viewportToWorldPoint({0.5f, 0.5f, camera.nearClipPlane}), {}};
    for (float z : {camera.nearClipPlane, farPlane})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) slice.encapsulate(camera.viewportToWorldPoint({x, y, z}));
    Bounds focus;
    if (!overlap(slice, receivers, focus)) return;
    // Half the diagonal of the focus box covers it however the light is turned: extents (3, 4, 0)
    // give 5. The minimum keeps the projection from collapsing on a tiny focus.
    float radius = std::max(0.5f, focus.extents.magnitude());

    Vector3 dir = light.sunDirection.normalized();
    // With a light pointing almost straight up or down, the usual up vector would be parallel to
    // it and leave the rotation undefined.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion rotation = Quaternion::lookRotation(dir, up);
    Matrix4x4 view = Matrix4x4::trs(Vector3::zero(), rotation, Vector3::one()).inverse();
    Vector3 c = view.multiplyPoint3x4(focus.center);
    // World size of one shadow texel: a radius of 10 on a 2048 map gives 20 / 2048, about 0.0098
    // units. While the radius stays the same, the centre moves only in whole steps of this size.
    float texel = 2 * radius / float(mapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to 60 units towards the sun still shade the focus.
    Matrix4x4 projection = orthographicMatrix(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 60, c.z + radius);
    shadow.enabled = true;
    shadow.viewProjection = projection * view;
    shadow.texelWorldSize = texel;
    shadow.mapSize = mapSize;
}

}  // namespace

// With savings, 1280x720 gives 1024, since 2048 would exceed 1280; 800x600 stays at 512.
int shadowMapSize(int width, int height, bool savings) {
    if (!savings) return kShadowMapSize;
    int longer = std::max(width, height);
    int size = 512;
    while (size * 2 <= longer && size < kShadowMapSize) size *= 2;
    return size;
}

void sortDraws(std::vector<DrawItem>& draws) {
    std::stable_sort(draws.begin(), draws.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Blending depends on order, so materials are not grouped here and the farthest draw comes
        // first.
        if (a.queue > 2500) return a.depth > b.depth;
        // Comparing ids rather than pointers keeps the order independent of where materials sit in
        // memory.
        if (a.material != b.material) return a.material->instanceId() < b.material->instanceId();
        return a.depth < b.depth;
    });
}

void buildFrame(Engine& engine, RenderFrame& frame) {
    static const std::shared_ptr<Material> fallback = Material::builtin("builtin:default");
    const Screen& screen = Screen::of(engine);
    frame.width = screen.width;
    frame.height = screen.height;
    frame.cameras.clear();
    // Cleared once per frame, not per camera: all passes index into this one vertex array.
    frame.dynamicVertices.clear();
    frame.lighting = {};
    fillLighting(engine, frame.lighting);
    float shadowDistance = RenderSettings::of(engine).shadowDistance;
    const auto& renderers = RenderRegistry::of(engine).renderers;

    for (const Camera* camera : Camera::allCameras(engine)) {
        CameraPass& pass = frame.cameras.emplace_back();
        pass.view = camera->worldToCameraMatrix();
        pass.projection = camera->projectionMatrix();
        pass.position = camera->transform().position();
        Vector4 r = camera->pixelRect();
        pass.viewportX = int(std::lround(r.x));
        pass.viewportY = int(std::lround(r.y));
        pass.viewportWidth = int(std::lround(r.z));
        pass.viewportHeight = int(std::lround(r.w));
        pass.clear = camera->clearFlags;
        pass.background = camera->backgroundColor;

        std::vector<DrawItem> all;
        DrawCollector collector(pass.position, camera->transform().rotation(), frame.dynamicVertices, all, *fallback);
        for (const Renderer* renderer : renderers) {
            int layer = renderer->gameObject().layer();
            // A layer outside 0 to 31 has no mask bit and is always drawn; testing the range first
            // also avoids an invalid shift.
            if (layer >= 0 && layer < 32 && !(uint32_t(camera->cullingMask) & (1u << layer))) continue;
            renderer->collectDraws(collector);
        }
        const auto& bounds = collector.bounds();
        Planes planes = frustumPlanes(pass.projection * pass.view);
        Bounds receivers;
        bool anyReceiver = false;
        for (size_t i = 0; i < all.size(); ++i) {
            if (!intersects(planes, bounds[i])) continue;
            pass.draws.push_back(all[i]);
            // Transparent draws do not widen the shadow area, even if they are marked as
            // receivers.
            if (all[i].receiveShadows && all[i].queue <= 2500) {
                receivers = anyReceiver ? unite(receivers, bounds[i]) : bounds[i];
                anyReceiver = true;
            }
        }
        sortDraws(pass.draws);

        const FrameLighting& light = frame.lighting;
        if (light.hasSun && light.shadowStrength > 0 && anyReceiver) {
            fitShadow(*camera, light, shadowDistance, receivers, shadowMapSize(frame.width, frame.height, frame.savings),
                      pass.shadow);
            if (pass.shadow.enabled) {
                Planes lightPlanes = frustumPlanes(pass.shadow.viewProjection);
                // Only draws with a mesh can cast, and the backend's shadow pass relies on that
                // when it dereferences the mesh pointer.
                for (size_t i = 0; i < all.size(); ++i)
                    if (all[i].castShadows && all[i].mesh && all[i].queue <= 2500 && intersects(lightPlanes, bounds[i]))
                        pass.shadow.casters.push_back(all[i]);
            }
        }
    }
}

}  // namespace engine
