// The shredder loop headless, today's collision set-up against the current one, side by side.
//
//   bench_shredder [--quick] [--each] [--probe] [--repeat N] [--only TEXT]
//
// Scenarios: a level's environment with items thrown into the machine at 1, 2, 6 and 12 a second,
// and the machine kept full with 50, 100 and 200 items. Each scenario runs once per set-up and
// repeat, in turns, every run in a process of its own (so each has its own peak memory). Columns:
// game frame and physics step time (median and 90th percentile of the measured frames, thread CPU
// time), contact pairs by kind (manifolds with points, mean over the measured frames), peak
// resident memory, items and loose shards in play, shards asleep, broadphase pairs and all
// manifolds (means), and what the run produced: items broken, shards come loose, coins. The same
// seed gives both set-ups the same throws; the outcome must agree within a small tolerance.
//   --each    also each optimisation alone on top of today's set-up (its share)
//   --probe   time Bullet's narrowphase per pair kind (adds clock reads to every pair)
//   --quick   shorter runs
//   --only    only the scenarios whose name contains TEXT ("12/s", "items")
//   --profile run only the new set-up (no comparison), for a profiler
//   --debris-budget N, --debris-life S
//             what-ifs for a product choice, run as a third set-up on top of the new one: at most N
//             loose shards live (the oldest go first), or shards live S seconds instead of their
//             item's destroyAfter; printed against the new set-up, outside the outcome check

#include "bench/support/isolated_run.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"
#include "engine/runtime/runtime.h"
#include "foundation/app_data.h"
#include "game/register_game_types.h"
#include "shredder/breakable.h"
#include "shredder/breakable_shard.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/rotate.h"
#include "shredder/shredder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 2024;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// ---- What the bench compares ------------------------------------------------------------------

struct Setup {
    const char* name;
    CollisionOptions options;
    int debrisBudget = 0;   // > 0: at most this many loose shards, the oldest removed first
    float debrisLife = 0;   // > 0: every item's destroyAfter
};

std::vector<Setup> setups(bool each) {
    const CollisionOptions today = CollisionOptions::unoptimized();
    std::vector<Setup> out{{"today", today}, {"new", CollisionOptions{}}};
    if (!each) return out;
    CollisionOptions o = today;
    o.skipUnheardTriggers = true;
    out.push_back({"+triggers", o});
    o = today;
    o.maxHullPoints = CollisionOptions{}.maxHullPoints;
    out.push_back({"+hulls", o});
    o = today;
    o.plainSingleShapes = true;
    out.push_back({"+plain", o});
    o.simpleDebrisPairs = true;  // boxes need plain shapes
    out.push_back({"+plain+box", o});
    o = today;
    o.skipApartPairs = true;
    out.push_back({"+apart", o});
    return out;
}

struct Scenario {
    std::string name;
    float throwsPerSecond = 0;  // > 0: a level with throws
    int itemsInPlay = 0;        // > 0: the machine kept full
};

// ---- Pair kinds -------------------------------------------------------------------------------

enum Kind { Static, Trigger, Drum, Item, Shard, Other, KindCount };

Kind kindOf(const btCollisionObject* object) {
    const detail::CollisionRecord* record = detail::WorldImpl::recordOf(object);
    if (!record) return Other;
    if (record->collider && record->collider->trigger) return Trigger;
    if (!record->body) return Static;
    if (record->body->kinematic) return Drum;
    SceneObject* owner = record->body->component->object();
    if (!owner) return Other;
    if (owner->getComponent<ShredderGame::Breakable>()) return Item;
    if (owner->getComponent<ShredderGame::BreakableShard>()) return Shard;
    return Other;
}

// The pair kinds reported, in this order.
struct PairKind {
    Kind a, b;
    const char* label;
};
const PairKind kPairKinds[] = {
    {Shard, Shard, "shard-shard"}, {Item, Shard, "item-shard"}, {Drum, Shard, "drum-shard"},
    {Trigger, Shard, "trig-shard"}, {Trigger, Drum, "trig-drum"}, {Trigger, Item, "trig-item"},
    {Drum, Item, "drum-item"},     {Item, Item, "item-item"},   {Static, Shard, "stat-shard"},
    {Static, Item, "stat-item"},
};
constexpr int kPairKindCount = int(sizeof(kPairKinds) / sizeof(kPairKinds[0]));

int pairKindIndex(Kind a, Kind b) {
    for (int i = 0; i < kPairKindCount; ++i)
        if ((kPairKinds[i].a == a && kPairKinds[i].b == b) || (kPairKinds[i].a == b && kPairKinds[i].b == a)) return i;
    return -1;
}

