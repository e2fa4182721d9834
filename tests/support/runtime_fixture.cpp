/*
 * Gives each test an engine runtime over a temporary folder of its own. SetUp empties the folder,
 * fills options_ with defaults, lets configure() change them and only then builds the runtime
 * through restart(). Later changes to options_ therefore need another restart() to reach a
 * runtime. The folder outlives stop() and restart(), so a new runtime finds the data of the one
 * before, until TearDown removes it.
 */
#include "tests/support/runtime_fixture.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine_types.h"
#include "engine/text/text_engine.h"

#include <cassert>
#include <fstream>
#include <unistd.h>

namespace testsupport {
namespace {

// The static pointer keeps the engine alive between runtimes, so tests in one process share its
// state.
std::shared_ptr<engine::TextEngine> sharedFonts() {
    static auto text = std::make_shared<engine::TextEngine>(builtContent() / "fonts");
    return text;
}

// Works only while a test is running, as current_test_info() is null otherwise. The process id
// keeps parallel runs apart.
std::filesystem::path testFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterized names contain slashes, which would make subfolders: "A/Foo" and "Bar/0" become
    // "A_Foo-Bar_0".
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / ("engine-test-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

std::filesystem::path builtContent() { return SHREDDER_CONTENT_DIR; }

engine::UtcTime defaultClockStart() { return engine::UtcTime(std::chrono::milliseconds(1766448000000LL)); }

engine::RuntimeOptions defaultOptions(const std::filesystem::path& folder) {
    engine::RuntimeOptions options;
    options.display = engine::Display::None;
    options.contentFolder = folder / "content";
    options.dataFolder = folder;
    engine::DeviceFacts device;
    device.uniqueIdentifier = "test-device-0042";
    device.applicationVersion = "1.0.0";
    options.device = device;
    options.clockStart = defaultClockStart();
    options.utcOffsetMinutes = 0;
    options.seed = 7;
    return options;
}

void useHiddenWindow(engine::RuntimeOptions& options, int width, int height) {
    options.display = engine::Display::Window;
    options.window.width = width;
    options.window.height = height;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.highDpi = false;
}

void RuntimeTest::SetUp() {
    engine::registerEngineTypes(engine::TypeRegistry::global());
    engine::log::clearProblems();
    folder_ = testFolder();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "content" / "scenes");
    options_ = defaultOptions(folder_);
    configure(options_);
    // Must follow configure(), which may switch the UI off or supply its own text engine.
    if (options_.services.ui && !options_.text) options_.text = sharedFonts();
    restart();
}

void RuntimeTest::TearDown() {
    // Shutting down flushes the store into the folder, so it has to come before the removal.
    stop();
    std::filesystem::remove_all(folder_);
}

void RuntimeTest::restart() {
    // Without this the new runtime would be built while the old one still held the same folders.
    stop();
    runtime_ = std::make_unique<engine::Runtime>(options_);
}

void RuntimeTest::stop() { runtime_.reset(); }

engine::PreferenceStore& RuntimeTest::prefs() {
    auto* store = eng().service<engine::PreferenceStore>();
    assert(store && "the runtime has no preference store (services.platform is off)");
    return *store;
}

engine::FixedDevice& RuntimeTest::device() {
    assert(options_.device && "the runtime runs on the desktop's device, not a fixed one");
    // The cast holds only because a device set in the options makes the service a FixedDevice.
    return static_cast<engine::FixedDevice&>(*eng().service<engine::DeviceInfo>());
}

void RuntimeTest::writeContent(const std::string& relative, const std::string& text) {
    assert(options_.contentFolder != builtContent() && "tests write only into their own content folder");
    auto path = options_.contentFolder / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testsupport
