/*
 * Builds the complete GLSL text of each built-in program as strings; nothing here calls GL.
 * Callers ask for a vertex and a fragment source by program kind, and each answer is the version
 * prefix followed by one or two shader bodies. Lit and unlit surfaces share the mesh vertex shader
 * and a common fragment block, so the varyings and uniforms declared there must stay in step with
 * both fragment bodies. The bodies carry no version line and use only syntax that desktop GLSL 330
 * and GLSL ES 300 both accept.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl {

namespace {

// Must come first in the joined source, because the bodies open with a newline and GLSL ES 300
// wants the version directive on the very first line. ES fragment shaders have no default
// precision for float or sampler2DShadow, so without these lines the lit program would not compile
// there.
std::string prefix(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Attribute locations are fixed here and must match the vertex array setup. The normal leaves
// unnormalised, since interpolation would change its length anyway; the lit shader normalises it
// per pixel. uMainTexST scales with xy, then offsets with zw: (2, 2, 0.5, 0) takes UV (0.25, 0.5)
// to (1, 1).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Shared by lit and unlit surfaces: inputs, fog and the sky colours used for reflections.
const char* kSurfaceCommon = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform int uFogMode;          // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;       // density, start, end
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;

// The sky seen along a direction: the bottom colour at and below the horizon, rising
// towards the top colour (as the sky shader draws it with its default exponent).
vec3 skyColor(vec3 dir) {
    return mix(uSkyBottom, uSkyTop, 1.0 - pow(1.0 - clamp(dir.y, 0.0, 1.0), 5.0));
}

float fogFactor(float dist) {
    if (uFogMode == 1) return clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return clamp(exp(-uFogParams.x * dist), 0.0, 1.0);
    if (uFogMode == 3) { float d = uFogParams.x * dist; return clamp(exp(-d * d), 0.0, 1.0); }
    return 1.0;
}
)";

// Relies on the common block placed before it for inputs, fog and skyColor. Diffuse reaches zero
// only at ndl -0.3, and a surface edge-on to the sun still gets 0.3 / 1.3, about 0.23. The shadow
// lookup moves 1.5 texels along the normal when facing the sun and 3.5 when edge-on; points
// outside the map count as lit. Glossiness 0.5 gives a specular power of 2^6 = 64, and step()
// removes highlights from faces turned away. The shoulder maps 1.0 to about 0.93. Fog is mixed in
// after it, so distant surfaces reach the exact fog colour.
const char* kLitFragment = R"(
uniform int uLocked;
uniform float uGlossiness;
uniform float uReflectivity;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform int uShadowsOn;
uniform int uReceiveShadows;
uniform int uSoftShadows;      // 0 hard, 1 soft, 2 soft where a rim test finds a penumbra
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform samplerCube uReflection;
uniform int uHasReflection;
uniform float uReflectionIntensity;

const vec2 kPoisson[12] = vec2[](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

const vec2 kRim[4] = vec2[](vec2(-1.6, -1.6), vec2(1.6, -1.6), vec2(-1.6, 1.6), vec2(1.6, 1.6));

// Shadows fade out towards the edge of the shadow map.
float edgeFade(vec2 c) {
    vec2 edge = min(c, 1.0 - c);
    return clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
}

float sunShadow(vec3 n, float ndl) {
    // Normal offset against acne, growing on surfaces that turn away from the sun.
    vec3 p = vWorldPos + n * uShadowTexel * (1.5 + 2.0 * (1.0 - clamp(ndl, 0.0, 1.0)));
    vec4 s = uShadowMatrix * vec4(p, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (c.z >= 1.0 || c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0) return 1.0;
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float depth = c.z - 0.0008;
    if (uSoftShadows == 0) return texture(uShadowMap, vec3(c.xy, depth));
    if (uSoftShadows == 2) {
        // Four filtered taps on the rim of the kernel: all lit or all shaded is no penumbra.
        float rim = 0.0;
        for (int i = 0; i < 4; ++i) rim += texture(uShadowMap, vec3(c.xy + kRim[i] * texel, depth));
        if (rim < 0.001 || rim > 3.999) return mix(1.0, rim * 0.25, edgeFade(c.xy));
    }
    float sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += texture(uShadowMap, vec3(c.xy + kPoisson[i] * texel * 2.2, depth));
    return mix(1.0, sum / 12.0, edgeFade(c.xy));
}

vec3 ambientLight(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}

// Light above 0.8 rolls off towards 1 instead of clipping, so bright lit surfaces keep
// their shading.
vec3 shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

vec3 lockedLook(vec3 c) {
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    return vec3(0.18 + luma * 0.42);
}

void main() {
    vec4 albedo = uColor * texture(uMainTex, vUV) * vColor;
    if (uLocked == 1) albedo.rgb = lockedLook(albedo.rgb);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toCamera = uCameraPos - vWorldPos;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    vec3 l = -uSunDir;
    float ndl = dot(n, l);

    // Wrapped diffuse keeps the shadow side soft and readable.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    float shadow = 1.0;
    if (uShadowsOn == 1 && uReceiveShadows == 1) shadow = mix(1.0, sunShadow(n, ndl), uShadowStrength);
    vec3 h = normalize(l + v);
    float specPower = exp2(1.0 + 10.0 * uGlossiness);
    float spec = pow(max(dot(n, h), 0.0), specPower) * uGlossiness * 0.6 * step(0.0, ndl);

    vec3 color = albedo.rgb * ambientLight(n) + uSunColor * (albedo.rgb * diffuse + vec3(spec)) * shadow;

    vec3 r = reflect(-v, n);
    vec3 env = uHasReflection == 1 ? texture(uReflection, r).rgb : skyColor(r);
    float fresnel = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 4.0);
    float reflectAmount = clamp(uReflectivity + fresnel * (0.08 + 0.25 * uGlossiness), 0.0, 1.0) * uReflectionIntensity;
    color = shoulder(mix(color, env * (0.6 + 0.4 * shadow), reflectAmount));

    color = mix(uFogColor, color, fogFactor(dist));
    fragColor = vec4(color, albedo.a);
}
)";

// Fog changes only rgb; alpha goes out as computed. Additive surfaces are scaled rather than
// mixed, because mixing would add the fog colour on top of the fogged background behind them.
const char* kUnlitFragment = R"(
uniform int uAdditive;
void main() {
    vec4 c = uColor * texture(uMainTex, vUV) * vColor;
    float f = fogFactor(length(uCameraPos - vWorldPos));
    // Additive light fades to nothing in fog; everything else fades to the fog colour.
    c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

// Makes one oversized triangle from vertex ids 0 to 2, with corners (-1, -1), (3, -1) and (-1, 3),
// which covers the whole viewport without a vertex buffer. With z equal to w the depth is exactly
// 1, the far plane, so a strict less-than depth test would reject it against a buffer cleared to
// 1.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel to a world point on the far plane and takes the direction from the camera,
// so uInvViewProj must include the camera's translation. With exponent 5, a direction whose y is
// 0.5 is already 1 - 0.5^5, about 97 percent, top colour. Keep the formula in step with skyColor,
// or reflections will differ from the drawn sky.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uExponent;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = 1.0 - pow(1.0 - clamp(dir.y, 0.0, 1.0), uExponent);
    fragColor = vec4(mix(uSkyBottom, uSkyTop, t), 1.0);
}
)";

// Reads only the position, at the same location as the mesh shader, so the same vertex arrays
// serve both. For shadows to line up, uViewProj here has to be the transform the lit shader
// receives as uShadowMatrix.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Depth is written by the rasteriser, so the constant colour has no effect on the shadow lookup.
const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions run from (0, 0) at the bottom left to uScreenSize at the top right: on an 800 by 600
// screen, (400, 300) lands at the centre. Location 1 is left out so that UV and colour keep the
// numbers they have in the mesh shader.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture times vertex colour, without fog or lighting; with a white texture bound, the vertex
// colour shows unchanged.
const char* kOverlayFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV) * vColor; }
)";

}  // namespace

// The switch has no default, so compilers that check enum switches can warn when a new kind is
// left out.
std::string vertexSource(ProgramKind kind, bool gles) {
    switch (kind) {
        case ProgramKind::Lit:
        case ProgramKind::Unlit: return prefix(gles) + kMeshVertex;
        case ProgramKind::Sky: return prefix(gles) + kSkyVertex;
        case ProgramKind::Shadow: return prefix(gles) + kShadowVertex;
        case ProgramKind::Overlay: return prefix(gles) + kOverlayVertex;
    }
    // Reached only by a value outside the enum; the empty result holds no shader.
    return {};
}

// Must be paired with vertexSource for the same kind and the same gles flag, as the stages link by
// matching varying names and versions.
std::string fragmentSource(ProgramKind kind, bool gles) {
    switch (kind) {
        // The common block has to precede the body, since GLSL needs names declared before use.
        case ProgramKind::Lit: return prefix(gles) + kSurfaceCommon + kLitFragment;
        case ProgramKind::Unlit: return prefix(gles) + kSurfaceCommon + kUnlitFragment;
        case ProgramKind::Sky: return prefix(gles) + kSkyFragment;
        case ProgramKind::Shadow: return prefix(gles) + kShadowFragment;
        case ProgramKind::Overlay: return prefix(gles) + kOverlayFragment;
    }
    return {};
}

}  // namespace engine::gl
