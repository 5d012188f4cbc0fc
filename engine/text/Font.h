#pragma once
// Fonts: a TrueType/OpenType file (or one face of a collection) read from memory. HarfBuzz
// shapes with it and FreeType rasterises its glyphs; both read the same bytes, which the font
// keeps for its lifetime. A font may name fallbacks: fonts asked, in order and depth first, for
// characters it lacks.
//
// The player's default font is the font a text uses when it names none (Font::Default).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKindRegistry.h"

typedef struct hb_font_t hb_font_t;

namespace engine {

enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Vertical metrics of a font at one pixel size, in pixels (y up: the descender is negative).
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;  // ascender - descender + line gap
};

// One rasterised glyph: 8-bit coverage, top row first, and its placement relative to the pen
// on the baseline (bearingY: from the baseline up to the bitmap's top row).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    std::vector<uint8_t> coverage;
};

class Font : public Asset {
public:
    ~Font() override;
    std::string TypeName() const override { return "engine.Font"; }
    static constexpr AssetKind KIND = AssetKind::Font;
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override;

    // A font of face `faceIndex` of the file's bytes, owned by the asset store; none with
    // `error` when FreeType cannot read that face.
    static Font* Create(std::vector<uint8_t> bytes, int faceIndex = 0, std::string* error = nullptr);
    // The same font not yet owned by anyone (the asset loader adds what it makes itself).
    static std::unique_ptr<Font> Make(std::vector<uint8_t> bytes, int faceIndex = 0, std::string* error = nullptr);
    static Font* LoadFromFile(const std::string& path, int faceIndex = 0, std::string* error = nullptr);

    // The default font: the file at DefaultFontPath(), face 0, loaded on first use. None when
    // it cannot be read; the first failure logs one warning, later calls stay quiet until the
    // path is set again.
    static Font* Default();
    // "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" (Debian's fonts-wqy-microhei) unless the
    // environment variable MARROWBY_DEFAULT_FONT or SetDefaultFontPath names another file.
    static std::string DefaultFontPath();
    static void SetDefaultFontPath(std::string path);

    const std::string& FamilyName() const { return family_; }
    int FaceIndex() const { return faceIndex_; }
    // True when the face's own style is bold / italic (no synthetic style is then needed).
    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }

    void SetFallbacks(std::vector<Font*> fallbacks);
    std::vector<Font*> Fallbacks() const;
    // Grows whenever this font's fallbacks change: layouts made with an older one are stale.
    // (A change further down the chain is not seen; set the chain before laying text out.)
    uint64_t Revision() const { return revision_; }

    // True when this face maps the character to a glyph.
    bool HasCharacter(char32_t codepoint) const;
    // The font that draws the character: this one when it has it, else the first font of the
    // fallback chain (depth first, each font asked once) that has it; this one when none has.
    Font* FontFor(char32_t codepoint);

    FontMetrics Metrics(int pixelSize) const;
    // HarfBuzz's font at this size (scale: 64 units per pixel); kept by the font.
    hb_font_t* ShapingFont(int pixelSize);
    // Rasterises glyph `glyph` at this size, thickened when `bold`; false when FreeType fails.
    bool RenderGlyph(uint32_t glyph, int pixelSize, bool bold, GlyphBitmap& out);
    // Extra advance a synthetic bold glyph takes at this size, in pixels.
    static float SyntheticBoldExtra(int pixelSize);

private:
    Font();
    struct Face;
    std::unique_ptr<Face> face_;
    std::string family_;
    int faceIndex_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    std::vector<Handle<Font>> fallbacks_;
    uint64_t revision_ = 0;
};

// The font asset kind (files .ttf, .otf, .ttc and their settings file ".font.json").
AssetKindInfo FontKind();

}  // namespace engine
