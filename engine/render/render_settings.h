#pragma once
// The engine's global look: fog, sky material, reflection cube map and ambient light.
//
//   auto& rs = engine::RenderSettings::of(engine);
//   rs.fog = true; rs.fogColor = c; rs.skybox = skyMaterial; rs.customReflection = cube;
//   rs.updateEnvironment();   // recompute the ambient light from the sky
//
// With ambientMode Skybox the ambient colours come from the sky material ("_Color1" top,
// "_Color2" bottom) when updateEnvironment() runs (and once before the first frame);
// with Trilight they are ambientSkyColor / ambientEquatorColor / ambientGroundColor; with Flat
// ambientLight everywhere. A SceneRenderSettings component sets all of this from scene data.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/enum_json.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace engine {

class Engine;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

// The values a scene's look is made of (defaults as a new scene has them).
struct RenderSettingsValues {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    Ref<Material> skybox;
    Ref<Texture> customReflection;
    float reflectionIntensity = 1;

    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.60f, 0.68f, 0.80f};
    Color ambientEquatorColor{0.50f, 0.54f, 0.60f};
    Color ambientGroundColor{0.32f, 0.30f, 0.28f};
    Color ambientLight{0.5f, 0.5f, 0.5f};
    float ambientIntensity = 1;

    Ref<Light> sun;
    float shadowDistance = 40;
};

struct RenderSettings : RenderSettingsValues {
    static RenderSettings& of(Engine& engine);

    // Recomputes the ambient colours in effect from the settings (the sky material in Skybox
    // mode).
    void updateEnvironment();
    bool environmentUpdated() const { return updated_; }
    // The ambient colours in effect: above, at the horizon and below.
    const Color& ambientProbeSky() const { return probe_[0]; }
    const Color& ambientProbeEquator() const { return probe_[1]; }
    const Color& ambientProbeGround() const { return probe_[2]; }

private:
    Color probe_[3] = {{0.60f, 0.68f, 0.80f}, {0.50f, 0.54f, 0.60f}, {0.32f, 0.30f, 0.28f}};
    bool updated_ = false;
};

// Applies its values to the engine's RenderSettings when enabled, then updates the
// environment. Put one in a scene to give it its look; its scene fields are named like the
// members of RenderSettingsValues.
class SceneRenderSettings : public Component, public RenderSettingsValues {
public:
    SceneRenderSettings() {
        wantsUpdate_ = false;
        wantsFixedUpdate_ = false;
        wantsLateUpdate_ = false;
    }
    void onEnable() override;
};

template <>
struct EnumNames<AmbientMode> {
    static constexpr std::pair<AmbientMode, const char*> names[] = {
        {AmbientMode::Skybox, "Skybox"}, {AmbientMode::Trilight, "Trilight"}, {AmbientMode::Flat, "Flat"}};
};
template <>
struct JsonCodec<AmbientMode> : NamedEnumCodec<AmbientMode> {};

}  // namespace engine
