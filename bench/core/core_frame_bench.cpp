// Frame overhead of the engine core alone: per component update and per sequence resume.

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"

#include <benchmark/benchmark.h>

namespace {

class Counter : public engine::Component {
public:
    // Only the per-frame update stays on, so the timed work per object is one virtual call and an
    // increment besides the engine's own loop.
    Counter() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void update() override { ++count; }
    int count = 0;
};

class Ticker : public engine::Component {
public:
    // With all three update hooks off, the sequence is the only per-frame work this component
    // brings.
    Ticker() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    engine::Sequence tick() {
        // Never finishes: each resume counts once and suspends until the next frame, so the number
        // of live sequences stays constant during the measurement.
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
    int ticks = 0;
};

// dt below the fixed step keeps fixed steps out of the measurement.
constexpr float kFrame = 0.001f;

// The engine core alone: no services, no display.
engine::RuntimeOptions coreOnly() {
    engine::RuntimeOptions options;
    options.display = engine::Display::None;
    options.services = engine::RuntimeServices::none();
    return options;
}

void BM_ComponentUpdate(benchmark::State& state) {
    const int objects = int(state.range(0));
    engine::Runtime runtime(coreOnly());
    engine::Engine& e = runtime.engine();
    for (int i = 0; i < objects; ++i) e.createObject("O")->addComponent<Counter>();
    e.frame(kFrame);  // starts
    for (auto _ : state) e.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * objects);
    // kIsRate divides by the elapsed time and kInvert turns the rate over. One million updates in
    // 0.02 s are 5e7 per second, inverted 2e-8 seconds, which the console shows as 20n.
    state.counters["ns_per_update"] = benchmark::Counter(double(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    const int sequences = int(state.range(0));
    engine::Runtime runtime(coreOnly());
    engine::Engine& e = runtime.engine();
    for (int i = 0; i < sequences; ++i) {
        auto t = e.createObject("S")->addComponent<Ticker>();
        t->startSequence(t->tick());
    }
    // One untimed frame, as in the update benchmark, so first-frame work stays out of the loop.
    e.frame(kFrame);
    for (auto _ : state) e.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * sequences);
    state.counters["ns_per_resume"] = benchmark::Counter(double(state.iterations()) * sequences,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The argument is what state.range(0) returns, so each timed frame covers 1000 sequences.
BENCHMARK(BM_SequenceResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
