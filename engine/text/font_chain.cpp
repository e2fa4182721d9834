/*
 * Loads a manifest of font faces and answers which of them can draw a character. Each face is
 * opened twice over one file: a FreeType face for glyph lookup, metrics and bitmaps, and a
 * HarfBuzz font built on it for shaping. Both share one current pixel size, so a call that depends
 * on size sets it first. Font indices are positions among the faces that opened, in manifest
 * order, and that order breaks ties in the fallback search.
 */
#include "engine/text/font_chain.h"

#include "engine/core/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

// Holds the FreeType library so that it outlives the faces: the FontChain destructor body releases
// them first, and library_ is destroyed after it.
struct FontChain::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

namespace {

// "zh-TW" and "zh-Hant-HK" read as "zh-Hant", other Chinese as "zh-Hans", the rest by their
// primary subtag.
std::string normalizeLanguage(std::string_view language) {
    std::string lower;
    // Underscores become hyphens, so "zh_TW" turns into "zh-tw" and matches the "-tw" test below.
    for (char c : language) lower.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::string primary = lower.substr(0, lower.find('-'));
    if (primary == "zh") {
        for (const char* traditional : {"hant", "-tw", "-hk", "-mo"})
            if (lower.find(traditional) != std::string::npos) return "zh-hant";
        return "zh-hans";
    }
    return primary;
}

bool languageMatches(const std::string& faceLanguage, std::string_view language) {
    // An empty language on either side is no match, so a face without one can still win in
    // fontFor, but as a script match rather than a language match.
    if (faceLanguage.empty() || language.empty()) return false;
    return normalizeLanguage(faceLanguage) == normalizeLanguage(language);
}

bool contains(const std::vector<uint32_t>& scripts, uint32_t script) {
    for (uint32_t s : scripts)
        if (s == script) return true;
    return false;
}

}  // namespace

FontChain::FontChain(const std::filesystem::path& folder) : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        library_->ft = nullptr;
        log::error("FreeType could not be initialised; no text is drawn");
        return;
    }
    auto manifestPath = folder / "font_chain.json";
    std::ifstream in(manifestPath);
    if (!in) {
        log::error(format("{0}: missing; no text is drawn", manifestPath.string()));
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    auto manifest = nlohmann::json::parse(text.str(), nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("fonts") || !manifest["fonts"].is_array()) {
        log::error(format("{0}: $.fonts: expected an array of fonts", manifestPath.string()));
        return;
    }
    int index = 0;
    for (const auto& entry : manifest["fonts"]) {
        // The index advances for skipped entries too, so a logged position is the one in the
        // manifest and can differ from the font index.
        std::string where = format("{0}: $.fonts[{1}]", manifestPath.string(), index++);
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            log::error(where + ".file: expected a file name");
            continue;
        }
        auto face = std::make_unique<FontFace>();
        face->file = entry["file"].get<std::string>();
        face->faceIndex = entry.value("face", 0);
        face->language = entry.value("language", std::string());
        if (entry.contains("scripts") && entry["scripts"].is_array())
            for (const auto& tag : entry["scripts"])
                if (tag.is_string())
                    face->scripts.push_back(hb_script_from_string(tag.get<std::string>().c_str(), -1));
        auto path = (folder / face->file).string();
        // A face that fails to open is logged and left out, so faces_ holds opened faces and the
        // lookups need no null test.
        FT_Face ftFace = nullptr;
        if (FT_New_Face(library_->ft, path.c_str(), face->faceIndex, &ftFace) != 0) {
            log::error(format("{0}: cannot open {1} (face {2})", where, path, face->faceIndex));
            continue;
        }
        face->ftFace = ftFace;
        face->hbFont = hb_ft_font_create_referenced(ftFace);
        faces_.push_back(std::move(face));
    }
}

FontChain::~FontChain() {
    for (auto& face : faces_) {
        if (face->hbFont) hb_font_destroy(face->hbFont);
        // hb_ft_font_create_referenced took its own reference to the face.
        if (face->ftFace) FT_Done_Face(face->ftFace);
    }
}

bool FontChain::hasGlyph(int font, char32_t codepoint) const {
    // Accepting an out-of-range index lets fontFor pass previousFont straight in, even when it is
    // -1.
    if (font < 0 || font >= size()) return false;
    // FreeType returns glyph index 0 when the character map has no entry.
    return FT_Get_Char_Index(faces_[font]->ftFace, codepoint) != 0;
}

bool FontChain::covers(char32_t codepoint) const {
    for (int i = 0; i < size(); ++i)
        if (hasGlyph(i, codepoint)) return true;
    return false;
}

// Searches in three steps: faces listing the script, then previousFont, then the whole chain. In
// the first step a language match returns at once, while the first face with the script alone is
// remembered. If faces 1 and 2 both list Han and have the glyph, and face 2 is tagged "ja",
// Japanese text gets 2 and text with no language gets 1.
int FontChain::fontFor(char32_t codepoint, uint32_t script, std::string_view language, int previousFont) const {
    int scriptFont = -1;
    for (int i = 0; i < size(); ++i) {
        if (!contains(faces_[i]->scripts, script) || !hasGlyph(i, codepoint)) continue;
        if (languageMatches(faces_[i]->language, language)) return i;
        if (scriptFont < 0) scriptFont = i;
    }
    if (scriptFont >= 0) return scriptFont;
    if (hasGlyph(previousFont, codepoint)) return previousFont;
    for (int i = 0; i < size(); ++i)
        if (hasGlyph(i, codepoint)) return i;
    return -1;
}

void FontChain::setPixelSize(int font, int pixelSize) {
    FontFace& f = *faces_[font];
    // The size is state of the face, and the last caller's value stays. The early return spares
    // repeated calls for the same size.
    if (f.pixelSize == pixelSize) return;
    FT_Set_Pixel_Sizes(f.ftFace, 0, static_cast<FT_UInt>(pixelSize));
    // HarfBuzz keeps its own scale taken from the FreeType face, so without this call it would go
    // on shaping at the former size.
    hb_ft_font_changed(f.hbFont);
    f.pixelSize = pixelSize;
}

FontMetrics FontChain::metrics(int font, int pixelSize) {
    setPixelSize(font, pixelSize);
    const FT_Size_Metrics& m = faces_[font]->ftFace->size->metrics;
    // FreeType gives 26.6 fixed-point values, 64 units to a pixel, with a negative descender: -320
    // becomes 5 pixels below the baseline.
    return {m.ascender / 64.0f, -m.descender / 64.0f, m.height / 64.0f};
}

bool FontChain::rasterize(int font, uint32_t glyph, int pixelSize, GlyphBitmap& out) {
    setPixelSize(font, pixelSize);
    FT_Face face = faces_[font]->ftFace;
    // The argument is a glyph index from shaping, not a character code. On failure out is left
    // untouched.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch means the rows are stored bottom-up.
        int row = bitmap.pitch >= 0 ? y : out.height - 1 - y;
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * std::abs(bitmap.pitch);
        for (int x = 0; x < out.width; ++x) {
            // Mono bitmaps pack eight pixels to a byte, highest bit first: x = 10 reads bit 5 of
            // byte 1 and gives 0 or 255. Other modes are copied as one byte per pixel.
            uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : src[x];
            out.pixels[static_cast<size_t>(y) * out.width + x] = value;
        }
    }
    return true;
}

}  // namespace engine
