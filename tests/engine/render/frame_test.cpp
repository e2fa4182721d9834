// What the renderer hands to its backend: cameras, culling, draw order, shadows, lighting.

#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "render_test_support.h"

namespace {

using engine::Material;
using engine::Ref;
using engine::Vector3;

// The default queue of -1 leaves the place in the draw order to the shader: the draw order test
// names only a shader for its opaque and glass materials, and gives a queue just to the tray that
// has to come last.
Ref<Material> material(const std::string& shader, int queue = -1) {
    auto m = std::make_shared<Material>(shader);
    m->setRenderQueue(queue);
    return Ref<Material>(m);
}

// The main camera stands at z -10 and keeps its default rotation, which looks along +Z. An object
// at z 5 is therefore 15 units in front of it, which the positions in the tests below count on.
class FrameTest : public rendertest::RenderTest {
protected:
    Ref<engine::Camera> camera;
    void SetUp() override {
        RenderTest::SetUp();
        auto object = eng().createObject("Main Camera");
        object->setTag("MainCamera");
        object->transform().setPosition({0, 0, -10});
        camera = object->addComponent<engine::Camera>();
    }
    // Reads the last finished frame, so frame() has to run first. at() throws when that frame has
    // fewer cameras, which fails the test instead of reading past the end.
    const engine::CameraPass& pass(size_t i = 0) { return eng().service<engine::RenderSystem>()->lastFrame().cameras.at(i); }
};

// The meshes are added in neither of the expected orders, so the renderer has to sort them. From
// the camera at z -10 the opaque cubes are 30 and 15 units away and the glass ones 12 and 40. The
// tray item is the nearest of all at 11, yet queue 4999 puts it behind even the glass.
TEST_F(FrameTest, OpaqueFrontToBackThenTransparentBackToFrontThenOverlayQueue) {
    auto opaque = material("Standard");
    auto glass = material("Standard/Transparent");
    auto tray = material("Standard", 4999);
    addMesh("Far Opaque", "builtin:cube", opaque, {0, 0, 20});
    addMesh("Near Opaque", "builtin:cube", opaque, {0, 0, 5});
    addMesh("Near Glass", "builtin:cube", glass, {1, 0, 2});
    addMesh("Far Glass", "builtin:cube", glass, {1, 0, 30});
    addMesh("Tray Item", "builtin:cube", tray, {0, 0, 1});
    frame();
    const auto& draws = pass().draws;
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].material, opaque.get());
    EXPECT_LT(draws[0].depth, draws[1].depth);
    EXPECT_EQ(draws[2].material, glass.get());
    EXPECT_GT(draws[2].depth, draws[3].depth) << "far glass first";
    EXPECT_EQ(draws[4].material, tray.get());
    // The backend counts the shadow casters' draws together with the five visible ones, so the sum
    // is built from the frame's own caster list and not from a fixed number.
    EXPECT_EQ(backend_->stats().drawCalls, int(5 + pass().shadow.casters.size()));
}

// Apart from the first cube, each object added before the first frame has one reason of its own to
// be left out. If one of these checks stops working, the draw count rises above 1.
TEST_F(FrameTest, CullingByViewLayerAndActivity) {
    auto m = material("Standard");
    addMesh("Visible", "builtin:cube", m, {0, 0, 5});
    addMesh("Behind", "builtin:cube", m, {0, 0, -20});
    addMesh("Off To The Side", "builtin:cube", m, {200, 0, 5});
    auto hiddenLayer = addMesh("Other Layer", "builtin:cube", m, {0, 1, 5});
    hiddenLayer->gameObject().setLayer(engine::Layers::nameToLayer("UI"));
    // The mask has one bit per layer, so the complement keeps every layer but UI. The name has to
    // be a known layer, because shifting by a negative index is undefined.
    camera->cullingMask = ~(1 << engine::Layers::nameToLayer("UI"));
    auto disabled = addMesh("Disabled", "builtin:cube", m, {0, -1, 5});
    disabled->setEnabled(false);
    auto inactive = addMesh("Inactive", "builtin:cube", m, {1, -1, 5});
    inactive->gameObject().setActive(false);
    auto noMesh = addMesh("No Mesh", "builtin:cube", m, {0, 0, 6});
    // The renderer stays enabled and keeps its material; only its filter loses the mesh. Such an
    // object has to be skipped without disturbing the rest of the frame.
    noMesh->getComponent<engine::MeshFilter>()->mesh.reset();
    frame();
    ASSERT_EQ(pass().draws.size(), 1u);
    // A renderer destroyed this frame is gone from the next frame's draws.
    engine::destroy(addMesh("Doomed", "builtin:cube", m, {0, 0, 7})->gameObjectRef());
    // The count is checked after the second of these frames only, so the test leaves open whether
    // the first one still draws the doomed cube.
    frame();
    frame();
    EXPECT_EQ(pass().draws.size(), 1u);
}

