// The tower builder on the shipped scene: target scores, column placement, trimming and
// growing, clearing, static platforms and the one-tower rule.
#include "spiral_test_support.h"

#include <set>

using namespace spiraltest;

namespace {

// Lists instance ids in child order, so one comparison of two lists shows both which objects
// survived a build and whether they kept their order.
std::vector<uint64_t> childIds(const Transform& parent) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < parent.childCount(); ++i) ids.push_back(parent.getChild(i).gameObject().instanceId());
    return ids;
}

// The rows fit (platforms + bonus) * score, where Boring adds 0 and Impossible 44: 40 platforms at
// score 2 on Impossible give 84 * 2 = 168. The last row multiplies 2 by 2^30, which is one past
// the largest int and must come out as the smallest one.
TEST(TowerScore, TargetScoreAddsTheDifficultyBonusIn32BitIntegers) {
    struct Case { int platforms; int score; Difficulty difficulty; int expected; };
    const Case cases[] = {
        {10, 1, Difficulty::Easy, 15},
        {40, 2, Difficulty::Impossible, 168},
        {10, 1, Difficulty::Boring, 10},
        {1, 1, Difficulty::VeryEasy, 3},
        {1, 1, Difficulty::Regular, 10},
        {1, 1, Difficulty::Challenging, 15},
        {1, 1, Difficulty::Difficult, 21},
        {1, 1, Difficulty::VeryDifficult, 28},
        {1, 1, Difficulty::NearImpossible, 36},
        {1, 1, Difficulty::Impossible, 45},
        // Wraps like 32-bit arithmetic instead of overflowing.
        {2, 1 << 30, Difficulty::Boring, int(0x80000000u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Tower::targetScoreFor(c.platforms, c.score, c.difficulty), c.expected);
    }
    // The table has a row for each of the nine difficulties, so a change in their number shows
    // here.
    EXPECT_EQ(Tower::difficultyCount(), 9);
}

// Adds nothing to SpiralTest but a suite name, which also becomes part of the test's temporary
// folder name.
class TowerTest : public SpiralTest {};

TEST_F(TowerTest, BuildPlacesTheColumnCylinderAndBase) {
    Tower& t = loadGyrelle();
    // The loaded tower has set this rate; the second-tower test relies on it differing from 30.
    EXPECT_EQ(eng().targetFrameRate(), 60);
    struct Case { int platforms; int score; Difficulty difficulty; int target; };
    for (const Case& c : {Case{10, 1, Difficulty::Easy, 15}, Case{40, 2, Difficulty::Impossible, 168}}) {
        SCOPED_TRACE(c.target);
        t.numberOfPlatforms = c.platforms;
        t.platformScore = c.score;
        t.difficulty = c.difficulty;
        t.platformInterval = 2;
        t.Build();
        EXPECT_EQ(t.targetScore, c.target);
        ASSERT_EQ(t.platformParent->childCount(), c.platforms);
        ASSERT_EQ(t.platforms.size(), size_t(c.platforms));
        for (int i = 0; i < c.platforms; ++i) {
            // The list and the hierarchy must stay parallel: entry i is the component on child i,
            // not merely some platform of the column.
            EXPECT_EQ(t.platforms[size_t(i)].get(), t.platformParent->getChild(i).getComponent<HelixPlatform>().get());
            EXPECT_NEAR(t.platformParent->getChild(i).position().y, -2.0f * float(i), 1e-4f);
        }
        // The cylinder is two intervals longer than the column, 2 * (10 + 2) = 24 for ten
        // platforms, and sits one interval above the first platform. The base takes the place the
        // next platform would have, at -20.
        EXPECT_FLOAT_EQ(t.cylinder->localScale().y, 2.0f * float(c.platforms + 2));
        EXPECT_FLOAT_EQ(t.cylinder->position().y, 2);
        EXPECT_NEAR(t.basePlatform->position().y, -2.0f * float(c.platforms), 1e-4f);
    }
    // The example's numbers: 10 platforms at Easy, interval 2.
    t.numberOfPlatforms = 10;
    t.difficulty = Difficulty::Easy;
    t.platformScore = 1;
    // Shrinks the column of 40 left by the last case, so the cylinder and the base must follow the
    // new count as well as the platforms.
    t.Build();
    EXPECT_EQ(t.targetScore, 15);
    EXPECT_FLOAT_EQ(t.cylinder->localScale().y, 24);
    EXPECT_NEAR(t.basePlatform->position().y, -20, 1e-4f);
}

TEST_F(TowerTest, BuildTwiceCreatesNothingAndTrimmingDropsTheLastPlatforms) {
    Tower& t = loadGyrelle();
    t.numberOfPlatforms = 12;
    t.Build();
    const auto before = childIds(*t.platformParent);
    // Nothing changed since the last build, so the same twelve objects must be reused in the same
    // order.
    t.Build();
    EXPECT_EQ(childIds(*t.platformParent), before);

    t.numberOfPlatforms = 10;
    t.Build();
    // Comparing with the first ten old ids proves that trimming takes platforms 10 and 11 from the
    // end and leaves the rest in place.
    EXPECT_EQ(childIds(*t.platformParent), std::vector<uint64_t>(before.begin(), before.begin() + 10));
    ASSERT_EQ(t.platforms.size(), 10u);
    EXPECT_EQ(t.platforms.back()->gameObject().instanceId(), before[9]);

    // Growing again copies new platforms at the bottom.
    t.numberOfPlatforms = 11;
    t.Build();
    EXPECT_EQ(t.platformParent->childCount(), 11);
    // Checked against all twelve old ids, including the two trimmed ones, so the eleventh platform
    // must be a new object and not a revived one.
    EXPECT_EQ(std::set<uint64_t>(before.begin(), before.end()).count(t.platforms[10]->gameObject().instanceId()), 0u);
}

TEST_F(TowerTest, ClearPlatformsKeepsOnlyTheFirst) {
    Tower& t = loadGyrelle();
    // With a single platform to begin with, the clearing below would prove nothing.
    ASSERT_GT(t.platformParent->childCount(), 1);
    const uint64_t first = t.platformParent->getChild(0).gameObject().instanceId();
    t.ClearPlatforms();
    EXPECT_EQ(t.platformParent->childCount(), 1);
    ASSERT_EQ(t.platforms.size(), 1u);
    EXPECT_EQ(t.platforms[0]->gameObject().instanceId(), first);
    // Again with one platform: untouched.
    const int pieces = t.platforms[0]->transform().childCount();
    t.ClearPlatforms();
    EXPECT_EQ(t.platformParent->childCount(), 1);
    EXPECT_EQ(t.platforms[0]->gameObject().instanceId(), first);
    EXPECT_EQ(t.platforms[0]->transform().childCount(), pieces);
}

TEST_F(TowerTest, StaticPlatformsKeepTheLayoutDrawnInBuild) {
    Tower& t = loadGyrelle();
    for (bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic);
        // Build reuses existing platforms, so without this the second pass would get those of the
        // first instead of fresh copies.
        t.ClearPlatforms();
        t.platformsStatic = isStatic;
        t.numberOfPlatforms = 6;
        t.Build();
        std::vector<std::vector<uint64_t>> built;
        // Starts at 1 because platform 0 survives ClearPlatforms and is no fresh copy. That shifts
        // the saved lists by one: platform 1 is built[0].
        for (size_t i = 1; i < t.platforms.size(); ++i) {
            // A static platform is left disabled, which goes with its pieces staying as Build drew
            // them; the others stay enabled and lay themselves out again on the next frame.
            EXPECT_EQ(t.platforms[i]->enabled(), !isStatic);
            built.push_back(childIds(t.platforms[i]->transform()));
        }
        frames(1);
        for (size_t i = 1; i < t.platforms.size(); ++i) {
            const auto now = childIds(t.platforms[i]->transform());
            if (isStatic) {
                EXPECT_EQ(now, built[i - 1]);
            } else {
                // Laid out once more on its first frame: new pieces.
                for (uint64_t id : now) EXPECT_EQ(std::count(built[i - 1].begin(), built[i - 1].end(), id), 0);
            }
        }
    }
}

