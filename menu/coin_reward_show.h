#pragma once
// The show of a paid item reward: a "+N" label (a copy of `labelTemplate`, whose LocalizedNumber
// shows the amount) rises from where the item last broke, then flies into `counter`, which
// pulses while the coin sound plays and counts its number up to the new balance. The balance
// itself is paid before the show begins; the show only holds the reward back from the counter
// (AppData::HoldBackShownCoins) until it lands. A reward landing during a count carries the
// count on from the number shown to the new total.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/rect_transform.h"

namespace ShredderGame {

class CoinRewardShow : public engine::Component {
public:
    // An inactive label under the root of the counter's canvas.
    engine::Ref<engine::SceneObject> labelTemplate;
    engine::Ref<engine::RectTransform> counter;
    float riseTime = 0.35f;
    float riseHeight = 110;
    float flyTime = 0.45f;
    float pulseTime = 0.25f;
    float pulseScale = 1.3f;
    float countTime = 0.6f;

    CoinRewardShow() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    // Starts one show of `reward` coins from the world point `from`; null when there is nothing
    // to show it with (no template, counter or camera).
    engine::Ref<engine::SceneObject> Show(int reward, const engine::Vector3& from);

    // Shows under way.
    int flying() const { return flying_; }
    // Coins of landed rewards the counter has yet to count up.
    int counting() const { return counting_; }

private:
    engine::Sequence fly(engine::Ref<engine::RectTransform> label, int reward, engine::Vector2 start, engine::Vector2 end);
    engine::Sequence pulse();
    engine::Sequence count();
    // Hands every held-back coin to the counter at once.
    void releaseAll();
    // Where a screen pixel lies in the label's parent (a canvas root: origin at the centre).
    engine::Vector2 toCanvas(const engine::Vector3& screen) const;
    engine::Vector2 counterInCanvas() const;

    int listener_ = -1;
    int flying_ = 0;
    int pulses_ = 0;
    int counts_ = 0;
    int heldBack_ = 0;  // in flight or counting
    int counting_ = 0;
};

}  // namespace ShredderGame
