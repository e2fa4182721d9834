/*
 * Turns an image's rectangle into quads: one white quad without a sprite, up to nine for a sliced
 * sprite with a border, otherwise one textured quad. Positions are in the element's local space
 * and texture cuts in sprite pixels, which Sprite::uvAt converts.
 */
#include "engine/ui/ui_image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

#include <algorithm>

namespace engine {

namespace {

// Canvas units of a sprite border: 100 sprite pixels per unit at the reference density.
constexpr float kReferencePixelsPerUnit = 100;

void addSliced(UiMeshBuilder& builder, const Rect& r, const Sprite& s, Color color, bool fillCenter,
               float multiplier, const Ref<Sprite>& sprite) {
    // A sprite of 200 pixels per unit with multiplier 1 gives 0.5, so a border of 24 pixels is 12
    // units wide. Values of zero or less fall back to 100 and 1, which also avoids a division by
    // zero.
    const float unitsPerPixel = kReferencePixelsPerUnit / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100) /
                                (multiplier > 0 ? multiplier : 1);
    float left = s.border.x * unitsPerPixel, bottom = s.border.y * unitsPerPixel;
    float right = s.border.z * unitsPerPixel, top = s.border.w * unitsPerPixel;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
        // Borders of 24 and 24 in a width of 30 give k = 0.625, so 15 each; the middle column is
        // then empty and addQuad drops it.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    const Rect& p = s.rect;
    // The texture is cut at the unshrunk border, so a shrunk corner still shows its whole picture,
    // only smaller.
    const float us[4] = {p.x, p.x + s.border.x, p.xMax() - s.border.z, p.xMax()};
    const float vs[4] = {p.y, p.y + s.border.y, p.yMax() - s.border.w, p.yMax()};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            builder.addQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, s.uvAt({us[ix], vs[iy]}),
                            s.uvAt({us[ix + 1], vs[iy + 1]}), color, UiTexture::Sprite, sprite);
        }
}

}  // namespace

void UiImage::populateMesh(UiMeshBuilder& builder, const UiDrawContext&) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Color c = drawColor();
    if (!sprite) {
        builder.addQuad(r.min(), r.max(), {0, 0}, {1, 1}, c, UiTexture::White);
        return;
    }
    const Sprite& s = *sprite;
    // Slicing comes first, so preserveAspect has no effect here. A sliced image whose sprite has
    // no border is drawn as a simple one.
    if (type == ImageType::Sliced && s.hasBorder()) return addSliced(builder, r, s, c, fillCenter, pixelsPerUnitMultiplier, sprite);
    if (preserveAspect && s.rect.width > 0 && s.rect.height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = s.rect.width / s.rect.height;
        // The rectangle is too wide for the sprite, so the height stays and the width shrinks
        // about the centre: a square sprite in 200 x 100 becomes 100 x 100 with 50 free on either
        // side. The other branch does the same for the height.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.center().x - w * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.center().y - h * 0.5f, r.width, h};
        }
    }
    builder.addQuad(r.min(), r.max(), s.uvAt(s.rect.min()), s.uvAt(s.rect.max()), c, UiTexture::Sprite, sprite);
}

}  // namespace engine
