#pragma once
// Fire-and-forget value animations: a float, a 3-vector or an orientation goes from a start to
// an end over a number of seconds, handed to a callback once per frame, optionally eased out.
// Every tween runs as a timed sequence owned by the host (`instance`); deactivating or
// destroying the host stops them all without their final value.

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <functional>

namespace ShredderGame::Tools {

class Lerper : public engine::Component {
public:
    // The host: the last one created.
    static inline engine::Ref<Lerper> instance;

    Lerper() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override { instance = self<Lerper>(); }

    // The first step runs inside the call (onValueChanged(start) unless `time` <= 0, which
    // delivers `end` and finishes at once); later steps run once per frame.
    static void LerpFloat(float start, float end, float time, std::function<void(float)> onValueChanged,
                          std::function<void()> onFinished = nullptr, bool smooth = false);
    static void LerpVector3(engine::Vector3 start, engine::Vector3 end, float time,
                            std::function<void(engine::Vector3)> onValueChanged,
                            std::function<void()> onFinished = nullptr, bool smooth = false);
    static void LerpQuaternion(engine::Quaternion start, engine::Quaternion end, float time,
                               std::function<void(engine::Quaternion)> onValueChanged,
                               std::function<void()> onFinished = nullptr, bool smooth = false);
};

}  // namespace ShredderGame::Tools