// --probe: narrowphase time per pair kind, around the world's own near callback.
btNearCallback innerNearCallback = nullptr;
std::array<double, kPairKindCount + 1> probeSeconds{};
void probedNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto start = std::chrono::steady_clock::now();
    innerNearCallback(pair, dispatcher, info);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int k = pairKindIndex(kindOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)),
                                kindOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)));
    probeSeconds[size_t(k < 0 ? kPairKindCount : k)] += spent;
}

// ---- One run ----------------------------------------------------------------------------------

struct Result {
    double frameMedian = 0, frame90 = 0, physicsMedian = 0, physics90 = 0;
    double pairs[kPairKindCount + 1] = {};
    double probe[kPairKindCount + 1] = {};  // ms per frame
    double peakMB = 0;
    double itemsAlive = 0, shardsAlive = 0, shardsAsleep = 0;  // mean in play over the measured frames
    double broadphasePairs = 0, manifolds = 0;                 // mean, manifolds with or without points
    int itemsBroken = 0, shardsLoose = 0, coins = 0, thrown = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min(double(v.size() - 1), std::floor(p * double(v.size()))))];
}

// Level 5: the kitchen environment, its drums at 30 revolutions a minute.
constexpr const char* kEnvironment = "Environments/Environment2";
constexpr float kLevelRpm = 30;

