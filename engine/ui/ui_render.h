#pragma once
// Draws the UI mesh through the renderer. Screen-space-camera canvases draw as triangles in
// the canvas plane inside the camera's pass, with unlit transparent materials at render queue
// 4000 + the canvas's sorting order (kept within 3001..4998), so 3D models inside the canvas
// with queue 4999 draw above the UI, and the UI above the scene's ordinary queues. Overlay
// canvases go into the renderer's overlay list, drawn over every camera. Glyph atlas pages
// become R8 textures, uploaded again when a page changes.

#include "engine/render/renderer.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Material;
class Texture;
struct UiDrawCommand;
struct UiMesh;

// Added to every root canvas: hands its part of the UI mesh to the camera passes.
class CanvasRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void collectDraws(DrawCollector& out) const override;
};

// Textures and materials for the UI's draw commands, kept per engine by the UI system.
class UiRenderResources {
public:
    // Copies changed glyph atlas pages into their textures.
    void syncGlyphPages(Engine& engine);
    const Texture* textureFor(Engine& engine, const UiDrawCommand& command);
    const Material* materialFor(Engine& engine, const UiDrawCommand& command, int queue);
    // Fills the renderer's overlay list with the overlay canvases' commands.
    void submitOverlay(Engine& engine, const UiMesh& mesh);

private:
    std::shared_ptr<Texture> white_;
    std::vector<std::shared_ptr<Texture>> glyphPages_;
    std::vector<uint32_t> glyphVersions_;
    std::map<std::pair<const Texture*, int>, std::shared_ptr<Material>> materials_;
};

int uiRenderQueue(int sortingOrder);

}  // namespace engine
