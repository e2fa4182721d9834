#pragma once
// Compiled built-in programs and their uniform locations (-1 when a program lacks one).
// GL names are plain unsigned ints so this header needs no GL include.

#include "engine/render/gl/gl_shader_sources.h"

#include <array>
#include <string>

namespace engine::gl {

struct Uniforms {
    int model = -1, viewProj = -1, normalMatrix = -1, color = -1, mainTex = -1, locked = -1, glossiness = -1,
        reflectivity = -1, cameraPos = -1, sunDir = -1, sunColor = -1, shadowStrength = -1, shadowsOn = -1,
        receiveShadows = -1, softShadows = -1, shadowMap = -1, shadowMatrix = -1, shadowTexel = -1, ambientSky = -1,
        ambientEquator = -1, ambientGround = -1, fogMode = -1, fogColor = -1, fogParams = -1, reflection = -1,
        hasReflection = -1, reflectionIntensity = -1, skyTop = -1, skyBottom = -1, invViewProj = -1, exponent = -1,
        screenSize = -1, additive = -1, mainTexST = -1;
};

struct Program {
    unsigned id = 0;
    Uniforms u;
};

class Programs {
public:
    // Compiles every program; false and `error` (with the GLSL log) on failure.
    bool build(bool gles, std::string& error);
    void release();
    const Program& get(ProgramKind kind) const { return programs_[size_t(kind)]; }

private:
    std::array<Program, 5> programs_{};
};

}  // namespace engine::gl
