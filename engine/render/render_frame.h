#pragma once
// The plain description of one rendered frame that the scene side hands to a render backend:
// per camera its matrices and an ordered list of draws, the lighting, and screen-space overlay
// batches (UI). Pointers are valid only during RenderBackend::render.

#include "engine/core/math.h"
#include "engine/render/enum_json.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Material;
class Texture;

struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color color = Color::white();
};

struct DrawItem {
    // A mesh draw (mesh set) or a dynamic draw: triangles of RenderFrame::dynamicVertices.
    const Mesh* mesh = nullptr;
    int submesh = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    Matrix4x4 model;
    const Material* material = nullptr;
    int queue = 2000;
    float depth = 0;  // view depth of the draw's centre, for ordering
    bool castShadows = true;
    bool receiveShadows = true;
};

enum class ClearMode { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ShadowView {
    bool enabled = false;
    Matrix4x4 viewProjection;  // world to light clip space
    float texelWorldSize = 0;
    int mapSize = 0;  // pixels per side
    std::vector<DrawItem> casters;
};

struct CameraPass {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // pixels, bottom-left
    ClearMode clear = ClearMode::Skybox;
    Color background;
    // In draw order: opaque queues front to back by material, then transparent back to front.
    std::vector<DrawItem> draws;
    ShadowView shadow;
};

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct FrameLighting {
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor = Color::black();  // colour x intensity
    float shadowStrength = 1;
    bool softShadows = true;
    Color ambientSky, ambientEquator, ambientGround;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor;
    float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
    const Material* sky = nullptr;
    const Texture* reflection = nullptr;  // a cube map, or null for the sky colours
    float reflectionIntensity = 1;
};

// Screen-space triangles in pixels (origin bottom-left), alpha blended in order over the scene.
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};
struct OverlayBatch {
    const Texture* texture = nullptr;  // null: plain colour; R8 textures act as coverage
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool clip = false;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};
struct OverlayDrawList {
    std::vector<OverlayVertex> vertices;
    std::vector<OverlayBatch> batches;
    void clear() {
        vertices.clear();
        batches.clear();
    }
    // Appends an axis-aligned quad (two triangles), merging with the last batch when it can.
    void addQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);
    // Appends one untextured triangle with a colour at each corner, merging like addQuad.
    void addTriangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c);
};

struct RenderFrame {
    int width = 0, height = 0;
    FrameLighting lighting;
    std::vector<CameraPass> cameras;  // in camera depth order
    std::vector<DynamicVertex> dynamicVertices;
    const OverlayDrawList* overlay = nullptr;
    // The shadow map is sized to the frame, soft shadows filter only where a penumbra is, the sky
    // shades only the pixels the opaque draws leave uncovered, and a software rasteriser draws
    // without multisampling. Off: the full map and filter, the sky first, multisampling.
    bool savings = true;
};

struct RenderStats {
    int drawCalls = 0;        // every draw call issued, shadow and sky passes included
    int shadowDrawCalls = 0;
    int triangles = 0;
    int cameras = 0;
};

template <>
struct EnumNames<ClearMode> {
    static constexpr std::pair<ClearMode, const char*> names[] = {
        {ClearMode::Skybox, "Skybox"}, {ClearMode::SolidColor, "SolidColor"}, {ClearMode::Depth, "Depth"}, {ClearMode::Nothing, "Nothing"}};
};
template <>
struct JsonCodec<ClearMode> : NamedEnumCodec<ClearMode> {};
template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<FogMode, const char*> names[] = {
        {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"}, {FogMode::ExponentialSquared, "ExponentialSquared"}};
};
template <>
struct JsonCodec<FogMode> : NamedEnumCodec<FogMode> {};

}  // namespace engine