TEST_F(TowerTest, SetUpFindsTheSceneReferencesAndTheTowersChildren) {
    Tower& t = loadGyrelle();
    // These copies keep the original targets, so that what SetUpFromScene finds can be compared
    // after the tower's own references are emptied.
    const auto ball = t.ball;
    const auto cam = t.cam;
    const auto cylinder = t.cylinder, parent = t.platformParent, base = t.basePlatform;
    t.ball.reset();
    t.controller.reset();
    t.cam.reset();
    t.cylinder.reset();
    t.platformParent.reset();
    t.basePlatform.reset();
    t.SetUpFromScene();
    EXPECT_EQ(t.ball.get(), ball.get());
    // No copy was kept for the controller: it must be the one on the tower's own object.
    EXPECT_EQ(t.controller.get(), t.getComponent<Gyrelle::HelixController>().get());
    EXPECT_EQ(t.cam.get(), cam.get());
    EXPECT_EQ(t.cylinder.get(), cylinder.get());
    EXPECT_EQ(t.platformParent.get(), parent.get());
    EXPECT_EQ(t.basePlatform.get(), base.get());
    // Setting up also cuts the loaded level's ten platforms back to the first.
    EXPECT_EQ(t.platformParent->childCount(), 1);
    EXPECT_EQ(t.platforms.size(), 1u);
}