TEST_F(FrameTest, CamerasDrawInDepthOrderWithTheirViewports) {
    auto second = eng().createObject("Overlay Camera")->addComponent<engine::Camera>();
    second->depth = 5;
    second->clearFlags = engine::ClearMode::Depth;
    // The rect is given in shares of the screen. On 720 x 1280 it becomes 0.5 x 720 = 360 wide and
    // 0.25 x 1280 = 320 high, the values checked below.
    second->rect = {0, 0, 0.5f, 0.25f};
    camera->depth = 1;
    frame();
    const auto& frameData = eng().service<engine::RenderSystem>()->lastFrame();
    ASSERT_EQ(frameData.cameras.size(), 2u);
    // The clear mode tells the two passes apart: the main camera keeps its Skybox default and has
    // depth 1, so it must come before the camera with depth 5.
    EXPECT_EQ(frameData.cameras[0].clear, engine::ClearMode::Skybox);
    EXPECT_EQ(frameData.cameras[1].clear, engine::ClearMode::Depth);
    EXPECT_EQ(frameData.cameras[1].viewportWidth, 360);
    EXPECT_EQ(frameData.cameras[1].viewportHeight, 320);
    EXPECT_EQ(frameData.width, 720);
}

TEST_F(FrameTest, SunShadowsIncludeCastersOutsideTheView) {
    auto m = material("Standard");
    auto ground = addMesh("Ground", "builtin:plane", m, {0, -1, 10});
    // With the ground out of the casters, the overhead cube is the only one that can be counted
    // below.
    ground->castShadows = false;
    // Above the camera's view, between the sun and the ground it shades.
    addMesh("Overhead", "builtin:cube", m, {0, 12, 4});
    auto sun = eng().createObject("Sun");
    // A pitch of 60 degrees sends the light down and towards +Z. From the cube at y 12 to the
    // ground at y -1 it drops 13 units and moves 13 / tan 60, about 7.5, along z, so the shadow
    // lands near z 11.5, close to the ground's centre at z 10.
    sun->transform().setRotation(engine::Quaternion::euler(60, 0, 0));
    sun->addComponent<engine::Light>();
    frame();
    const auto& shadow = pass().shadow;
    ASSERT_TRUE(shadow.enabled);
    EXPECT_EQ(pass().draws.size(), 1u) << "only the ground is in view";
    ASSERT_EQ(shadow.casters.size(), 1u);
    EXPECT_GT(shadow.texelWorldSize, 0);
    EXPECT_LT(shadow.mapSize, engine::kShadowMapSize) << "sized to the phone screen";
    sun->getComponent<engine::Light>()->shadows = engine::LightShadows::None;
    frame();
    EXPECT_FALSE(pass().shadow.enabled);
}

TEST_F(FrameTest, LightingCarriesSunFogSkyAndAmbient) {
    auto& settings = engine::RenderSettings::of(eng());
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->setColor("_Color1", {0, 0, 1});
    sky->setColor("_Color2", {1, 0, 0});
    settings.skybox = Ref<Material>(sky);
    settings.fog = true;
    settings.fogColor = {0.5f, 0.6f, 0.7f, 1};
    settings.fogMode = engine::FogMode::Linear;
    auto sun = eng().createObject("Sun");
    // A pitch of 90 degrees turns the light's forward axis from +Z to straight down, hence the
    // expected direction (0, -1, 0).
    sun->transform().setRotation(engine::Quaternion::euler(90, 0, 0));
    auto light = sun->addComponent<engine::Light>();
    light->intensity = 2;
    light->color = {1, 0.5f, 0.25f};
    frame();
    const auto& l = eng().service<engine::RenderSystem>()->lastFrame().lighting;
    EXPECT_TRUE(l.hasSun);
    rendertest::expectNear(l.sunDirection, {0, -1, 0}, 1e-5f);
    // The sun colour is already multiplied by the intensity: green is 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(l.sunColor.g, 1.0f);
    EXPECT_TRUE(l.fog);
    EXPECT_EQ(l.fogColor, engine::Color(0.5f, 0.6f, 0.7f, 1));
    EXPECT_EQ(l.sky, sky.get());
    // Nothing in this test calls updateEnvironment(), so the blue of _Color1 can only get here if
    // the engine works out the ambient itself.
    EXPECT_GT(l.ambientSky.b, l.ambientSky.r) << "ambient computed from the sky before the first frame";
}

