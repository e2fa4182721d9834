// The UI demo scene on a real GL context (Mesa under xvfb-run in CI) against its reference
// image: panel, buttons, the 86-language dropdown, a scroll view with a 3D model inside it,
// a text input and labels in English, Arabic (through the right-to-left shaper, rows stacked
// upward), Hindi, Thai and Japanese.
//
// SHREDDER_UPDATE_REFERENCE=1 rewrites the reference image instead of comparing.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_system.h"

#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const std::string kReference = std::string(SHREDDER_SOURCE_DIR) + "/tests/engine/ui/reference/ui_demo.png";

class UiDemoGlTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        testsupport::useHiddenWindow(options, kWidth, kHeight);
        options.services = engine::RuntimeServices::none();
        options.services.input = options.services.ui = true;
        options.contentFolder = testsupport::builtContent();
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(runtime().window()) << runtime().windowError() << ": run under xvfb-run -a -s \"-screen 0 720x1280x24\"";
        input = runtime().input();
        renderer = engine::RenderSystem::of(eng());
    }
    void run(int count) { frames(count); }
    engine::Vector2 centreOf(const std::string& path) {
        engine::Rect r;
        EXPECT_TRUE(engine::screenRectOf(*eng().find(path)->getComponent<engine::RectTransform>(), r)) << path;
        return r.center();
    }
    void tap(engine::Vector2 at) {
        input->pushTouch(0, engine::TouchPhase::Began, at);
        run(1);
        input->pushTouch(0, engine::TouchPhase::Ended, at);
        run(1);
    }

    engine::Input* input = nullptr;
    engine::RenderSystem* renderer = nullptr;
};

TEST_F(UiDemoGlTest, DemoSceneMatchesItsReferenceImage) {
    ASSERT_TRUE(eng().loadSceneNow("UiDemo"));
    // A 3D model inside the scroll view, drawn above the UI by its render queue.
    auto tile = eng().find("Canvas/Panel/Scroll View/Content/Tile 2");
    ASSERT_TRUE(tile);
    auto model = eng().createObject("Model", &tile->transform());
    model->addComponent<engine::RectTransform>()->sizeDelta = {120, 120};
    model->transform().setLocalScale({110, 110, 110});
    model->transform().setLocalEulerAngles({30, 45, 0});
    model->addComponent<engine::MeshFilter>()->mesh = engine::Ref<engine::Mesh>(engine::Mesh::builtin("builtin:cube"));
    auto material = std::make_shared<engine::Material>("Standard");
    material->setColor({0.95f, 0.85f, 0.2f, 1});
    material->setRenderQueue(4999);
    model->addComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Ref<engine::Material>(material));
    run(2);
    // Type into the text input.
    tap(centreOf("Canvas/Panel/Message"));
    input->handle(engine::TextEvent{"Hi there"});
    run(30);
    auto field = eng().find("Canvas/Panel/Message")->getComponent<engine::InputField>();
    EXPECT_EQ(field->text(), "Hi there");
    EXPECT_EQ(eng().find("Canvas/Panel/Language")->getComponent<engine::Dropdown>()->options.size(), 86u);

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    if (std::getenv("SHREDDER_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(kReference).parent_path());
        ASSERT_TRUE(engine::savePng(image, kReference));
        GTEST_SKIP() << "reference written to " << kReference;
    }
    auto actual = std::filesystem::path(SHREDDER_TEST_OUTPUT_DIR) / "ui_demo_actual.png";
    engine::savePng(image, actual.string());
    engine::Image reference;
    std::string error;
    ASSERT_TRUE(engine::loadPng(kReference, reference, &error)) << error;
    // Tolerant of rasteriser differences between Mesa versions; not of a missing label,
    // a misplaced control or unshaped text.
    engine::ImageDifference d = engine::compareImages(image, reference, 48);
    EXPECT_TRUE(d.sameSize);
    EXPECT_LT(d.meanAbsolute, 2.0) << "see " << actual;
    EXPECT_LT(d.badPixelFraction, 0.01) << "see " << actual;

    // The model inside the canvas shows over its tile.
    engine::Vector2 at = centreOf("Canvas/Panel/Scroll View/Content/Tile 2");
    engine::Color c = image.color(int(at.x), kHeight - 1 - int(at.y));
    EXPECT_GT(c.r, 0.5f);
    EXPECT_GT(c.g, 0.4f);
    EXPECT_LT(c.b, 0.3f);
    EXPECT_TRUE(engine::log::problems().empty());
}

TEST_F(UiDemoGlTest, TheDropdownOpensItsListAboveEverything) {
    ASSERT_TRUE(eng().loadSceneNow("UiDemo"));
    run(2);
    tap(centreOf("Canvas/Panel/Language"));
    run(2);
    auto dropdown = eng().find("Canvas/Panel/Language")->getComponent<engine::Dropdown>();
    ASSERT_TRUE(dropdown->isExpanded());
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    engine::savePng(image, (std::filesystem::path(SHREDDER_TEST_OUTPUT_DIR) / "ui_demo_dropdown.png").string());
    // The list covers the scroll view's tiles with its white background.
    engine::Vector2 at = centreOf("Canvas/Panel/Scroll View/Content/Tile 0");
    engine::Color c = image.color(int(at.x), kHeight - 1 - int(at.y));
    EXPECT_GT(c.r + c.g + c.b, 2.4f);
}

}  // namespace
