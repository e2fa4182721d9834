#pragma once
// A ribbon behind a moving object: points are dropped as the object moves (at least
// minVertexDistance apart) and fade out after `time` seconds of game time. Width runs from
// startWidth at the object to endWidth at the tail; colorGradient runs the same way (time 0 is
// the object). The ribbon always faces the camera.

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Gradient colorGradient;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

    TrailRenderer();

    void clear() { points_.clear(); }
    // Dropped points, oldest first (the object's current position is drawn in addition).
    int positionCount() const { return int(points_.size()); }
    Vector3 getPosition(int index) const { return points_.at(size_t(index)).position; }

    void onEnable() override;
    void lateUpdate() override;
    Bounds bounds() const override;
    void collectDraws(DrawCollector& out) const override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    void dropOld(double now);

    std::deque<Point> points_;
    bool hadPoints_ = false;
};

}  // namespace engine
