// Text elements on a canvas drawn off-screen: ink inside the text's rectangle in its colour,
// placed by its alignment, and the ink of a shadow or outline beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/device/Screen.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/text/TextTestSupport.h"
#include "engine/ui/RenderPasses.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// The box lit pixels of one kind cover, and how many there are.
struct Ink {
    int count = 0;
    // The extremes start inverted, so the first pixel added sets all four. Without any pixel they
    // stay at INT_MAX and INT_MIN, and a check such as minX >= 8 would pass on an empty picture,
    // so the tests also look at the count.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    void Add(int x, int y) {
        ++count;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

class TextElementRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The screen takes the size of the rendered frame before the canvas is made, so that
        // canvas units and pixels match and the tests can compare rectangles with pixel positions
        // directly.
        Screen::SetSize(W, H);
        std::string error;
        font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
        // A failed ASSERT leaves SetUp here with `canvas` still null; googletest then skips the
        // test body, so nothing uses it.
        ASSERT_NE(font, nullptr) << error;
        canvas = uitest::MakeCanvas("Canvas");
    }
    void TearDown() override {
        // The screen size is static state that outlives the fixture, so it is put back for tests
        // that run later in the same process.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderTest::TearDown();
    }
    // A text in the rectangle `r` (canvas units from the bottom-left corner) whose pivot is
    // `pivot`: the rectangle stays where it is whatever the pivot.
    Text* MakeText(Rect r, const std::string& content, Color color, Vector2 pivot = {0, 0}) {
        auto* o = SceneObject::Create("text", canvas->GetSceneObject());
        RectTransform* rt = uitest::Place(o, r);
        rt->SetPivot(pivot);
        // The anchored position is where the pivot lies, so the pivot's share of the size is added
        // to the corner. For {8, 16, 48, 28} with pivot (0.5, 0.5) that is (32, 30), and with
        // pivot (1, 0.25) it is (56, 23); the corner stays at (8, 16) in both.
        rt->SetAnchoredPosition({r.x + pivot.x * r.width, r.y + pivot.y * r.height});
        auto* text = o->AddComponent<Text>();
        text->SetFont(font);
        text->SetFontSize(16);
        text->SetText(content);
        text->SetColor(color);
        return text;
    }
    std::vector<uint8_t> Frame() {
        // The engine steps first so that changes made since the last frame reach the meshes before
        // the passes are collected from them.
        Step();
        std::vector<RenderPass> passes;
        CollectRenderPasses(passes, W, H);
        renderer->BeginFrame();
        renderer->Render(passes);
        renderer->EndFrame();
        EXPECT_EQ(renderer->LastError(), "");
        return renderer->ReadPixels();
    }
    // Lit pixels whose colour `is` accepts.
    template <class F>
    Ink InkOf(const std::vector<uint8_t>& px, F is) const {
        // A pixel counts as lit from a channel sum of 60 up, which leaves out the dark background
        // and the faintest glyph edges. The sum is tested before `is`, so a predicate that accepts
        // everything still skips the background.
        Ink ink;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Rgba c = At(px, x, y); c.r + c.g + c.b >= 60 && is(c)) ink.Add(x, y);
        return ink;
    }
    static bool Any(Rgba) { return true; }

    Font* font = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(TextElementRenderTest, InkLiesInsideTheRectangleInTheTextColour) {
    const Rect r{8, 16, 48, 28};
    // The same rectangle is tried with three pivots, and the expected ink is the same for all of
    // them because MakeText makes up for the pivot.
    for (Vector2 pivot : {Vector2{0, 0}, Vector2{0.5f, 0.5f}, Vector2{1, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        Text* text = MakeText(r, "Hi中文", {1, 0, 0, 1}, pivot);
        text->SetAlignment(TextAnchor::MiddleCenter);
        auto px = Frame();
        Ink all = InkOf(px, Any);
        EXPECT_GT(all.count, 40) << "the glyphs draw";
        // The rectangle spans 8..56 across and 16..44 up. The ink's maxima are indices of lit
        // pixels, hence the strict comparison with the far edges.
        EXPECT_GE(all.minX, 8);
        EXPECT_LT(all.maxX, 56);
        EXPECT_GE(all.minY, 16);
        EXPECT_LT(all.maxY, 44);
        // Middle-centre: the ink's middle is the rectangle's middle (a pivot taken for the
        // corner would move it by half the rectangle).
        EXPECT_NEAR((all.minX + all.maxX) / 2.0, 32, 3);
        EXPECT_NEAR((all.minY + all.maxY) / 2.0, 30, 4);
        Ink notRed = InkOf(px, [](Rgba c) { return c.g > 10 || c.b > 10; });
        EXPECT_EQ(notRed.count, 0) << "every lit pixel is the text's red";
        EXPECT_GT(InkOf(px, [](Rgba c) { return Near(c, kRed, 10); }).count, 0) << "covered texels show the colour";
        // The text goes before the next pivot is tried; otherwise the next frame would hold the
        // ink of both.
        DestroyImmediate(text->GetSceneObject());
    }
}

TEST_F(TextElementRenderTest, AlignmentPutsTheInkOnItsSide) {
    const Rect r{4, 4, 56, 56};
    struct Case {
        TextAnchor anchor;
        bool left, right, bottom, top;  // sides the ink must come within 8 pixels of
    };
    // MiddleRight and UpperCenter each expect a single side, so they show that the centred axis
    // keeps clear of both its edges.
    const Case cases[] = {
        {TextAnchor::UpperLeft, true, false, false, true},
        {TextAnchor::LowerRight, false, true, true, false},
        {TextAnchor::MiddleRight, false, true, false, false},
        {TextAnchor::UpperCenter, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        Text* text = MakeText(r, "ab", {1, 1, 1, 1});
        text->SetAlignment(c.anchor);
        Ink ink = InkOf(Frame(), Any);
        ASSERT_GT(ink.count, 0);
        // The rectangle spans 4..60 on both axes, so near means below 12 or from 52 up. Comparing
        // with EXPECT_EQ checks both ways: a side marked false must have no ink within those 8
        // pixels. Y grows upwards, so minY belongs to the bottom.
        EXPECT_EQ(ink.minX < 4 + 8, c.left) << ink.minX;
        EXPECT_EQ(ink.maxX >= 60 - 8, c.right) << ink.maxX;
        EXPECT_EQ(ink.minY < 4 + 8, c.bottom) << ink.minY;
        EXPECT_EQ(ink.maxY >= 60 - 8, c.top) << ink.maxY;
        EXPECT_GE(ink.minX, 4);
        EXPECT_LT(ink.maxX, 60);
        DestroyImmediate(text->GetSceneObject());
    }
}

TEST_F(TextElementRenderTest, ShadowAndOutlineDrawOffsetInkUnderTheText) {
    const Rect r{12, 12, 40, 40};
    // The thresholds leave a gap between the two kinds: an edge pixel that blends white over
    // green, with red between 40 and 200, counts as neither face nor shade.
    auto white = [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto green = [](Rgba c) { return c.g > 200 && c.r < 40 && c.b < 40; };
    Text* plain = MakeText(r, "H", {1, 1, 1, 1});
    plain->SetAlignment(TextAnchor::MiddleCenter);
    // The text is measured without an effect first, and the shadow and outline passes below are
    // compared with this box.
    Ink alone = InkOf(Frame(), white);
    ASSERT_GT(alone.count, 10);
    DestroyImmediate(plain->GetSceneObject());

    for (bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline" : "shadow");
        Text* text = MakeText(r, "H", {1, 1, 1, 1});
        text->SetAlignment(TextAnchor::MiddleCenter);
        // Outline is handled through a Shadow pointer, so both effects share the setters and the
        // checks for the right and lower sides.
        Shadow* effect = outline ? text->GetSceneObject()->AddComponent<Outline>()
                                 : text->GetSceneObject()->AddComponent<Shadow>();
        effect->SetEffectColor({0, 1, 0, 1});
        // Y points up, so {3, -3} moves the ink right and down. An outline also reaches the
        // opposite sides by the same distance.
        effect->SetEffectDistance({3, -3});
        auto px = Frame();
        Ink shade = InkOf(px, green);
        Ink face = InkOf(px, white);
        ASSERT_GT(shade.count, 5);
        // The text itself stays where it was and on top (its pixels keep their colour).
        EXPECT_GE(face.count, alone.count - 2);
        EXPECT_EQ(face.minX, alone.minX);
        EXPECT_EQ(face.maxY, alone.maxY);
        EXPECT_NEAR(shade.maxX, alone.maxX + 3, 1) << "moved right";
        EXPECT_NEAR(shade.minY, alone.minY - 3, 1) << "moved down";
        if (outline) {
            EXPECT_NEAR(shade.minX, alone.minX - 3, 1) << "and left";
            EXPECT_NEAR(shade.maxY, alone.maxY + 3, 1) << "and up";
        } else {
            EXPECT_GT(shade.minX, alone.minX) << "a shadow only on one side";
            // A changed effect rebuilds the graphic's mesh.
            effect->SetEffectColor({0, 0, 1, 1});
            px = Frame();
            // No green may be left, which shows that the new colour replaced the old shadow ink
            // instead of being drawn along with it.
            EXPECT_EQ(InkOf(px, green).count, 0);
            EXPECT_GT(InkOf(px, [](Rgba c) { return c.b > 200 && c.r < 40 && c.g < 40; }).count, 5);
        }
        DestroyImmediate(text->GetSceneObject());
    }
}

}  // namespace
