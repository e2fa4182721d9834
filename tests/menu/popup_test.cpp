// The popup dialog: texts as keys, the buttons' actions, the cancel button and the row's
// paddings, the watch-video button, the open state through the scene's animations, and the
// debug stand-in for a rewarded video.
#include "menu_test_support.h"

#include "menu/fake_callback.h"

using namespace menutest;

namespace {

// Puts the shipped animator file in place after the base set-up, so a test can hand its path to
// makePopup(). Tests that leave the path out use a popup without naming those animations.
class PopupTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        copyShipped("scenes/ui/Popup.controller.json");
    }
    // Checks that left and right agree before returning the left one, so a single expected number
    // in a case covers both sides.
    int padding(const Popup& popup) {
        auto row = popup.gameObject().getComponentInChildren<HorizontalLayoutGroup>(true);
        EXPECT_EQ(row->padding.left, row->padding.right);
        return row->padding.left;
    }
};

TEST_F(PopupTest, TextsAreKeysInTheCurrentLanguage) {
    makeLocalization();
    auto popup = makePopup();
    LocalizationManager::instance->LoadLocalizedText("Arabic");
    popup->ShowPopup("Level Unlocked", "150 composed", "Go!", "Not now", nullptr, nullptr, nullptr);
    auto text = [](const Ref<LocalizedText>& label) { return label->gameObject().getComponent<Text>()->text; };
    EXPECT_EQ(text(popup->titleText), LocalizationManager::instance->GetLocalizedValue("Level Unlocked"));
    // Looking up a text with no translation could return the key itself and still satisfy the line
    // above. This line proves that the title really changed. "150 composed" is the opposite case:
    // a built text that comes through as it is.
    EXPECT_NE(text(popup->titleText), "Level Unlocked");
    EXPECT_EQ(text(popup->messageText), "150 composed");
    EXPECT_EQ(text(popup->okText), LocalizationManager::instance->GetLocalizedValue("Go!"));
}

TEST_F(PopupTest, TheCancelLabelDecidesTheButtonAndTheRowsPaddings) {
    auto popup = makePopup();
    struct Case { std::optional<std::string> cancel; bool shown; int padding; };
    // An empty label hides the button and widens the paddings to 100, while no label at all
    // (nullopt) keeps the button and 20. The first case comes again at the end because the same
    // popup is reused: the paddings must also return from 20 to 100.
    const Case cases[] = {{"", false, 100}, {"Not now", true, 20}, {std::nullopt, true, 20}, {"", false, 100}};
    for (const Case& c : cases) {
        popup->ShowPopup("Tutorial Done", "message", "Go and shred!", c.cancel, nullptr, nullptr, nullptr);
        EXPECT_EQ(popup->cancelButton->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(padding(*popup), c.padding);
    }
}

TEST_F(PopupTest, OnlyTheLastCallsActionsStayOnTheButtons) {
    auto popup = makePopup();
    std::vector<std::string> calls;
    // The text is captured by value because the action runs long after note() has returned; the
    // list is shared by reference, so it records the order of the presses.
    auto note = [&](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    popup->ShowPopup("a", "b", "c", "d", note("ok 1"), note("cancel 1"), note("ad 1"));
    EXPECT_TRUE(popup->adButton->gameObject().activeSelf());
    popup->ShowPopup("a", "b", "c", "d", note("ok 2"), nullptr, nullptr);
    EXPECT_FALSE(popup->adButton->gameObject().activeSelf()) << "hidden without a watch-video action";
    popup->okButton->Press();
    popup->cancelButton->Press();  // no action any more
    // The third call swaps the roles: OK loses its action, while the other two get new ones. Any
    // action left over from an earlier call would add an entry such as "ok 2" twice or "ad 1" to
    // the list.
    popup->ShowPopup("a", "b", "c", "d", nullptr, note("cancel 3"), note("ad 3"));
    popup->okButton->Press();
    popup->cancelButton->Press();
    popup->adButton->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok 2", "cancel 3", "ad 3"}));
}

TEST_F(PopupTest, OpenFollowsTheAnimations) {
    auto popup = makePopup("scenes/ui/Popup.controller.json");
    auto panel = popup->gameObject().transform().getChild(0).gameObject().self();
    panel->addComponent<CanvasGroup>();
    EXPECT_FALSE(popup->open()) << "the backdrop's state in the scene";
    frames(1);
    EXPECT_FALSE(popup->open());
    EXPECT_FALSE(panel->activeSelf());

    popup->ShowPopup("a", "b", "c", "", nullptr, nullptr, nullptr);
    // One frame is enough for open() to turn true, but the scale is compared only 30 frames later,
    // once the opening animation has settled at 1.
    frames(1);
    EXPECT_TRUE(popup->open());
    EXPECT_TRUE(panel->activeSelf());
    frames(30);
    EXPECT_TRUE(popup->open());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);

    popup->ClosePopup();
    // Closing is not instant: open() must stay true while the animation runs, and the panel is
    // switched off only at its end.
    frames(2);
    EXPECT_TRUE(popup->open()) << "still closing";
    frames(30);
    EXPECT_FALSE(popup->open());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PopupTest, FakeAdWatchLetsTheTesterPickTheOutcome) {
    EXPECT_FALSE(FakeCallback::popup(eng())) << "no dialog in the loaded scenes";
    int watched = 0, skipped = 0;
    // Without a dialog neither callback may run. The counts at the end depend on it: a call made
    // here would turn one of them into 2.
    FakeCallback::WatchAd(eng(), [&] { ++watched; }, [&] { ++skipped; });

    auto popup = makePopup();
    FakeCallback::WatchAd(eng(), [&] { ++watched; }, [&] { ++skipped; });
    EXPECT_EQ(FakeCallback::popup(eng()), popup);
    EXPECT_EQ(popup->titleText->key, "Fake ad watch");
    EXPECT_EQ(popup->messageText->key, "Select which scenario you want to test");
    EXPECT_EQ(popup->okText->key, "Watched ad");
    EXPECT_EQ(popup->cancelText->key, "Skipped ad");
    EXPECT_FALSE(popup->adButton->gameObject().activeSelf());
    // Both buttons are pressed on the same dialog, so each outcome is seen to reach its own
    // callback exactly once.
    popup->okButton->Press();
    popup->cancelButton->Press();
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(skipped, 1);

    // A dialog of a later scene is found again once the cached one is gone.
    destroyImmediate(popup->gameObjectRef());
    auto next = makePopup();
    EXPECT_EQ(FakeCallback::popup(eng()), next);
}

}  // namespace