TEST_F(TowerTest, ASecondTowerWarnsAndStaysUnregistered) {
    Tower& first = loadGyrelle();
    // A marker value: the first tower left 60, so a second one that ran its full start-up would
    // show by changing 30.
    eng().setTargetFrameRate(30);
    log::setEcho(false);
    auto other = eng().createObject("Second Tower")->addComponent<Tower>();
    log::setEcho(true);
    // Stops the test here if nothing was logged, since back() needs a non-empty list.
    ASSERT_FALSE(log::problems().empty());
    // rfind with position 0 is a prefix test, so the warning may go on after the fixed text.
    EXPECT_EQ(log::problems().back().text.rfind(Tower::kSecondTowerWarning, 0), 0u) << log::problems().back().text;
    EXPECT_EQ(Tower::instance(eng()).get(), &first);
    EXPECT_EQ(eng().targetFrameRate(), 30);

    // Once the first is gone, the accessor finds a tower in the scene again.
    destroyImmediate(first.gameObjectRef());
    // The tower behind `first` is destroyed by now, so the reference must not be used any more.
    EXPECT_EQ(Tower::instance(eng()).get(), other.get());
}

TEST_F(TowerTest, TheSceneStartsTheFirstLevelWithoutWarnings) {
    Tower& t = loadGyrelle();
    // The first row of the shipped level table: ten platforms at Boring.
    EXPECT_EQ(t.numberOfPlatforms, 10);
    EXPECT_EQ(t.platformParent->childCount(), 10);
    EXPECT_EQ(t.difficulty, Difficulty::Boring);
    // Ten platforms at one point each, and Boring adds no bonus.
    EXPECT_EQ(t.targetScore, 10);
    EXPECT_EQ(t.basePlatform->gameObject().tag(), "Finish");
    EXPECT_EQ(t.basePlatform->gameObject().layer(), Layers::nameToLayer("Platform"));
    // Four seconds of play at the default step of 1/60 s.
    frames(240);
    // The list was cleared before the scene was loaded, so this covers loading as well as play.
    // front() is evaluated only when the check fails, when the list has an entry.
    EXPECT_TRUE(log::problems().empty()) << log::problems().front().text;
    // The ball bounced on the generated pieces of the first platform or fell past it.
    EXPECT_GT(ball().transform().position().y, -2.0f * 10);
    // A broken ball has its renderer switched off; that is accepted only if it had passed a
    // platform.
    EXPECT_TRUE(ball().ballRenderer()->enabled() || t.platformsPassed > 0);
}

}  // namespace
