// The show of a paid reward: the "+N" label's path from the break into the coin counter, the
// counter's pulse, and when there is nothing to show; the confetti of a celebration.
#include "menu_test_support.h"

#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "localization/localized_number.h"
#include "menu/coin_reward_show.h"
#include "menu/confetti_burst.h"

using namespace menutest;

namespace {

// Drives CoinRewardShow and ConfettiBurst frame by frame on a small scene and checks what a player
// would see: label positions, the counter's scale and number, and objects that disappear when
// their time is up. The fixture builds a camera, an overlay canvas holding a counter and an
// inactive label template, and a show wired to both. The coin tests pair AppData::EarnCoins, which
// raises the stored balance at once, with a Show whose landing lets the shown balance catch up.
// Durations in seconds become frame counts at 60 frames per second.
class CoinRewardShowTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        auto cam = eng().createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();

        auto canvasObject = eng().createObject("Front Canvas");
        canvasObject->addComponent<RectTransform>();
        canvasObject->addComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
        auto counterObject = eng().createObject("Coins", &canvasObject->transform());
        counter = counterObject->addComponent<RectTransform>();
        // Both anchors sit at the middle of the top edge, so {0, -100} keeps the counter 100 units
        // below that edge whatever the canvas size.
        counter->anchorMin = counter->anchorMax = {0.5f, 1};
        counter->anchoredPosition = {0, -100};
        auto label = eng().createObject("Coin Reward", &canvasObject->transform());
        // The template stays inactive because it is a pattern and not a label on screen; its "+0"
        // gives way to the reward in the label Show returns, "+12" for 12 coins.
        label->setActive(false);
        label->addComponent<RectTransform>();
        auto value = eng().createObject("Value", &label->transform());
        value->addComponent<Text>()->text = "+0";
        value->addComponent<LocalizedNumber>();

        show = eng().createObject("Coin Reward Show")->addComponent<CoinRewardShow>();
        show->labelTemplate = label;
        show->counter = counter;
        frames(1);  // lays the canvas out
    }

    Ref<Camera> camera;
    Ref<RectTransform> counter;
    Ref<CoinRewardShow> show;
};

TEST_F(CoinRewardShowTest, TheLabelRisesFromTheBreakFliesIntoTheCounterAndTheCounterPulses) {
    // The dialog is made before Show is called, so a label merely appended to the canvas would
    // come after it and cover it. The index check proves that Show puts the label earlier among
    // the siblings.
    auto dialog = eng().createObject("Dialog", counter->transform().parent());
    auto label = show->Show(12, camera->transform().position() + Vector3(0, 0, 10));
    ASSERT_TRUE(label);
    EXPECT_LT(label->transform().siblingIndex(), dialog->transform().siblingIndex()) << "drawn below a later dialog";
    EXPECT_EQ(label->getComponentInChildren<Text>()->text, "+12");
    auto rect = label->getComponent<RectTransform>();
    const Vector2 start = rect->anchoredPosition;
    EXPECT_NEAR(start.x, 0, 1) << "a point straight ahead is the middle of the screen";
    EXPECT_NEAR(start.y, 0, 1);

    // int() drops a part frame, so the label may be just short of its full rise here; asking for
    // 0.8 of riseHeight leaves room for that.
    frames(int(show->riseTime * 60));
    EXPECT_GT(rect->anchoredPosition.y, start.y + show->riseHeight * 0.8f) << "rises first";
    // Starts at the counter's resting scale. The peak is sampled in both loops, since the pulse
    // may begin in the very frame in which the label disappears.
    float highest = 1;
    // The reference turns false once the label is destroyed, which ends the loop; 120 frames, two
    // seconds, is the limit if it never arrives.
    for (int i = 0; i < 120 && label; ++i) {
        frames(1);
        highest = std::max(highest, counter->transform().localScale().x);
    }
    EXPECT_FALSE(label) << "gone once it reached the counter";
    EXPECT_EQ(show->flying(), 0);
    for (int i = 0; i < int(show->pulseTime * 60) + 2; ++i) {
        frames(1);
        highest = std::max(highest, counter->transform().localScale().x);
    }
    EXPECT_GT(highest, 1.2f) << "the counter pulses on arrival";
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1) << "and settles back";
}

