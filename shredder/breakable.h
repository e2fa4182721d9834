#pragma once
// A throwable item: an ordinary rigid body that breaks ring by ring into its pre-cut shards
// when hit hard enough inside the machine's working zone ("Hotspot"), and pays its coin reward
// when it leaves the world after having broken at least once.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/gradient.h"
#include "shredder/sound_type.h"

namespace ShredderGame {

class Breakable : public engine::Component {
public:
    engine::Ref<engine::SceneObject> particlesTemplate;
    int coinReward = 5;
    engine::Ref<engine::Transform> shards;
    engine::Ref<engine::SceneObject> fullMesh;
    float breakThreshold = 1;
    float pressure = 1;
    float brittleness = 0.15f;
    float minTimer = 0.5f;
    float maxTimer = 0.7f;
    float destroyAfter = 5;
    engine::Gradient colors;
    SoundType type = SoundType::Plastic;
    float hitMagnitude = 0;

    // Raised by the first break of any item, once its shards are shown and before its sound.
    static inline engine::Event<Breakable&> FirstBroken;
    // Raised once an item's reward has been paid (after AppData::CoinsEarned), for the reward's
    // show on screen (coinReward from lastBreakPoint()).
    static inline engine::Event<Breakable&> RewardPaid;

    Breakable() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onDestroy() override;

    // Run state, for tests and the state dump.
    float simulateTimerValue() const { return simulateTimer; }
    bool isInWorkingZone() const { return canBreak; }
    bool hasBroken() const { return broken; }
    const engine::Vector3& lastBreakPoint() const { return lastBreak; }

private:
    void breakAt(const engine::Vector3& point);

    float simulateTimer = 0;
    bool canBreak = false;
    bool broken = false;
    engine::Vector3 lastBreak{};
    float thresholdDecrement = 0;
    float massDecrement = 0;
    engine::Ref<engine::Rigidbody> rigidbody;
};

}  // namespace ShredderGame
