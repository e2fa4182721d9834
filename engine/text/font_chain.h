#pragma once
// The font fallback chain: the faces listed in <fonts folder>/font_chain.json, opened with
// FreeType (rasterizing, metrics) and HarfBuzz (shaping). Picks the face that draws a
// character: the preferred face of its script (a face for the text's language first), then
// any face of the chain that has the glyph.
//
// Library types are only forward-declared here; FreeType and HarfBuzz stay in the .cpp files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

// An 8-bit coverage bitmap of one glyph; left/top place it relative to the pen on the baseline
// (y up), in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;  // rows top-down, width bytes each
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0; // baseline-to-baseline distance
};

struct FontFace {
    std::string file;
    int faceIndex = 0;
    std::string language;          // BCP 47 ("ja"); empty for any
    std::vector<uint32_t> scripts; // ISO 15924 tags as HarfBuzz script values
    FT_FaceRec_* ftFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int pixelSize = 0;             // size FreeType and HarfBuzz are set to
};

class FontChain {
public:
    // Reads <folder>/font_chain.json and opens every face; problems are logged and the faces
    // that opened are used.
    explicit FontChain(const std::filesystem::path& folder);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    int size() const { return static_cast<int>(faces_.size()); }
    FontFace& face(int index) { return *faces_[index]; }

    bool hasGlyph(int font, char32_t codepoint) const;
    // The face for a character of `script` (a HarfBuzz script value), preferring one whose
    // language matches `language`, then `previousFont`, then the chain in order; -1 if none.
    int fontFor(char32_t codepoint, uint32_t script, std::string_view language, int previousFont) const;
    // True when some face of the chain has a glyph for the character.
    bool covers(char32_t codepoint) const;

    // Sets FreeType's and HarfBuzz's size for the face.
    void setPixelSize(int font, int pixelSize);
    FontMetrics metrics(int font, int pixelSize);
    bool rasterize(int font, uint32_t glyph, int pixelSize, GlyphBitmap& out);

private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace engine
