#pragma once
// Development aid: drops the current environment's tray items into its machine one after
// another, so the whole break-and-pay loop can be watched without the tray.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ShredderGame {

class SandboxDropper : public engine::Component {
public:
    float interval = 1.5f;                   // seconds between drops
    engine::Vector3 dropPoint{0, 4.5f, 0};   // world position above the machine
    float spread = 0.5f;                     // random sideways offset
    int maxItems = 0;                        // items alive at once; 0 means no limit
    int burst = 1;                           // items per drop

    SandboxDropper() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void update() override;

    int dropped() const { return dropped_; }

private:
    void drop();
    float timer_ = 0;
    int dropped_ = 0;
    size_t next_ = 0;
};

}  // namespace ShredderGame
