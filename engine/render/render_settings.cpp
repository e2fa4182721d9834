#include "engine/render/render_settings.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr float kSkyAmbientShare = 0.5f;
}

RenderSettings& RenderSettings::of(Engine& engine) {
    if (auto* s = engine.service<RenderSettings>()) return *s;
    auto s = std::make_shared<RenderSettings>();
    engine.setService<RenderSettings>(s);
    return *s;
}

void RenderSettings::updateEnvironment() {
    updated_ = true;
    auto scaled = [this](const Color& c) { return Color(c.r * ambientIntensity, c.g * ambientIntensity, c.b * ambientIntensity, 1); };
    switch (ambientMode) {
        case AmbientMode::Flat:
            probe_[0] = probe_[1] = probe_[2] = scaled(ambientLight);
            return;
        case AmbientMode::Trilight:
            probe_[0] = scaled(ambientSkyColor);
            probe_[1] = scaled(ambientEquatorColor);
            probe_[2] = scaled(ambientGroundColor);
            return;
        case AmbientMode::Skybox:
            if (!skybox) {
                probe_[0] = scaled(ambientSkyColor);
                probe_[1] = scaled(ambientEquatorColor);
                probe_[2] = scaled(ambientGroundColor);
                return;
            }
            // The light a surface gets from the gradient sky: mostly the top colour from above,
            // the horizon colour from the side, a darker bounce from below. Half strength, so
            // that sky and sun together light a white surface to about white.
            Color top = skybox->getColor("_Color1", {0.42f, 0.66f, 0.95f});
            Color bottom = skybox->getColor("_Color2", {0.86f, 0.92f, 0.98f});
            probe_[0] = scaled(Color::lerp(top, bottom, 0.3f) * kSkyAmbientShare);
            probe_[1] = scaled(Color::lerp(top, bottom, 0.75f) * kSkyAmbientShare);
            probe_[2] = scaled(bottom * (kSkyAmbientShare * 0.6f));
            return;
    }
}

void SceneRenderSettings::onEnable() {
    RenderSettings& rs = RenderSettings::of(engine());
    static_cast<RenderSettingsValues&>(rs) = *this;
    rs.updateEnvironment();
}

}  // namespace engine
