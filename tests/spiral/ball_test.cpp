// The ball's decision table on the shipped scene with real physics: each platform of a static
// column holds one box under the ball (good, bad or nothing), the base below is the scene's own.
#include "spiral_test_support.h"

#include <algorithm>

using namespace spiraltest;

namespace {

// Drops the ball onto columns built by each test and compares the recorded event strings, the
// score, the rest height and the renderer state with the expected outcome. SetUp loads the scene
// once per test, so a test that loops over cases puts the tower and ball back itself, calls
// buildColumn, clears events_ and only then lets the ball move with fall() or frames(). Listeners
// on the break, win and miss events clear gameActive, so play ends there and no later event joins
// the list.
class BallTest : public SpiralTest {
protected:
    void SetUp() override {
        SpiralTest::SetUp();
        loadGyrelle();
        recordEvents();
        // The game flow stops play when a game ends.
        Tower& t = tower();
        auto stop = [&t] { t.gameActive = false; };
        t.onHitBadPlatform.addListener(stop);
        t.onWon.addListener(stop);
        t.onTargetNotReached.addListener(stop);
    }
};

TEST_F(BallTest, DecisionTable) {
    using S = Section;
    struct Case {
        const char* name;
        std::vector<Section> column;
        int platformScore;
        std::vector<std::string> events;
        int score;
        int passed;
        bool broken;
    };
    // Platforms skipped in a row pay one, two, then three times platformScore, and a smash pays
    // twice platformScore. With a score of 2 that is 2 + 4 + 6, then 4 for the smash, 16 in all.
    // Three skips let the ball smash the next platform, good or bad; after two, a bad one still
    // breaks it.
    const Case cases[] = {
        {"a bounce on the first platform", {S::Good, S::Good}, 1, {"hit(0)"}, 0, 0, false},
        {"one gap, then a bounce", {S::Gap, S::Good, S::Good}, 1, {"score(1)", "skipped(1)", "hit(1)"}, 1, 1, false},
        {"two gaps, then bad: breaks", {S::Gap, S::Gap, S::Bad, S::Good}, 1,
         {"score(1)", "skipped(1)", "score(2)", "skipped(2)", "bad"}, 3, 2, true},
        {"three gaps, then bad: smashes", {S::Gap, S::Gap, S::Gap, S::Bad, S::Good}, 1,
         {"score(1)", "skipped(1)", "score(2)", "skipped(2)", "score(3)", "skipped(3)", "score(2)", "smashed"}, 8, 4, false},
        {"three gaps, then good: smashes", {S::Gap, S::Gap, S::Gap, S::Good, S::Good}, 1,
         {"score(1)", "skipped(1)", "score(2)", "skipped(2)", "score(3)", "skipped(3)", "score(2)", "smashed"}, 8, 4, false},
        {"p + 2p + 3p with p = 2", {S::Gap, S::Gap, S::Gap, S::Good, S::Good}, 2,
         {"score(2)", "skipped(1)", "score(4)", "skipped(2)", "score(6)", "skipped(3)", "score(4)", "smashed"}, 16, 4, false},
        {"another tag stops the ball without an event", {S::Other, S::Good}, 1, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tower& t = tower();
        // All rows share one scene, and a broken row leaves play stopped, the renderer off and the
        // chunks active, so these are restored before the next column.
        t.gameActive = true;
        t.platformsPassed = 0;
        t.score = 0;
        ball().ballRenderer()->setEnabled(true);
        ball().chunks->setActive(false);
        buildColumn(c.column, c.platformScore);
        // Cleared after the column is built, so the comparison sees the events of this fall alone.
        events_.clear();
        // This row raises no event that could mark the end of the fall, so it runs a fixed number
        // of frames instead.
        if (c.column.front() == S::Other) {
            frames(40);
            EXPECT_NEAR(ball().transform().position().y, ball().ballExtents, 1e-4f) << "rests at its height";
            EXPECT_LE(ball().velocity, 0);
        } else {
            fall();
        }
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(t.score, c.score);
        EXPECT_EQ(t.platformsPassed, c.passed);
        EXPECT_EQ(!ball().ballRenderer()->enabled(), c.broken);
        EXPECT_EQ(ball().chunks->activeSelf(), c.broken);
        // A bounce and a smash both leave the count of skips at zero, while a break keeps it. The
        // literal 2 matches the two gaps of the only breaking row.
        EXPECT_EQ(ball().skippedPlatforms, c.broken ? 2 : 0);
        if (!c.broken && !c.events.empty()) {
            EXPECT_FLOAT_EQ(ball().velocity, ball().jumpStrength);
        }
        // Every platform the ball got past has exploded: no colliders left for the rays.
        for (int i = 0; i < c.passed; ++i)
            for (auto& collider : t.platforms[size_t(i)]->colliders) EXPECT_FALSE(collider->activeSelf());
        // The ball lies at rest height on the platform it stopped on; a smashed platform is
        // already counted, so the next rest height lies one interval lower.
        const bool smashed = std::find(c.events.begin(), c.events.end(), "smashed") != c.events.end();
        // After three gaps and a smash, passed is 4 and targetHeight is ballExtents - 8, but the
        // ball still lies at ballExtents - 6.
        EXPECT_NEAR(ball().transform().position().y, ball().targetHeight + (smashed ? 2.0f : 0.0f), 1e-4f);
        EXPECT_NEAR(ball().targetHeight, ball().ballExtents - 2.0f * float(c.passed), 1e-4f);
    }
}

TEST_F(BallTest, ABadSectionUnderAnyRayWinsOverAGoodOne) {
    for (bool badFirst : {true, false}) {
        SCOPED_TRACE(badFirst);
        Tower& t = tower();
        t.gameActive = true;
        ball().ballRenderer()->setEnabled(true);
        buildColumn({Section::Gap, Section::Good});
        HelixPlatform& p = *t.platforms[0];
        // Thin strips under the outer and the inner ray only.
        const float offset = ball().ballExtents * 0.5f;
        setSection(p, Section::Gap);
        for (int side : {1, -1}) {
            auto strip = eng().createObject("Strip", &p.transform());
            // The strips sit half a ball extent to either side of the ball's centre in z and are
            // 0.08 deep, so each one meets a single ray.
            strip->transform().setLocalPosition({0, 0, ballZ() + float(side) * offset});
            auto box = strip->addComponent<BoxCollider>();
            box->setSize({0.6f, 0.3f, 0.08f});
            box->setCenter({0, -0.15f, 0});
            // With badFirst the strip on the positive side is bad, otherwise the one on the
            // negative side, so the result cannot depend on which ray is tested first.
            strip->setTag((side == 1) == badFirst ? "Unsafe" : "Safe");
            strip->setLayer(Layers::nameToLayer("Platform"));
            p.colliders.push_back(strip);
        }
        events_.clear();
        fall();
        EXPECT_EQ(events_, std::vector<std::string>{"bad"});
        EXPECT_FALSE(ball().ballRenderer()->enabled());
    }
}

TEST_F(BallTest, TheBaseFinishesAtOrAboveTheTarget) {
    // Two gaps pay 1 + 2 = 3 points: a target of 3 is met exactly and wins, a target of 4 is
    // missed by one.
    for (int target : {3, 4}) {
        SCOPED_TRACE(target);
        Tower& t = tower();
        t.gameActive = true;
        t.platformsPassed = 0;
        t.score = 0;
        buildColumn({Section::Gap, Section::Gap});
        // Set after buildColumn, so nothing done while building can replace the target.
        t.targetScore = target;
        events_.clear();
        fall();
        std::vector<std::string> expected{"score(1)", "skipped(1)", "score(2)", "skipped(2)"};
        expected.push_back(target == 3 ? "won" : "missed");
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(t.platformsPassed, 2);
        EXPECT_NEAR(ball().transform().position().y, ball().ballExtents - 4, 1e-4f) << "rests on the base";
    }
}

TEST_F(BallTest, VelocityIsClampedEveryFrameEvenAfterAStrongerBounce) {
    buildColumn({Section::Good, Section::Good});
    HelixBall& b = ball();
    b.jumpStrength = 2;
    // The limit lies below the jump strength on purpose: the bounce frame shows 2, the frame after
    // it 0.3.
    b.maxVelocity = 0.3f;
    fall();
    EXPECT_FLOAT_EQ(b.velocity, 2) << "a bounce sets the jump strength as it is";
    frames(1);
    EXPECT_FLOAT_EQ(b.velocity, 0.3f);
    for (int i = 0; i < 120; ++i) {
        frames(1);
        EXPECT_GE(b.velocity, -0.3f);
        EXPECT_LE(b.velocity, 2.0f);
        // The exact comparison works because a bounce assigns jumpStrength unchanged; a value
        // other than 2 must lie within the limit.
        if (b.velocity != 2.0f) {
            EXPECT_LE(b.velocity, 0.3f);
        }
    }
}

TEST_F(BallTest, NothingMovesOrResolvesWhilePaused) {
    buildColumn({Section::Gap, Section::Good});
    Tower& t = tower();
    t.gameActive = false;
    // One unit above its rest height the ball has room to fall, so a missed pause would show in
    // the position.
    ball().rigidbody()->movePosition({0, ball().ballExtents + 1, ballZ()});
    frames(1);
    const Vector3 at = ball().transform().position();
    events_.clear();
    frames(90);
    EXPECT_EQ(ball().transform().position(), at);
    EXPECT_EQ(ball().velocity, 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(t.platformsPassed, 0);
}

TEST_F(BallTest, TheScorePropertyRaisesTheChange) {
    // The event carries the difference, not the new total: 0 to 5 gives 5, and 5 to 3 gives -2.
    ball().setScore(5);
    ball().setScore(3);
    EXPECT_EQ(tower().score, 3);
    EXPECT_EQ(ball().score(), 3);
    EXPECT_EQ(events_, (std::vector<std::string>{"score(5)", "score(-2)"}));
}

TEST_F(BallTest, BallDebrisIsThrownOnceAndCanBeReset) {
    buildColumn({Section::Bad, Section::Good});
    fall();
    ASSERT_FALSE(ball().ballRenderer()->enabled());
    auto piece = ball().chunks->transform().getChild(0).getComponent<Gyrelle::HelixChunk>();
    const Vector3 start = piece->transform().position();
    frames(30);
    EXPECT_GT(Vector3::distance(piece->transform().position(), start), 0.05f);
    // After 70 frames in all the piece is inactive but not destroyed, which ResetChunk relies on.
    frames(40);
    EXPECT_TRUE(piece) << "the ball's debris is kept for a continue";
    EXPECT_FALSE(piece->gameObject().activeSelf());

    piece->ResetChunk();
    EXPECT_TRUE(piece->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(piece->scale(), 1);
    EXPECT_NEAR(Vector3::distance(piece->transform().position(), start), 0, 1e-4f);
}

}  // namespace
