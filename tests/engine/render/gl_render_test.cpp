// The GL renderer on a real context (Mesa under xvfb-run in CI): the demo scene against its
// reference image, fog and level colours read back, shadows and multisampling.
//
// SHREDDER_UPDATE_REFERENCE=1 rewrites the reference image instead of comparing.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/demo/demo_orbit.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/runtime_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Color;
using engine::Vector3;

// The hidden window, the captures and the reference image all share this size, so a change here
// needs a new reference image.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// The reference lies in the source tree, so an update replaces the file the tests compare with.
// Pictures of failed runs go to the test output folder instead.
const std::string kReference = std::string(SHREDDER_SOURCE_DIR) + "/tests/engine/render/reference/render_demo.png";

class GlRenderTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        // The demo scene's components are created from their registered types, so these have to be
        // in the registry before a test loads the scene.
        render_demo::registerRenderDemoTypes(engine::TypeRegistry::global());
        testsupport::useHiddenWindow(options, kWidth, kHeight);
        options.services = engine::RuntimeServices::none();
        // Input is the one service switched back on: the SDL event test needs somewhere to deliver
        // its touches.
        options.services.input = true;
        options.contentFolder = RENDER_DEMO_CONTENT_DIR;
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so no test goes
        // on without a window or with renderer still null.
        ASSERT_TRUE(runtime().window()) << runtime().windowError() << ": run under xvfb-run -a -s \"-screen 0 720x1280x24\"";
        renderer = engine::RenderSystem::of(eng());
    }

    void run(int count) { frames(count); }
    // The checks are EXPECT and not ASSERT because ASSERT can only be used in functions that
    // return void. A failed read is therefore reported while the calling test carries on.
    engine::Image capture() {
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }
    // The pixel where a world point appears (screen origin bottom-left, image rows top-down).
    Color pixelAt(const engine::Image& image, const Vector3& world) {
        // The projection uses the main camera as it is now, so the image must have been captured
        // with the camera in the same place.
        Vector3 s = engine::Camera::main(eng())->worldToScreenPoint(world);
        // Screen y grows upwards while rows count downwards: in a 640 high image, y 0 is row 639
        // and y 639 is row 0. The clamp turns a point just outside the picture into its nearest
        // edge pixel.
        int x = std::clamp(int(s.x), 0, image.width - 1), y = std::clamp(image.height - 1 - int(s.y), 0, image.height - 1);
        return image.color(x, y);
    }
    // The named object has to exist in the loaded scene, since the result of find() is used
    // directly.
    Vector3 positionOf(const std::string& name) { return eng().find(name)->transform().position(); }

    engine::RenderSystem* renderer = nullptr;
};

