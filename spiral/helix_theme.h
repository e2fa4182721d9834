#pragma once
// Colour themes of the spiral game. A HelixTheme is a content asset (JSON, colours as
// "#RRGGBB" or "#RRGGBBAA"); the applicator in the spiral scene recolours the shared materials
// with a theme drawn at random when the scene starts, so every piece drawn with them, even one
// built later, takes the theme.

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/record.h"
#include "engine/core/reflection.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Material;
}

namespace Gyrelle {

struct SimpleGradient {
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::white();
    static constexpr auto fields() {
        return std::make_tuple(engine::field("startColor", &SimpleGradient::startColor),
                               engine::field("endColor", &SimpleGradient::endColor));
    }
};

// The colours of a theme, as read from its file.
struct HelixThemeColors {
    engine::Color platformColor = engine::Color::white();
    engine::Color finalPlatformColor = engine::Color::white();
    engine::Color badPlatformColor = engine::Color::white();
    engine::Color ballColor = engine::Color::white();
    engine::Color cylinderColor = engine::Color::white();
    SimpleGradient skyColor;

    static constexpr auto fields() {
        return std::make_tuple(engine::field("platformColor", &HelixThemeColors::platformColor),
                               engine::field("finalPlatformColor", &HelixThemeColors::finalPlatformColor),
                               engine::field("badPlatformColor", &HelixThemeColors::badPlatformColor),
                               engine::field("ballColor", &HelixThemeColors::ballColor),
                               engine::field("cylinderColor", &HelixThemeColors::cylinderColor),
                               engine::field("skyColor", &HelixThemeColors::skyColor));
    }
};

class HelixTheme : public engine::Asset, public HelixThemeColors {
public:
    static constexpr const char* kSkyStartProperty = "_Color1";
    static constexpr const char* kSkyEndProperty = "_Color2";

    // Materials in order: good, final, bad, cylinder, ball, trail, sky. The first six take their
    // main colour (the trail the ball's), the sky its two gradient ends. Unset entries are skipped.
    void Apply(const std::vector<engine::Ref<engine::Material>>& materials) const;

    static std::shared_ptr<HelixTheme> parse(const std::string& text, const std::string& path, std::string& error);
};

class HelixThemeApplicator : public engine::Component {
public:
    std::vector<engine::Ref<HelixTheme>> themes;
    engine::Ref<engine::Material> goodMaterial;
    engine::Ref<engine::Material> finalMaterial;
    engine::Ref<engine::Material> badMaterial;
    engine::Ref<engine::Material> ballMaterial;
    engine::Ref<engine::Material> cylinderMaterial;
    engine::Ref<engine::Material> trailMaterial;
    engine::Ref<engine::Material> skyMaterial;

    HelixThemeApplicator() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Applies a theme drawn uniformly with the engine's random generator; nothing without themes.
    void start() override;
    // The index of the theme applied last; -1 before.
    int appliedTheme() const { return applied_; }

private:
    int applied_ = -1;
};

}  // namespace Gyrelle
