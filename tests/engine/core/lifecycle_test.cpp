/*
 * The tests fix the order of component callbacks. Loading a scene or activating an object runs
 * awake and onEnable straight away, while start waits for the next frame and comes before the
 * component's first update. Within a frame, each phase passes over all components before the next
 * phase begins, and fixedUpdate runs as often as the accumulated time allows. Inactive objects and
 * disabled components delay these calls, and awake is not repeated when an object is activated
 * again.
 */
#include "core_test_support.h"

using namespace engine;
using coretest::calls;
using coretest::callsWith;
using coretest::Probe;

namespace {

class Lifecycle : public coretest::CoreTest {};

TEST_F(Lifecycle, SceneLoadWakesParentsFirstAndStartsBeforeFirstUpdate) {
    writeScene("Order", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a1"}},
                                   {"type": "Probe", "fields": {"label": "a2"}}],
       "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}}]}]},
      {"name": "C", "components": [{"type": "Probe", "fields": {"label": "c"}}]}
    ]})");
    // Each component gets awake and onEnable together before the next one wakes, so a2 is still
    // asleep while a1 enables. Children follow their parent's components, and the next root comes
    // after them.
    ASSERT_TRUE(eng().loadSceneNow("Order"));
    // Fields are set before awake: the labels are already those of the file.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a1.awake", "a1.onEnable", "a2.awake", "a2.onEnable", "b.awake",
                                                 "b.onEnable", "c.awake", "c.onEnable"}));
    calls().clear();
    eng().frame(0.01f);  // shorter than a fixed step: no fixedUpdate yet
    EXPECT_EQ(calls(), (std::vector<std::string>{"a1.start", "a2.start", "b.start", "c.start", "a1.update",
                                                 "a2.update", "b.update", "c.update", "a1.lateUpdate",
                                                 "a2.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulator) {
    auto o = eng().createObject("O");
    addProbe(o, "p");
    struct Case { float dt; size_t fixedSteps; };
    // With a step of 0.02 the leftover time carries over: 0.01 gives no step, another 0.01
    // completes one, 0.05 gives two and leaves 0.01, 0.02 makes 0.03 and gives one, and 0 adds
    // none.
    const Case cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.02f, 1}, {0.0f, 0}};
    // A frame of zero length gets start out of the way without adding to the accumulator, so the
    // counts in the table begin from nothing.
    eng().frame(0.0f);  // start
    for (const Case& c : cases) {
        calls().clear();
        eng().frame(c.dt);
        EXPECT_EQ(callsWith(".fixedUpdate").size(), c.fixedSteps) << "dt " << c.dt;
    }
    // Fixed steps see the fixed step as frame time; update sees the frame's time.
    EXPECT_FLOAT_EQ(eng().time().fixedDeltaTime(), 0.02f);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    writeScene("Sleepy", R"({"objects": [
      {"name": "Parent", "active": false, "components": [{"type": "Probe", "fields": {"label": "parent"}}],
       "children": [{"name": "Child", "components": [{"type": "Probe", "fields": {"label": "child"}},
                                                     {"type": "Probe", "enabled": false, "fields": {"label": "off"}}]}]}
    ]})");
    ASSERT_TRUE(eng().loadSceneNow("Sleepy"));
    EXPECT_TRUE(calls().empty());
    auto parent = eng().find("Parent");
    ASSERT_FALSE(parent);  // find by name sees active objects only
    Scene* scene = eng().activeScene();
    // The scene's list of roots does include inactive objects, so it is the way to reach one that
    // find does not return.
    auto p = scene->roots()[0]->self();
    p->setActive(true);
    // A disabled component wakes but gets no onEnable.
    EXPECT_EQ(calls(), (std::vector<std::string>{"parent.awake", "parent.onEnable", "child.awake", "child.onEnable",
                                                 "off.awake"}));
    calls().clear();
    p->setActive(false);
    // Going inactive and active again repeats onDisable and onEnable but not awake. The disabled
    // component is skipped both times.
    p->setActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"parent.onDisable", "child.onDisable", "parent.onEnable",
                                                 "child.onEnable"}));
    calls().clear();
    // The disabled component starts when it is first enabled.
    auto off = p->transform().getChild(0).object()->getComponents<Probe>()[1];
    eng().frame(0.01f);
    EXPECT_TRUE(callsWith("off.").empty());
    off->setEnabled(true);
    // Drops whatever enabling itself recorded, so the check below sees only what the frame adds:
    // start, then update and lateUpdate in the same frame.
    calls().clear();
    eng().frame(0.01f);
    EXPECT_EQ(callsWith("off."), (std::vector<std::string>{"off.start", "off.update", "off.lateUpdate"}));
}