// The palette entry whose hue is nearest to a lit, shaded colour.
int nearestPaletteEntry(const Color& c) {
    // Dividing by the sum removes brightness and leaves hue: (0.8, 0.4, 0.2) and its half as
    // bright shade (0.4, 0.2, 0.1) both become about (0.57, 0.29, 0.14). That is why a palette
    // colour can still be recognised on a shaded face.
    auto chroma = [](const Color& k) {
        // The lower limit keeps black from dividing by zero.
        float sum = std::max(1e-4f, k.r + k.g + k.b);
        return Vector3(k.r / sum, k.g / sum, k.b / sum);
    };
    int best = -1;
    float bestDistance = 1e9f;
    for (int i = 0; i < engine::kLevelPaletteSize; ++i) {
        float d = (chroma(engine::levelPaletteColor(i)) - chroma(c)).magnitude();
        // The strict comparison gives a tie to the lower index.
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

TEST_F(GlRenderTest, DemoSceneMatchesItsReferenceImage) {
    ASSERT_TRUE(eng().loadSceneNow("RenderDemo"));
    // Writing and comparing the reference both pass through this line, so the picture shows the
    // same moment of the animation each time. A different frame count needs a new reference.
    run(40);
    engine::Image image = capture();
    auto stats = renderer->lastStats();
    EXPECT_GT(stats.drawCalls, 30);
    EXPECT_GT(stats.shadowDrawCalls, 10);
    // Only the presence of the variable counts, so setting it to 0 also rewrites the file. The
    // skip leaves the test here, so a new reference is not compared with itself.
    if (std::getenv("SHREDDER_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(kReference).parent_path());
        ASSERT_TRUE(engine::savePng(image, kReference));
        GTEST_SKIP() << "reference written to " << kReference;
    }
    engine::Image reference;
    std::string error;
    ASSERT_TRUE(engine::loadPng(kReference, reference, &error)) << error;
    // Tolerant of rasteriser differences between Mesa versions; not of a missing shadow,
    // particle burst, trail or a colour change.
    engine::ImageDifference d = engine::compareImages(image, reference, 48);
    auto actual = std::filesystem::path(SHREDDER_TEST_OUTPUT_DIR) / "render_demo_actual.png";
    // Repeats the two limits checked below, so that the picture is saved just when one of them
    // fails; change them together. For 360 x 640 = 230400 pixels, a fraction of 0.015 is 3456
    // pixels.
    if (d.meanAbsolute >= 3.0 || d.badPixelFraction >= 0.015) engine::savePng(image, actual.string());
    EXPECT_TRUE(d.sameSize);
    EXPECT_LT(d.meanAbsolute, 3.0) << "see " << actual;
    EXPECT_LT(d.badPixelFraction, 0.015) << "see " << actual;
    // A scene can look right and still have logged problems on the way, so these fail the test as
    // well.
    EXPECT_TRUE(engine::log::problems().empty());
}

TEST_F(GlRenderTest, FarAwayThingsTakeTheFogColourAndTheSkyIsAGradient) {
    ASSERT_TRUE(eng().loadSceneNow("RenderDemo"));
    run(2);
    engine::Image image = capture();
    Color fog = engine::RenderSettings::of(eng()).fogColor;
    Color far = pixelAt(image, positionOf("Far Marker"));
    // The tolerance is two and a half steps of an 8-bit colour channel, enough for rounding but
    // not for a visible trace of the marker's own colour.
    EXPECT_NEAR(far.r, fog.r, 2.5f / 255);
    EXPECT_NEAR(far.g, fog.g, 2.5f / 255);
    EXPECT_NEAR(far.b, fog.b, 2.5f / 255);
    // Rows count from the top, so row 1 is sky right at the upper edge.
    Color top = image.color(kWidth / 2, 1);
    EXPECT_GT(top.b, top.r) << "blue overhead";
    // A point 3 up and 400 ahead of the camera is less than half a degree above the horizon, so
    // the pixel shows the lowest part of the sky.
    Color nearHorizon = pixelAt(image, engine::Camera::main(eng())->transform().position() + Vector3(0, 3, 400));
    EXPECT_GT(nearHorizon.r, top.r) << "warmer towards the horizon";
}

TEST_F(GlRenderTest, LevelColoursFollowEachRenderersOwnMaterial) {
    ASSERT_TRUE(eng().loadSceneNow("RenderDemo"));
    run(2);
    const std::pair<const char*, int> boxes[] = {{"Level Box 0", 0}, {"Level Box 3", 3}, {"Level Box 6", 6}};
    // Moves from the centre of a box towards -Z, so that the projected point lies on its front.
    auto frontOf = [&](const char* name) { return positionOf(name) + Vector3(0, 0, -0.46f); };
    engine::Image image = capture();
    for (auto& [name, index] : boxes) EXPECT_EQ(nearestPaletteEntry(pixelAt(image, frontOf(name))), index) << name;
    // Locked items are grey.
    Color locked = pixelAt(image, positionOf("Locked Item") + Vector3(0, 0.2f, 0));
    // A grey has nearly equal channels, so the gap between the largest and the smallest measures
    // how much hue is left, whatever the brightness.
    EXPECT_LT(std::max({locked.r, locked.g, locked.b}) - std::min({locked.r, locked.g, locked.b}), 0.05f);

    auto first = eng().find("Level Box 0")->getComponent<engine::MeshRenderer>();
    // Written through material(), the change must stay with this one renderer. Box 3 is read again
    // below to show that it did not spread.
    first->material()->setInt("_ShredderColor", 9);
    run(1);
    image = capture();
    EXPECT_EQ(nearestPaletteEntry(pixelAt(image, frontOf("Level Box 0"))), 9);
    EXPECT_EQ(nearestPaletteEntry(pixelAt(image, frontOf("Level Box 3"))), 3) << "the shared material is untouched";
}

// A small scene built in code: a white ground, one cube, a sun from the side and behind.
class GlSceneTest : public GlRenderTest {
protected:
    engine::Ref<engine::Light> sun;
    void build(const std::string& shader) {
        auto cam = eng().createObject("Camera");
        cam->setTag("MainCamera");
        // The camera looks straight down from y 10, so the ground fills the background and the top
        // of the cube faces the camera.
        cam->transform().setPositionAndRotation({0, 10, 0}, engine::Quaternion::euler(90, 0, 0));
        cam->addComponent<engine::Camera>()->clearFlags = engine::ClearMode::SolidColor;
        auto white = std::make_shared<engine::Material>(shader);
        auto black = std::make_shared<engine::Material>(shader);
        black->setColor({0, 0, 0});
        // The ground is 0.1 thick and centred at -0.05, so its upper face is at y 0, where the
        // cube of size 1 centred at 0.5 stands. The 30 degree turn makes the cube's edges cross
        // the pixel grid at a slant, which the multisampling test needs.
        addBox("Ground", {0, -0.05f, 0}, {20, 0.1f, 20}, 0, white);
        addBox("Cube", {0, 0.5f, 0}, {1, 1, 1}, 30, black);
        auto light = eng().createObject("Sun");
        light->transform().setRotation(engine::Quaternion::euler(50, 0, 0));
        sun = light->addComponent<engine::Light>();
        // At full strength the shadow differs clearly from the lit ground.
        sun->shadowStrength = 1;
    }
    void addBox(const std::string& name, Vector3 position, Vector3 scale, float yaw, std::shared_ptr<engine::Material> m) {
        auto o = eng().createObject(name);
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        o->transform().setRotation(engine::Quaternion::euler(0, yaw, 0));
        o->addComponent<engine::MeshFilter>()->mesh = eng().assets().load<engine::Mesh>("builtin:cube");
        o->addComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Ref<engine::Material>(m));
    }
    // The plain sum of the channels, from 0 to 3 and not an average; the tolerances used with it
    // are on that scale.
    static float brightness(const Color& c) { return c.r + c.g + c.b; }
};

TEST_F(GlSceneTest, TheSunCastsSoftShadowsThatCanBeSwitchedOff) {
    build("Standard");
    run(1);
    engine::Image image = capture();
    // The light travels towards +Z and down: the shadow falls on the cube's +Z side.
    float shaded = brightness(pixelAt(image, {0, 0, 0.9f}));
    // Along x 0 the turned cube ends at about z 0.58, and its height of 1 adds 1 / tan 50, about
    // 0.84, of shadow, which ends near z 1.42. So z 0.9 is in the shadow, while z -1.6 lies on the
    // side the sun comes from.
    float lit = brightness(pixelAt(image, {0, 0, -1.6f}));
    EXPECT_LT(shaded, lit * 0.8f);
    sun->shadows = engine::LightShadows::None;
    run(1);
    image = capture();
    EXPECT_NEAR(brightness(pixelAt(image, {0, 0, 0.9f})), brightness(pixelAt(image, {0, 0, -1.6f})), 0.05f);
}

TEST_F(GlSceneTest, GlossySurfacesReflectTheCustomCubeMap) {
    build("Standard");
    auto& settings = engine::RenderSettings::of(eng());
    // All three gradient colours are the same red, so the result does not depend on which
    // direction the surface reflects.
    settings.customReflection = engine::Ref<engine::Texture>(engine::Texture::gradientCube(8, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}));
    auto cube = eng().find("Cube")->getComponent<engine::MeshRenderer>();
    cube->material()->setFloat("_Reflectivity", 1);
    run(1);
    // This point is the centre of the cube's top. The cube's own colour is black, so strong red
    // there can only come from the reflection.
    Color mirror = pixelAt(capture(), {0, 1, 0});
    EXPECT_GT(mirror.r, 0.8f);
    EXPECT_LT(mirror.g, 0.1f);
}

TEST_F(GlSceneTest, EdgesAreMultisampledUnlessTheSavingsDropItOnASoftwareRasterizer) {
    // The unlit shader leaves flat white ground and a flat black cube, with no shading or shadow
    // between them. Values in between can then only come from blended edges.
    build("Unlit/Color");
    auto edgePixels = [&] {
        run(1);
        engine::Image image = capture();
        int dark = 0, light = 0, between = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            // Steps through four bytes per pixel and reads red alone, which is enough in a picture
            // of black, white and grey.
            int v = image.rgba[i];
            (v < 20 ? dark : v > 235 ? light : between) += 1;
        }
        // These two checks make sure that cube and ground are both in view; otherwise a picture
        // without edges would pass for one without multisampling.
        EXPECT_GT(dark, 1000);
        EXPECT_GT(light, 10000);
        return between;
    };
    renderer->setSavings(false);
    // The turned cube's edges blend into the ground over a pixel.
    int blended = edgePixels();
    EXPECT_GT(blended, 40);
    // The upper limit shows that blending stays at the edges and does not blur the whole picture.
    EXPECT_LT(blended, 2000);
    renderer->setSavings(true);
    int withSavings = edgePixels();
    // On a hardware driver the savings keep multisampling, so the expected count depends on the
    // backend's name.
    if (engine::isSoftwareRasterizer(renderer->backend().name())) EXPECT_LT(withSavings, 10);
    else EXPECT_GT(withSavings, 40);
}

