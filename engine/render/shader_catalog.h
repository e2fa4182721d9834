#pragma once
// The built-in shaders a material can name, with how they draw and their default queue.
//
//   "Standard"               lit: main colour "_Color" x "_MainTex" (tiled by the vector
//                            "_MainTex_ST") x vertex colour, shadows,
//                            fog, "_Glossiness" (0..1), "_Reflectivity" (cube map share),
//                            "_Locked" = 1 greys the model
//   "Standard/Transparent"   the same, alpha blended (queue 3000)
//   "Shredder/LevelColor"    lit; its colour is the level palette entry "_ShredderColor"
//                            (an index; see levelPaletteColor) times "_Color"
//   "Unlit/Color", "Unlit/Texture", "Unlit/Transparent"
//   "Particles/Alpha Blended", "Particles/Additive"   vertex colour x "_MainTex" x "_Color"
//   "Skybox/Gradient"        sky material: "_Color1" overhead, "_Color2" at and below the
//                            horizon, blended by 1 - (1 - height)^"_Exponent" (default 5)
// Unknown names draw as "Standard" (the material loader warns).

#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace engine {

enum class ShaderLighting { Lit, Unlit, Sky };
enum class BlendMode { Opaque, Alpha, Additive };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int GeometryLast = 2500;  // queues above this draw back to front
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderInfo {
    std::string_view name;
    ShaderLighting lighting;
    BlendMode blend;
    int defaultQueue;
    bool levelColor = false;
    bool particle = false;
};

// The entry for `name`, or null when there is none.
const ShaderInfo* findShader(std::string_view name);
const ShaderInfo& standardShader();

// The level colour for a "_ShredderColor" index: a palette of 12 clear, friendly colours,
// repeating (negative indices count from the end).
Color levelPaletteColor(int index);
constexpr int kLevelPaletteSize = 12;

// How "_Locked" = 1 shows a colour: desaturated and darkened.
Color lockedColor(const Color& color);

}  // namespace engine
