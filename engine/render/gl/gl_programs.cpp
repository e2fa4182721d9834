/*
 * Compiles and links the built-in shader programs, one per ProgramKind, and records where each one
 * keeps its uniforms. build() takes each kind through compile, link and locate, stores the result
 * in programs_ and assigns the texture units; the first failure stops it with a message in error.
 * Both build() and release() need a current GL context. Callers fetch a finished program through
 * get().
 */
#include "engine/render/gl/gl_programs.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

namespace {

// Returns the shader, which the caller must delete, or 0 with the stage name and GLSL log in
// error. A failed shader is deleted here.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Zero-filled and at least one character long, so the text stays terminated even when the
        // driver reports an empty log.
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Uniforms locate(GLuint p) {
    // GL returns -1 for a name the linked program does not use, including a uniform the compiler
    // dropped. The strings must match the names in the shader sources exactly.
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    Uniforms u;
    u.model = at("uModel");
    u.viewProj = at("uViewProj");
    u.normalMatrix = at("uNormalMatrix");
    u.color = at("uColor");
    u.mainTex = at("uMainTex");
    u.locked = at("uLocked");
    u.glossiness = at("uGlossiness");
    u.reflectivity = at("uReflectivity");
    u.cameraPos = at("uCameraPos");
    u.sunDir = at("uSunDir");
    u.sunColor = at("uSunColor");
    u.shadowStrength = at("uShadowStrength");
    u.shadowsOn = at("uShadowsOn");
    u.receiveShadows = at("uReceiveShadows");
    u.softShadows = at("uSoftShadows");
    u.shadowMap = at("uShadowMap");
    u.shadowMatrix = at("uShadowMatrix");
    u.shadowTexel = at("uShadowTexel");
    u.ambientSky = at("uAmbientSky");
    u.ambientEquator = at("uAmbientEquator");
    u.ambientGround = at("uAmbientGround");
    u.fogMode = at("uFogMode");
    u.fogColor = at("uFogColor");
    u.fogParams = at("uFogParams");
    u.reflection = at("uReflection");
    u.hasReflection = at("uHasReflection");
    u.reflectionIntensity = at("uReflectionIntensity");
    u.skyTop = at("uSkyTop");
    u.skyBottom = at("uSkyBottom");
    u.invViewProj = at("uInvViewProj");
    u.exponent = at("uExponent");
    u.screenSize = at("uScreenSize");
    u.additive = at("uAdditive");
    u.mainTexST = at("uMainTexST");
    return u;
}

}  // namespace

bool Programs::build(bool gles, std::string& error) {
    // Runs over the slots of programs_, so the number here, the array size and the values of
    // ProgramKind have to change together.
    for (int k = 0; k < 5; ++k) {
        auto kind = ProgramKind(k);
        GLuint vs = compile(GL_VERTEX_SHADER, vertexSource(kind, gles), error);
        if (!vs) return false;
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource(kind, gles), error);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        // The linked program no longer needs its shaders. Deleting an attached shader only marks
        // it, and GL frees it along with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            error = std::string("program link: ") + log;
            glDeleteProgram(p);
            return false;
        }
        programs_[size_t(k)] = {p, locate(p)};
        // Samplers use fixed units: 0 main texture, 1 shadow map, 2 reflection cube.
        glUseProgram(p);
        // Uniform values stay with their program, so setting the units once is enough. Samplers of
        // different types must not share a unit at draw time, and all of them would start at 0.
        const Uniforms& u = programs_[size_t(k)].u;
        if (u.mainTex >= 0) glUniform1i(u.mainTex, 0);
        if (u.shadowMap >= 0) glUniform1i(u.shadowMap, 1);
        if (u.reflection >= 0) glUniform1i(u.reflection, 2);
    }
    glUseProgram(0);
    return true;
}

void Programs::release() {
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    // Back to id 0 and locations of -1, so a second call deletes nothing.
    programs_ = {};
}

}  // namespace engine::gl
