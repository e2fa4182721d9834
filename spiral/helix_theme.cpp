/*
 * Draws one theme and writes its colours into materials shared by the scene; parse turns a theme's
 * JSON into the asset, and start hands Apply the materials in the order its colour table expects.
 */
#include "spiral/helix_theme.h"

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace Gyrelle {

void HelixTheme::Apply(const std::vector<engine::Ref<engine::Material>>& materials) const {
    const engine::Color main[] = {platformColor, finalPlatformColor, badPlatformColor,
                                  cylinderColor, ballColor,          ballColor};
    for (size_t i = 0; i < std::size(main) && i < materials.size(); ++i)
        if (materials[i]) materials[i]->setColor(main[i]);
    if (materials.size() > 6 && materials[6]) {
        materials[6]->setColor(kSkyStartProperty, skyColor.startColor);
        materials[6]->setColor(kSkyEndProperty, skyColor.endColor);
    }
}

std::shared_ptr<HelixTheme> HelixTheme::parse(const std::string& text, const std::string& path, std::string& error) {
    HelixThemeColors colors;
    std::string why;
    if (!engine::fromJson(text, colors, &why)) {
        error = path + ": " + why;
        return nullptr;
    }
    auto theme = std::make_shared<HelixTheme>();
    // Assigns only the colour base of the new theme; the Asset part stays as constructed.
    static_cast<HelixThemeColors&>(*theme) = colors;
    return theme;
}

void HelixThemeApplicator::start() {
    if (themes.empty()) return;
    applied_ = engine().random().range(0, int(themes.size()));
    // The draw counts unset entries too; drawing one leaves the materials as they were.
    if (!themes[size_t(applied_)]) return;
    themes[size_t(applied_)]->Apply(
        {goodMaterial, finalMaterial, badMaterial, cylinderMaterial, ballMaterial, trailMaterial, skyMaterial});
}

}  // namespace Gyrelle