TEST_F(GlRenderTest, TheSavingsKeepThePicture) {
    ASSERT_TRUE(eng().loadSceneNow("RenderDemo"));
    renderer->setSavings(false);
    run(40);
    engine::Image full = capture();
    renderer->setSavings(true);
    // The second picture is one frame later than the first, so the limits below also have to take
    // in one frame of movement.
    run(1);
    engine::Image saved = capture();
    // Edges lose their multisampling on a software rasteriser; sky, shadows and colours stay.
    engine::ImageDifference d = engine::compareImages(saved, full, 48);
    EXPECT_LT(d.meanAbsolute, 2.0);
    EXPECT_LT(d.badPixelFraction, 0.02);
}

TEST(SoftwareRasterizer, IsToldByTheRendererString) {
    EXPECT_TRUE(engine::isSoftwareRasterizer("gl: llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6"));
    EXPECT_TRUE(engine::isSoftwareRasterizer("Google SwiftShader / OpenGL ES 3.0"));
    // Mesa also drives real graphics hardware, so its name in the string must not be enough to
    // call the rasterizer software.
    EXPECT_FALSE(engine::isSoftwareRasterizer("gl: Mesa Intel(R) UHD Graphics 620 (KBL GT2) / 4.6 (Core Profile) Mesa 22.3.6"));
}

}  // namespace

