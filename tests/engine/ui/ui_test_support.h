#pragma once
// Shared fixture of the UI tests: the runtime fixture with the input service and the UI system
// alone on a 1080 x 1920 screen, the font chain of the build, and helpers that build UI trees
// and tap the screen.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/render/register_render_types.h"
#include "engine/render/screen.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_image.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace uitest {

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// A fixed step in seconds keeps timed behaviour independent of how fast the machine runs.
constexpr float kFrame = 1.0f / 60;

class UiTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.input = options.services.ui = true;
        options.window.width = 1080;
        options.window.height = 1920;
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        root_ = options().contentFolder;
        input_ = runtime().input();
        ui_ = engine::UiSystem::of(eng());
    }

    // Starts the engine again with the null renderer on the same 1080 x 1920 screen.
    engine::RenderSystem& withRenderer() {
        options().display = engine::Display::Headless;
        restart();
        input_ = runtime().input();
        ui_ = engine::UiSystem::of(eng());
        return *engine::RenderSystem::of(eng());
    }

    void writeFile(const std::string& relative, const std::string& text) { writeContent(relative, text); }

    // An overlay canvas scaled to a 1080 x 1920 reference (1 unit = 1 pixel on this screen),
    // with an event system.
    Ref<engine::Canvas> makeCanvas(const std::string& name = "Canvas") {
        auto object = eng().createObject(name);
        object->addComponent<RectTransform>();
        auto canvas = object->addComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        auto scaler = object->addComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        // Added only if there is none, so a test with several canvases still has a single event
        // system.
        if (!eng().findObjectOfType<engine::EventSystem>()) eng().createObject("EventSystem")->addComponent<engine::EventSystem>();
        return canvas;
    }

    // A rectangle under `parent` with both anchors at the parent's centre.
    Ref<RectTransform> makeRect(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size,
                                Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
        auto object = eng().createObject(name, &parent);
        auto rt = object->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        // With the default point anchors this is the size itself; with spread anchors it is added
        // to the span between them.
        rt->sizeDelta = size;
        return rt;
    }
    Ref<engine::UiImage> makeImage(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size) {
        auto rt = makeRect(name, parent, position, size);
        return rt->gameObject().addComponent<engine::UiImage>();
    }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) eng().frame(kFrame);
    }
    // Screen pixels of a canvas point (the canvas's centre is the screen's centre).
    static Vector2 screenOf(Vector2 canvasPoint) { return canvasPoint + Vector2{540, 960}; }

    void press(Vector2 screen) {
        input_->pushTouch(0, engine::TouchPhase::Began, screen);
        frames();
    }
    void moveTo(Vector2 screen) {
        input_->pushTouch(0, engine::TouchPhase::Moved, screen);
        frames();
    }
    void release(Vector2 screen) {
        input_->pushTouch(0, engine::TouchPhase::Ended, screen);
        frames();
    }
    // Takes two frames, so the press and the release are never seen in the same one.
    void tap(Vector2 screen) {
        press(screen);
        release(screen);
    }
    // Press, move in `steps` frames to `to`, release there.
    void drag(Vector2 from, Vector2 to, int steps = 6) {
        press(from);
        // The last step has factor 1, so the finger is already at `to` before the release. With 6
        // steps over 60 pixels the moves land at 10, 20, up to 60, and the whole drag takes 8
        // frames.
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }

    std::vector<std::string> namesAt(Vector2 screen) {
        std::vector<std::string> names;
        // Needs an event system, which makeCanvas() supplies. The names keep the order in which
        // the raycast returns its hits.
        for (const auto& hit : engine::EventSystem::current(eng())->raycastAll(screen)) names.push_back(hit.name());
        return names;
    }

    std::filesystem::path root_;
    // Borrowed pointers: they are valid only until TearDown() resets the engine.
    engine::Input* input_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
};

}  // namespace uitest
