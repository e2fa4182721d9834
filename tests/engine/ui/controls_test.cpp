#include "engine/ui/button.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/press_feedback.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

#include <cmath>

namespace uitest {
namespace {

class PressFeedbackTest : public UiTest {};

TEST_F(PressFeedbackTest, ShrinksWhileHeldSpringsBackOnReleaseAndShakesOnDemand) {
    auto canvas = makeCanvas();
    auto image = makeImage("Tile", canvas->transform(), {0, 0}, {300, 300});
    int clicks = 0;
    image->gameObject().addComponent<engine::Button>()->onClick.addListener([&] { ++clicks; });
    auto feedback = image->gameObject().addComponent<engine::PressFeedback>();
    auto scale = [&] { return image->transform().localScale().x; };
    frames();

    press(screenOf({0, 0}));
    frames(10);
    EXPECT_TRUE(feedback->isHeld());
    EXPECT_NEAR(scale(), feedback->pressedScale, 0.01f);
    release(screenOf({0, 0}));
    EXPECT_EQ(clicks, 1) << "the control under it still gets its click";
    float largest = 0;
    for (int i = 0; i < 60; ++i, frames()) largest = std::max(largest, scale());
    EXPECT_GT(largest, 1.01f) << "springs past its size";
    EXPECT_FLOAT_EQ(scale(), 1) << "and comes to rest";

    // Slow frames (a software renderer) neither blow the spring up nor keep it going.
    for (float slowFrame : {0.1f, 0.25f, 0.6f}) {
        SCOPED_TRACE(slowFrame);
        press(screenOf({0, 0}));
        release(screenOf({0, 0}));
        for (int i = 0; i < 20; ++i) {
            eng().frame(slowFrame);
            EXPECT_TRUE(scale() > 0.85f && scale() < 1.15f) << scale();
        }
        EXPECT_FLOAT_EQ(scale(), 1);
    }

    feedback->Shake();
    float widest = 0;
    for (int i = 0; i < 30; ++i, frames()) {
        const float z = image->transform().localRotation().eulerAngles().z;
        widest = std::max(widest, z > 180 ? 360 - z : z);
    }
    frames(10);
    EXPECT_FALSE(feedback->isShaking());
    EXPECT_GT(widest, 3) << "turned away while shaking";
    EXPECT_FLOAT_EQ(image->transform().localRotation().w, 1) << "upright again";

    image->gameObject().getComponent<engine::Button>()->interactable = false;
    press(screenOf({0, 0}));
    frames(3);
    EXPECT_TRUE(feedback->isShaking()) << "a refused press shakes";
    EXPECT_FALSE(feedback->isHeld());
    release(screenOf({0, 0}));
    frames(30);

    // At rest it leaves the element's transform to others.
    image->transform().setLocalScale({2, 2, 1});
    frames(3);
    EXPECT_FLOAT_EQ(scale(), 2);
}

// A refused press is announced, so a padlock on the tile can hop and swing on its own.
TEST_F(PressFeedbackTest, ARefusedPressBouncesThePadlockBesideTheShake) {
    auto canvas = makeCanvas();
    auto tile = makeImage("Tile", canvas->transform(), {0, 0}, {300, 300});
    auto button = tile->gameObject().addComponent<engine::Button>();
    auto tileFeedback = tile->gameObject().addComponent<engine::PressFeedback>();
    auto lock = makeImage("Lock", tile->transform(), {0, 0}, {60, 80});
    lock->raycastTarget = false;
    auto lockFeedback = lock->gameObject().addComponent<engine::PressFeedback>();
    int refused = 0;
    tileFeedback->onRefused.addListener([&] {
        ++refused;
        lockFeedback->Bounce();
    });
    frames();

    press(screenOf({0, 0}));
    frames(1);
    release(screenOf({0, 0}));
    frames(2);
    EXPECT_EQ(refused, 0) << "an accepted press is no refusal";
    EXPECT_FALSE(lockFeedback->isBouncing());
    frames(60);

    button->interactable = false;
    press(screenOf({0, 0}));
    frames(1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(tileFeedback->isShaking());
    EXPECT_FALSE(lockFeedback->isShaking()) << "the padlock bounces instead of shaking";
    float biggest = 0, widest = 0;
    for (int i = 0; i < 40; ++i, frames()) {
        biggest = std::max(biggest, lock->transform().localScale().x);
        const float z = lock->transform().localRotation().eulerAngles().z;
        widest = std::max(widest, z > 180 ? 360 - z : z);
    }
    release(screenOf({0, 0}));
    EXPECT_GT(biggest, 1.15f) << "hops";
    EXPECT_GT(widest, 5) << "and swings";
    EXPECT_FALSE(lockFeedback->isBouncing());
    EXPECT_FLOAT_EQ(lock->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(lock->transform().localRotation().w, 1);

    // A hidden padlock (an open tile) does not bounce when it shows again.
    lock->gameObject().setActive(false);
    press(screenOf({0, 0}));
    frames(1);
    release(screenOf({0, 0}));
    frames(1);
    EXPECT_EQ(refused, 2);
    lock->gameObject().setActive(true);
    EXPECT_FALSE(lockFeedback->isBouncing());
}

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = makeCanvas();
        auto image = makeImage("Language", canvas->transform(), {0, 400}, {400, 60});
        dropdown = image->gameObject().addComponent<engine::Dropdown>();
        auto caption = makeRect("Label", image->transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        dropdown->captionText = caption->gameObject().addComponent<engine::Text>();
        for (int i = 0; i < 86; ++i) dropdown->options.push_back({"Language " + std::to_string(i), {}});
        dropdown->onValueChanged.addListener([this](int v) { changes.push_back(v); });
        frames();
    }
    // Centre of an item of the open list on the screen.
    Vector2 itemCentre(int index) {
        auto item = dropdown->itemObject(index);
        engine::Rect r;
        EXPECT_TRUE(item && engine::screenRectOf(*item->getComponent<RectTransform>(), r));
        return r.center();
    }
    Ref<engine::Dropdown> dropdown;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnEntryOfTheScrollingListFiresTheIndex) {
    EXPECT_EQ(dropdown->captionText->text, "Language 0");
    tap(screenOf({0, 400}));
    ASSERT_TRUE(dropdown->isExpanded());
    auto list = dropdown->listObject();
    engine::Rect listRect;
    ASSERT_TRUE(engine::screenRectOf(*list->getComponent<RectTransform>(), listRect));
    EXPECT_FLOAT_EQ(listRect.height, 400);  // 86 entries do not fit: the list scrolls
    EXPECT_FLOAT_EQ(listRect.yMax(), 960 + 400 - 30);  // right below the dropdown
    // Entries below the list's bottom edge are clipped and take no hits.
    const Vector2 belowList{540, listRect.y - 20};
    EXPECT_EQ(namesAt(belowList).size(), 1u);  // only the blocker
    // Scroll to the end: drag the list upwards well past its length.
    const Vector2 inList = listRect.center();
    for (int i = 0; i < 5; ++i) drag(inList, inList + Vector2{0, 900}, 4);
    frames(120);
    EXPECT_TRUE(changes.empty());  // drags choose nothing
    ASSERT_TRUE(dropdown->isExpanded());
    tap(itemCentre(85));
    EXPECT_EQ(changes, std::vector<int>{85});
    EXPECT_EQ(dropdown->value(), 85);
    EXPECT_EQ(dropdown->captionText->text, "Language 85");
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, OpensAtTheChosenEntryAndClosesOnATapOutside) {
    dropdown->setValueWithoutNotify(40);
    EXPECT_TRUE(changes.empty());
    tap(screenOf({0, 400}));
    const Vector2 centre = itemCentre(40);
    engine::Rect listRect;
    engine::screenRectOf(*dropdown->listObject()->getComponent<RectTransform>(), listRect);
    EXPECT_TRUE(listRect.contains(centre));
    tap(screenOf({0, -800}));  // the blocker
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(changes.empty());
    frames();
    EXPECT_EQ(namesAt(screenOf({0, -800})), std::vector<std::string>{});

    dropdown->setValue(7);
    dropdown->setValue(7);  // unchanged: no second event
    dropdown->setValue(500);  // clamped to the last entry
    EXPECT_EQ(changes, (std::vector<int>{7, 85}));
    dropdown->interactable = false;
    tap(screenOf({0, 400}));
    EXPECT_FALSE(dropdown->isExpanded());
}

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = makeCanvas();
        auto view = makeImage("Scroll View", canvas->transform(), {0, 0}, {400, 200});
        view->gameObject().addComponent<engine::RectMask2D>();
        scroll = view->gameObject().addComponent<engine::ScrollRect>();
        scroll->vertical = false;
        content = makeRect("Content", view->transform(), {0, 0}, {1200, 0}, {0, 0}, {0, 1});
        content->pivot = {0, 0.5f};
        scroll->content = content;
        // The entry sits 50 units in from the view's left edge (the content starts there).
        auto entry = makeImage("Entry", content->transform(), {-550, 0}, {100, 100});
        entryButton = entry->gameObject().addComponent<engine::Button>();
        entryButton->onClick.addListener([this] { ++clicks; });
        frames();
    }
    Ref<engine::ScrollRect> scroll;
    Ref<RectTransform> content;
    Ref<engine::Button> entryButton;
    int clicks = 0;
};

TEST_F(ScrollTest, DragsScrollWithInertiaAndStayInsideTheEdges) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // A drag that starts on a button scrolls and does not click it.
    const Vector2 start = screenOf({-150, 0});
    press(start);
    for (int i = 1; i <= 5; ++i) moveTo(start - Vector2{40.0f * i, 0});
    release(start - Vector2{200, 0});
    EXPECT_EQ(clicks, 0);
    const float released = content->anchoredPosition.x;
    // The finger moved 200; the drag starts once past the threshold (the first 40), and the
    // release frame already coasts by one frame of velocity.
    EXPECT_NEAR(released, -160 + scroll->velocity().x / 60, 2);
    EXPECT_LT(scroll->velocity().x, -500);  // flung to the left
    frames(10);
    EXPECT_LT(content->anchoredPosition.x, released - 50);  // keeps moving, slower and slower
    frames(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_GE(content->anchoredPosition.x, -800.5f);  // never past the right edge for long
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), (-content->anchoredPosition.x) / 800, 1e-4);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);  // vertical scrolling is off

    // Pulled past the left edge, elastic content springs back.
    scroll->setHorizontalNormalizedPosition(0);
    frames();
    drag(start, start + Vector2{150, 0}, 3);
    EXPECT_GT(content->anchoredPosition.x, 10);
    EXPECT_LT(content->anchoredPosition.x, 150);  // rubber band: less than the finger moved
    frames(120);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.5f);

    // A tap on the button still clicks it.
    tap(screenOf({-150, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, SwitchedOffItDoesNotScroll) {
    scroll->setEnabled(false);
    drag(screenOf({-100, 0}), screenOf({-300, 0}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
    // Switched off in the middle of a drag, it stops and does not pick the drag up again.
    scroll->setEnabled(true);
    press(screenOf({-100, 0}));
    moveTo(screenOf({-150, 0}));
    const float before = content->anchoredPosition.x;
    scroll->setEnabled(false);
    moveTo(screenOf({-200, 0}));
    scroll->setEnabled(true);
    moveTo(screenOf({-250, 0}));
    release(screenOf({-250, 0}));
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, before);
    scroll->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -800);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = makeCanvas();
        auto box = makeImage("Message", canvas->transform(), {0, 0}, {600, 80});
        field = box->gameObject().addComponent<engine::InputField>();
        auto textRect = makeRect("Text", box->transform(), {0, 0}, {-20, 0}, {0, 0}, {1, 1});
        field->textComponent = textRect->gameObject().addComponent<engine::Text>();
        field->textComponent->fontSize = 30;
        auto hint = makeRect("Placeholder", box->transform(), {0, 0}, {-20, 0}, {0, 0}, {1, 1});
        auto hintText = hint->gameObject().addComponent<engine::Text>();
        hintText->text = "Write here";
        field->placeholder = hintText;
        field->onEndEdit.addListener([this](std::string t) { ended.push_back(t); });
        frames();
    }
    void type(const std::string& text) {
        input_->handle(engine::TextEvent{text});
        frames();
    }
    void key(engine::Key k) {
        input_->handle(engine::KeyEvent{k, true, false});
        frames();
        input_->handle(engine::KeyEvent{k, false, false});
        frames();
    }
    Ref<engine::InputField> field;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingEditingAndEndingAnEdit) {
    type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());
    tap(screenOf({0, 0}));
    ASSERT_TRUE(field->isFocused());
    type("héllo\n");
    EXPECT_EQ(field->text(), "héllo");  // one line only
    EXPECT_EQ(field->textComponent->text, "héllo");
    EXPECT_FALSE(field->placeholder->enabled());
    const float caretAtEnd = field->caretX();
    key(engine::Key::Backspace);
    key(engine::Key::Left);
    key(engine::Key::Left);
    type("X");
    EXPECT_EQ(field->text(), "héXll");
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_LT(field->caretX(), caretAtEnd);
    field->characterLimit = 6;
    type("abc");
    EXPECT_EQ(field->text(), "héXall");
    key(engine::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"héXall"});
    // Tapping elsewhere also ends an edit.
    tap(screenOf({0, 0}));
    tap(screenOf({0, 500}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(DropdownTest, AnOpenListGoesAwayWithItsDropdown) {
    tap(screenOf({0, 400}));
    ASSERT_TRUE(dropdown->isExpanded());
    auto list = dropdown->listObject();
    dropdown->gameObject().setActive(false);  // hiding the dropdown closes its list
    frames();
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(list->isDestroyed());
    dropdown->gameObject().setActive(true);
    tap(screenOf({0, 400}));
    ASSERT_TRUE(dropdown->isExpanded());
    // Destroying everything with the list open (a scene change, quitting) is clean.
    eng().shutdown();
    EXPECT_TRUE(engine::log::problems().empty());
}

}  // namespace
}  // namespace uitest
