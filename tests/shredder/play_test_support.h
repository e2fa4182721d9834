#pragma once
// A play screen for the tray, viewpoint and tutorial tests: the shredder fixture over the
// build's content on a 720 x 1280 screen, with a main camera, a
// screen-space-camera canvas holding the tray template, a tween host, the back-end client, a
// menu and a sound manager with a click. Environments are made from tray entries built from
// the entry template with a level and an item each.

#include "shredder_test_support.h"

#include "backend/shredder_api_client.h"
#include "engine/core/scene_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "foundation/lerper.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "localization/localized_text.h"
#include "menu/rate_us.h"
#include "shredder/audio_manager.h"
#include "shredder/breakable_ui.h"
#include "shredder/camera_angles.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <string>
#include <utility>
#include <vector>

namespace shreddertest {

constexpr float kFrame = 1.0f / 60;

class PlayTest : public ShredderTest {
protected:
    void configure(RuntimeOptions& options) override { options.contentFolder = testsupport::builtContent(); }

    void SetUp() override {
        ShredderTest::SetUp();
        input_ = runtime().input();
        // The menu opens the tutorial level on a first run; these tests start levels themselves.
        prefs().setInt("TutorialDone", 1);

        camera_ = eng().createObject("Main Camera");
        camera_->setTag("MainCamera");
        camera_->addComponent<Camera>();
        camera_->transform().setPosition({0, 5.5f, -10});
        camera_->transform().setRotation(Quaternion::lookRotation(Vector3{0, 0.3f, 0.3f} - Vector3{0, 5.5f, -10}));
        eng().createObject("EventSystem")->addComponent<EventSystem>();
        eng().createObject("Tweens")->addComponent<ShredderGame::Tools::Lerper>();
        eng().createObject("Api")->addComponent<ShredderGame::ShredderApiClient>();

        auto sound = eng().createObject("Sound");
        sounds_ = sound->addComponent<AudioSource>();
        sounds_->playOnAwake = false;
        audio_ = sound->addComponent<ShredderGame::AudioManager>();
        audio_->soundsSource = sounds_;
        audio_->clickSound = Ref<AudioClip>(AudioClip::silent(0.1f));

        menu_ = eng().createObject("Menu")->addComponent<ShredderGame::Menu>();
        rate_ = eng().createObject("Rate Us")->addComponent<ShredderGame::RateUs>();
        menu_->rateUs = rate_;

        auto canvasObject = eng().createObject("Canvas");
        canvasObject->addComponent<RectTransform>();
        auto canvas = canvasObject->addComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 5;
        auto scaler = canvasObject->addComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 0.5f;
        canvas_ = canvasObject;
        std::string error;
        auto tray = eng().templates().load("UI/Tray", &error);
        EXPECT_TRUE(tray) << error;
        trayObject_ = eng().instantiate(tray->self(), &canvasObject->transform());
        trayObject_->setName("Scroll View");  // as the scene names its copy
        tray_ = ShredderGame::TouchUI::instance;
        frames(1);
    }

    void TearDown() override {
        ShredderTest::TearDown();
        ShredderGame::TouchUI::instance.reset();
        ShredderGame::Tools::Lerper::instance.reset();
        ShredderGame::Menu::instance.reset();
        ShredderGame::ShredderApiClient::instance.reset();
        ShredderGame::AudioManager::instance.reset();
    }

    // A tray entry template from the entry layout, available from `level`, throwing `item`.
    Ref<ShredderGame::BreakableUI> entryTemplate(const std::string& name, int level,
                                                 const std::string& item = "Items/rubber_duck") {
        const std::string path = "Test/Tray/" + name + "-" + std::to_string(level);
        if (!eng().templates().load(path)) {
            SceneBuilder builder(eng(), path);
            Json j = {{"template", "UI/TrayEntry"},
                      {"name", name},
                      {"overrides", {{"BreakableUI", {{"level", level}, {"itemTemplate", {{"template", item}}}}}}}};
            auto root = builder.buildTemplate(j.dump());
            EXPECT_TRUE(root) << builder.error();
            eng().templates().add(path, root);
        }
        return eng().templates().load(path)->getComponent<ShredderGame::BreakableUI>();
    }

