/*
 * Turns hard hits inside the working zone into breaks and pays for the item when it goes. Trigger
 * events set canBreak, update runs the cooldown down while it is set, and onCollisionEnter calls
 * breakAt once zone, cooldown and impact speed all allow it. Each break frees shards near the
 * contact point, lowers the threshold and the mass, and draws a new cooldown. The broken flag, set
 * by the first break, decides in onDestroy whether coins are paid.
 */
#include "shredder/breakable.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "foundation/app_data.h"
#include "shredder/audio_manager.h"
#include "shredder/breakable_shard.h"

#include <cmath>

namespace ShredderGame {

namespace {
constexpr const char* kWorkingZone = "Hotspot";
}

void Breakable::awake() {
    if (!shards) {
        engine::log::error("Breakable " + gameObject().path() + ": no shard container");
        return;
    }
    shards->gameObject().setActive(false);
    simulateTimer = engine().random().range(minTimer, maxTimer);
    const int n = shards->childCount();
    // An empty container is only logged; counting it as one shard below avoids a division by zero.
    if (n == 0) engine::log::error("Breakable " + gameObject().path() + ": the shard container is empty");
    const float count = float(n > 0 ? n : 1);
    // Half the threshold is spread over the shards: threshold 1 with 20 shards drops by 0.025 a
    // break, so twenty breaks would bring it to 0.5.
    thresholdDecrement = (breakThreshold / count) * 0.5f;
    rigidbody = getComponent<engine::Rigidbody>();
    massDecrement = rigidbody ? rigidbody->mass() / count : 0.0f;
}

void Breakable::update() {
    // The cooldown stands still outside the zone, so time spent in flight does not count.
    if (canBreak) simulateTimer -= engine().time().deltaTime();
    // Shards also come loose by themselves once their neighbours are gone: the emptied item
    // leaves (and pays) as soon as the last one has.
    if (broken && shards && shards->childCount() == 0) engine::destroy(gameObjectRef());
}

void Breakable::onTriggerEnter(engine::Collider& other) {
    if (other.object() && other.object()->name() == kWorkingZone) canBreak = true;
}

void Breakable::onTriggerExit(engine::Collider& other) {
    if (other.object() && other.object()->name() == kWorkingZone) canBreak = false;
}

void Breakable::onCollisionEnter(const engine::Collision& collision) {
    // Comes before the checks, so an intact item knocks on contacts outside the zone or during the
    // cooldown too.
    if (!broken && AudioManager::instance) AudioManager::instance->PlayHit();
    if (simulateTimer > 0 || !canBreak) return;
    const float v = collision.relativeVelocity.magnitude();
    hitMagnitude = v;
    if (v < breakThreshold) return;
    // A collision without contact points breaks the item at its own position.
    engine::Vector3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    breakAt(point);
}

void Breakable::breakAt(const engine::Vector3& point) {
    lastBreak = point;
    if (!broken) {
        if (fullMesh) fullMesh->setActive(false);
        if (shards) shards->gameObject().setActive(true);
        // Set before the event, so listeners already see the item as broken; minTimer and maxTimer
        // are halved here once only.
        broken = true;
        minTimer *= 0.5f;
        maxTimer *= 0.5f;
        FirstBroken.invoke(*this);
    }
    if (AudioManager::instance) AudioManager::instance->PlaySound(type);

    // Nearest shard; on equal distances the higher index wins.
    engine::Ref<BreakableShard> nearest;
    if (shards) {
        float best = INFINITY;
        engine::Transform* bestChild = nullptr;
        for (int i = shards->childCount() - 1; i >= 0; --i) {
            engine::Transform& child = shards->getChild(i);
            float d = engine::Vector3::distance(point, child.position());
            if (d < best) {
                best = d;
                bestChild = &child;
            }
        }
        if (bestChild) nearest = bestChild->gameObject().getComponent<BreakableShard>();
    }
    std::vector<engine::Ref<engine::Rigidbody>> loose;
    if (nearest) {
        const int n = shards->childCount();
        // Brittleness picks a count between one shard and all of them: 20 shards at 0.15 give 1 +
        // 19 * 0.15 = 3.85, floored to 3.
        const int shardNumber = int(std::floor(engine::lerp(1.0f, float(n), brittleness)));
        loose = nearest->Break(shardNumber);
    }

    breakThreshold -= thresholdDecrement;
    if (rigidbody) rigidbody->setMass(rigidbody->mass() - massDecrement);
    for (auto& body : loose) {
        if (!body) continue;
        // Each freed body gets an equal share of the item's starting mass: 2 over 20 shards is
        // 0.1.
        body->setMass(massDecrement);
        body->addExplosionForce(pressure, point, pressure / 66.0f, 0.25f, engine::ForceMode::VelocityChange);
        engine::destroy(body->gameObjectRef(), destroyAfter);
    }

    // The cooldown shrinks with every break. From 0.5 to 0.7 at brittleness 0.15, the first break
    // halves the range and then scales it by 0.85, to 0.2125 to 0.2975; the next gives about 0.181
    // to 0.253.
    const float f = 1 - brittleness;
    minTimer = minTimer * f;
    maxTimer = f * maxTimer;
    simulateTimer = engine().random().range(minTimer, maxTimer);

    if (particlesTemplate) {
        auto burst = engine().instantiate(particlesTemplate, point, engine::Quaternion::identity());
        if (burst) {
            // Each particle in one of the item's own colours, never a blend of two of them.
            std::vector<engine::Color> palette;
            for (const auto& key : colors.colorKeys) {
                engine::Color c = key.color;
                c.a = colors.evaluate(key.time).a;
                palette.push_back(c);
            }
            for (auto& system : burst->getComponentsInChildren<engine::ParticleSystem>(false)) {
                system->startColor = colors.evaluate(0);
                system->startColors = palette;
            }
        }
    }

    if (shards && shards->childCount() == 0) engine::destroy(gameObjectRef());
}

void Breakable::onDestroy() {
    // Items removed intact pay nothing; broken ones pay here whichever code destroyed them.
    if (!broken) return;
    AppData::EarnCoins(coinReward);
    RewardPaid.invoke(*this);
}

}  // namespace ShredderGame