namespace {

// The window's event pump, fed with SDL events.
TEST_F(GlRenderTest, SdlEventsBecomeTouchesAndEscapeTwiceCloses) {
    engine::Input* input = runtime().input();
    engine::Window* window = runtime().window();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    e.button.windowID = 0;
    SDL_PushEvent(&e);
    // The copy moves to x 300, so if it were let through, it would show up as a second touch or at
    // the wrong place. The original has a zero which field from the initialiser and counts as a
    // real mouse.
    SDL_Event synthetic = e;  // what a touch screen also sends: dropped
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.x = 300;
    SDL_PushEvent(&synthetic);
    window->pollEvents(input);
    run(1);
    ASSERT_EQ(input->touchCount(), 1);
    // SDL counts y from the top and the engine from the bottom, so y 20 in a 640 high window
    // becomes 620.
    EXPECT_EQ(input->getTouch(0).position, engine::Vector2(10, kHeight - 20));

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    // SDL copies the event into its queue, so the same variable can be pushed again below.
    SDL_PushEvent(&escape);
    window->pollEvents(input);
    // One Escape must not close the window, so that a single stray press does not end the game;
    // the second one does.
    EXPECT_FALSE(window->closeRequested());
    SDL_PushEvent(&escape);
    window->pollEvents(input);
    EXPECT_TRUE(window->closeRequested());
}

}  // namespace
