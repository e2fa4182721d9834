/*
 * Records where an object has been and turns that path into a camera-facing ribbon. lateUpdate
 * ages out old points and adds new ones to points_, a queue kept oldest first; collectDraws reads
 * it newest first and builds two triangles per segment. Both measure age in game time.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first use and then shared by trails that have no material set.
const Material& defaultTrailMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Particles/Alpha Blended");
        m->setName("Default-Trail");
        return m;
    }();
    return *material;
}
}  // namespace

TrailRenderer::TrailRenderer() {
    wantsLateUpdate_ = true;
    castShadows = false;
    receiveShadows = false;
}

// Old points are dropped, or the ribbon would stretch from where the object was when disabled.
void TrailRenderer::onEnable() {
    Renderer::onEnable();
    points_.clear();
}

void TrailRenderer::dropOld(double now) {
    while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
}

// Old points go first. While emitting, an emptied queue gets a point at once, so autodestruct can
// fire only after emitting is turned off and the last point has gone. hadPoints_ protects a trail
// that has not dropped a point yet.
void TrailRenderer::lateUpdate() {
    double now = engine().time().time();
    dropOld(now);
    if (emitting) {
        Vector3 here = transform().position();
        if (points_.empty() || Vector3::distance(points_.back().position, here) >= minVertexDistance) {
            points_.push_back({here, now});
            hadPoints_ = true;
        }
    }
    if (autodestruct && hadPoints_ && points_.empty()) engine().destroy(gameObjectRef());
}

Bounds TrailRenderer::bounds() const {
    Vector3 lo = transform().position(), hi = lo;
    for (const auto& p : points_) {
        lo = Vector3::min(lo, p.position);
        hi = Vector3::max(hi, p.position);
    }
    // Half the widest width on every axis, since the ribbon can turn any way towards the camera.
    float w = std::max(startWidth, endWidth) * 0.5f;
    return Bounds::fromMinMax(lo - Vector3(w, w, w), hi + Vector3(w, w, w));
}

void TrailRenderer::collectDraws(DrawCollector& out) const {
    if (points_.empty() || time <= 0) return;
    double now = engine().time().time();
    // Newest first: the object itself, then the dropped points back to the tail.
    struct Node {
        Vector3 position;
        float age;
    };
    std::vector<Node> nodes;
    Vector3 head = transform().position();
    // The live position joins the ribbon to the object between drops. It is skipped when it sits
    // on the newest point, as a zero-length segment has no direction.
    if (emitting && Vector3::distance(head, points_.back().position) > 1e-4f) nodes.push_back({head, 0});
    // Age is the share of `time` used up: a point 2 s old with time 5 gets 0.4. Clamping holds
    // points past their time at the tail values.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        nodes.push_back({it->position, float(std::clamp((now - it->time) / double(time), 0.0, 1.0))});
    if (nodes.size() < 2) return;

    std::vector<DynamicVertex> vertices;
    vertices.reserve(nodes.size() * 6);
    auto edge = [&](size_t i, Vector3& left, Vector3& right, Color& color) {
        // The last node has no older neighbour, so it reuses the segment before it. Both forms
        // point from older to newer, or the sides would swap and twist the ribbon.
        Vector3 tangent = i + 1 < nodes.size() ? nodes[i].position - nodes[i + 1].position
                                               : nodes[i - 1].position - nodes[i].position;
        Vector3 toCamera = (out.cameraPosition() - nodes[i].position).normalized();
        // Perpendicular to both the path and the view, which turns the flat side to the camera.
        Vector3 side = Vector3::cross(tangent, toCamera).normalized();
        // Half the width goes to each side: widths 1 to 0 at age 0.4 give 0.3.
        float width = lerpUnclamped(startWidth, endWidth, nodes[i].age) * 0.5f;
        left = nodes[i].position - side * width;
        right = nodes[i].position + side * width;
        color = colorGradient.evaluate(nodes[i].age);
    };
    Vector3 l0, r0, l1, r1;
    Color c0, c1;
    edge(0, l0, r0, c0);
    for (size_t i = 1; i < nodes.size(); ++i) {
        edge(i, l1, r1, c1);
        // Texture v runs by node count, not by distance or age: five nodes give 0, 0.25, 0.5,
        // 0.75, 1.
        float v0 = float(i - 1) / float(nodes.size() - 1), v1 = float(i) / float(nodes.size() - 1);
        DynamicVertex a{l0, {0, v0}, c0}, b{r0, {1, v0}, c0}, c{r1, {1, v1}, c1}, d{l1, {0, v1}, c1};
        // Dynamic geometry is drawn without face culling, so winding does not matter.
        for (const DynamicVertex& v : {a, b, c, a, c, d}) vertices.push_back(v);
        // The next quad starts from this one's end edge, so no gaps open at bends.
        l0 = l1;
        r0 = r1;
        c0 = c1;
    }
    const Material* material = sharedMaterials.empty() || !sharedMaterials[0].isSet() ? &defaultTrailMaterial()
                                                                                      : sharedMaterials[0].get();
    Bounds b = bounds();
    out.addTriangles(vertices, material, b.center, b);
}

}  // namespace engine
