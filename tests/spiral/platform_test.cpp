// The platform layout generator on the shipped arc templates: draw bounds per difficulty, the
// layout list, shuffling and shifting, the pieces and angles of the solid and bad passes, the
// rotator budget, explosion, and the swing with its pause.
#include "spiral_test_support.h"

#include <algorithm>
#include <cmath>

using namespace spiraltest;
using Gyrelle::HelixPlatformRotator;

namespace {

// Turn of a piece about Y in degrees, 0..360.
float yaw(const Transform& t) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below. A tiny negative rounding error
    // is left near 0 instead of jumping to almost 360.
    float y = t.localEulerAngles().y;
    y = std::fmod(y, 360.0f);
    return y < -1e-3f ? y + 360 : y;
}

// Brings an angle into 0 to 360: -30 becomes 330. Values above 359.99 count as 0, so rounding just
// short of a full turn does not break a comparison with 0.
float wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360;
    return d > 359.99f ? 0 : d;
}

struct Piece {
    std::string name;
    float angle;  // start angle before the ring turn
    bool swings;
};

// build turns a hand-written layout into real pieces and reads back their names and angles. The
// generator also turns the whole ring by a random multiple of 30 degrees, which build works out
// from the first piece and subtracts, so tests can compare fixed angles.
class PlatformTest : public SpiralTest {
protected:
    HelixPlatform& firstPlatform() { return *tower().platforms[0]; }

    // Builds `layout` on the first platform and reads its pieces back with the ring turn undone.
    std::vector<Piece> build(const std::vector<int32_t>& layout, int rotators) {
        // Old pieces have to go first, because the pieces are read back from all the children. The
        // rotator budget is set before the pieces are made, as it decides which bad ones may
        // swing.
        HelixPlatform& p = firstPlatform();
        p.Reset();
        p.rotatorSize = rotators;
        p.InstantiatePlatform(layout);
        // Every piece is turned by -(start + 30k); the first solid piece starts at 30 x its index.
        const auto firstRun = std::find_if(layout.begin(), layout.end(), [](int v) { return v != 0; });
        const float firstStart = 30.0f * float(firstRun - layout.begin());
        // For a layout starting {0, 1, ...} the first start is 30. With a ring turn of 60 the
        // child's yaw is -90, read as 270; wrap(-270 - 30) gives 60 back, so k is 2.
        const float ring = wrap(-yaw(p.transform().getChild(0)) - firstStart);
        const float k = ring / 30.0f;
        EXPECT_NEAR(k, std::round(k), 1e-3f);
        EXPECT_GE(k, -1e-3f);
        EXPECT_LE(k, 10.001f) << "the first gap never ends at the last position";
        std::vector<Piece> pieces;
        for (int i = 0; i < p.transform().childCount(); ++i) {
            const Transform& child = p.transform().getChild(i);
            auto rotator = child.getComponent<HelixPlatformRotator>();
            // Solid pieces have no rotator and bad pieces that stand still have a disabled one;
            // both count as not swinging.
            pieces.push_back({child.gameObject().name(), wrap(-yaw(child) - ring), rotator && rotator->enabled()});
        }
        return pieces;
    }
};

TEST_F(PlatformTest, DrawBoundsFollowTheDifficulty) {
    // Exclusive upper bounds, one per difficulty: a bound of 3 allows sizes 0 to 2, which is why
    // the maxima below are compared with bounds[d] - 1.
    const int bounds[] = {1, 2, 3, 4, 4, 5, 6, 7, 7};
    for (int d = 0; d < Tower::difficultyCount(); ++d) EXPECT_EQ(HelixPlatform::badBoundFor(d), bounds[d]) << d;

    Tower& t = loadGyrelle();
    HelixPlatform& p = *t.platforms[0];
    for (int d = 0; d < Tower::difficultyCount(); ++d) {
        SCOPED_TRACE(d);
        t.difficulty = Difficulty(d);
        // Each start value lies outside the possible range, so the first draw replaces it.
        int gapMin = 99, gapMax = -1, badMax = -1, rotMax = -1, badMin = 99;
        // The extremes must really turn up. Even with seven equally likely sizes, sixty draws miss
        // a given one only about once in ten thousand times.
        for (int draw = 0; draw < 60; ++draw) {
            p.Randomize();
            gapMin = std::min(gapMin, p.gapSize);
            gapMax = std::max(gapMax, p.gapSize);
            // Pools both sizes, so this shows that at least one of them reaches 0 and that neither
            // goes below it.
            badMin = std::min(badMin, std::min(p.badSize, p.rotatorSize));
            badMax = std::max(badMax, p.badSize);
            rotMax = std::max(rotMax, p.rotatorSize);
        }
        EXPECT_EQ(gapMin, 1);
        EXPECT_EQ(gapMax, 6);
        EXPECT_EQ(badMin, 0);
        EXPECT_EQ(badMax, bounds[d] - 1);
        EXPECT_EQ(rotMax, bounds[d] - 1);
        if (d == 0) {
            EXPECT_EQ(p.badSize, 0);
            // A bound of 1 leaves 0 as the only bad size. A rotator component marks a bad piece,
            // so none may be found.
            for (int i = 0; i < p.transform().childCount(); ++i)
                EXPECT_FALSE(p.transform().getChild(i).getComponent<HelixPlatformRotator>()) << "no bad piece";
        }
    }
}

