/*
 * Lays out a string and emits one quad per glyph. populateMesh() asks currentLayout() for the
 * layout, which is kept with a key of its inputs and rebuilt only when one differs. The returned
 * reference is to that cached layout, so a later rebuild overwrites it.
 */
#include "engine/ui/text.h"

#include "engine/core/dump.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

Text::Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

const TextLayout& Text::currentLayout(TextEngine& engine, float pixelsPerUnit) {
    RectTransform* rt = rectTransform();
    Key key{text,     fontSize,    alignment,    horizontalOverflow,         lineSpacing, pixelsPerUnit,
            rt ? rt->rect() : Rect{}, language, shrinkToFit, minFontScale, engine.atlas().generation()};
    if (hasLayout_ && key == key_) return layout_;
    TextSettings settings;
    settings.fontSize = static_cast<float>(fontSize);
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.language = language;
    if (shrinkToFit && rt)
        settings.fontSize = engine.fittingFontSize(text, settings, key.rect.size(), float(fontSize) * minFontScale);
    laidOutFontSize_ = settings.fontSize;
    layout_ = engine.layout(text, settings, key.rect.min(), key.rect.size());
    // Laying out may itself move the atlas to a new generation; keeping the older number in the
    // key would force another rebuild at the next call.
    key.atlasGeneration = layout_.atlasGeneration;
    key_ = std::move(key);
    hasLayout_ = true;
    return layout_;
}

// Measures at the full `fontSize`, ignoring `shrinkToFit`.
float Text::preferredWidth(TextEngine& engine) {
    TextSettings settings;
    settings.fontSize = static_cast<float>(fontSize);
    settings.language = language;
    return engine.measureWidth(text, settings);
}

void Text::populateMesh(UiMeshBuilder& builder, const UiDrawContext& context) {
    if (!context.text || text.empty()) return;
    const TextLayout& laid = currentLayout(*context.text, context.pixelsPerUnit);
    // The colour is applied here and is not in the key, so a tint fade does not cause a new
    // layout.
    const Color c = drawColor();
    for (const GlyphQuad& q : laid.quads) builder.addQuad(q.min, q.max, q.uvMin, q.uvMax, c, UiTexture::Glyphs, {}, q.page);
}

void Text::describeForDump(DumpEntry& entry) const { entry.json["text"] = text; }

}  // namespace engine
