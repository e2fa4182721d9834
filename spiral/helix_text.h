#pragma once
// Floating score texts: every score gain copies the text template as a child of this object,
// shows "+N" and flies it to `target` within `timer` seconds, shrinking to nothing and fading
// out during the first half of its flight; then the copy is destroyed.

#include "engine/core/component.h"
#include "engine/core/sequence.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace Gyrelle {

class HelixText : public engine::Component {
public:
    engine::Ref<engine::Text> textTemplate;
    float timer = 1;
    engine::Ref<engine::Transform> target;

    HelixText() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Nothing for 0.
    void SetScore(int32_t scoreAdded);

private:
    engine::Sequence Animate(engine::Ref<engine::Text> text);
};

}  // namespace Gyrelle