TEST_F(CoinRewardShowTest, ABreakOutOfViewStartsOnScreenAndQuickRewardsEachArrive) {
    // One point lies behind the camera, the other 500 units aside at a depth of 1, so neither has
    // a usable place on screen by plain projection. Both labels start before a frame is run, so
    // flying() must count them separately.
    auto behind = show->Show(5, camera->transform().position() - Vector3(0, 0, 10));
    auto aside = show->Show(5, camera->transform().position() + Vector3(500, 0, 1));
    ASSERT_TRUE(behind && aside);
    EXPECT_EQ(show->flying(), 2);
    frames(1);
    for (const auto& label : {behind, aside}) {
        const Vector2 at = label->getComponent<RectTransform>()->anchoredPosition;
        // Positions are measured from the middle of the screen, so half of 1080 by 1920 bounds
        // them: 540 and 960, plus 1 unit of tolerance.
        EXPECT_LE(std::abs(at.x), 1080 * 0.5f + 1);
        EXPECT_LE(std::abs(at.y), 1920 * 0.5f + 1);
    }
    frames(int((show->riseTime + show->flyTime + show->pulseTime) * 60) + 4);
    EXPECT_EQ(show->flying(), 0);
    EXPECT_FALSE(behind);
    EXPECT_FALSE(aside);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1);
}

// The balance changes at payment; the counter's number waits for the flying coins and then
// counts up without a jump back or past the total, carrying on from the number shown when a
// second reward lands during the count. A purchase meanwhile shows at once.
TEST_F(CoinRewardShowTest, TheCounterCountsUpToTheNewBalanceWhenTheCoinsLand) {
    auto coinsText = eng().createObject("Coins Value", &counter->transform());
    auto shown = coinsText->addComponent<Text>();
    coinsText->addComponent<LocalizedNumber>();
    auto holder = eng().createObject("AppData");
    holder->addComponent<AppData>()->coinsText = coinsText;
    AppData::SetCoins(100);
    const Vector3 ahead = camera->transform().position() + Vector3(0, 0, 10);
    auto number = [&] { return std::stoi(shown->text); };
    // Earning comes first and the show second, so the new coins are already waiting when the label
    // starts. A failed ASSERT_TRUE returns from this lambda alone, and the test goes on after it.
    auto pay = [&](int reward) {
        AppData::EarnCoins(reward);
        ASSERT_TRUE(show->Show(reward, ahead));
    };

    pay(12);
    EXPECT_EQ(AppData::Coins(), 112) << "stored at once";
    EXPECT_EQ(number(), 100) << "shown when the coins land";
    std::vector<int> seen;
    for (int i = 0; i < 120 && show->flying() > 0; ++i) {
        frames(1);
        seen.push_back(number());
    }
    ASSERT_EQ(show->flying(), 0);
    // Leaves the count partway, at 106 or a little above, so that the second reward arrives in the
    // middle of it. The asserts below insist on a number strictly between 100 and 112; otherwise
    // the overlap would not be tested.
    for (int i = 0; i < 12 && number() < 106; ++i) {
        frames(1);
        seen.push_back(number());
    }
    ASSERT_GT(number(), 100);
    ASSERT_LT(number(), 112) << "still counting";

    pay(20);
    const int during = number();
    EXPECT_EQ(AppData::Coins(), 132);
    EXPECT_LE(number(), 112) << "the second reward waits for its own coins";
    // The stored balance goes from 132 to 102. With 106 on display, for example, the number drops
    // to 76, and the 26 coins still owed, 6 from the first reward and 20 from the second, bring it
    // to 102.
    AppData::SetCoins(AppData::Coins() - 30);  // a purchase while coins are under way
    EXPECT_EQ(number(), during - 30) << "spending shows at once";
    seen.push_back(number());
    // The last label landing is not the end, because the number goes on counting afterwards; the
    // loop therefore waits for both to finish.
    for (int i = 0; i < 240 && (show->flying() > 0 || show->counting() > 0); ++i) {
        frames(1);
        seen.push_back(number());
    }
    EXPECT_EQ(number(), 102);
    EXPECT_EQ(AppData::ShownCoins(), AppData::Coins());
    int up = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        // The purchase is known by a drop of exactly 30 between neighbours. That works because the
        // entry before it was read before pay(20), which must leave the number where it was; a
        // drop of another size fails the check below.
        if (seen[i] == seen[i - 1] - 30) continue;  // the purchase
        EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
        if (seen[i] > seen[i - 1]) ++up;
    }
    EXPECT_GT(up, 5) << "counted up over several frames, not set in one step";
}

