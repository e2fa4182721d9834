#pragma once
// A picture for UI images: a texture (or a part of it) with an optional nine-slice border that
// keeps its corners unscaled (rounded panels, buttons).
//
// Loaded by content path: "<name>.png" is the whole texture without a border;
// "<name>.sprite.json" is {"texture": "<path>.png", "border": [left, bottom, right, top],
// "pixelsPerUnit": 100}; "generated:rounded?radius=R&size=S" is a white rounded square of S
// pixels with corners of radius R and a border of R on every side, made at run time;
// "generated:star?size=S&points=P&inner=F" is a white star of S pixels with P tips pointing up
// and inner corners at F times its radius (defaults 64, 5, 0.48), without a border.

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine {

class Texture;

class Sprite : public Asset {
public:
    Ref<Texture> texture;
    int textureWidth = 0;   // pixels
    int textureHeight = 0;
    Rect rect;              // the sprite's part of the texture, pixels, origin bottom-left
    Vector4 border{};       // left, bottom, right, top, pixels
    float pixelsPerUnit = 100;

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Texture coordinates of a pixel position (origin bottom-left) inside the texture; v = 0 is
    // the texture's top row, as for the glyph atlas (rows are uploaded top-down as stored).
    Vector2 uvAt(Vector2 pixel) const;
};

}  // namespace engine