TEST_F(PlatformTest, LayoutListShuffleAndShift) {
    // Arguments are the gap and bad counts; the twelve entries are 0 for a gap, -1 for bad and 1
    // for solid. Two gaps and one bad section leave nine solid ones, six and six leave none.
    EXPECT_EQ(HelixPlatform::orderedLayout(2, 1), (std::vector<int32_t>{0, 0, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(HelixPlatform::orderedLayout(6, 6), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1}));

    // The list is rotated, not sorted: the first 0 is at index 3, so 0, 1, 0 move to the front and
    // 1, 1, -1 follow in their old order.
    std::vector<int32_t> list{1, 1, -1, 0, 1, 0};
    EXPECT_EQ(HelixPlatform::ShiftToZero(list), (std::vector<int32_t>{0, 1, 0, 1, 1, -1}));
    // With no 0 to start from, the list stays as it was.
    std::vector<int32_t> noGap{1, -1, 1};
    EXPECT_EQ(HelixPlatform::ShiftToZero(noGap), (std::vector<int32_t>{1, -1, 1}));

    loadGyrelle();
    std::vector<int32_t> shuffled = HelixPlatform::orderedLayout(3, 2);
    // Shuffles in place and returns the caller's own vector; the order is random, so only the
    // counts can be checked.
    auto& same = tower().platforms[0]->Shuffle(shuffled);
    EXPECT_EQ(&same, &shuffled);
    EXPECT_EQ(std::count(shuffled.begin(), shuffled.end(), 0), 3);
    EXPECT_EQ(std::count(shuffled.begin(), shuffled.end(), -1), 2);
}

TEST_F(PlatformTest, PiecesAndAnglesOfTheExamples) {
    loadGyrelle();
    {
        SCOPED_TRACE("solid runs of four and five, one bad section");
        // Entries 1 to 4 form one solid run across the bad one: four sections, platform12, at 30
        // degrees. Entries 7 to 11 give platform15 at 210. The bad entry at index 3 adds
        // platform03 at 90, after the solid pieces.
        auto pieces = build({0, 1, 1, -1, 1, 0, 0, 1, 1, 1, 1, 1}, 0);
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].name, "platform12(Clone)");
        EXPECT_NEAR(pieces[0].angle, 30, 1e-2f);
        EXPECT_EQ(pieces[1].name, "platform15(Clone)");
        EXPECT_NEAR(pieces[1].angle, 210, 1e-2f);
        EXPECT_EQ(pieces[2].name, "platform03(Clone)");
        EXPECT_NEAR(pieces[2].angle, 90, 1e-2f);
        EXPECT_FALSE(pieces[2].swings);
        HelixPlatform& p = firstPlatform();
        // Colliders, chunks and meshes are kept in the order of the pieces, so index 2 is the bad
        // one here.
        ASSERT_EQ(p.colliders.size(), 3u);
        EXPECT_EQ(p.colliders[2]->name(), "platform03_colliders");
        EXPECT_EQ(p.colliders[2]->tag(), "Unsafe");
        EXPECT_EQ(p.colliders[0]->tag(), "Safe");
        EXPECT_EQ(p.chunks[1]->name(), "platform15_chunks");
        EXPECT_EQ(p.meshes[0]->name(), "platform12_mesh");
    }
    {
        SCOPED_TRACE("a bad run ending the layout never swings");
        // The eleven non-zero entries give one platform33. The budget of 2 would cover both bad
        // pieces, at 30 and 330 degrees, yet the second one ends the layout and has to stay still.
        auto pieces = build({0, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, 2);
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].name, "platform33(Clone)");
        EXPECT_NEAR(pieces[1].angle, 30, 1e-2f);
        EXPECT_TRUE(pieces[1].swings);
        EXPECT_NEAR(pieces[2].angle, 330, 1e-2f);
        EXPECT_FALSE(pieces[2].swings);
        auto rotator = firstPlatform().transform().getChild(1).getComponent<HelixPlatformRotator>();
        // The swing is a whole number of sections, from one (30 degrees) to six (180).
        EXPECT_GE(rotator->angle, 30);
        EXPECT_LE(rotator->angle, 180);
        EXPECT_EQ(std::fmod(rotator->angle, 30.0f), 0);
    }
    {
        SCOPED_TRACE("the budget stops after one");
        // Bad runs start at 1 and 3. The first uses up the budget of 1, so the piece at 90 degrees
        // stays still although it does not end the layout.
        auto pieces = build({0, -1, 0, -1, 1, 1, 1, 1, 1, 1, 1, 1}, 1);
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_EQ(pieces[0].name, "platform03(Clone)");
        EXPECT_EQ(pieces[1].name, "platform27(Clone)");
        EXPECT_NEAR(pieces[1].angle, 90, 1e-2f);
        EXPECT_NEAR(pieces[2].angle, 30, 1e-2f);
        EXPECT_TRUE(pieces[2].swings);
        EXPECT_NEAR(pieces[3].angle, 90, 1e-2f);
        EXPECT_FALSE(pieces[3].swings);
    }
    {
        SCOPED_TRACE("six gaps and six bad sections: solid pieces only under the bad runs");
        HelixPlatform& p = firstPlatform();
        p.gapSize = 6;
        p.badSize = 6;
        p.rotatorSize = 0;
        // Preview lays the pieces out at random from the sizes set above, so the test adds up
        // sections instead of comparing angles.
        p.Preview();
        int solidSections = 0, badSections = 0;
        for (int i = 0; i < p.transform().childCount(); ++i) {
            const Transform& piece = p.transform().getChild(i);
            // The two digits after "platform" are three times the section count:
            // "platform12(Clone)" gives 12 / 3 = 4.
            const int sections = std::stoi(piece.gameObject().name().substr(8, 2)) / 3;
            (piece.getComponent<HelixPlatformRotator>() ? badSections : solidSections) += sections;
        }
        EXPECT_EQ(solidSections, 6);
        EXPECT_EQ(badSections, 6);
    }
}