TEST_F(FrameTest, AmbientFollowsTheSkyOnlyWhenTheEnvironmentIsUpdated) {
    auto& settings = engine::RenderSettings::of(eng());
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->setColor("_Color1", {0, 0, 1});
    settings.skybox = Ref<Material>(sky);
    settings.updateEnvironment();
    // Kept as a copy, so it still holds the old ambient after the probe is computed again.
    engine::Color blueish = settings.ambientProbeSky();
    // Editing the sky material alone must not move the ambient; the new yellow shows only after
    // the next updateEnvironment().
    sky->setColor("_Color1", {1, 1, 0});
    EXPECT_EQ(settings.ambientProbeSky(), blueish);
    settings.updateEnvironment();
    EXPECT_GT(settings.ambientProbeSky().r, blueish.r);
    settings.ambientMode = engine::AmbientMode::Flat;
    settings.ambientLight = {0.2f, 0.3f, 0.4f};
    settings.updateEnvironment();
    // In Flat mode the ambient light is used as it is and the sky no longer counts, so even the
    // ground value equals it, with an alpha of 1.
    EXPECT_EQ(settings.ambientProbeGround(), engine::Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(FrameTest, OverlayBatchesReachTheBackendAndAreClearedAfterTheFrame) {
    auto& overlay = eng().service<engine::RenderSystem>()->overlay();
    overlay.addQuad(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, engine::Color::white());
    overlay.addQuad(nullptr, {20, 0}, {30, 10}, {0, 0}, {1, 1}, engine::Color::white());
    ASSERT_EQ(overlay.batches.size(), 1u) << "same texture, one batch";
    // Each quad is two triangles of three vertices, so two quads make 12.
    EXPECT_EQ(overlay.batches[0].vertexCount, 12u);
    frame();
    EXPECT_TRUE(overlay.vertices.empty());
}

// The result stays between 512 and 2048 and does not depend on which side is the longer: 1280
// gives 1024 either way round, 4096 stops at 2048, and 200 or an empty screen gets 512. Without
// the savings even 720 x 1280 gets 2048.
TEST(ShadowMapSize, FollowsTheLongerSideWithTheSavingsAndIsFullWithout) {
    struct Case {
        int width, height;
        bool savings;
        int size;
    } cases[] = {{720, 1280, true, 1024}, {1280, 720, true, 1024}, {1536, 2048, true, 2048}, {4096, 4096, true, 2048},
                 {200, 100, true, 512},   {0, 0, true, 512},        {720, 1280, false, 2048}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::shadowMapSize(c.width, c.height, c.savings), c.size) << c.width << "x" << c.height << " " << c.savings;
}

TEST(SortDraws, QueueThenMaterialThenDepth) {
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    std::vector<engine::DrawItem> draws(4);
    draws[0].material = b.get(), draws[0].depth = 1;
    draws[1].material = a.get(), draws[1].depth = 9;
    draws[2].material = a.get(), draws[2].depth = 3;
    draws[3].material = a.get(), draws[3].queue = 1000;
    // Draw 3 leads because its queue of 1000 is below the default of the others. The two draws of
    // material a then stay together, at depths 3 and 9, ahead of b, although b has the smaller
    // depth of 1: material is compared before depth.
    engine::sortDraws(draws);
    EXPECT_EQ(draws[0].queue, 1000);
    EXPECT_EQ(draws[1].depth, 3);
    EXPECT_EQ(draws[2].depth, 9);
    EXPECT_EQ(draws[3].material, b.get());
}

}  // namespace
