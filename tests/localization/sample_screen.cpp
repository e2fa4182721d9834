// localization-sample-screen: one screen of catalogue texts in twelve scripts, each looked up by
// the localization manager in its shipped language file and laid out as LocalizedText and
// LocalizedNumber would (Arabic shaped, rows stacked upward, Arabic-Indic digits), for a person
// to look at:
//   xvfb-run -a -s "-screen 0 720x1280x24" localization-sample-screen --screenshot sample.png

#include "localization/localization_manager.h"
#include "localization/language_table.h"
#include "localization/register_localization_types.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/window.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/register_game_types.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One language of each script the table needs most.
const char* const kSampleLanguages[] = {
    "English", "Russian", "Greek", "Arabic", "Hebrew", "Hindi",
    "Thai", "Tamil", "Georgian", "Japanese", "Chinese_Traditional", "Korean",
};
// A two-line key shows the Arabic row order; the number shows the digits.
const char* const kSampleKey = "This version of the game is no longer available.\nPlease update to the latest version.";
// Joined with the converted number into one title line, so translated text and digits can be
// compared side by side.
const char* const kSampleLabelKey = "High score";

// Places a label by its distance from the parent's top left corner. `top` counts downward while
// the y axis points up, hence the minus sign: a top of 125 becomes a y position of -125. The new
// object is a child of `parent`.
engine::Ref<engine::Text> addLabel(engine::Engine& engine, engine::Transform& parent, float top, float height,
                                   float left, float width, int fontSize) {
    auto object = engine.createObject("Label", &parent);
    auto rect = object->addComponent<engine::RectTransform>();
    // Both anchors sit on the same corner, so sizeDelta is the label's full size rather than an
    // addition to a stretched one.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {left, -top};
    rect->sizeDelta = {width, height};
    auto text = object->addComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = engine::Color{0.1f, 0.1f, 0.12f, 1};
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Catalogue texts in twelve scripts"};
    // A data folder of its own, emptied first: the manager keeps nothing between runs of this tool.
    engine::RuntimeOptions options;
    options.display = engine::Display::Window;
    options.services.physics = false;
    options.services.audio = false;
    options.contentFolder = SHREDDER_CONTENT_DIR;
    options.dataFolder = std::filesystem::temp_directory_path() / "localization-sample-screen";
    std::filesystem::remove_all(options.dataFolder);
    std::filesystem::create_directories(options.dataFolder);
    options.device = engine::DeviceFacts{};
    options.fixedFrameTime = 1.0f / 60;
    int64_t frames = 3;
    std::string screenshot;
    app.add_option("--screenshot", screenshot, "Write the frame to this PNG file");
    app.add_option("--frames", frames, "Frames to run (-1: until the window closes)");
    app.add_flag("--hidden", options.window.hidden, "Render without showing the window");
    CLI11_PARSE(app, argc, argv);

    ShredderGame::registerGameTypes();
    engine::Runtime runtime(options);
    engine::Engine& engine = runtime.engine();

    auto camera = engine.createObject("Camera")->addComponent<engine::Camera>();
    camera->clearFlags = engine::ClearMode::SolidColor;
    camera->backgroundColor = engine::Color{0.96f, 0.95f, 0.91f, 1};

    auto canvasObject = engine.createObject("Canvas");
    canvasObject->addComponent<engine::RectTransform>();
    canvasObject->addComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto scaler = canvasObject->addComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};

    auto manager = engine.createObject("LocalizationManager")->addComponent<LocalizationManager>();
    const float rowHeight = 100;
    float top = 20;
    for (const char* language : kSampleLanguages) {
        manager->LoadLocalizedText(language);
        const bool arabic = LocalizationManager::LanguageName == "Arabic";
        const bool rightToLeft = arabic || LocalizationManager::LanguageName == "Hebrew";
        // Shaped Arabic is already in display order: the number goes on its left.
        const std::string label = manager->GetLocalizedValue(kSampleLabelKey);
        const std::string number = LocalizationManager::ConvertNumber("2019");
        auto title = addLabel(engine, canvasObject->transform(), top, 30, 16, 688, 18);
        title->text = arabic ? number + " " + label : label + " " + number;
        auto body = addLabel(engine, canvasObject->transform(), top + 30, rowHeight - 36, 16, 688, 17);
        body->text = manager->GetLocalizedValue(kSampleKey);
        body->lineSpacing = arabic ? -1 : 1;
        for (auto* text : {title.get(), body.get()}) {
            text->language = std::string(fontLanguageOf(language));
            text->alignment = rightToLeft ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft;
        }
        auto name = addLabel(engine, canvasObject->transform(), top, 30, 16, 688, 12);
        name->text = language;
        name->color = engine::Color{0.45f, 0.45f, 0.5f, 1};
        name->alignment = rightToLeft ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperRight;
        top += rowHeight + 5;
    }

    engine::RuntimeRun run;
    if (frames >= 0) run.frames = frames;
    if (!screenshot.empty()) run.screenshotFile = screenshot;
    engine::RunResult result = runtime.run(run);
    engine::log::info(engine::format("localization-sample-screen: {0} frames", result.frames));
    return 0;
}
