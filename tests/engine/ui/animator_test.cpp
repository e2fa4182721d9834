/*
 * Drives a popup's animator through a state machine read from JSON and checks, after a fixed
 * number of frames, which state it is in and what the clips wrote to the scene. The fixture writes
 * the clip and controller files, builds objects whose hierarchy matches the curve paths, and loads
 * the controller. The tests set a trigger or bool, step frames, then read the state, with timings
 * that count on 60 frames a second. The last test loads broken controllers instead and reads the
 * error text.
 */
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// A popup's controller: "Open" plays the opening clip, which enables the backdrop image,
// scales the panel up, fades the group in and announces itself; "Close" reverses it; a bool
// parameter sends the open popup into a "Locked" state and back.
constexpr const char* kPopupController = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"},
                 {"name": "Locked", "type": "bool", "default": false}],
  "defaultState": "Closed",
  "states": [
    {"name": "Closed", "clip": {"name": "PopupClosed", "curves": [
        {"path": "", "component": "Image", "property": "enabled", "keys": [[0, false]]}]}},
    {"name": "Opening", "clip": "anim/PopupOpen.anim.json"},
    {"name": "Open"},
    {"name": "Locked", "clip": {"name": "PopupLocked", "length": 0.5, "loop": true, "curves": [
        {"path": "Panel", "component": "Transform", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 10]]}]}},
    {"name": "Closing", "clip": {"name": "PopupClose", "length": 0.2, "curves": [
        {"path": "Panel", "component": "Transform", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.2, [0, 0, 1]]]},
        {"path": "", "component": "Image", "property": "enabled", "keys": [[0, true], [0.2, false]]},
        {"path": "Panel", "component": "GameObject", "property": "active", "keys": [[0, true], [0.2, false]]}]}}
  ],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open"}]},
    {"from": "Opening", "to": "Open", "exitTime": 1},
    {"from": "Open", "to": "Locked", "conditions": [{"parameter": "Locked"}]},
    {"from": "Locked", "to": "Open", "conditions": [{"parameter": "Locked", "mode": "ifNot"}]},
    {"from": "Any", "to": "Closing", "conditions": [{"parameter": "Close"}]}
  ]
})";

// The single-key curves switch a value at time 0, while scale and alpha interpolate between their
// two keys. The event sits exactly at the clip's length, so it has to fire on the same frame that
// satisfies the exit time of 1. The clip has no name of its own, which the clip length test relies
// on.
constexpr const char* kOpenClip = R"({
  "length": 0.25,
  "curves": [
    {"path": "", "component": "Image", "property": "enabled", "keys": [[0, true]]},
    {"path": "Panel", "component": "GameObject", "property": "active", "keys": [[0, true]]},
    {"path": "Panel", "component": "Transform", "property": "localScale", "keys": [[0, [0.5, 0.5, 1]], [0.25, [1, 1, 1]]]},
    {"path": "", "component": "CanvasGroup", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}
  ],
  "events": [{"time": 0.25, "operation": "Opened", "argument": 7}]
})";

// Receives the clip's animation event.
class PopupProbe : public engine::Component {
public:
    // Counting the calls, rather than setting a flag, lets a test tell one firing from a repeated
    // one.
    int opened = 0, lastArgument = 0;
    void Opened(int argument) {
        ++opened;
        lastArgument = argument;
    }
};

class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The clip's event names its operation as a string, so the method is registered under that
        // same string.
        engine::TypeRegistry::global().add<PopupProbe>("PopupProbe").operation("Opened", &PopupProbe::Opened);
        // The clip has to be on disk before the controller is loaded, because a controller that
        // refers to a missing clip file fails to load.
        writeFile("anim/PopupOpen.anim.json", kOpenClip);
        writeFile("anim/Popup.controller.json", kPopupController);
        auto canvas = makeCanvas();
        backdrop = makeImage("Popup", canvas->transform(), {0, 0}, {1080, 1920});
        popup = backdrop->gameObjectRef();
        panel = makeRect("Panel", popup->transform(), {0, 0}, {600, 400})->gameObjectRef();
        // Starts inactive so that only the opening clip's "active" key can account for the panel
        // being on later.
        panel->setActive(false);
        group = popup->addComponent<engine::CanvasGroup>();
        probe = popup->addComponent<PopupProbe>();
        animator = popup->addComponent<engine::Animator>();
        animator->controller = eng().assets().load<engine::AnimatorController>("anim/Popup.controller.json");
        // A fatal failure in SetUp keeps the test body from running with a null controller.
        ASSERT_TRUE(animator->controller);
        // One frame lets the animator apply the default state's clip, so tests start with the
        // backdrop already disabled.
        frames();
    }
    Ref<engine::UiImage> backdrop;
    Ref<SceneObject> popup, panel;
    Ref<engine::CanvasGroup> group;
    Ref<PopupProbe> probe;
    Ref<engine::Animator> animator;
};

