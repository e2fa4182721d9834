#pragma once
// The fixture every engine test builds its engine with: an engine::Runtime over a temporary
// folder of its own, deterministic by default.
//
//   class TrayTest : public testsupport::RuntimeTest {
//       void configure(engine::RuntimeOptions& options) override {
//           options.contentFolder = testsupport::builtContent();   // the build's content
//           options.services.audio = false;
//       }
//   };
//   TEST_F(TrayTest, ...) { eng().createObject("Tray"); frames(3); EXPECT_...(prefs()...); }
//
// Defaults (see defaultOptions): no window and no renderer on a 720 x 1280 screen; every other
// service (store, device, clock, resources, HTTP, remote settings, physics, null audio,
// input, UI); content in folder()/"content" (starts with an empty "scenes" folder), data
// in folder(); a fixed device "test-device-0042" of version 1.0.0; the clock fixed at
// 2025-12-23 00:00 UTC in a UTC zone; random seed 7; with the UI, the build's fonts, loaded
// once per process. Types: the engine's are registered; game tests register theirs in SetUp.
//
// restart() builds a new runtime over the same folders (the game started again); change
// options() first to start it differently (another device identifier, clock or language).

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class FixedDevice;
class PreferenceStore;
}  // namespace engine

namespace testsupport {

// The build's content folder (scenes, templates, languages, fonts, generated assets).
std::filesystem::path builtContent();
// 2025-12-23 00:00:00 UTC.
engine::UtcTime defaultClockStart();
// The options above for a test folder.
engine::RuntimeOptions defaultOptions(const std::filesystem::path& folder);
// A hidden GL window of this size, without vsync or high-density scaling (GL tests, which run
// under xvfb-run).
void useHiddenWindow(engine::RuntimeOptions& options, int width, int height);

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adjusts the defaults before the first runtime is built.
    virtual void configure(engine::RuntimeOptions&) {}

    // Shuts the runtime down and builds a new one from options().
    void restart();
    // Shuts the runtime down (every object destroyed, the store flushed).
    void stop();
    engine::RuntimeOptions& options() { return options_; }

    engine::Runtime& runtime() { return *runtime_; }
    engine::Engine& eng() { return runtime_->engine(); }
    engine::PreferenceStore& prefs();
    // The fixed device of options().device.
    engine::FixedDevice& device();
    void frames(int count = 1, float dt = 1.0f / 60) { runtime_->frames(count, dt); }

    // The test's own folder, removed afterwards.
    const std::filesystem::path& folder() const { return folder_; }
    // Writes a file under options().contentFolder.
    void writeContent(const std::string& relative, const std::string& text);

private:
    std::filesystem::path folder_;
    engine::RuntimeOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testsupport
