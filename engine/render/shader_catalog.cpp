/*
 * Looks up built-in shaders in a fixed table and computes two kinds of model colour: palette
 * entries by index and the grey of locked models. Nothing here changes at run time, so the
 * functions keep no state and can be called in any order.
 */
#include "engine/render/shader_catalog.h"

#include <array>

namespace engine {

namespace {
// "Standard" must stay first, because standardShader() returns entry 0. The two trailing flags are
// levelColor and particle, false where left out. The array size must grow with the list.
const std::array<ShaderInfo, 10> kShaders = {{
    {"Standard", ShaderLighting::Lit, BlendMode::Opaque, RenderQueue::Geometry},
    {"Standard/Transparent", ShaderLighting::Lit, BlendMode::Alpha, RenderQueue::Transparent},
    {"Shredder/LevelColor", ShaderLighting::Lit, BlendMode::Opaque, RenderQueue::Geometry, true},
    {"Unlit/Color", ShaderLighting::Unlit, BlendMode::Opaque, RenderQueue::Geometry},
    {"Unlit/Texture", ShaderLighting::Unlit, BlendMode::Opaque, RenderQueue::Geometry},
    {"Unlit/Transparent", ShaderLighting::Unlit, BlendMode::Alpha, RenderQueue::Transparent},
    {"Particles/Alpha Blended", ShaderLighting::Unlit, BlendMode::Alpha, RenderQueue::Transparent, false, true},
    {"Particles/Additive", ShaderLighting::Unlit, BlendMode::Additive, RenderQueue::Transparent, false, true},
    {"Skybox/Gradient", ShaderLighting::Sky, BlendMode::Opaque, RenderQueue::Background},
    {"Sprites/Default", ShaderLighting::Unlit, BlendMode::Alpha, RenderQueue::Transparent, false, true},
}};

// Bright, slightly warm colours that read well under the soft light and fog.
constexpr std::array<Color, kLevelPaletteSize> kLevelPalette = {{
    {0.95f, 0.33f, 0.30f},  // coral red
    {0.99f, 0.62f, 0.20f},  // orange
    {0.98f, 0.84f, 0.25f},  // sunflower
    {0.55f, 0.82f, 0.30f},  // lime
    {0.22f, 0.72f, 0.52f},  // jade
    {0.20f, 0.74f, 0.82f},  // turquoise
    {0.27f, 0.55f, 0.92f},  // sky blue
    {0.45f, 0.40f, 0.90f},  // indigo
    {0.70f, 0.42f, 0.88f},  // violet
    {0.93f, 0.42f, 0.70f},  // pink
    {0.60f, 0.45f, 0.35f},  // cocoa
    {0.62f, 0.68f, 0.74f},  // steel
}};
}  // namespace

// The match is exact, including case. The pointer refers to the static table, so callers never
// free it.
const ShaderInfo* findShader(std::string_view name) {
    for (const auto& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

const ShaderInfo& standardShader() { return kShaders[0]; }

Color levelPaletteColor(int index) {
    // In C++ the remainder keeps the sign of the index: 14 gives 2, but -1 gives -1, which the
    // next line turns into 11.
    int i = index % kLevelPaletteSize;
    if (i < 0) i += kLevelPaletteSize;
    return kLevelPalette[size_t(i)];
}

Color lockedColor(const Color& c) {
    // The weights follow perceived brightness, green counting most. The result is squeezed into
    // 0.18..0.60: black becomes 0.18, white 0.60 and pure red about 0.31. Alpha is kept.
    float luma = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    float grey = 0.18f + luma * 0.42f;
    return {grey, grey, grey, c.a};
}

}  // namespace engine
