#pragma once
// Glyph atlases: glyphs rasterised on demand into one texture per font and size band, so every
// text draws from one texture whatever fallback fonts and sizes its characters use.
//
// Pixels are white with the glyph's coverage as alpha: the UI shader multiplies by the vertex
// colour, so one atlas serves every text colour, and at the sizes the UI uses (glyphs drawn at
// the size they were rasterised, on whole pixels) plain coverage is as sharp as a distance
// field would be, without the shader and the extra texture channel a distance field needs.
//
// The bottom-left corner (texture coordinate (0,0)) stays transparent: quads of characters
// that draw nothing sample it. An atlas starts at 256 x 256 texels and doubles up to
// 2048 x 2048; a full atlas at that size is emptied and filled again. Either change moves the
// glyphs already placed, so the atlas's generation grows and layouts made before are stale.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

class Font;

class GlyphAtlas {
public:
    // A placed glyph: its texel rectangle (x, y from the top-left) and its placement relative to
    // the pen on the baseline.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int bearingX = 0, bearingY = 0;
    };

    // The atlas of this font for texts of this pixel size (bands: up to 16, 32, 64, 128, more).
    static GlyphAtlas& For(Font* font, int pixelSize);
    static int SizeBand(int pixelSize);
    // Drops every atlas (their textures too); the engine's reset does it.
    static void DropAll();

    // The glyph `glyph` of `source` at this size, rasterised and placed on first use. Glyphs
    // without pixels (spaces) have width 0. None when FreeType cannot render it.
    const Glyph* Get(Font* source, uint32_t glyph, int pixelSize, bool bold);
    // Texture coordinates (v up) of a placed glyph's rectangle at the atlas's current size.
    Rect UvRect(const Glyph& g) const;

    Texture2D* Texture() const { return texture_.Get(); }
    // Grows whenever placed glyphs move (the atlas grew or was emptied).
    uint64_t Generation() const { return generation_; }
    // Hands pixels written since the last call to the renderer (one upload for many glyphs).
    void Apply();
    // Times Apply found new pixels: the texture uploads the atlas caused.
    int Uploads() const { return uploads_; }

    static constexpr int INITIAL_SIZE = 256;
    static constexpr int MAX_SIZE = 2048;

private:
    GlyphAtlas();
    void Reset(int size);
    bool Place(int w, int h, int& x, int& y);
    bool Grow();

    using Key = std::tuple<int64_t, uint32_t, int, bool>;  // font id, glyph, size, bold
    Handle<Texture2D> texture_;
    int size_ = 0;
    std::map<Key, Glyph> glyphs_;
    std::map<Key, bool> failed_;
    // Shelf packing: rows of glyphs, each as tall as its tallest glyph.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 0;
    bool dirty_ = false;
    int uploads_ = 0;
};

}  // namespace engine
