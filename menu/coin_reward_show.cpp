/*
 * Flies a copy of a label from a broken item to the coin counter and lets the shown coins rise
 * only once it lands. Show holds the reward back and starts fly; on arrival fly starts pulse and
 * hands the amount to count, which releases it in steps. heldBack_ is all that this object still
 * withholds and counting_ the landed part of it, so both fall together. Disabling or destroying
 * the object releases the rest at once.
 */
#include "menu/coin_reward_show.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "foundation/app_data.h"
#include "localization/localized_number.h"
#include "shredder/audio_manager.h"
#include "shredder/breakable.h"

#include <algorithm>
#include <string>

namespace ShredderGame {
namespace {

// Fast at first, then slowing: t = 0.5 gives 1 - 0.125 = 0.875.
float easeOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float easeIn(float t) { return t * t; }

}  // namespace

void CoinRewardShow::awake() {
    // The event is shared and the subscription lasts until onDestroy, so the listener holds the
    // object weakly and checks that it is active before showing anything.
    auto weak = std::weak_ptr<engine::Object>(self<CoinRewardShow>().shared());
    listener_ = Breakable::RewardPaid.addListener([weak](Breakable& item) {
        auto object = weak.lock();
        auto* show = static_cast<CoinRewardShow*>(object.get());
        if (show && !show->isDestroyed() && show->gameObject().activeInHierarchy()) show->Show(item.coinReward, item.lastBreakPoint());
    });
}

void CoinRewardShow::onDisable() {
    // Sequences are dropped with the object: nothing may stay held back or in flight.
    releaseAll();
    flying_ = 0;
    if (counter) counter->transform().setLocalScale({1, 1, 1});
}

void CoinRewardShow::onDestroy() {
    releaseAll();
    if (listener_ >= 0) Breakable::RewardPaid.removeListener(listener_);
    listener_ = -1;
}

void CoinRewardShow::releaseAll() {
    // heldBack_ already includes counting_, so releasing it alone covers coins in flight and coins
    // being counted.
    AppData::ReleaseShownCoins(heldBack_);
    heldBack_ = counting_ = 0;
}

engine::Vector2 CoinRewardShow::toCanvas(const engine::Vector3& screen) const {
    auto canvas = counter ? counter->getComponentInParent<engine::Canvas>() : engine::Ref<engine::Canvas>();
    if (!canvas) return {screen.x, screen.y};
    return canvas->rootCanvas().screenToCanvas({screen.x, screen.y});
}

// Needs a set counter, which Show checks first. On an overlay canvas the position is already in
// screen pixels; in other modes the main camera has to project it.
engine::Vector2 CoinRewardShow::counterInCanvas() const {
    auto canvas = counter->getComponentInParent<engine::Canvas>();
    const engine::Vector3 at = counter->transform().position();
    if (canvas && canvas->rootCanvas().renderMode == engine::RenderMode::ScreenSpaceOverlay) return toCanvas(at);
    if (auto* camera = engine::Camera::main(engine())) return toCanvas(camera->worldToScreenPoint(at));
    return toCanvas(at);
}

engine::Ref<engine::SceneObject> CoinRewardShow::Show(int reward, const engine::Vector3& from) {
    auto* camera = engine::Camera::main(engine());
    if (!labelTemplate || !counter || !camera) return {};
    auto* parent = labelTemplate->parent();
    auto label = engine().instantiate(labelTemplate, parent ? &parent->transform() : nullptr);
    if (!label) return {};
    // Drawn where the template stands among its siblings: below the dialogs that follow it.
    label->transform().setSiblingIndex(labelTemplate->transform().siblingIndex() + 1);
    label->setActive(true);
    for (auto& number : label->getComponentsInChildren<LocalizedNumber>(true)) number->UpdateValue("+" + std::to_string(reward));
    auto rect = label->getComponent<engine::RectTransform>();
    if (!rect) return label;

    // A break behind the camera or off screen starts from the nearest point of the screen.
    engine::Vector3 screen = camera->worldToScreenPoint(from);
    const engine::Vector4 pixels = camera->pixelRect();
    // pixels holds x, y, width and height. A point behind the camera has no usable projection, so
    // the centre is taken: 960, 540 for a 1920 by 1080 view.
    if (screen.z <= 0) screen = {pixels.x + pixels.z * 0.5f, pixels.y + pixels.w * 0.5f, 1};
    screen.x = std::clamp(screen.x, pixels.x, pixels.x + pixels.z);
    screen.y = std::clamp(screen.y, pixels.y, pixels.y + pixels.w);
    ++flying_;
    // Comes after the last early return, so coins are held back only when a flight is started that
    // will release them.
    if (reward > 0) {
        AppData::HoldBackShownCoins(reward);
        heldBack_ += reward;
    }
    startSequence(fly(rect, std::max(reward, 0), toCanvas(screen), counterInCanvas()));
    return label;
}

engine::Sequence CoinRewardShow::fly(engine::Ref<engine::RectTransform> label, int reward, engine::Vector2 start,
                                     engine::Vector2 end) {
    const engine::Vector2 top = start + engine::Vector2(0, riseHeight);
    // Rises and swells, then speeds into the counter while shrinking to its size.
    for (float t = 0; t < riseTime; t += engine().time().deltaTime()) {
        // A label destroyed in flight ends the loop, not the sequence: the steps after the loops
        // must still run to hand the reward to count.
        if (!label) break;
        const float k = easeOut(t / riseTime);
        label->anchoredPosition = engine::Vector2::lerp(start, top, k);
        const float s = 0.6f + 0.5f * k;
        label->transform().setLocalScale({s, s, 1});
        co_await engine::nextFrame();
    }
    for (float t = 0; t < flyTime; t += engine().time().deltaTime()) {
        if (!label) break;
        const float k = easeIn(t / flyTime);
        label->anchoredPosition = engine::Vector2::lerp(top, end, k);
        // Starts at the 1.1 where the rise ends, so the size does not jump, and shrinks towards
        // 0.5.
        const float s = 1.1f - 0.6f * k;
        label->transform().setLocalScale({s, s, 1});
        co_await engine::nextFrame();
    }
    if (label) engine::destroy(label->gameObjectRef());
    --flying_;
    if (AudioManager::instance) AudioManager::instance->PlayCoin();
    startSequence(pulse());
    if (reward > 0) {
        // Added before count starts, because count takes its total from counting_.
        counting_ += reward;
        startSequence(count());
    }
}

engine::Sequence CoinRewardShow::count() {
    // A later arrival starts a new count over what is left, from the number shown now.
    const int mine = ++counts_;
    // If 7 of 10 coins are released when 5 more land, counting_ is 3 + 5 = 8; the new count runs
    // over 8 and the old one ends at its next check.
    const int total = counting_;
    int released = 0;
    auto releaseTo = [&](int target) {
        // target is a running total, so only the difference is released. The limit of counting_
        // matters after releaseAll has zeroed it: the step is then 0 and no coin is released
        // twice.
        const int step = std::min(target - released, counting_);
        if (step <= 0) return;
        AppData::ReleaseShownCoins(step);
        released += step;
        counting_ -= step;
        heldBack_ -= step;
    };
    for (float t = 0; t < countTime; t += engine().time().deltaTime()) {
        if (mine != counts_) co_return;
        // Rounds down: of 10 coins, half the time gives 8.75, so 8 are out.
        releaseTo(int(float(total) * easeOut(t / countTime)));
        co_await engine::nextFrame();
    }
    // Releases what rounding and the last unfinished frame left over.
    if (mine == counts_) releaseTo(total);
}

engine::Sequence CoinRewardShow::pulse() {
    // Pulses arriving close together restart from the current size instead of stacking.
    const int mine = ++pulses_;
    for (float t = 0; t < pulseTime; t += engine().time().deltaTime()) {
        if (!counter || mine != pulses_) co_return;
        const float k = t / pulseTime;
        // Climbs to pulseScale in the first 30% of the time and falls back over the rest: with a
        // pulseScale of 1.2, k = 0.15 gives 1.1, 0.3 gives 1.2 and 0.65 gives 1.1 again.
        const float s = 1 + (pulseScale - 1) * (k < 0.3f ? k / 0.3f : (1 - k) / 0.7f);
        counter->transform().setLocalScale({s, s, 1});
        co_await engine::nextFrame();
    }
    if (counter) counter->transform().setLocalScale({1, 1, 1});
}

}  // namespace ShredderGame