    struct TrayEntry {
        std::string name;
        int level = 0;
        std::string item = "Items/rubber_duck";
    };
    // An environment whose tray offers `entries`; `viewpoints` names its viewpoint children. It
    // is started (after a frame) with the tray filled for `level`.
    Ref<ShredderGame::Environment> startEnvironment(const std::vector<TrayEntry>& entries, int level,
                                                    const std::vector<std::string>& viewpoints = {"Front"}) {
        auto root = eng().createObject("Environment");
        root->setActive(false);
        auto env = root->addComponent<ShredderGame::Environment>();
        for (const TrayEntry& e : entries) env->breakables.push_back(entryTemplate(e.name, e.level, e.item));
        auto angles = eng().createObject("Camera Angles", &root->transform());
        for (size_t i = 0; i < viewpoints.size(); ++i) {
            auto view = eng().createObject(viewpoints[i], &angles->transform());
            view->transform().setPosition({float(i) * 3, 5.5f, -10});
            view->transform().setRotation(camera_->transform().rotation());
        }
        env->cameraAngles = angles->addComponent<ShredderGame::CameraAngles>();
        root->setActive(true);
        menu_->currentLevel = level;
        tray_->Init(level);
        frames(1);
        return env;
    }

    // The tutorial hand from its template in a screen-overlay canvas of its own, with a camera
    // button at the upper right and a back button at the upper left of the play canvas, as the
    // menu's tutorial.
    Ref<ShredderGame::Tutorial> addTutorial() {
        auto overlay = eng().createObject("Overlay Canvas");
        overlay->addComponent<RectTransform>();
        overlay->addComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
        auto scaler = overlay->addComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 0.5f;
        auto hand = eng().templates().load("UI/TutorialHand");
        EXPECT_TRUE(hand);
        auto copy = eng().instantiate(hand->self(), &overlay->transform());
        auto tutorial = copy->getComponent<ShredderGame::Tutorial>();
        tutorial->camButton = addButton("Camera Button", {430, 780});
        tutorial->backButton = addButton("Back Button", {-430, 780});
        menu_->tutorial = tutorial;
        return tutorial;
    }
    Ref<Button> addButton(const std::string& name, Vector2 position) {
        auto object = eng().createObject(name, &canvas_->transform());
        auto rect = object->addComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = {140, 140};
        object->addComponent<UiImage>();
        return object->addComponent<Button>();
    }
    // A dialog with its four labels and three buttons and no animations (its backdrop stays off).
    Ref<ShredderGame::Popup> addPopup() {
        auto object = eng().createObject("Popup", &canvas_->transform());
        object->addComponent<RectTransform>();
        object->addComponent<UiImage>()->setEnabled(false);
        auto popup = object->addComponent<ShredderGame::Popup>();
        auto label = [&](const std::string& name) {
            auto o = eng().createObject(name, &object->transform());
            o->addComponent<RectTransform>();
            o->addComponent<Text>();
            return o->addComponent<LocalizedText>();
        };
        popup->titleText = label("Title");
        popup->messageText = label("Message");
        popup->okText = label("Ok Label");
        popup->cancelText = label("Cancel Label");
        popup->okButton = addButton("Ok", {0, -200});
        popup->cancelButton = addButton("Cancel", {200, -200});
        popup->adButton = addButton("Watch", {-200, -200});
        menu_->popup = popup;
        return popup;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) eng().frame(dt);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }

    Camera& camera() { return *Camera::main(eng()); }
    Vector2 screenOf(const Vector3& world) {
        Vector3 p = camera().worldToScreenPoint(world);
        return {p.x, p.y};
    }
    Ref<ShredderGame::BreakableUI> entry(int index) {
        return tray_->transform().getChild(index).gameObject().getComponent<ShredderGame::BreakableUI>();
    }
    Vector2 entryOnScreen(int index) { return screenOf(entry(index)->transform().position()); }
    // A point over the tray beside the entries (its lower edge, mid-screen).
    Vector2 trayPoint() { return {360, 20}; }
    Vector2 abovePoint() { return {360, 700}; }

    void touch(TouchPhase phase, Vector2 at) {
        input_->pushTouch(0, phase, at);
        frames(1);
    }

    std::vector<ShredderGame::ApiModels::Stats::ObjectStat>& objectStats() {
        return ShredderGame::ShredderApiClient::instance->stats.object_stat;
    }

    Input* input_ = nullptr;
    Ref<SceneObject> camera_;
    Ref<SceneObject> canvas_;
    Ref<SceneObject> trayObject_;
    Ref<ShredderGame::TouchUI> tray_;
    Ref<AudioSource> sounds_;
    Ref<ShredderGame::AudioManager> audio_;
    Ref<ShredderGame::Menu> menu_;
    Ref<ShredderGame::RateUs> rate_;
};

}  // namespace shreddertest
