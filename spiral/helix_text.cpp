/*
 * Turns each non-zero score gain into its own flying copy of the template; the copies run as
 * separate sequences, so gains in quick succession overlap without disturbing each other.
 */
#include "spiral/helix_text.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "localization/localization_manager.h"

#include <algorithm>
#include <string>

namespace Gyrelle {

void HelixText::SetScore(int32_t scoreAdded) {
    if (scoreAdded == 0 || !textTemplate) return;
    auto copy = engine().instantiate(textTemplate, &transform());
    copy->gameObject().setActive(true);
    copy->text = "+" + LocalizationManager::ConvertNumber(std::to_string(scoreAdded));
    startSequence(Animate(copy));
}

engine::Sequence HelixText::Animate(engine::Ref<engine::Text> text) {
    const float life = timer;
    // With a timer of 0 the loop is skipped, so nothing divides by zero and the copy is destroyed
    // at once.
    for (float s = life; s > 0; s -= engine().time().deltaTime()) {
        if (!text) co_return;
        const float f = s / life;
        engine::Transform& t = text->transform();
        t.setLocalScale({f, f, f});
        const engine::Vector3 to = target ? target->position() : transform().position();
        t.setPosition(engine::Vector3::lerp(transform().position(), to, 1 - f));
        // Opaque at f = 1, half at f = 0.75, gone from f = 0.5 down.
        text->color.a = std::clamp((f - 0.5f) * 2, 0.0f, 1.0f);
        co_await engine::nextFrame();
    }
    if (text) engine::destroy(text->gameObjectRef());
}

}  // namespace Gyrelle
