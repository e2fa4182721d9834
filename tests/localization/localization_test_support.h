#pragma once
// Fixture of the localization component tests: an engine over a temporary content folder with
// a preference store, a device with a chosen system language and the text resources; language
// files are copied from the build's content folder or written as small fixtures. Log lines are
// captured, and every notification of a language change is recorded with the language name.

#include "localization/localization_manager.h"
#include "localization/register_localization_types.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/resources.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace l10ntest {

inline std::filesystem::path builtLanguageFolder() {
    return std::filesystem::path(SHREDDER_CONTENT_DIR) / "Localization";
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in a shipped language file, read directly (not through the manager).
inline std::string shippedValue(const std::string& language, const std::string& key) {
    const auto data = nlohmann::json::parse(readText(builtLanguageFolder() / language));
    for (const auto& item : data.at("items"))
        if (item.at("key") == key) return item.at("value").get<std::string>();
    ADD_FAILURE() << language << " has no key " << key;
    return {};
}

// A language file holding the given key/value pairs in order.
inline std::string languageFile(const std::string& language,
                                const std::vector<std::pair<std::string, std::string>>& items) {
    nlohmann::ordered_json data = {{"Language", language}, {"items", nlohmann::ordered_json::array()}};
    for (const auto& [key, value] : items) data["items"].push_back({{"key", key}, {"value", value}});
    return data.dump(2);
}

// Scene-wired target for OnChangeLanguage.
class ChangeRecorder : public engine::Component {
public:
    static inline std::vector<std::string>* log = nullptr;
    void Note() {
        if (log) log->push_back("OnChangeLanguage " + LocalizationManager::LanguageName);
    }
};

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerUiTypes(engine::TypeRegistry::global());
        registerLocalizationTypes(engine::TypeRegistry::global());
        engine::TypeRegistry::global().add<ChangeRecorder>("ChangeRecorder").operation("Note", &ChangeRecorder::Note);
        LocalizationManager::ResetSharedState();
        engine::log::setEcho(false);
        sink_ = engine::log::addSink([this](const engine::LogLine& line) { logLines.push_back(line.text); });

        root_ = std::filesystem::temp_directory_path() /
                ("l10n-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content" / "Localization");
        std::filesystem::create_directories(root_ / "content" / "scenes");
        startEngine("English");
    }

    void TearDown() override {
        stopEngine();
        LocalizationManager::ResetSharedState();
        ChangeRecorder::log = nullptr;
        engine::log::removeSink(sink_);
        engine::log::setEcho(true);
        std::filesystem::remove_all(root_);
    }

    // A fresh engine on the same data folder (a new run of the game on the same device).
    void startEngine(const std::string& systemLanguage) {
        stopEngine();
        engine_ = std::make_unique<engine::Engine>();
        engine_->setContentRoot(content());
        store_ = engine::PreferenceStore::open(root_ / "prefs.sqlite");
        engine::DeviceFacts facts;
        facts.systemLanguage = systemLanguage;
        device_ = std::make_shared<engine::FixedDevice>(facts);
        engine_->setService<engine::PreferenceStore>(store_);
        engine_->setService<engine::DeviceInfo>(device_);
        engine_->setService<engine::Resources>(std::make_shared<engine::Resources>(content()));
        engine_->addSystem(store_);
    }

    // A new engine on an empty data folder (a fresh install).
    void startFreshInstall(const std::string& systemLanguage) {
        stopEngine();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(root_ / (std::string("prefs.sqlite") + suffix));
        startEngine(systemLanguage);
    }

    void stopEngine() {
        if (!engine_) return;
        engine_->shutdown();
        engine_.reset();
        store_.reset();
        LocalizationManager::ResetSharedState();
    }

    std::filesystem::path content() const { return root_ / "content"; }
    void writeContent(const std::string& relative, const std::string& text) {
        const auto path = content() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeLanguage(const std::string& fileName, const std::string& text) {
        writeContent("Localization/" + fileName, text);
    }
    void copyShippedLanguage(const std::string& fileName) {
        writeLanguage(fileName, readText(builtLanguageFolder() / fileName));
    }

    // A manager on a new root object; `active` false leaves it asleep (no load yet).
    engine::Ref<LocalizationManager> addManager(bool active = true) {
        auto object = engine_->createObject("LocalizationManager");
        if (!active) object->setActive(false);
        return object->addComponent<LocalizationManager>();
    }

    // Records both notifications of every load with the language name at that moment.
    void recordNotifications(LocalizationManager& manager) {
        LocalizationManager::OnLanguageChanged.addListener(
            [this] { notifications.push_back("OnLanguageChanged " + LocalizationManager::LanguageName); });
        manager.OnChangeLanguage.addListener(
            [this] { notifications.push_back("OnChangeLanguage " + LocalizationManager::LanguageName); });
    }

    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    // The store as another reader of its file sees it: what has been flushed.
    std::shared_ptr<engine::PreferenceStore> flushedStore() const {
        return engine::PreferenceStore::open(root_ / "prefs.sqlite");
    }

    engine::Engine& eng() { return *engine_; }
    engine::PreferenceStore& prefs() { return *store_; }

    std::vector<std::string> logLines;
    std::vector<std::string> notifications;

private:
    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::PreferenceStore> store_;
    std::shared_ptr<engine::FixedDevice> device_;
    int sink_ = 0;
};

}  // namespace l10ntest
