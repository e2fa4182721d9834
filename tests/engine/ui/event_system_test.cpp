#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using Names = std::vector<std::string>;

class HitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = makeCanvas();
        panel = makeImage("Panel", canvas->transform(), {0, 0}, {600, 600});
        button = makeImage("Button", panel->transform(), {0, 0}, {200, 100});
        label = makeImage("Label", button->transform(), {0, 0}, {150, 50});
        label->raycastTarget = false;
        badge = makeImage("Badge", button->transform(), {100, 50}, {40, 40});
        frames();
    }
    Ref<engine::Canvas> canvas;
    Ref<engine::UiImage> panel, button, label, badge;
};

TEST_F(HitTest, ElementsUnderAPointFrontToBack) {
    EXPECT_EQ(namesAt(screenOf({0, 0})), (Names{"Button", "Panel"}));         // the label takes no hits
    EXPECT_EQ(namesAt(screenOf({95, 45})), (Names{"Badge", "Button", "Panel"}));  // later siblings in front
    EXPECT_EQ(namesAt(screenOf({250, 0})), (Names{"Panel"}));
    EXPECT_EQ(namesAt(screenOf({400, 0})), (Names{}));
    // Scale and rotation of the transforms count.
    button->transform().setLocalScale({2, 2, 1});
    frames();
    EXPECT_EQ(namesAt(screenOf({180, 0})), (Names{"Button", "Panel"}));
    button->transform().setLocalEulerAngles({0, 0, 90});
    frames();
    EXPECT_EQ(namesAt(screenOf({180, 0})), (Names{"Panel"}));
    EXPECT_EQ(namesAt(screenOf({0, 180})), (Names{"Button", "Panel"}));
}

TEST_F(HitTest, HiddenGroupedMaskedAndSortedElements) {
    const Vector2 centre = screenOf({0, 0});
    button->setEnabled(false);
    EXPECT_EQ(namesAt(centre), (Names{"Panel"}));
    button->setEnabled(true);
    button->gameObject().setActive(false);
    EXPECT_EQ(namesAt(centre), (Names{"Panel"}));
    button->gameObject().setActive(true);

    auto group = button->gameObject().addComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(namesAt(screenOf({95, 45})), (Names{"Panel"}));  // the whole subtree lets hits through
    group->blocksRaycasts = true;

    // A mask clips the hits of everything below it to its rectangle.
    button->gameObject().addComponent<engine::RectMask2D>();
    EXPECT_EQ(namesAt(screenOf({115, 60})), (Names{"Panel"}));  // badge outside the button
    EXPECT_EQ(namesAt(screenOf({90, 40})), (Names{"Badge", "Button", "Panel"}));

    // A second root canvas with a higher sorting order is in front of the first.
    auto front = makeCanvas("Front");
    front->sortingOrder = 5;
    makeImage("Popup", front->transform(), {0, 0}, {100, 100});
    frames();
    EXPECT_EQ(namesAt(centre), (Names{"Popup", "Button", "Panel"}));
    front->sortingOrder = -5;
    EXPECT_EQ(namesAt(centre), (Names{"Button", "Panel", "Popup"}));
    // A nested canvas with its own sorting order comes forward out of its tree.
    front->sortingOrder = 5;
    auto nested = panel->gameObject().addComponent<engine::Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    EXPECT_EQ(namesAt(centre), (Names{"Button", "Panel", "Popup"}));
    EXPECT_TRUE(engine::EventSystem::current(eng())->isPointerOverUi(centre));
    EXPECT_FALSE(engine::EventSystem::current(eng())->isPointerOverUi(Vector2{5, 5}));
}

class Buttons : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = makeCanvas();
        makeImage("Background", canvas->transform(), {0, 0}, {1000, 1000});
        auto image = makeImage("OK", canvas->transform(), {0, 0}, {200, 100});
        ok = image->gameObject().addComponent<engine::Button>();
        ok->onClick.addListener([this] { ++clicks; });
        auto star = makeImage("Star", canvas->transform(), {0, 300}, {100, 100});
        starButton = star->gameObject().addComponent<engine::Button>();
        frames();
    }
    engine::EventSystem& events() { return *engine::EventSystem::current(eng()); }
    Ref<engine::Button> ok, starButton;
    int clicks = 0;
};

TEST_F(Buttons, ClickOnlyWhenInteractableAndReleasedOverIt) {
    const Vector2 at = screenOf({0, 0});
    tap(at);
    EXPECT_EQ(clicks, 1);
    // Pressed, then released elsewhere: no click.
    press(at);
    release(screenOf({300, 0}));
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, released over it: no click either.
    press(screenOf({300, 0}));
    release(at);
    EXPECT_EQ(clicks, 1);
    ok->interactable = false;
    tap(at);
    EXPECT_EQ(clicks, 1);
    ok->Press();
    EXPECT_EQ(clicks, 1);
    // A canvas group that forbids interaction counts too.
    ok->interactable = true;
    auto group = ok->gameObject().addComponent<engine::CanvasGroup>();
    group->interactable = false;
    tap(at);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    tap(at);
    EXPECT_EQ(clicks, 2);
    // A canceled touch clicks nothing.
    input_->pushTouch(0, engine::TouchPhase::Began, at);
    frames();
    input_->pushTouch(0, engine::TouchPhase::Canceled, at);
    frames();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, ThePressedControlIsTheSelectedObjectDuringItsClick) {
    std::string selectedAtClick;
    starButton->onClick.addListener([&] { selectedAtClick = events().currentSelectedGameObject()->name(); });
    tap(screenOf({0, 300}));
    EXPECT_EQ(selectedAtClick, "Star");
    EXPECT_EQ(events().currentSelectedGameObject()->name(), "Star");
    tap(screenOf({0, 0}));
    EXPECT_EQ(events().currentSelectedGameObject()->name(), "OK");
    // Pressing something that is no control clears the selection; so does a disabled control.
    tap(screenOf({400, 400}));
    EXPECT_FALSE(events().currentSelectedGameObject());
    tap(screenOf({0, 0}));
    ok->interactable = false;
    tap(screenOf({0, 0}));
    EXPECT_EQ(events().currentSelectedGameObject()->name(), "OK");  // a press on the selected control keeps it
    tap(screenOf({0, 300}));
    EXPECT_EQ(events().currentSelectedGameObject()->name(), "Star");
}

TEST_F(Buttons, PressedAndDisabledTints) {
    auto image = ok->getComponent<engine::UiImage>();
    ok->fadeDuration = 0;
    press(screenOf({0, 0}));
    EXPECT_EQ(image->tint(), ok->pressedColor);
    release(screenOf({0, 0}));
    EXPECT_EQ(image->tint(), ok->selectedColor);
    ok->interactable = false;
    frames();
    EXPECT_EQ(image->tint(), ok->disabledColor);
    EXPECT_EQ(image->drawColor().a, 0.5f);
}

}  // namespace
}  // namespace uitest
