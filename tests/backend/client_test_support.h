#pragma once
// A game process reduced to what the back-end client needs: the runtime fixture with the
// platform services only (preference store in the test's folder, fixed device facts, the launch
// configuration, HTTP), and a frame pump that waits on the HTTP sockets between frames. Log
// lines are collected, debug lines included.

#include "backend/register_backend_types.h"
#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/device_info.h"
#include "engine/platform/http_client.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/runtime.h"
#include "foundation/velmora_aes.h"
#include "tests/backend/support/server_process.h"
#include "tests/engine/platform/platform_test_support.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace backendtest {

using ShredderGame::ShredderApiClient;

class ClientTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.platform = true;
    }
    void SetUp() override {
        ShredderGame::registerBackendTypes(engine::TypeRegistry::global());
        engine::log::setEcho(false);
        engine::log::setMinimumLevel(engine::LogLevel::Debug);
        sink_ = engine::log::addSink([this](const engine::LogLine& line) { lines_.push_back(line.text); });
        facts_.uniqueIdentifier = "9f3c1a7e5b2d4c60a8e1f7b3d5c9e2a4";
        facts_.model = "Pixel Test 7";
        facts_.applicationVersion = "1.4.2";
        RuntimeTest::SetUp();
    }

    void TearDown() override {
        stopGame();
        RuntimeTest::TearDown();
        engine::log::removeSink(sink_);
        engine::log::setMinimumLevel(engine::LogLevel::Info);
        engine::log::setEcho(true);
    }

    // Starts the game over the data folder, talking to `url` (none: no address configured).
    engine::Ref<ShredderApiClient> startGame(const std::string& url,
                                             engine::PlatformKind platform = engine::PlatformKind::Other) {
        stopGame();
        facts_.platform = platform;
        options().device = facts_;
        engine::LaunchConfig config;
        if (!url.empty()) config.backendUrl = url;
        config.androidKey = keys_.android;
        config.iosKey = keys_.ios;
        options().config = config;
        restart();
        return eng().createObject("Api")->addComponent<ShredderApiClient>();
    }

    // Ends the game as quitting does: open exchanges are dropped, the store is committed.
    void stopGame() {
        stop();
        ShredderApiClient::instance.reset();
    }

    engine::HttpClient& http() { return *eng().service<engine::HttpClient>(); }
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return platformtest::pumpUntil(eng(), http(), done, maxFrames);
    }
    // Runs frames until no request is open.
    bool settle(int maxFrames = 600) {
        return pumpUntil([this] { return http().activeCount() == 0; }, maxFrames);
    }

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

    ServerKeys keys_;
    engine::DeviceFacts facts_;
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