TEST_F(Lifecycle, InstantiateWakesDuringTheCallAndStartsNextFrame) {
    auto original = eng().createObject("Item");
    // Deactivating before the probes are added keeps both of them from waking, including the one
    // on the child, whose own flag is still active.
    original->setActive(false);
    addProbe(original, "item");
    auto child = eng().createObject("Part", &original->transform());
    addProbe(child, "part");
    EXPECT_TRUE(calls().empty());
    auto copy = eng().instantiate(original, Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_TRUE(copy);
    // The copy keeps the original's inactive flag.
    EXPECT_FALSE(copy->activeInHierarchy());
    copy->setActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"item.awake", "item.onEnable", "part.awake", "part.onEnable"}));
    // Only the root of the copy gets the suffix; children keep their names, so lookups by path
    // below the root still work.
    EXPECT_EQ(copy->name(), "Item(Clone)");
    EXPECT_EQ(copy->transform().getChild(0).object()->name(), "Part");
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    calls().clear();
    eng().frame(0.01f);
    EXPECT_EQ(callsWith(".start"), (std::vector<std::string>{"item.start", "part.start"}));
}

// A component that creates another in its update: the new one starts in the next frame.
class Spawner : public Component {
public:
    bool spawned = false;
    void update() override {
        // Without this flag a new object would be created in each frame, and the second frame
        // would record another awake.
        if (spawned) return;
        spawned = true;
        // The label is set by hand because addProbe belongs to the fixture and a component cannot
        // call it.
        Probe::nextLabel = "spawned";
        engine().createObject("New")->addComponent<Probe>();
    }
};

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    eng().createObject("S")->addComponent<Spawner>();
    eng().frame(0.01f);
    // The new component wakes inside addComponent but is left out of the rest of this frame; even
    // lateUpdate, a later phase, skips it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"spawned.awake", "spawned.onEnable"}));
    calls().clear();
    eng().frame(0.01f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"spawned.start", "spawned.update", "spawned.lateUpdate"}));
}

TEST_F(Lifecycle, ComponentLookUpsRespectActivity) {
    // The tree is Root, then Hidden (inactive), then Leaf. Leaf's own flag is active, but it is
    // inactive in the hierarchy because of Hidden.
    auto root = eng().createObject("Root");
    auto hidden = eng().createObject("Hidden", &root->transform());
    addProbe(hidden, "hidden");
    hidden->setActive(false);
    auto leaf = eng().createObject("Leaf", &hidden->transform());
    addProbe(leaf, "leaf");
    // A search downwards skips inactive objects unless true is passed; then it finds both probes,
    // the nearer one first.
    EXPECT_FALSE(root->getComponentInChildren<Probe>());
    EXPECT_EQ(root->getComponentInChildren<Probe>(true)->label, "hidden");
    EXPECT_EQ(root->getComponentsInChildren<Probe>(true).size(), 2u);
    // A search upwards starts at the object itself. The plural form needs no flag here to return
    // both probes, although neither object is active in the hierarchy.
    EXPECT_EQ(leaf->getComponentInParent<Probe>()->label, "leaf");
    EXPECT_EQ(leaf->getComponentsInParent<Probe>().size(), 2u);
    // The path starts below the transform it is called on, so "Root" is not part of it, and a path
    // that matches nothing gives nullptr.
    EXPECT_EQ(root->transform().find("Hidden/Leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().find("Nope"), nullptr);
    EXPECT_EQ(&root->transform().getChild(0), &hidden->transform());
}

}  // namespace
