#pragma once
// The UI's geometry for one frame, as plain data: quads in the root canvas's local space
// (canvas units) with colours and texture coordinates, in draw order, grouped into commands
// that share a texture. The renderer maps canvas space to the world (or to screen pixels) with
// the root canvas's transform and draws the commands in order.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Sprite;

enum class UiTexture { White, Sprite, Glyphs };

struct UiVertex {
    Vector3 position;  // root canvas space
    Vector2 uv;
    Color color;
};

struct UiDrawCommand {
    UiTexture texture = UiTexture::White;
    Ref<Sprite> sprite;  // UiTexture::Sprite
    int glyphPage = 0;   // UiTexture::Glyphs: page of the text engine's atlas
    Canvas* canvas = nullptr;  // root canvas whose space the vertices are in
    int sortingOrder = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// Appends one element's quads: transforms them from the element's space to canvas space,
// clips them to the current mask rectangle and multiplies in the group alpha.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiMesh& mesh) : mesh_(mesh) {}

    void beginElement(const Matrix4x4& toCanvas, Canvas* root, int sortingOrder, float alpha, const Rect* clip);
    // A quad from min to max in the element's local space. uvMin belongs to the lower-left
    // corner, uvMax to the upper-right.
    void addQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, UiTexture texture,
                 const Ref<Sprite>& sprite = {}, int glyphPage = 0);

private:
    UiMesh& mesh_;
    Matrix4x4 toCanvas_;
    Canvas* root_ = nullptr;
    int sortingOrder_ = 0;
    float alpha_ = 1;
    bool clipping_ = false;
    Rect clip_;
};

}  // namespace engine
