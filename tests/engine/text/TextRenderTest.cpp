// A generated text mesh drawn off-screen: glyph ink lands inside the text's box and nowhere else,
// in the vertex colour; a quad placeholder draws nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ImageEncoder.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

class TextRenderTest : public RenderTest {
protected:
    // The generator's mesh, moved by `origin`.
    static Mesh MeshOf(const TextGenerator& gen, Vector2 origin) {
        Mesh mesh;
        gen.FillMesh(mesh);
        for (UIVertex& v : mesh.vertices) v.position = v.position + Vector3(origin.x, origin.y, 0);
        return mesh;
    }
    // Counts lit pixels inside and outside the rectangle [x0, x1) x [y0, y1).
    void CountInk(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1, int& inside, int& outside) const {
        inside = outside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Rgba c = At(px, x, y);
                if (c.r + c.g + c.b < 60) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
            }
    }
};

TEST_F(TextRenderTest, GlyphInkStaysInsideTheTextBox) {
    std::string error;
    Font* font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
    ASSERT_NE(font, nullptr) << error;
    TextGenerator gen;
    TextGenerationSettings s;
    s.font = font;
    s.fontSize = 16;
    s.color = {1, 0, 0, 1};
    s.pivot = {0, 0};
    s.generationExtents = {40, 40};
    s.textAnchor = TextAnchor::MiddleCenter;
    // Two lines: "中A" and "字".
    ASSERT_TRUE(gen.Populate("中A\n字", s));
    ASSERT_EQ(gen.LineCount(), 2);
    const Vector2 origin{12, 12};
    DrawList list;
    list.AddMesh(MeshOf(gen, origin), {gen.Texture()});
    auto px = Draw(list);

    if (const char* keep = std::getenv("MARROWBY_RENDER_OUT")) {  // kept for a look when asked for
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodePng(W, H, px, png));
        std::ofstream(std::string(keep) + "/text.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    int inside = 0, outside = 0;
    CountInk(px, 12, 12, 52, 52, inside, outside);
    EXPECT_GT(inside, 60) << "the glyphs draw";
    EXPECT_EQ(outside, 0) << "nothing draws outside the text's box";
    // Each glyph's ink is inside its own quad, in the text's colour.
    for (size_t unit : {size_t{0}, size_t{1}, size_t{3}}) {
        Rect q = texttest::QuadBox(gen.Vertices(), unit);
        int in = 0, out = 0;
        CountInk(px, static_cast<int>(q.x + origin.x), static_cast<int>(q.y + origin.y),
                 static_cast<int>(q.x + q.width + origin.x), static_cast<int>(q.y + q.height + origin.y), in, out);
        EXPECT_GT(in, 5) << "unit " << unit;
    }
    bool red = false;
    for (int y = 0; y < H && !red; ++y)
        for (int x = 0; x < W && !red; ++x) red = Near(At(px, x, y), kRed, 10);
    EXPECT_TRUE(red) << "fully covered texels show the vertex colour";

    // The placeholder of a quad tag covers its box but draws nothing there.
    s.textAnchor = TextAnchor::LowerLeft;
    ASSERT_TRUE(gen.Populate("<quad size=24 width=1 />", s));
    DrawList quad;
    quad.AddMesh(MeshOf(gen, origin), {gen.Texture()});
    px = Draw(quad);
    CountInk(px, 0, 0, W, H, inside, outside);
    EXPECT_EQ(inside + outside, 0);
    EXPECT_EQ(texttest::QuadBox(gen.Vertices(), 0).width, 24);
}

}  // namespace
