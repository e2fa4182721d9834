/*
 * Instantiating copies an object with its children, components and registered fields. References
 * that point inside the copied tree are redirected to the matching parts of the copy, while those
 * that point outside keep their target. The tests also cover placement under a parent and
 * templates, which load from files without waking and serve as the source for live copies.
 */
#include "core_test_support.h"

using namespace engine;
using coretest::calls;
using coretest::callsWith;
using coretest::Probe;

namespace {

class Instantiate : public coretest::CoreTest {};

TEST_F(Instantiate, InternalReferencesAreRemappedExternalOnesKept) {
    auto outside = eng().createObject("Outside");
    auto outsideProbe = addProbe(outside, "outside");
    auto original = eng().createObject("Original");
    auto head = addProbe(original, "head");
    auto child = eng().createObject("Child", &original->transform());
    auto childProbe = addProbe(child, "childProbe");
    head->target = child;
    head->peer = childProbe;
    // One list mixes an inner and an outer target, so remapping has to be decided for each element
    // and not for the field as a whole.
    head->points = {Ref<Transform>(&child->transform()), Ref<Transform>(&outside->transform())};
    childProbe->target = outside;
    childProbe->peer = outsideProbe;
    // The last value is the constant argument; std::nullopt means the connection has none.
    head->onPoke.addPersistentCall({child, "Probe", "Poke", std::nullopt});
    head->onPoke.addListener([] { calls().push_back("code listener"); });
    head->counter = 42;

    auto copy = eng().instantiate(original, nullptr);
    auto copyHead = copy->getComponent<Probe>();
    // getChild gives a Transform, so the path goes through its object to a handle that can be
    // compared with the Ref fields.
    auto copyChild = copy->transform().getChild(0).object()->self();
    auto copyChildProbe = copyChild->getComponent<Probe>();

    EXPECT_EQ(copyHead->counter, 42);
    EXPECT_TRUE(copyHead->target == copyChild);
    EXPECT_TRUE(copyHead->peer == copyChildProbe);
    EXPECT_TRUE(copyHead->points[0] == Ref<Transform>(&copyChild->transform()));
    EXPECT_TRUE(copyHead->points[1] == Ref<Transform>(&outside->transform()));
    EXPECT_TRUE(copyChildProbe->target == outside);
    EXPECT_TRUE(copyChildProbe->peer == outsideProbe);
    // Scene connections follow the copy; code listeners stay with the original.
    calls().clear();
    copyHead->onPoke.invoke();
    // The label was copied too, so this text alone cannot tell the copied child from the original;
    // the peer check above shows that the copy's own references lead to the new child.
    EXPECT_EQ(calls(), (std::vector<std::string>{"childProbe.Poke"}));
    EXPECT_TRUE(copyChildProbe->object() != childProbe->object());
}

TEST_F(Instantiate, WithParentKeepsLocalPlacement) {
    auto parent = eng().createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    auto original = eng().createObject("Thing");
    original->transform().setLocalPosition({1, 0, 0});
    auto copy = eng().instantiate(original, &parent->transform());
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 0, 0}));
    // The local position of 1 is kept and the parent's 10 is added, giving 11 in world space.
    // Keeping the world position instead would have left the copy at 1.
    EXPECT_EQ(copy->transform().position(), (Vector3{11, 0, 0}));
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST_F(Instantiate, TemplatesNeverWakeAndCopiesDo) {
    writeFile("Items/Cup.json", R"({"name": "Cup", "components": [{"type": "Probe", "fields": {"label": "cup"}}],
      "children": [{"id": "handle", "name": "Handle"}]})");
    std::string error;
    auto cup = eng().templates().load("Items/Cup", &error);
    ASSERT_TRUE(cup) << error;
    EXPECT_TRUE(cup->isTemplate());
    EXPECT_FALSE(cup->activeInHierarchy());
    // Loading builds the components and fills their fields, yet records no awake or onEnable.
    EXPECT_TRUE(calls().empty());
    auto copy = eng().instantiate(cup->self(), Vector3{0, 1, 0}, Quaternion::identity());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->isTemplate());
    // The template added nothing to the list, so these two calls come from the copy, and they run
    // inside instantiate before any frame.
    EXPECT_EQ(calls(), (std::vector<std::string>{"cup.awake", "cup.onEnable"}));
}

}  // namespace
