/*
 * Repeats a slide along local Z by interpolating from the position recorded in start, so that
 * position has to be captured before the first update.
 */
#include "shredder/bucket_fix.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace ShredderGame {

void BucketFix::start() { iniPos = transform().localPosition(); }

void BucketFix::update() {
    engine::Transform& t = transform();
    // Wrapping before the interpolation keeps the ratio below 1, so the slide does not overshoot
    // finalZPos.
    if (timer >= totalTime) {
        timer = 0;
        t.setLocalPosition(iniPos);
    }
    engine::Vector3 p = t.localPosition();
    p.z = engine::lerp(iniPos.z, finalZPos, totalTime != 0 ? timer / totalTime : 1.0f);
    t.setLocalPosition(p);
    timer += engine().time().deltaTime();
}

}  // namespace ShredderGame
