#pragma once
// Fixture of the menu tests: an engine over a temporary content folder with a preference
// store, a fixed device (version 1.0.0), a fixed clock, remote settings without a server (they
// answer from their cache file), input and the UI system, and builders for a menu with level
// buttons, environment templates and a popup dialog.

#include "backend/register_backend_types.h"
#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/resources.h"
#include "engine/render/register_render_types.h"
#include "engine/render/screen.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_system.h"
#include "foundation/app_data.h"
#include "foundation/register_foundation_types.h"
#include "foundation/velmora_aes.h"
#include "localization/localization_manager.h"
#include "localization/register_localization_types.h"
#include "menu/gdpr_compliance.h"
#include "menu/level_button.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "menu/register_menu_types.h"
#include "shredder/environment.h"
#include "shredder/register_shredder_types.h"
#include "shredder/shredder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace menutest {

using namespace engine;
using namespace ShredderGame;

constexpr float kFrame = 1.0f / 60;

// 2025-12-23 12:00 UTC.
inline UtcTime fixedStart() { return UtcTime(std::chrono::milliseconds(1766491200000LL)); }

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<TextEngine> sharedText() {
    static auto text = std::make_shared<TextEngine>(std::filesystem::path(SHREDDER_CONTENT_DIR) / "fonts");
    return text;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = TypeRegistry::global();
        registerRenderTypes(registry);
        registerUiTypes(registry);
        registerLocalizationTypes(registry);
        registerFoundationTypes(registry);
        registerBackendTypes(registry);
        registerShredderTypes(registry);
        registerMenuTypes(registry);
        log::clearProblems();
        LocalizationManager::ResetSharedState();
        folder_ = std::filesystem::temp_directory_path() /
                  ("menu-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "content" / "scenes");
        for (const char* scene : {"CrashScene", "Main"})
            writeContent(std::string("scenes/") + scene + ".json", R"({"objects": [{"name": "Stub"}]})");
        VelmoraAES::SetDeviceIdentifierProvider([] { return std::string("menu-test-device"); });
        DeviceFacts facts;
        facts.uniqueIdentifier = "menu-test-device";
        facts.applicationVersion = "1.0.0";
        facts.screen.dpi = 440;
        device_ = std::make_shared<FixedDevice>(facts);
        createEngine();
    }

    void TearDown() override {
        destroyEngine();
        VelmoraAES::SetDeviceIdentifierProvider(nullptr);
        LocalizationManager::ResetSharedState();
        std::filesystem::remove_all(folder_);
    }

    // A new engine over the same data folder, as when the game is started again.
    void createEngine(UtcTime start = fixedStart(), int utcOffsetMinutes = 0) {
        engine_ = std::make_unique<Engine>();
        engine_->setContentRoot(folder_ / "content");
        prefs_ = PreferenceStore::open(folder_ / "prefs.sqlite");
        engine_->setService<PreferenceStore>(prefs_);
        engine_->addSystem(prefs_);
        engine_->setService<DeviceInfo>(std::static_pointer_cast<DeviceInfo>(device_));
        engine_->setService<Clock>(
            std::make_shared<GameClock>(start, *engine_, std::make_shared<FixedTimeZone>(utcOffsetMinutes)));
        engine_->setService<TextEngine>(sharedText());
        engine_->setService<Resources>(std::make_shared<Resources>(folder_ / "content"));
        engine_->setService<LaunchConfig>(std::make_shared<LaunchConfig>(config_));
        remote_ = RemoteSettings::create(nullptr, "", folder_ / "remote_settings.json");
        engine_->setService<RemoteSettings>(remote_);
        engine_->addSystem(remote_);
        auto& screen = Screen::of(*engine_);
        screen.width = 1080;
        screen.height = 1920;
        input_ = Input::install(*engine_).get();
        UiSystem::install(*engine_);
        engine_->createObject("EventSystem")->addComponent<EventSystem>();
    }

    void destroyEngine() {
        if (engine_) engine_->shutdown();
        engine_.reset();
        remote_.reset();
        prefs_.reset();
        Menu::instance.reset();
        AppData::instance.reset();
        Environment::instance.reset();
        ShredderApiClient::instance.reset();
    }

    Engine& eng() { return *engine_; }
    PreferenceStore& prefs() { return *prefs_; }
    FixedDevice& device() { return *device_; }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine_->frame(kFrame);
    }

    void writeContent(const std::string& relative, const std::string& text) {
        auto path = folder_ / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A shipped file of the build's content folder, copied into the test's content.
    void copyShipped(const std::string& relative) {
        writeContent(relative, readFile(std::filesystem::path(SHREDDER_CONTENT_DIR) / relative));
    }

    std::vector<std::string> loadedSceneNames() const {
        std::vector<std::string> names;
        for (Scene* scene : engine_->loadedScenes()) names.push_back(scene->name());
        return names;
    }

    // A progress holder with the given balance and unlocked level.
    Ref<AppData> makeProgress(int coins, int unlocked) {
        auto holder = eng().createObject("AppData")->addComponent<AppData>();
        holder->data.coins = coins;
        holder->data.unlockedLevelIndex = unlocked;
        return holder;
    }

    // The localization manager with the shipped English and Arabic files.
    Ref<LocalizationManager> makeLocalization() {
        copyShipped("Localization/English");
        copyShipped("Localization/Arabic");
        return eng().createObject("Localization")->addComponent<LocalizationManager>();
    }

    // A dialog with texts, three buttons in a row, and an animator when `controller` names one.
    Ref<Popup> makePopup(const std::string& controller = "") {
        auto root = eng().createObject("Popup");
        root->setActive(false);
        root->addComponent<RectTransform>();
        auto backdrop = root->addComponent<UiImage>();
        backdrop->setEnabled(false);
        auto popup = root->addComponent<Popup>();
        auto label = [&](const std::string& name, Transform& parent) {
            auto o = eng().createObject(name, &parent);
            o->addComponent<RectTransform>();
            o->addComponent<Text>();
            return o->addComponent<LocalizedText>();
        };
        auto panel = eng().createObject("Panel", &root->transform());
        panel->addComponent<RectTransform>();
        popup->titleText = label("Title", panel->transform());
        popup->messageText = label("Message", panel->transform());
        auto row = eng().createObject("Buttons", &panel->transform());
        row->addComponent<RectTransform>();
        row->addComponent<HorizontalLayoutGroup>();
        auto button = [&](const std::string& name) {
            auto o = eng().createObject(name, &row->transform());
            o->addComponent<RectTransform>();
            o->addComponent<UiImage>();
            return o->addComponent<Button>();
        };
        popup->okButton = button("Ok");
        popup->cancelButton = button("Cancel");
        popup->adButton = button("Ad");
        popup->okText = label("Label", popup->okButton->transform());
        popup->cancelText = label("Label", popup->cancelButton->transform());
        if (!controller.empty()) {
            auto animator = root->addComponent<Animator>();
            animator->controller = eng().assets().load<AnimatorController>(controller);
            popup->animator = animator;
        }
        root->setActive(true);
        return popup;
    }

    // A level tile with every state element.
    Ref<LevelButton> makeLevelButton(Transform& parent, int level, int price, float speed) {
        auto tile = eng().createObject("Level " + std::to_string(level), &parent);
        tile->setActive(false);
        tile->addComponent<RectTransform>();
        auto b = tile->addComponent<LevelButton>();
        b->levelIndex = level;
        b->coinsRequired = price;
        b->revolutionsPerMinute = speed;
        b->button = tile->addComponent<Button>();
        auto child = [&](const std::string& name) {
            auto o = eng().createObject(name, &tile->transform());
            o->addComponent<RectTransform>();
            return o;
        };
        auto cover = child("Cover");
        auto coverRect = cover->getComponent<RectTransform>();
        coverRect->anchorMin = {0, 0};
        coverRect->anchorMax = {1, 1};
        coverRect->sizeDelta = {0, 0};
        b->lockRect = coverRect;
        b->lockMask = cover->addComponent<UiImage>();
        b->lockButton = child("Lock");
        b->price = child("Price");
        b->halo = child("Halo");
        b->halo->addComponent<Button>();
        b->image = child("Picture")->addComponent<UiImage>();
        b->levelText = child("Number")->addComponent<Text>();
        b->coinsText = child("Coins")->addComponent<Text>();
        b->revolutionsPerMinuteText = child("Speed")->addComponent<Text>();
        tile->setActive(true);
        return b;
    }

    // An environment template holding levels `minLevel` to `maxLevel`: a machine with a body
    // renderer and a drum material.
    void writeEnvironmentTemplate(const std::string& name, int minLevel, int maxLevel) {
        writeContent("Materials/Body.json", R"({"shader": "Standard"})");
        writeContent("Materials/Drums.json", R"({"shader": "Standard"})");
        writeContent("Environments/" + name + ".json", R"({"name": ")" + name + R"(",
            "components": [{"type": "Environment", "fields": {"minLevel": )" + std::to_string(minLevel) +
                                                           R"(, "maxLevel": )" + std::to_string(maxLevel) + R"(}}],
            "children": [{"name": "Machine", "components": [
                {"type": "MeshRenderer", "id": "body", "fields": {"materials": ["Materials/Body.json"]}},
                {"type": "Shredder", "fields": {"body": {"ref": "body"}, "drumMaterial": "Materials/Drums.json"}}]}]})");
    }
    Ref<Environment> environmentTemplate(const std::string& name) {
        auto root = eng().templates().load("Environments/" + name);
        return root ? root->getComponent<Environment>() : Ref<Environment>();
    }

    // A menu of `prices.size()` levels over five environments of four levels each and the
    // tutorial's, woken with the tutorial done unless `firstRun`. Menu items: "MenuItems"; game
    // items: "GameItems".
    Ref<Menu> makeMenu(const std::vector<int>& prices, bool firstRun = false) {
        if (!firstRun) prefs().setInt("TutorialDone", 1);
        for (int k = 0; k < 5; ++k) writeEnvironmentTemplate("Environment" + std::to_string(k + 1), 4 * k, 4 * k + 3);
        writeEnvironmentTemplate("Tutorial", 0, 0);
        auto root = eng().createObject("Menu");
        root->setActive(false);
        auto menu = root->addComponent<Menu>();
        menu->storeSource = "googleplay";
        menuItems_ = eng().createObject("MenuItems");
        gameItems_ = eng().createObject("GameItems");
        gameItems_->setActive(false);
        menu->menuItems = {menuItems_};
        menu->gameItems = {gameItems_};
        auto grid = eng().createObject("Grid", &menuItems_->transform());
        for (size_t i = 0; i < prices.size(); ++i)
            menu->levelButtons.push_back(makeLevelButton(grid->transform(), int(i), prices[i], 10.0f + 2.5f * float(i)));
        for (int k = 1; k <= 5; ++k) menu->environments.push_back(environmentTemplate("Environment" + std::to_string(k)));
        menu->tutorialEnv = environmentTemplate("Tutorial");
        menu->popup = makePopup();
        auto rate = eng().createObject("RateUs");
        rate->setActive(false);
        menu->rateUs = rate->addComponent<RateUs>();
        root->setActive(true);
        return menu;
    }

    // Prices of 20 levels, the first free.
    static std::vector<int> twentyPrices() {
        std::vector<int> prices;
        for (int i = 0; i < 20; ++i) prices.push_back(i * 100);
        return prices;
    }

    void select(const Ref<SceneObject>& object) { EventSystem::current(eng())->setSelectedGameObject(object); }

    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<PreferenceStore> prefs_;
    std::shared_ptr<FixedDevice> device_;
    std::shared_ptr<RemoteSettings> remote_;
    LaunchConfig config_;
    Input* input_ = nullptr;
    Ref<SceneObject> menuItems_, gameItems_;
};

}  // namespace menutest