TEST_F(AnimatorTest, TriggerPlaysAClipThatEnablesAnImageThenExitTimeMovesOn) {
    EXPECT_EQ(animator->currentStateName(), "Closed");
    EXPECT_FALSE(backdrop->enabled());  // the default state's clip disabled it
    animator->SetTrigger("Open");
    // The frame that takes the trigger samples the new clip at time 0, hence the scale of 0.5 and
    // alpha of 0 below.
    frames();
    EXPECT_EQ(animator->currentStateName(), "Opening");
    EXPECT_TRUE(backdrop->enabled());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // 9 frames / 60 = 0.15 s, which is 0.6 of the clip: scale 0.5 + 0.5 * 0.6 = 0.8, alpha 0.6.
    frames(9);  // 0.15 s into the clip
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f + 0.5f * 0.15f / 0.25f, 1e-4);
    EXPECT_NEAR(group->alpha, 0.15f / 0.25f, 1e-4);
    EXPECT_EQ(probe->opened, 0);
    frames(6);  // 0.25 s: the clip's end, its event, and the exit-time transition
    EXPECT_EQ(probe->opened, 1);
    EXPECT_EQ(probe->lastArgument, 7);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // "Open" has no clip, so the panel keeps the last scale that the opening clip wrote.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
    frames(30);
    EXPECT_EQ(probe->opened, 1);  // the event fires once
    // The trigger was used up: the closed popup does not reopen by itself.
    animator->SetTrigger("Close");
    // One frame enters "Closing" and 14 more make about 0.23 s, just past the 0.2 s key that turns
    // the image and panel off.
    frames(15);
    EXPECT_EQ(animator->currentStateName(), "Closing");
    EXPECT_FALSE(backdrop->enabled());
    EXPECT_FALSE(panel->activeSelf());
    // "Closing" has no transition of its own and the "Close" trigger is not set again, so the
    // state holds however long it runs.
    frames(30);
    EXPECT_EQ(animator->currentStateName(), "Closing");
}

TEST_F(AnimatorTest, BoolParametersHoldAStateAsLongAsTheyAreSet) {
    animator->setBool("Locked", true);  // no transition from Closed on it
    frames();
    EXPECT_EQ(animator->currentStateName(), "Closed");
    animator->SetTrigger("Open");
    // Opening takes 1 + 15 frames, and the bool set earlier still holds when "Open" is reached, so
    // 20 frames are enough to pass through into "Locked".
    frames(20);
    EXPECT_EQ(animator->currentStateName(), "Locked");
    EXPECT_TRUE(animator->getBool("Locked"));
    frames(45);  // a looping clip keeps cycling
    EXPECT_EQ(animator->currentStateName(), "Locked");
    // About 0.8 s have passed in "Locked", so the 0.5 s loop is some 0.3 s into its second round,
    // near 6 degrees. A clip that stopped at its end would read 10 and fail the upper bound.
    const float turn = panel->transform().localEulerAngles().z;
    EXPECT_GT(turn, 0.1f);
    EXPECT_LT(turn, 10.0f);
    animator->setBool("Locked", false);
    frames();
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(AnimatorTest, ClipLengthsByNameAndRestartOnActivation) {
    EXPECT_FLOAT_EQ(animator->clipLength("PopupOpen"), 0.25f);  // named after its file
    EXPECT_FLOAT_EQ(animator->clipLength("PopupClose"), 0.2f);
    EXPECT_FLOAT_EQ(animator->clipLength("PopupClosed"), 0);     // no keys after 0
    // Echo is off only around the lookup of an unknown name, which returns 0, and goes back on for
    // what follows.
    engine::log::setEcho(false);
    EXPECT_FLOAT_EQ(animator->clipLength("Nope"), 0);
    engine::log::setEcho(true);
    // Five states but four clips, as "Open" has none; the three inline clips count along with the
    // one from a file.
    EXPECT_EQ(animator->clips().size(), 4u);

    animator->SetTrigger("Open");
    frames(20);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // A reactivated object starts over in the default state.
    popup->setActive(false);
    frames();
    popup->setActive(true);
    // The opening clip had enabled the backdrop, so finding it disabled again shows that the
    // default state's clip was applied anew, not just that the state name was reset.
    frames();
    EXPECT_EQ(animator->currentStateName(), "Closed");
    EXPECT_FALSE(backdrop->enabled());
}

TEST_F(UiTest, ControllerErrorsNameTheFileAndPlace) {
    // "B" is not among the states, and the error has to point at the transition that names it.
    writeFile("bad.controller.json", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})");
    std::string error;
    EXPECT_FALSE(eng().assets().load<engine::AnimatorController>("bad.controller.json", &error));
    EXPECT_NE(error.find("bad.controller.json: $.transitions[0]"), std::string::npos) << error;
    // Here the controller's own structure is fine; the clip file it refers to doesn't exist, which
    // fails the whole load, and the error names that clip.
    writeFile("bad2.controller.json", R"({"states": [{"name": "A", "clip": "missing.anim.json"}]})");
    EXPECT_FALSE(eng().assets().load<engine::AnimatorController>("bad2.controller.json", &error));
    EXPECT_NE(error.find("missing.anim.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace uitest
