// The menu's answers to the shredder game's news: the offer of the next level after a payout,
// and which menu answers at all.
#include "menu_test_support.h"

#include "menu/confetti_burst.h"
#include "shredder/touch_ui.h"

#include <climits>

using namespace menutest;

namespace {

// Checks how a menu reacts to coins being earned and to a request to pick something from the tray.
// The test calls neither reaction directly: AppData::EarnCoins leads to the offer, and
// TouchUI::PickRequested passes a request whose blocked flag the live menu sets while its dialog
// is open.
class FollowingPlayTest : public MenuTest {};

TEST_F(FollowingPlayTest, APayoutOffersTheNextLevelWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        int coins, unlocked, popupShown;
        bool inLevel, offered;
    };
    // Level k costs 100 k; every payout is 5 coins.
    const Case cases[] = {
        {"the balance reaches the price", 95, 0, 0, true, true},
        {"one coin short", 94, 0, 0, true, false},
        {"an offer is pending", 95, 0, 1, true, false},
        {"the last level is unlocked", 5000, 19, 0, true, false},
        {"every level unlocked at once", 5000, INT_MAX, 0, true, false},
        {"no level in play", 95, 0, 0, false, false},
    };
    // With nothing unlocked the next level costs 100: 95 + 5 reaches it, 94 + 5 stops at 99. A
    // balance of 5000 rules out the price as the reason for a refusal, and INT_MAX is the count at
    // which adding 1 would overflow an int.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyEngine();
        createEngine();
        makeProgress(c.coins, c.unlocked);
        prefs().setInt(Menu::kPopupShownKey, c.popupShown);
        auto menu = makeMenu(twentyPrices());
        auto piece = eng().createObject("Piece");
        piece->setActive(false);
        piece->addComponent<RectTransform>();
        menu->celebration = eng().createObject("Confetti")->addComponent<ConfettiBurst>();
        menu->celebration->pieceTemplate = piece;
        menu->LoadShredder(0);
        frames(1);
        if (!c.inLevel) {
            menu->DestroyEnvironment();
            frames(1);
        }
        // The checks follow without a frame in between, so the menu has to answer within this
        // call.
        AppData::EarnCoins(5);
        EXPECT_EQ(AppData::Coins(), c.coins + 5);
        EXPECT_EQ(menu->popup->titleText->key == "Level Unlocked", c.offered);
        EXPECT_EQ(menu->celebration->live() > 0, c.offered) << "celebrated with the offer only";
        // Without an offer the flag must keep its earlier value, so the pending case still reads
        // 1.
        EXPECT_EQ(prefs().getInt(Menu::kPopupShownKey, 0), c.offered ? 1 : c.popupShown);
    }
}

TEST_F(FollowingPlayTest, OnlyTheLiveMenuAnswersAndADestroyedOneStopsListening) {
    // Counts are compared with this starting value, so listeners registered elsewhere do not
    // matter.
    const size_t listeners = TouchUI::PickRequested.listenerCount();
    auto earlier = makeMenu(twentyPrices());
    auto live = makeMenu(twentyPrices());
    EXPECT_EQ(TouchUI::PickRequested.listenerCount(), listeners + 2);

    earlier->popup->getComponent<UiImage>()->setEnabled(true);
    // One request serves both calls: it is still unblocked after the first, so the later true can
    // come only from the second.
    TouchUI::PickRequest request;
    TouchUI::PickRequested.invoke(request);
    EXPECT_FALSE(request.blocked) << "an earlier menu's open dialog does not pause the tray";
    live->popup->getComponent<UiImage>()->setEnabled(true);
    TouchUI::PickRequested.invoke(request);
    EXPECT_TRUE(request.blocked);

    destroyImmediate(earlier->gameObjectRef());
    destroyImmediate(live->gameObjectRef());
    EXPECT_EQ(TouchUI::PickRequested.listenerCount(), listeners);
}

}  // namespace
