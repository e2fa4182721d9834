#pragma once
// GLSL of the built-in programs, written once for GLSL 330 core and GLSL 300 es (the prefix
// differs only).

#include <string>

namespace engine::gl {

enum class ProgramKind { Lit, Unlit, Sky, Shadow, Overlay };

std::string vertexSource(ProgramKind kind, bool gles);
std::string fragmentSource(ProgramKind kind, bool gles);

}  // namespace engine::gl