TEST_F(CoinRewardShowTest, AShowThatStopsHandsItsCoinsToTheCounter) {
    auto holder = eng().createObject("AppData");
    holder->addComponent<AppData>();
    AppData::SetCoins(50);
    AppData::EarnCoins(5);
    ASSERT_TRUE(show->Show(5, camera->transform().position() + Vector3(0, 0, 10)));
    EXPECT_EQ(AppData::ShownCoins(), 50);
    // No frame runs in this test, so the handover has to happen inside the call that turns the
    // show off or destroys it: 50 + 5 gives 55 here, and 55 + 7 gives 62 below.
    show->gameObject().setActive(false);
    EXPECT_EQ(AppData::ShownCoins(), 55);
    EXPECT_EQ(show->flying(), 0);
    show->gameObject().setActive(true);
    AppData::EarnCoins(7);
    ASSERT_TRUE(show->Show(7, camera->transform().position() + Vector3(0, 0, 10)));
    destroyImmediate(show->gameObjectRef());
    EXPECT_EQ(AppData::ShownCoins(), 62);
}

TEST_F(CoinRewardShowTest, NothingToShowWithoutItsParts) {
    // Computed while the camera still exists. Each part is missing on its own, with the others put
    // back, so each refusal has one cause; the camera goes last because it is destroyed and not
    // restored.
    const Vector3 ahead = camera->transform().position() + Vector3(0, 0, 10);
    auto label = show->labelTemplate;
    show->labelTemplate = {};
    EXPECT_FALSE(show->Show(5, ahead)) << "no label";
    show->labelTemplate = label;
    show->counter = {};
    EXPECT_FALSE(show->Show(5, ahead)) << "no counter";
    show->counter = counter;
    destroyImmediate(camera->gameObjectRef());
    EXPECT_FALSE(show->Show(5, ahead)) << "no camera";
    EXPECT_EQ(show->flying(), 0);
}

TEST_F(CoinRewardShowTest, ConfettiShootsUpFallsAndIsGoneAfterItsLifetime) {
    auto piece = eng().createObject("Piece", &counter->transform().parent()->gameObject().transform());
    piece->setActive(false);
    // The height of 200 is the mark that at least one piece must pass early in the burst.
    piece->addComponent<RectTransform>()->anchoredPosition = {0, 200};
    piece->addComponent<UiImage>();
    auto burst = eng().createObject("Confetti")->addComponent<ConfettiBurst>();
    burst->pieceTemplate = piece;
    // The two colours differ in both red and blue, so a blend such as half of each would fail the
    // check below.
    burst->colors = {Color(1, 0, 0), Color(0, 0, 1)};
    burst->count = 12;
    auto pieces = burst->Burst();
    ASSERT_EQ(pieces.size(), 12u);
    frames(6);
    float highest = -1e9f;
    for (const auto& p : pieces) {
        const Color c = p->getComponent<UiImage>()->color;
        EXPECT_TRUE((c.r == 1 && c.b == 0) || (c.r == 0 && c.b == 1)) << "only the burst's colours";
        highest = std::max(highest, p->getComponent<RectTransform>()->anchoredPosition.y);
    }
    EXPECT_GT(highest, 200) << "shoots up first";
    frames(int(burst->lifetime * 60) + 2);
    EXPECT_EQ(burst->live(), 0);
    // The references outlive their objects and turn false with them, so this checks that the
    // pieces are really destroyed, beyond what live() counts.
    for (const auto& p : pieces) EXPECT_FALSE(p);
    burst->pieceTemplate = {};
    EXPECT_TRUE(burst->Burst().empty());
}

}  // namespace