Result runOnce(const Scenario& scenario, const Setup& setup, bool probe, bool quick) {
    ShredderGame::registerGameTypes();
    log::setMinimumLevel(LogLevel::Error);
    auto folder = std::filesystem::temp_directory_path() / ("shredder-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    Result result;
    {
        RuntimeOptions runtimeOptions;
        runtimeOptions.display = Display::None;
        runtimeOptions.services.input = runtimeOptions.services.ui = false;
        runtimeOptions.collision = setup.options;
        runtimeOptions.contentFolder = SHREDDER_CONTENT_DIR;
        runtimeOptions.dataFolder = folder;
        DeviceFacts device;
        device.uniqueIdentifier = "bench-device-0001";
        runtimeOptions.device = device;
        runtimeOptions.seed = kSeed;
        auto runtime = std::make_unique<Runtime>(runtimeOptions);
        Engine& e = runtime->engine();
        PhysicsWorld* world = PhysicsWorld::of(e);
        if (probe) {
            innerNearCallback = world->impl().dispatcher->getNearCallback();
            world->impl().dispatcher->setNearCallback(probedNearCallback);
        }
        e.createObject("Progress")->addComponent<ShredderGame::AppData>();
        auto envObject = e.instantiate(e.templates().load(kEnvironment)->self(), nullptr);
        auto env = envObject->getComponent<ShredderGame::Environment>();
        env->shredder->revolutionsPerMinute = kLevelRpm;

        auto& random = e.random();
        auto spawn = [&](const Vector3& at, const Vector3& velocity) {
            auto& entry = env->breakables[size_t(result.thrown) % env->breakables.size()];
            auto item = e.instantiate(entry->itemTemplate->gameObjectRef(), at, random.rotation(), &envObject->transform());
            if (auto spin = item->getComponent<ShredderGame::Rotate>()) spin->setEnabled(false);
            if (setup.debrisLife > 0) item->getComponent<ShredderGame::Breakable>()->destroyAfter = setup.debrisLife;
            item->getComponent<Rigidbody>()->addForce(velocity, ForceMode::VelocityChange);
            ++result.thrown;
        };
        // A throw arrives over the machine's mouth, falling in.
        auto throwOne = [&] {
            spawn({random.range(-1.5f, 1.5f), 3.2f, random.range(-1.0f, 1.0f)},
                  {random.range(-0.5f, 0.5f), random.range(-3.0f, -1.5f), random.range(-0.5f, 0.5f)});
        };
        auto topUp = [&] {
            int alive = int(envObject->getComponentsInChildren<ShredderGame::Breakable>().size());
            for (int i = 0; alive < scenario.itemsInPlay; ++alive, ++i)
                spawn({random.range(-1.8f, 1.8f), 3.0f + float(i % 10) * 0.9f, random.range(-0.9f, 0.9f)}, {});
        };

        std::unordered_set<uint64_t> broken, loose, removed;
        std::unordered_map<uint64_t, int> looseSince;  // frame a shard was first seen loose
        std::vector<std::pair<int, SceneObject*>> looseNow;
        int frameNumber = 0;
        int itemsNow = 0, shardsNow = 0, sleepingNow = 0;
        auto tally = [&] {
            itemsNow = shardsNow = sleepingNow = 0;
            looseNow.clear();
            for (int i = 0; i < envObject->transform().childCount(); ++i) {
                SceneObject& child = envObject->transform().getChild(i).gameObject();
                if (auto item = child.getComponent<ShredderGame::Breakable>()) {
                    ++itemsNow;
                    if (item->hasBroken()) broken.insert(child.instanceId());
                } else if (child.getComponent<ShredderGame::BreakableShard>() && child.getComponent<Rigidbody>()) {
                    if (removed.count(child.instanceId())) continue;
                    ++shardsNow;
                    looseNow.push_back({looseSince.emplace(child.instanceId(), frameNumber).first->second, &child});
                    // Read off Bullet: Rigidbody::isSleeping would apply pending changes first,
                    // taking work out of the measured frames.
                    const detail::BodyState* state = detail::WorldImpl::stateOf(*child.getComponent<Rigidbody>());
                    if (state && state->inWorld && !state->body->isActive()) ++sleepingNow;
                    loose.insert(child.instanceId());
                }
            }
        };

        const int warmup = quick ? 240 : 600, measured = quick ? 300 : 600;
        std::vector<double> frames, steps;
        double throwClock = 0;
        for (int f = 0; f < warmup + measured; ++f) {
            if (scenario.throwsPerSecond > 0) {
                throwClock += kFrame * scenario.throwsPerSecond;
                for (; throwClock >= 1; throwClock -= 1) throwOne();
            } else {
                topUp();
            }
            const double physicsBefore = world->stepSeconds();
            std::fill(std::begin(probeSeconds), std::end(probeSeconds), 0.0);
            const double start = threadSeconds();
            e.frame(kFrame);
            const double spent = threadSeconds() - start;
            frameNumber = f;
            tally();
            if (setup.debrisBudget > 0 && int(looseNow.size()) > setup.debrisBudget) {
                // Removed at the end of the next frame, like any destruction.
                std::stable_sort(looseNow.begin(), looseNow.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                for (size_t i = 0; i + size_t(setup.debrisBudget) < looseNow.size(); ++i) {
                    removed.insert(looseNow[i].second->instanceId());
                    engine::destroy(looseNow[i].second->self());
                }
            }
            if (f < warmup) continue;
            frames.push_back(spent * 1000);
            result.itemsAlive += double(itemsNow) / measured;
            result.shardsAlive += double(shardsNow) / measured;
            result.shardsAsleep += double(sleepingNow) / measured;
            steps.push_back((world->stepSeconds() - physicsBefore) * 1000);
            auto& dispatcher = *world->impl().dispatcher;
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
                if (manifold->getNumContacts() == 0) continue;
                const int k = pairKindIndex(kindOf(manifold->getBody0()), kindOf(manifold->getBody1()));
                result.pairs[k < 0 ? kPairKindCount : k] += 1.0 / measured;
            }
            for (int k = 0; k <= kPairKindCount; ++k) result.probe[k] += probeSeconds[size_t(k)] * 1000 / measured;
            result.broadphasePairs += double(world->impl().broadphase->getOverlappingPairCache()->getNumOverlappingPairs()) / measured;
            result.manifolds += double(dispatcher.getNumManifolds()) / measured;
        }
        result.frameMedian = percentile(frames, 0.5);
        result.frame90 = percentile(frames, 0.9);
        result.physicsMedian = percentile(steps, 0.5);
        result.physics90 = percentile(steps, 0.9);
        result.peakMB = bench::peakMemoryMB();
        // Items still in play pay when they leave; count what has been paid so far.
        result.coins = ShredderGame::AppData::Coins();
        result.itemsBroken = int(broken.size());
        result.shardsLoose = int(loose.size());
        runtime.reset();
        ShredderGame::AppData::instance.reset();
        ShredderGame::Environment::instance.reset();
    }
    std::filesystem::remove_all(folder);
    return result;
}

bool runIsolated(const Scenario& scenario, const Setup& setup, bool probe, bool quick, Result& out) {
    return bench::runIsolated([&] { return runOnce(scenario, setup, probe, quick); }, out);
}

// ---- Report -----------------------------------------------------------------------------------

void printHeader(bool probe) {
    std::printf("%-16s %-10s %14s %14s %7s %6s %6s %6s %8s %8s  ", "scenario", "set-up", "frame ms", "physics ms",
                "peak MB", "items", "shards", "asleep", "bp-pairs", "manifold");
    for (const PairKind& k : kPairKinds) std::printf("%11s ", k.label);
    std::printf("%7s  %6s %6s %6s\n", "other", "broken", "loose", "coins");
    if (probe) std::printf("  (second line: narrowphase ms per frame by pair kind)\n");
}

void printRow(const Scenario& s, const Setup& setup, const Result& r, bool probe) {
    char frame[32], physics[32];
    std::snprintf(frame, sizeof frame, "%.2f / %.2f", r.frameMedian, r.frame90);
    std::snprintf(physics, sizeof physics, "%.2f / %.2f", r.physicsMedian, r.physics90);
    std::printf("%-16s %-10s %14s %14s %7.1f %6.0f %6.0f %6.0f %8.0f %8.0f  ", s.name.c_str(), setup.name, frame, physics,
                r.peakMB, r.itemsAlive, r.shardsAlive, r.shardsAsleep, r.broadphasePairs, r.manifolds);
    for (int k = 0; k < kPairKindCount; ++k) std::printf("%11.1f ", r.pairs[k]);
    std::printf("%7.1f  %6d %6d %6d\n", r.pairs[kPairKindCount], r.itemsBroken, r.shardsLoose, r.coins);
    if (!probe) return;
    std::printf("%-16s %-10s %14s %14s %7s %6s %6s %6s %8s %8s  ", "", "  probe", "", "", "", "", "", "", "", "");
    for (int k = 0; k <= kPairKindCount; ++k) std::printf("%11.3f ", r.probe[k]);
    std::printf("\n");
}

// Within 15% (or 3 for small counts): the runs diverge chaotically after the first contacts.
bool close(int a, int b) { return std::abs(a - b) <= std::max(3.0, 0.15 * double(std::max(a, b))); }

}  // namespace

