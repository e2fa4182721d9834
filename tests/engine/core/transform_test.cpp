/*
 * Checks world and local placement in a transform tree, rotation math, the seeded random generator
 * and the JSON form of plain structs. The transform tests create objects through the fixture's
 * engine and change a parent, then read the child, so they test how changes travel down the tree.
 * The math, random and record tests need no engine and stand alone.
 */
#include "core_test_support.h"

#include "engine/core/random.h"
#include "engine/core/record.h"

using namespace engine;

namespace {

class Transforms : public coretest::CoreTest {};

// Compares axis by axis, so a failure shows which component is off. The tolerance absorbs the
// rounding that rotations bring.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, WorldPlacementFollowsParents) {
    auto parent = eng().createObject("P");
    parent->transform().setPosition({1, 0, 0});
    parent->transform().setRotation(Quaternion::euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    auto child = eng().createObject("C", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y becomes +X, scaled by 2.
    expectNear(child->transform().position(), {3, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    parent->transform().setPosition({0, 5, 0});
    // Only the parent's position changed. Its turn and scale still map the child's local (0, 0, 1)
    // to an offset of (2, 0, 0), which gives (2, 5, 0).
    expectNear(child->transform().position(), {2, 5, 0});
}

TEST_F(Transforms, VersionsChangeDownTheWholeTree) {
    auto a = eng().createObject("A");
    auto b = eng().createObject("B", &a->transform());
    auto c = eng().createObject("C", &b->transform());
    a->transform().setLocalPosition({1, 0, 0});  // everything below is now dirty
    // No position is read between the two moves, so the second one meets a tree that is still
    // marked dirty. Stopping the walk at a dirty node must not hide the change from c.
    uint32_t before = c->transform().version();
    a->transform().setLocalPosition({2, 0, 0});  // dirty already: the grandchild still changes
    EXPECT_NE(c->transform().version(), before);
    EXPECT_EQ(c->transform().position(), (Vector3{2, 0, 0}));
}

TEST_F(Transforms, ReparentKeepsWorldPlacementOrLocalValues) {
    auto a = eng().createObject("A");
    a->transform().setPosition({10, 0, 0});
    a->transform().setRotation(Quaternion::euler(0, 0, 45));
    auto b = eng().createObject("B");
    b->transform().setPosition({3, 4, 5});
    // With true the world place stays and the local values are recomputed through the new parent:
    // (3, 4, 5) becomes about (-2.12, 7.78, 5) under a.
    b->transform().setParent(&a->transform(), true);
    expectNear(b->transform().position(), {3, 4, 5});
    EXPECT_EQ(a->transform().childCount(), 1);

    auto c = eng().createObject("C");
    c->transform().setLocalPosition({1, 0, 0});
    // With false the local values stay untouched, so they compare exactly while the world place
    // moves.
    c->transform().setParent(&a->transform(), false);
    EXPECT_EQ(c->transform().localPosition(), (Vector3{1, 0, 0}));
    c->transform().setParent(nullptr, true);
    // b is still a child of a, so the count falls from 2 to 1.
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(c->transform().parent(), nullptr);
    // Parenting under an inactive object deactivates; leaving it re-activates.
    a->setActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    b->transform().setParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST(MathTest, EulerRoundTripsAndKnownRotations) {
    struct Case { Vector3 euler; Vector3 in; Vector3 out; };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    // Each case turns about one axis only, so the sign of the result pins the direction of
    // rotation for that axis.
    for (const Case& c : cases) {
        Quaternion q = Quaternion::euler(c.euler);
        Vector3 r = q * c.in;
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
        EXPECT_NEAR(r.z, c.out.z, 1e-5f);
    }
    Vector3 e{30, 200, 10};
    Vector3 back = Quaternion::euler(e).eulerAngles();
    EXPECT_NEAR(back.x, 30, 1e-3f);
    // 200 and -160 are the same turn; eulerAngles must report the positive one.
    EXPECT_NEAR(back.y, 200, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-3f);
    Quaternion look = Quaternion::lookRotation({1, 0, 0});
    Vector3 f = look * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
}

TEST(RandomTest, RangesAndDeterminism) {
    // Both generators share a seed. Each draw from a in the loop is repeated on b, even where the
    // result is ignored, or the two sequences would drift apart and the integer comparison would
    // fail.
    Random a(7), b(7);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int n = a.range(0, 3);
        EXPECT_GE(n, 0);
        // The integer range leaves out its upper bound, while the float range below may reach it.
        EXPECT_LT(n, 3);
        EXPECT_EQ(n, b.range(0, 3));
        float f = a.range(1.0f, 2.0f);
        b.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        Vector3 p = a.insideUnitSphere();
        b.insideUnitSphere();
        EXPECT_LE(p.sqrMagnitude(), 1.0f);
        if (a.value() == 1.0f) sawMax = true;
        b.value();
    }
    // An empty integer range returns its bound.
    EXPECT_EQ(a.range(5, 5), 5);
    (void)sawMax;
    EXPECT_NEAR(a.onUnitSphere().magnitude(), 1.0f, 1e-5f);
}

struct Level {
    int level = 0;
    float speed = 0;
    std::string name;
    std::vector<int> prices;
    // Ties JSON names to members. The order of this tuple is the order in which toJson writes
    // them.
    static constexpr auto fields() {
        return std::make_tuple(field("level", &Level::level), field("speed", &Level::speed), field("name", &Level::name),
                               field("prices", &Level::prices));
    }
};

TEST(RecordTest, CompactInDeclarationOrderAndTolerantReading) {
    Level l{3, 0.1f, "a\"b", {1, -2}};
    EXPECT_EQ(toJson(l), R"({"level":3,"speed":0.1,"name":"a\"b","prices":[1,-2]})");
    Level r;
    // The unknown member is skipped together with its nested object.
    ASSERT_TRUE(fromJson(R"({"name":"x","extra":{"deep":1}})", r));
    EXPECT_EQ(r.name, "x");
    EXPECT_EQ(r.level, 0);  // missing member keeps its default
    std::string error;
    EXPECT_FALSE(fromJson(R"({"level":"three"})", r, &error));
    EXPECT_EQ(error, "$.level: expected an integer");
    EXPECT_FALSE(fromJson("{oops", r, &error));
    // Numbers that do not fit the field are refused, not wrapped.
    for (const char* text : {R"({"level":2147483648})", R"({"level":-2147483649})", R"({"level":1e300})",
                             R"({"level":1.5})", R"({"level":18446744073709551615})"}) {
        EXPECT_FALSE(fromJson(text, r, &error)) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the error must name the failing member.
        EXPECT_EQ(error.rfind("$.level: ", 0), 0u) << error;
    }
    ASSERT_TRUE(fromJson(R"({"level":-2147483648,"speed":2})", r));
    // The lowest int is still accepted; the text one below it was refused above.
    EXPECT_EQ(r.level, -2147483648);
    // Text from outside may nest only so deep, in any member, known or not.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {deep, R"({"extra":)" + deep + "}", R"({"prices":)" + deep + "}"}) {
        EXPECT_FALSE(fromJson(text, r, &error));
        EXPECT_EQ(error, "nested deeper than 64 levels");
    }
    std::string nested64 = std::string(63, '[') + std::string(63, ']');
    // 63 arrays plus the enclosing object make exactly 64 levels, the deepest nesting that is
    // accepted.
    EXPECT_TRUE(fromJson(R"({"extra":)" + nested64 + "}", r, &error)) << error;
}

}  // namespace
