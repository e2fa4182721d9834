#pragma once
// Fixture of the localization component tests: the runtime fixture over a temporary content
// folder, without physics and audio, on a device with a chosen system language; language
// files are copied from the build's content folder or written as small fixtures. Log lines are
// captured, and every notification of a language change is recorded with the language name.

#include "localization/localization_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/preference_store.h"
#include "game/register_game_types.h"
#include "tests/support/runtime_fixture.h"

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

class LocalizationTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services.physics = false;
        options.services.audio = false;
    }

    void SetUp() override {
        ShredderGame::registerGameTypes();
        engine::TypeRegistry::global().add<ChangeRecorder>("ChangeRecorder").operation("Note", &ChangeRecorder::Note);
        LocalizationManager::ResetSharedState();
        engine::log::setEcho(false);
        sink_ = engine::log::addSink([this](const engine::LogLine& line) { logLines.push_back(line.text); });
        RuntimeTest::SetUp();
        std::filesystem::create_directories(content() / "Localization");
        startEngine("English");
    }

    void TearDown() override {
        stopEngine();
        RuntimeTest::TearDown();
        LocalizationManager::ResetSharedState();
        ChangeRecorder::log = nullptr;
        engine::log::removeSink(sink_);
        engine::log::setEcho(true);
    }

    // A fresh engine on the same data folder (a new run of the game on the same device).
    void startEngine(const std::string& systemLanguage) {
        stopEngine();
        options().device->systemLanguage = systemLanguage;
        restart();
    }

    // A new engine on an empty data folder (a fresh install).
    void startFreshInstall(const std::string& systemLanguage) {
        stopEngine();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(folder() / (std::string("prefs.sqlite") + suffix));
        startEngine(systemLanguage);
    }

    void stopEngine() {
        stop();
        LocalizationManager::ResetSharedState();
    }

    std::filesystem::path content() { return options().contentFolder; }
    void writeLanguage(const std::string& fileName, const std::string& text) {
        writeContent("Localization/" + fileName, text);
    }
    void copyShippedLanguage(const std::string& fileName) {
        writeLanguage(fileName, readText(builtLanguageFolder() / fileName));
    }

    // A manager on a new root object; `active` false leaves it asleep (no load yet).
    engine::Ref<LocalizationManager> addManager(bool active = true) {
        auto object = eng().createObject("LocalizationManager");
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
        return engine::PreferenceStore::open(folder() / "prefs.sqlite");
    }

    std::vector<std::string> logLines;
    std::vector<std::string> notifications;

private:
    int sink_ = 0;
};

}  // namespace l10ntest
