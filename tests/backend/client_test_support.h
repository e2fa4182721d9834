#pragma once
// A game process reduced to what the back-end client needs: a preference store in a temporary
// data folder, fixed device facts, the launch configuration, the HTTP client, the device key,
// and a frame pump that waits on the HTTP sockets between frames. Log lines are collected,
// debug lines included.

#include "backend/register_backend_types.h"
#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/device_info.h"
#include "engine/platform/http_client.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "foundation/velmora_aes.h"
#include "tests/backend/support/server_process.h"
#include "tests/engine/platform/platform_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace backendtest {

using ShredderGame::ShredderApiClient;

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShredderGame::registerBackendTypes(engine::TypeRegistry::global());
        engine::log::setEcho(false);
        engine::log::setMinimumLevel(engine::LogLevel::Debug);
        engine::log::clearProblems();
        sink_ = engine::log::addSink([this](const engine::LogLine& line) { lines_.push_back(line.text); });
        VelmoraAES::SetDeviceIdentifierProvider([this] { return facts_.uniqueIdentifier; });
        facts_.uniqueIdentifier = "9f3c1a7e5b2d4c60a8e1f7b3d5c9e2a4";
        facts_.model = "Pixel Test 7";
        facts_.applicationVersion = "1.4.2";
    }

    void TearDown() override {
        stopGame();
        engine::log::removeSink(sink_);
        engine::log::setMinimumLevel(engine::LogLevel::Info);
        engine::log::setEcho(true);
        VelmoraAES::SetDeviceIdentifierProvider(nullptr);
    }

    // Starts the game over the data folder, talking to `url` (none: no address configured).
    engine::Ref<ShredderApiClient> startGame(const std::string& url,
                                     engine::PlatformKind platform = engine::PlatformKind::Other) {
        stopGame();
        facts_.platform = platform;
        engine_ = std::make_unique<engine::Engine>();
        prefs_ = engine::PreferenceStore::open(folder_ / "prefs.sqlite");
        engine_->setService<engine::PreferenceStore>(prefs_);
        engine_->addSystem(prefs_);
        engine_->setService<engine::DeviceInfo>(
            std::static_pointer_cast<engine::DeviceInfo>(std::make_shared<engine::FixedDevice>(facts_)));
        engine::LaunchConfig config;
        if (!url.empty()) config.backendUrl = url;
        config.androidKey = keys_.android;
        config.iosKey = keys_.ios;
        engine_->setService<engine::LaunchConfig>(std::make_shared<engine::LaunchConfig>(config));
        http_ = std::make_shared<engine::HttpClient>();
        engine_->setService<engine::HttpClient>(http_);
        engine_->addSystem(http_);
        return engine_->createObject("Api")->addComponent<ShredderApiClient>();
    }

    // Ends the game as quitting does: open exchanges are dropped, the store is committed.
    void stopGame() {
        if (engine_) engine_->shutdown();
        engine_.reset();
        http_.reset();
        prefs_.reset();
        ShredderApiClient::instance.reset();
    }

    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return platformtest::pumpUntil(*engine_, *http_, done, maxFrames);
    }
    // Runs frames until no request is open.
    bool settle(int maxFrames = 600) {
        return pumpUntil([this] { return http_->activeCount() == 0; }, maxFrames);
    }

    engine::PreferenceStore& prefs() { return *prefs_; }
    ShredderApiClient& client() { return *ShredderApiClient::instance; }
    std::string deviceKey() const { return VelmoraAES::GenerateKey(facts_.uniqueIdentifier).text; }

    // True when no collected log line holds a key.
    bool logHoldsNoKey() const {
        for (const std::string& line : lines_) {
            for (const std::string& key : {keys_.android, keys_.ios, deviceKey()})
                if (line.find(key) != std::string::npos) return false;
        }
        return true;
    }
    bool logContains(const std::string& text) const {
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    platformtest::TempFolder folder_;
    ServerKeys keys_;
    engine::DeviceFacts facts_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::PreferenceStore> prefs_;
    std::shared_ptr<engine::HttpClient> http_;
    std::vector<std::string> lines_;
    int sink_ = -1;
};

// Counts the calls of a completion callback and keeps the last result.
struct CallbackProbe {
    int calls = 0;
    bool result = false;
    ShredderApiClient::Callback callback() {
        return [this](bool value) {
            ++calls;
            result = value;
        };
    }
};

}  // namespace backendtest
