/*
 * These tests pin down when destroyed objects and components disappear and which callbacks they
 * get on the way. A plain destroy takes effect at the end of the frame, a delayed one once enough
 * game time has passed, and destroyImmediate within the call. Handles then read as absent while
 * the memory behind them stays usable for as long as a handle holds it. Scene changes and engine
 * shutdown are checked for the same onDisable and onDestroy callbacks.
 */
#include "core_test_support.h"

using namespace engine;
using coretest::calls;
using coretest::callsWith;
using coretest::Probe;

namespace {

class Destruction : public coretest::CoreTest {};

TEST_F(Destruction, DeferredDestroyKeepsTheChildUntilTheEndOfTheFrame) {
    auto parent = eng().createObject("Parent");
    auto child = eng().createObject("Child", &parent->transform());
    addProbe(child, "child");
    auto grandchild = eng().createObject("Grandchild", &child->transform());
    addProbe(grandchild, "grand");
    // Creating the probes has already recorded awake and onEnable; dropping those lets the check
    // after destroy prove that nothing runs at once.
    calls().clear();

    destroy(child);
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_TRUE(child);  // still alive until the end of the frame
    EXPECT_TRUE(calls().empty());
    eng().frame(0.01f);
    EXPECT_EQ(parent->transform().childCount(), 0);
    // The grandchild was never passed to destroy; it goes because its ancestor went.
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    // The frame ran updates first; then onDisable for the whole tree, then onDestroy.
    EXPECT_EQ(callsWith("on"), (std::vector<std::string>{"child.onDisable", "grand.onDisable", "child.onDestroy",
                                                        "grand.onDestroy"}));
}

TEST_F(Destruction, ImmediateDestroyRemovesTheChildAtOnce) {
    auto parent = eng().createObject("Parent");
    auto a = eng().createObject("A", &parent->transform());
    auto b = eng().createObject("B", &parent->transform());
    addProbe(a, "a");
    calls().clear();
    destroyImmediate(a);
    EXPECT_EQ(parent->transform().childCount(), 1);
    // The remaining child moves up to index 0, so child indices kept across an immediate destroy
    // are no longer valid.
    EXPECT_EQ(&parent->transform().getChild(0), &b->transform());
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
}

TEST_F(Destruction, DelayedDestroyUsesGameTime) {
    auto o = eng().createObject("O");
    destroy(o, 0.1f);
    // Four frames of 0.02 add up to 0.08, still short of the delay of 0.1.
    for (int i = 0; i < 4; ++i) eng().frame(0.02f);
    EXPECT_TRUE(o);
    // Five frames would land on 0.1, where float rounding could decide either way; the sixth
    // brings the total to about 0.12, clearly past the delay.
    eng().frame(0.02f);
    eng().frame(0.02f);
    EXPECT_FALSE(o);
}

TEST_F(Destruction, DestroyedHandleReadsAbsentButKeepsItsMemory) {
    static Ref<Probe> instance;  // like a published instance that outlives its scene
    {
        auto o = eng().createObject("Holder");
        instance = addProbe(o, "holder");
        instance->counter = 7;
        destroyImmediate(o);
    }
    EXPECT_FALSE(instance);
    EXPECT_TRUE(instance == nullptr);
    // The handle answers two different questions: its bool value and the comparison with nullptr
    // say whether the target is alive, while isSet says whether the handle still holds something.
    EXPECT_TRUE(instance.isSet());
    instance->counter += 1;  // still readable and writable
    EXPECT_EQ(instance->counter, 8);
    eng().frame(0.01f);
    EXPECT_EQ(instance->object(), nullptr);  // the object itself is gone after the frame
    // Being static, the handle would otherwise keep the probe in memory until the process exits,
    // long after this test's engine.
    instance.reset();
}

TEST_F(Destruction, ReferenceCyclesDoNotOutliveDestruction) {
    // Weak pointers observe the probes without owning them, so expired() shows whether the last
    // owner has let go.
    std::weak_ptr<Object> watchA, watchB;
    {
        auto a = eng().createObject("A");
        auto b = eng().createObject("B");
        auto pa = addProbe(a, "a");
        auto pb = addProbe(b, "b");
        pa->peer = pb;
        pb->peer = pa;
        // The listener captures a handle to the probe that stores it, a second cycle beside the
        // peer pair. Counting references alone would free neither probe, so destruction has to
        // drop these links.
        pa->onPoke.addListener([pa] { pa->Poke(); });
        watchA = pa.shared();
        watchB = pb.shared();
        destroy(a);
        destroy(b);
    }
    // The frame runs after the block has ended because the local handles inside it are owners too
    // and would keep the probes from expiring.
    eng().frame(0.01f);
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
}

TEST_F(Destruction, DestroyingAComponentLeavesTheObject) {
    auto o = eng().createObject("O");
    auto p = addProbe(o, "p");
    calls().clear();
    // The handle is converted to Ref<Component> so that the component is what gets destroyed. Its
    // removal is deferred as well, so the lookup still finds it until the frame ends.
    destroy(Ref<Component>(p));
    EXPECT_TRUE(o->getComponent<Probe>());
    eng().frame(0.01f);
    EXPECT_FALSE(o->getComponent<Probe>());
    EXPECT_TRUE(o);
    EXPECT_EQ(callsWith("on"), (std::vector<std::string>{"p.onDisable", "p.onDestroy"}));
}

TEST_F(Destruction, UnloadAndShutdownRunDestroyCallbacks) {
    writeScene("One", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"label": "x"}}]},
      {"name": "Keep", "dontDestroyOnLoad": true, "components": [{"type": "Probe", "fields": {"label": "keep"}}]}]})");
    writeScene("Two", R"({"objects": [{"name": "Y", "components": [{"type": "Probe", "fields": {"label": "y"}}]}]})");
    ASSERT_TRUE(eng().loadSceneNow("One"));
    calls().clear();
    ASSERT_TRUE(eng().loadSceneNow("Two"));
    EXPECT_EQ(callsWith("x."), (std::vector<std::string>{"x.onDisable", "x.onDestroy"}));
    // An object marked dontDestroyOnLoad gets no calls at all from the switch, neither a disable
    // nor a new enable.
    EXPECT_TRUE(callsWith("keep.").empty());
    EXPECT_TRUE(eng().find("Keep"));
    calls().clear();
    eng().shutdown();
    EXPECT_EQ(callsWith("onDestroy").size(), 2u);  // y and keep
}

// Destroying itself in update must not free the running component.
class SelfDestroyer : public Component {
public:
    void update() override {
        destroyImmediate(gameObjectRef());
        // This write happens after the owning object was destroyed, so it relies on the
        // component's memory lasting until update returns.
        ranAfter = true;
    }
    bool ranAfter = false;
};

TEST_F(Destruction, DestroyImmediateOfItselfDuringUpdateIsSafe) {
    auto o = eng().createObject("O");
    auto s = o->addComponent<SelfDestroyer>();
    eng().frame(0.01f);
    EXPECT_FALSE(o);
    // The handle s still reaches the destroyed component, which is how the flag can be read here.
    EXPECT_TRUE(s->ranAfter);
}

}  // namespace
