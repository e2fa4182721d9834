// Render components read from scene files, enumerations by name included.

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "render_test_support.h"

namespace {

class SceneDataTest : public rendertest::RenderTest {};

TEST_F(SceneDataTest, EveryRenderComponentLoadsFromASceneFile) {
    // The materials are written before the scene is loaded, because the scene names them by path.
    // This one gives no shader, which must load without a logged problem.
    writeFile("materials/red.json", R"({"colors": {"_Color": "#FF0000"}})");
    writeFile("materials/sky.json", R"({"shader": "Skybox/Gradient", "colors": {"_Color1": "#0000FF", "_Color2": "#FFFFFF"}})");
    // The sun reference uses the object's "id", not its name "Sun", and ends up as the Light
    // component on that object.
    writeFile("scenes/Look.json", R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
         "fields": {"fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": "#102030"}}]},
      {"name": "Sun", "id": "sun", "components": [{"type": "Light", "fields": {"shadows": "Hard", "intensity": 0.8}}]},
      {"name": "Look", "components": [{"type": "SceneRenderSettings", "fields": {"fog": true, "fogMode": "Linear",
         "fogColor": "#FFEEDD", "fogEndDistance": 40, "skybox": "materials/sky.json", "sun": {"ref": "sun"}}}]},
      {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:cube"}},
         {"type": "MeshRenderer", "fields": {"materials": ["materials/red.json"], "castShadows": false}}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"looping": false, "shape": "Hemisphere",
         "bursts": [{"time": 0.1, "minCount": 3, "maxCount": 6}], "startSpeed": {"min": 1, "max": 2},
         "colorOverLifetime": {"colorKeys": [{"color": "#FFFFFF", "time": 0}], "alphaKeys": [{"alpha": 0, "time": 1}]},
         "stopAction": "Destroy"}}]},
      {"name": "Trail", "components": [{"type": "TrailRenderer", "fields": {"time": 0.3,
         "colorGradient": {"colorKeys": [{"color": "#00FF00", "time": 0}], "mode": "Fixed"}}}]}
    ]})");
    // The message prints the last logged problem, and tests for an empty list first because back()
    // needs at least one entry.
    ASSERT_TRUE(eng().loadSceneNow("Look")) << (engine::log::problems().empty() ? "" : engine::log::problems().back().text);
    auto* cam = engine::Camera::main(eng());
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, engine::ClearMode::SolidColor);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    auto& settings = engine::RenderSettings::of(eng());
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogMode, engine::FogMode::Linear);
    EXPECT_TRUE(settings.skybox);
    // An assertion, not an expectation, since the next line reads through the reference.
    ASSERT_TRUE(settings.sun);
    EXPECT_EQ(settings.sun->shadows, engine::LightShadows::Hard);
    auto sparks = eng().find("Sparks")->getComponent<engine::ParticleSystem>();
    EXPECT_EQ(sparks->shape, engine::ParticleShape::Hemisphere);
    ASSERT_EQ(sparks->bursts.size(), 1u);
    EXPECT_EQ(sparks->bursts[0].maxCount, 6);
    EXPECT_EQ(sparks->stopAction, engine::ParticleStopAction::Destroy);
    // Colour and alpha have separate key lists, here with one key each. The lone alpha key has the
    // value 0 at time 1, so evaluating there gives 0.
    EXPECT_FLOAT_EQ(sparks->colorOverLifetime.evaluate(1).a, 0);
    EXPECT_EQ(eng().find("Trail")->getComponent<engine::TrailRenderer>()->colorGradient.mode, engine::GradientMode::Fixed);
    // A frame has to run before there are draws to read. The single draw matches the one
    // MeshRenderer in the scene, on "Box".
    frame();
    EXPECT_EQ(backend_->lastDraws().at(0).size(), 1u);
    // Checked last so that problems logged by the first frame count as well as those from loading.
    EXPECT_TRUE(engine::log::problems().empty());
}

TEST_F(SceneDataTest, UnknownEnumerationNamesFailWithTheirPath) {
    engine::log::setEcho(false);
    writeFile("scenes/Bad.json", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera",
        "fields": {"clearFlags": "Sky"}}]}]})");
    // An unknown enumeration name fails the whole scene load, whereas a bad member in a material
    // file is logged and skipped.
    EXPECT_FALSE(eng().loadSceneNow("Bad"));
    engine::log::setEcho(true);
    ASSERT_FALSE(engine::log::problems().empty());
    // The failure is expected to be the last problem logged. Its text must name the field and also
    // list valid names, so that the author of a scene can correct it.
    const std::string& text = engine::log::problems().back().text;
    EXPECT_NE(text.find("clearFlags"), std::string::npos) << text;
    EXPECT_NE(text.find("SolidColor"), std::string::npos) << "lists the known names: " << text;
}

}  // namespace