int main(int argc, char** argv) {
    bool quick = false, each = false, probe = false;
    int repeat = 1;
    std::string only;
    bool profile = false;
    Setup whatIf{"what-if", CollisionOptions{}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") quick = true;
        else if (arg == "--each") each = true;
        else if (arg == "--probe") probe = true;
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else if (arg == "--profile") profile = true;
        else if (arg == "--debris-budget" && i + 1 < argc) whatIf.debrisBudget = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--debris-life" && i + 1 < argc) whatIf.debrisLife = std::max(0.01f, float(std::atof(argv[++i])));
        else {
            std::fprintf(stderr,
                         "usage: %s [--quick] [--each] [--probe] [--repeat N] [--only TEXT] [--profile] "
                         "[--debris-budget N] [--debris-life SECONDS]\n",
                         argv[0]);
            return 2;
        }
    }
    std::vector<Scenario> scenarios;
    for (float rate : {1.0f, 2.0f, 6.0f, 12.0f}) scenarios.push_back({"level " + std::to_string(int(rate)) + "/s", rate, 0});
    for (int items : {50, 100, 200}) scenarios.push_back({std::to_string(items) + " items", 0, items});
    std::vector<Setup> compared = setups(each);
    const bool withWhatIf = whatIf.debrisBudget > 0 || whatIf.debrisLife > 0;
    if (withWhatIf) compared.push_back(whatIf);
    if (profile) {
        for (const Scenario& scenario : scenarios)
            if (scenario.name.find(only) != std::string::npos) runOnce(scenario, withWhatIf ? whatIf : compared[1], probe, quick);
        return 0;
    }

    std::printf("frame and physics: median / 90th percentile ms (thread CPU time); pairs: manifolds with points\n");
    printHeader(probe);
    bool agree = true;
    for (const Scenario& scenario : scenarios) {
        if (scenario.name.find(only) == std::string::npos) continue;
        std::vector<Result> best(compared.size());
        for (int r = 0; r < repeat; ++r) {
            // Alternate the order, so neither set-up always runs first.
            for (size_t n = 0; n < compared.size(); ++n) {
                const size_t i = r % 2 == 0 ? n : compared.size() - 1 - n;
                Result result;
                if (!runIsolated(scenario, compared[i], probe, quick, result)) {
                    std::fprintf(stderr, "run failed: %s, %s\n", scenario.name.c_str(), compared[i].name);
                    return 1;
                }
                if (r == 0 || result.frameMedian < best[i].frameMedian) best[i] = result;
            }
        }
        for (size_t i = 0; i < compared.size(); ++i) printRow(scenario, compared[i], best[i], probe);
        const Result& today = best[0];
        const Result& now = best[1];
        const bool same = close(today.itemsBroken, now.itemsBroken) && close(today.shardsLoose, now.shardsLoose) &&
                          close(today.coins, now.coins);
        std::printf("%-16s %-10s frame %.2fx, physics %.2fx; outcome %s\n", "", "new/today",
                    now.frameMedian / today.frameMedian, now.physicsMedian / today.physicsMedian,
                    same ? "agrees" : "DIFFERS");
        agree = agree && same;
        if (withWhatIf) {
            const Result& other = best.back();
            const bool alike = close(now.itemsBroken, other.itemsBroken) && close(now.coins, other.coins);
            std::printf("%-16s %-10s frame %.2fx, physics %.2fx; breaks and coins %s\n", "", "what-if/new",
                        other.frameMedian / now.frameMedian, other.physicsMedian / now.physicsMedian,
                        alike ? "alike" : "differ");
        }
        std::fflush(stdout);
    }
    return agree ? 0 : 1;
}
