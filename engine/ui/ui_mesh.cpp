/*
 * Collects the quads of UI elements into one mesh in draw order. beginElement sets the transform,
 * root canvas, sorting order, alpha and clip that addQuad applies until the next beginElement.
 * addQuad drops what cannot be seen, moves the corners to canvas space, cuts them to the clip and
 * then extends the last command or opens a new one.
 */
#include "engine/ui/ui_mesh.h"

#include <cmath>

namespace engine {

void UiMeshBuilder::beginElement(const Matrix4x4& toCanvas, Canvas* root, int sortingOrder, float alpha, const Rect* clip) {
    toCanvas_ = toCanvas;
    root_ = root;
    sortingOrder_ = sortingOrder;
    alpha_ = alpha;
    clipping_ = clip != nullptr;
    // Copied, so the caller's rectangle need not outlive the call.
    if (clip) clip_ = *clip;
}

void UiMeshBuilder::addQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, UiTexture texture,
                            const Ref<Sprite>& sprite, int glyphPage) {
    // Callers may pass empty quads, as slicing does for a side without a border; they end here.
    if (max.x <= min.x || max.y <= min.y) return;
    color.a *= alpha_;
    if (color.a <= 0) return;
    auto at = [&](float x, float y) { return toCanvas_.multiplyPoint3x4({x, y, 0}); };
    // Lower-left, upper-left, upper-right, lower-right: the texture coordinates and the index
    // pattern below rely on this order.
    Vector3 corners[4] = {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
    Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};

    if (clipping_) {
        // Clipping by the mask works on axis-aligned quads (the usual case); a turned quad is
        // kept whole or dropped whole.
        const bool axisAligned = std::fabs(corners[0].x - corners[1].x) < 1e-4f && std::fabs(corners[0].y - corners[3].y) < 1e-4f;
        Vector2 lo{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
        Vector2 hi{std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
        Rect bounds = Rect::fromMinMax(lo, hi);
        Rect kept = Rect::intersection(bounds, clip_);
        if (kept.width <= 0 || kept.height <= 0) return;
        if (axisAligned && !(kept == bounds)) {
            // Texture coordinates follow the cut linearly; a mirrored quad swaps its corners.
            const bool flipX = corners[0].x > corners[2].x, flipY = corners[0].y > corners[2].y;
            // Maps a canvas position back to the quad's texture range. For a quad from 0 to 100
            // with u from 0 to 0.5, a cut at 60 gives tx = 0.6 and u = 0.3; mirrored, tx becomes
            // 0.4 and u = 0.2.
            auto uvAt = [&](float x, float y) {
                float tx = (x - bounds.x) / bounds.width, ty = (y - bounds.y) / bounds.height;
                if (flipX) tx = 1 - tx;
                if (flipY) ty = 1 - ty;
                return Vector2{uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
            };
            const float z = corners[0].z;
            // The kept rectangle is written unmirrored, so the texture coordinates of the four
            // corners must be worked out again, not just those that moved.
            corners[0] = {kept.x, kept.y, z};
            corners[1] = {kept.x, kept.yMax(), z};
            corners[2] = {kept.xMax(), kept.yMax(), z};
            corners[3] = {kept.xMax(), kept.y, z};
            for (int i = 0; i < 4; ++i) uvs[i] = uvAt(corners[i].x, corners[i].y);
        }
    }

    // Only the last command is tried, because joining an earlier one would change the draw order:
    // white, sprite, white stays three commands.
    const bool sameBatch = !mesh_.commands.empty() && mesh_.commands.back().texture == texture &&
                           mesh_.commands.back().canvas == root_ && mesh_.commands.back().sortingOrder == sortingOrder_ &&
                           mesh_.commands.back().glyphPage == glyphPage && mesh_.commands.back().sprite == sprite;
    if (!sameBatch) {
        UiDrawCommand command;
        command.texture = texture;
        command.sprite = sprite;
        command.glyphPage = glyphPage;
        command.canvas = root_;
        command.sortingOrder = sortingOrder_;
        // As the last command alone grows, its indices stay one unbroken run from here.
        command.firstIndex = static_cast<uint32_t>(mesh_.indices.size());
        mesh_.commands.push_back(command);
    }
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i < 4; ++i) mesh_.vertices.push_back({corners[i], uvs[i], color});
    // Clockwise front faces, seen from the camera (lower-left, upper-left, upper-right, ...).
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(base + i);
    mesh_.commands.back().indexCount += 6;
}

}  // namespace engine