TEST_F(PlatformTest, ExplodeSwapsPiecesForDebrisThatShrinksAway) {
    loadGyrelle();
    HelixPlatform& p = *tower().platforms[1];
    ASSERT_FALSE(p.chunks.empty());
    // Taken before Explode, as the distance thrown is measured from here.
    const Vector3 start = p.chunks[0]->transform().getChild(0).position();
    auto chunk = p.chunks[0]->transform().getChild(0).getComponent<Gyrelle::HelixChunk>();
    p.Explode();
    for (auto& c : p.colliders) EXPECT_FALSE(c->activeSelf());
    for (auto& m : p.meshes) EXPECT_FALSE(m->activeSelf());
    for (auto& c : p.chunks) EXPECT_TRUE(c->activeSelf());
    // At 60 frames a second this is half of the chunk's one-second life, hence a scale near 0.5.
    // The 32 frames further down take it just past the end.
    frames(30);
    EXPECT_NEAR(chunk->scale(), 0.5f, 0.02f);
    EXPECT_NEAR(chunk->transform().localScale().x, chunk->scale(), 1e-6f);
    EXPECT_GT(Vector3::distance(chunk->transform().position(), start), 0.2f) << "thrown apart";
    frames(32);
    // The handle tests false once its object is destroyed, so it may be kept across the frames but
    // not dereferenced afterwards.
    EXPECT_FALSE(chunk) << "destroyed after one second";
    EXPECT_EQ(p.chunks[0]->transform().childCount(), 0);
}

TEST_F(PlatformTest, ASwingPausedForThreeSecondsResumesAtTheSamePhase) {
    Tower& t = loadGyrelle();
    HelixPlatform& p = firstPlatform();
    p.Reset();
    auto piece = p.InstantiatePiece(p.badPlatforms, 90, 2);
    auto rotator = piece->getComponent<HelixPlatformRotator>();
    // Sets a known swing of 60 degrees before enabling, in place of a random one.
    rotator->angle = 60;
    rotator->setEnabled(true);
    frames(20);
    const float before = rotator->currentAngle();
    const float yawBefore = yaw(piece->transform());
    EXPECT_GT(before, 0);
    // A piece placed at 90 is turned by -90, which reads as 270; the swing is added to that.
    EXPECT_NEAR(yawBefore, wrap(270 + before), 1e-2f) << "from its placed orientation, the positive way";

    t.gameActive = false;
    frames(180);
    // The 180 paused frames last three seconds, all of which go into the offset, so play time
    // stands still and the angle does not move.
    EXPECT_NEAR(rotator->timeOffset(), 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rotator->currentAngle(), before);
    EXPECT_NEAR(yaw(piece->transform()), yawBefore, 1e-4f);

    // Resumed: exactly where one more frame of play would have taken it.
    t.gameActive = true;
    frames(1);
    // Play time without the pause, divided by 2: one sweep from 0 to 60 degrees takes two seconds,
    // and the way back another two.
    const float x = float((eng().time().time() - rotator->timeOffset()) / 2.0);
    EXPECT_NEAR(rotator->currentAngle(), HelixPlatformRotator::smoothStep(0, 60, HelixPlatformRotator::pingPong(x)), 1e-3f);
    EXPECT_NEAR(rotator->currentAngle(), before, 3.0f);

    // The value runs up to 1 and back with a period of 2, so 1.5 is on the way down at 0.5 and 3
    // is at the top again.
    EXPECT_FLOAT_EQ(HelixPlatformRotator::pingPong(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(HelixPlatformRotator::pingPong(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(HelixPlatformRotator::pingPong(3), 1);
    EXPECT_FLOAT_EQ(HelixPlatformRotator::smoothStep(0, 60, 0.5f), 30);
}

}  // namespace
