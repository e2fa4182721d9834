#pragma once
// Slides its object along local Z from where it starts to finalZPos over totalTime, then jumps
// back and repeats.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ShredderGame {

class BucketFix : public engine::Component {
public:
    float totalTime = 1;
    float finalZPos = 0;

    BucketFix() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void start() override;
    void update() override;

private:
    engine::Vector3 iniPos;
    float timer = 0;
};

}  // namespace ShredderGame
