// Glyph atlases grow, and start again when full at their largest size, without a text ever
// sampling a glyph that moved; texture coordinate (0,0) stays transparent.
#include <gtest/gtest.h>

#include "engine/core/Text.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextTestSupport.h"

using namespace engine;
using namespace texttest;

namespace {

// Alpha of the atlas texel under texture coordinate `uv` (v up).
int AlphaAt(const Texture2D& t, Vector2 uv) {
    int x = std::clamp(static_cast<int>(uv.x * t.Width()), 0, t.Width() - 1);
    int y = std::clamp(static_cast<int>((1 - uv.y) * t.Height()), 0, t.Height() - 1);
    return t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4 + 3];
}
// Alpha at the centre of unit `unit`'s quad.
int InkOf(const TextGenerator& gen, size_t unit) {
    const auto& v = gen.Vertices();
    Vector2 centre = (v[unit * 4].uv + v[unit * 4 + 2].uv) / 2;
    return AlphaAt(*gen.Texture(), centre);
}
// `count` distinct ideographs from `first` on.
std::string Ideographs(char16_t first, int count) {
    std::u16string s;
    for (int i = 0; i < count; ++i) s.push_back(static_cast<char16_t>(first + i));
    return Text::FromUtf16(s);
}

TEST_F(TextLayoutTest, AtlasGrowsAndEmptiesWithoutStaleLayouts) {
    struct Case {
        const char* what;
        int size;
        int glyphs;  // enough to outgrow the first atlas (or, at 400 pixels, the largest)
    };
    for (Case c : {Case{"grows", 60, 40}, Case{"empties when full at the largest size", 400, 40}}) {
        SCOPED_TRACE(c.what);
        TextGenerator first, filler;
        TextGenerationSettings s = Settings(100000, 100000, c.size);
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        ASSERT_TRUE(first.Populate("中", s));
        ASSERT_GT(InkOf(first, 0), 200) << "the glyph's centre is inked";
        GlyphAtlas& atlas = GlyphAtlas::For(cjk, c.size);
        const uint64_t generation = atlas.Generation();
        const uint64_t layouts = first.LayoutCount();

        ASSERT_TRUE(filler.Populate(Ideographs(0x4E00, c.glyphs), s));
        EXPECT_GT(atlas.Generation(), generation);
        EXPECT_LE(atlas.Texture()->Width(), GlyphAtlas::MAX_SIZE);
        EXPECT_EQ(AlphaAt(*atlas.Texture(), {0, 0}), 0) << "the corner stays transparent";

        // The earlier layout is stale: laid out again, it samples its glyph where it is now.
        ASSERT_TRUE(first.Populate("中", s));
        EXPECT_EQ(first.LayoutCount(), layouts + 1);
        EXPECT_GT(InkOf(first, 0), 200);
    }
    // Sizes share an atlas within a band and not across bands.
    EXPECT_EQ(&GlyphAtlas::For(cjk, 20), &GlyphAtlas::For(cjk, 30));
    EXPECT_NE(&GlyphAtlas::For(cjk, 16), &GlyphAtlas::For(cjk, 17));
}

}  // namespace
