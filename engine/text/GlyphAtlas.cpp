#include "engine/text/GlyphAtlas.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/text/Font.h"

namespace engine {

namespace {
// Empty texels kept around every glyph so bilinear sampling never reads a neighbour.
constexpr int PADDING = 1;
// Rows kept empty at the bottom: texture coordinate (0,0) samples a transparent texel there.
constexpr int RESERVED_BOTTOM_ROWS = 2;

using AtlasKey = std::pair<int64_t, int>;  // font id, size band
struct AtlasEntry {
    Handle<Font> font;
    std::unique_ptr<GlyphAtlas> atlas;
};
std::map<AtlasKey, AtlasEntry>& Atlases() {
    static std::map<AtlasKey, AtlasEntry> atlases;
    static bool hooked = (Engine::AddResetHook([] { atlases.clear(); }), true);
    (void)hooked;
    return atlases;
}
}  // namespace

int GlyphAtlas::SizeBand(int pixelSize) {
    int band = 0;
    for (int limit = 16; pixelSize > limit && band < 4; limit *= 2) ++band;
    return band;
}

void GlyphAtlas::DropAll() { Atlases().clear(); }

GlyphAtlas& GlyphAtlas::For(Font* font, int pixelSize) {
    auto& atlases = Atlases();
    // Atlases of fonts that are gone go with them.
    for (auto it = atlases.begin(); it != atlases.end();)
        it = it->second.font ? std::next(it) : atlases.erase(it);
    AtlasKey key{font->GetInstanceID(), SizeBand(pixelSize)};
    auto it = atlases.find(key);
    if (it == atlases.end()) {
        AtlasEntry entry{Handle<Font>(font), std::unique_ptr<GlyphAtlas>(new GlyphAtlas())};
        it = atlases.emplace(key, std::move(entry)).first;
    }
    return *it->second.atlas;
}

GlyphAtlas::GlyphAtlas() { Reset(INITIAL_SIZE); }

void GlyphAtlas::Reset(int size) {
    Texture2D* t = texture_.Get();
    if (!t) {
        t = Texture2D::Create(size, size);
        t->SetName("GlyphAtlas");
        texture_ = t;
    }
    t->Resize(size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0));
    size_ = size;
    glyphs_.clear();
    failed_.clear();
    shelfX_ = PADDING;
    shelfY_ = PADDING;
    shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    const int usableHeight = size_ - RESERVED_BOTTOM_ROWS;
    if (w + 2 * PADDING > size_) return false;
    if (shelfX_ + w + PADDING > size_) {
        shelfY_ += shelfHeight_ + PADDING;
        shelfX_ = PADDING;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + PADDING > usableHeight) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + PADDING;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

bool GlyphAtlas::Grow() {
    if (size_ >= MAX_SIZE) return false;
    Texture2D* t = texture_.Get();
    const int old = size_;
    const int size = old * 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const auto& from = t->Pixels();
    for (int y = 0; y < old; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * size * 4, from.data() + static_cast<size_t>(y) * old * 4,
                    static_cast<size_t>(old) * 4);
    t->Resize(size, size, std::move(pixels));
    size_ = size;
    // The old area keeps its glyphs; new shelves start below it (its right half is left unused,
    // which keeps the packing simple and costs at most a quarter of the grown atlas).
    shelfY_ += shelfHeight_ + PADDING;
    shelfX_ = PADDING;
    shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(Font* source, uint32_t glyph, int pixelSize, bool bold) {
    if (!texture_) Reset(INITIAL_SIZE);  // the texture went with an engine reset
    Key key{source->GetInstanceID(), glyph, pixelSize, bold};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (failed_.count(key)) return nullptr;
    GlyphBitmap bitmap;
    if (!source->RenderGlyph(glyph, pixelSize, bold, bitmap)) {
        failed_[key] = true;
        return nullptr;
    }
    Glyph g;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.bearingX = bitmap.bearingX;
    g.bearingY = bitmap.bearingY;
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        while (!Place(g.width, g.height, x, y)) {
            if (Grow()) continue;
            if (g.width + 2 * PADDING > size_ || g.height + PADDING + RESERVED_BOTTOM_ROWS + PADDING > size_) {
                failed_[key] = true;  // larger than any atlas: drawn as nothing
                return nullptr;
            }
            Reset(size_);  // full at the largest size: start again with the glyphs in use now
        }
        g.x = x;
        g.y = y;
        auto& px = texture_->Pixels();
        for (int row = 0; row < g.height; ++row) {
            uint8_t* out = px.data() + (static_cast<size_t>(y + row) * size_ + x) * 4;
            const uint8_t* in = bitmap.coverage.data() + static_cast<size_t>(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                out[col * 4 + 0] = 255;
                out[col * 4 + 1] = 255;
                out[col * 4 + 2] = 255;
                out[col * 4 + 3] = in[col];
            }
        }
        dirty_ = true;
    }
    return &glyphs_.emplace(key, g).first->second;
}

Rect GlyphAtlas::UvRect(const Glyph& g) const {
    const float s = static_cast<float>(size_);
    // v runs up from the bottom row; the glyph's top row y is nearest v = 1.
    return {static_cast<float>(g.x) / s, 1.0f - static_cast<float>(g.y + g.height) / s, static_cast<float>(g.width) / s,
            static_cast<float>(g.height) / s};
}

void GlyphAtlas::Apply() {
    if (!dirty_) return;
    if (Texture2D* t = texture_.Get()) t->Apply();
    dirty_ = false;
    ++uploads_;
}

}  // namespace engine
