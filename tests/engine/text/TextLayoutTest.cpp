// Layout figures of real fonts: shaping, line breaks, alignment, truncation, best fit, rich text
// and the vertex stream's units.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Text.h"
#include "engine/text/TextTestSupport.h"

using namespace engine;
using namespace texttest;

namespace {

// Line start units of `text` laid out in a box `width` wide.
std::vector<int> LineStarts(TextGenerator& gen, const std::string& text, TextGenerationSettings s) {
    // The settings come by value, so forcing vertical overflow stays local. It keeps the lines a
    // low box would cut, so the result lists every line start whatever the box's height.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_TRUE(gen.Populate(text, s));
    std::vector<int> starts;
    for (auto& l : gen.Lines()) starts.push_back(l.startCharIdx);
    return starts;
}

// Unit u owns vertices 4u to 4u+3, which is how the tests here find a character's quad. Blank
// units keep a quad too, so "Hi 世界!" has six units and 24 vertices, and the space at unit 2 does
// not shift the ideographs from units 3 and 4.
TEST_F(TextLayoutTest, ShapesLatinAndCjkWithOneQuadPerUnit) {
    TextGenerator gen;
    const std::string text = "Hi 世界!";
    ASSERT_TRUE(gen.Populate(text, Settings(400, 100, 20)));
    const auto& v = gen.Vertices();
    ASSERT_EQ(gen.CharacterCount(), 6);
    ASSERT_EQ(v.size(), 24u);
    struct Case {
        size_t unit;
        bool draws;
    };
    for (Case c : {Case{0, true}, {1, true}, {2, false}, {3, true}, {4, true}, {5, true}})
        EXPECT_EQ(Draws(v, c.unit), c.draws) << "unit " << c.unit;
    // Pens move right; ideographs of this font are one em wide and about one em tall.
    for (size_t u = 1; u < 6; ++u) EXPECT_GT(QuadBox(v, u).x, QuadBox(v, u - 1).x) << u;
    // The left edges of neighbouring ideographs are one advance apart, which is one em, or 20
    // pixels at this size.
    EXPECT_NEAR(QuadBox(v, 4).x - QuadBox(v, 3).x, 20, 1);
    EXPECT_GT(QuadBox(v, 3).height, 14);
    EXPECT_LE(QuadBox(v, 3).height, 22);
    // Glyph quads sample the atlas, the space samples the transparent corner.
    EXPECT_NE(v[0].uv, (Vector2{0, 0}));
    for (size_t i = 8; i < 12; ++i) EXPECT_EQ(v[i].uv, (Vector2{0, 0}));
    EXPECT_NE(gen.Texture(), nullptr);
    ASSERT_TRUE(gen.Populate("a\tb", Settings(400, 100, 20)));
    EXPECT_FALSE(Draws(gen.Vertices(), 1)) << "a tab is blank, not a missing-glyph box";
    // The tab draws nothing but still moves the pen: "b" starts beyond the right edge of "a".
    EXPECT_GT(QuadBox(gen.Vertices(), 2).x, QuadBox(gen.Vertices(), 0).x + QuadBox(gen.Vertices(), 0).width);
    // The tab text replaced the generator's layout. The first text is laid out again so that `v`,
    // if it refers to the generator's own vertices, shows that line in the loop below.
    ASSERT_TRUE(gen.Populate(text, Settings(400, 100, 20)));
    // Nothing of the line is below the box's bottom or above its top.
    for (const auto& vertex : v) {
        EXPECT_GE(vertex.position.y, 0);
        EXPECT_LE(vertex.position.y, 100);
    }
}

TEST_F(TextLayoutTest, ClustersAndRightToLeftRunsKeepEveryCharacterInPlace) {
    std::string error;
    Font* latin = Font::LoadFromFile(kLatinFont, 0, &error);
    ASSERT_NE(latin, nullptr) << error;
    TextGenerator gen;
    TextGenerationSettings s = Settings(400, 100, 20);
    s.font = latin;
    ASSERT_TRUE(gen.Populate("ab \u05D0\u05D1", s));  // "ab", a space, Hebrew alef, bet
    // Quads are indexed by the order of the text, not by place on the line. Alef is unit 3 and bet
    // unit 4, so a right-to-left run shows as unit 3 having the larger x, while both stay right of
    // "b" at unit 1.
    const auto& v = gen.Vertices();
    EXPECT_LT(QuadBox(v, 0).x, QuadBox(v, 1).x);
    EXPECT_GT(QuadBox(v, 3).x, QuadBox(v, 4).x) << "alef stands right of bet";
    EXPECT_GT(QuadBox(v, 4).x, QuadBox(v, 1).x) << "the Hebrew run follows the Latin one";

    // Several characters of one cluster: each keeps its quad, and the next cluster its glyph.
    for (const char* text : {"q\u0301y", "q\u0301\u0323y", "fiy"}) {  // no precomposed q with marks
        SCOPED_TRACE(text);
        ASSERT_TRUE(gen.Populate(text, s));
        // A copy, because laying out "y" alone further down replaces the generator's vertices and
        // the last check compares the two layouts.
        const std::vector<UIVertex> q = gen.Vertices();
        // The "y" is the last unit whatever precedes it. With one combining mark the text has
        // three units, so x is 2 and 12 vertices are expected; with two marks x is 3 and there are
        // 16.
        const size_t x = Text::Utf16Length(text) - 1;
        ASSERT_EQ(q.size(), (x + 1) * 4);
        EXPECT_TRUE(Draws(q, 0));
        EXPECT_TRUE(Draws(q, x));
        EXPECT_GT(QuadBox(q, x).x, QuadBox(q, 0).x + QuadBox(q, 0).width - 1);
        ASSERT_TRUE(gen.Populate("y", s));
        // The width tells which glyph landed in the last quad: if the marks shifted the mapping
        // from glyphs to units, another glyph's width would show up here.
        EXPECT_NEAR(QuadBox(q, x).width, QuadBox(gen.Vertices(), 0).width, 0.5f) << "the last glyph is the y";
    }
}

TEST_F(TextLayoutTest, HostileTextStaysWithinBounds) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(200, 100, 20);
    // Truncation would end the vertex stream at the last line that fits, and the check for four
    // vertices per unit would then fail on texts such as the 2000 line breaks.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    std::vector<std::string> texts = {
        std::string(5000, '<'),
        "<quad size=99999999 width=99999 />",
        "<size=99999999>big</size><size=0>zero</size>",
        "<color=#GGGGGG>x</color></color></size></b></i>",
        "\xED\xA0\x80 lone surrogate, \xFF\xFE bad bytes, \xF0\x9F truncated",
        "<" + std::string(100, 'b') + ">",
        std::string(2000, '\n'),
    };
    // Right-to-left controls nested past their limit, left open, closed without opening, around
    // pairs, placeholders and line breaks.
    std::string nested;
    // Even rounds open an override and an isolate before "a", odd rounds open an embedding before
    // alef. After 300 rounds 450 controls are open, far beyond the 125 levels the Unicode
    // bidirectional algorithm allows.
    for (int i = 0; i < 300; ++i) nested += i % 2 ? "\u202B\u05D0" : "\u202E\u2067a";
    texts.push_back(nested + "\u202C\u2069\u2069\n\u202C");
    texts.push_back("\u2067\u05D0 \U0001F600<quad size=20 width=1 />\u05D1\n\u202E<b>ab</b>\U0001F600\n\u05D2");
    texts.push_back("\u200F\n\u200F\u05BC\u05BC \n\u05D0\u0301");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        ASSERT_TRUE(gen.Populate(text, s));
        EXPECT_EQ(gen.Vertices().size(), Text::Utf16Length(text) * 4);
        for (const UIVertex& v : gen.Vertices()) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
            // The limit leaves room for honest overflow: 2000 line breaks at under 30 pixels a
            // line reach about 60000 below the box. Only a size taken over from a tag without a
            // cap would pass a million.
            ASSERT_LE(std::abs(v.position.x), 1e6f);
        }
    }
    ASSERT_TRUE(gen.Populate("<quad size=99999999 width=99999 />", s));
    EXPECT_FLOAT_EQ(QuadBox(gen.Vertices(), 0).height, 4096) << "a quad's size is capped";
    ASSERT_TRUE(gen.Populate("<size=99999999>H</size>", s));
    // "<size=99999999>" takes units 0 to 14, so the H is unit 15.
    EXPECT_LE(QuadBox(gen.Vertices(), 15).height, 520) << "a size tag is capped";
}

TEST_F(TextLayoutTest, BreaksLinesByUax14) {
    TextGenerator gen;
    struct Case {
        const char* what;
        std::string text;
        float width;  // in ems of the 20-pixel size
        std::vector<int> starts;
    };
    // A width of 3.2 ems is 64 pixels, room for three ideographs. In "一二三。四五" the full stop would
    // be fourth and may not start a line, so 三 moves down with it: the lines are 一二, 三。四 and 五,
    // starting at 0, 2 and 5. The closing bracket in the next case pulls 二 down in the same way.
    const std::vector<Case> cases = {
        {"Latin breaks between words", "hello world again", 4, {0, 6, 12}},
        {"CJK breaks between ideographs", "一二三四五六七", 3.2f, {0, 3, 6}},
        {"no line starts with 。", "一二三。四五", 3.2f, {0, 2, 5}},
        {"no line starts with 」", "「一二」三四", 3.2f, {0, 2, 5}},
        {"line breaks are kept", "ab\ncd", 20, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> starts = LineStarts(gen, c.text, Settings(c.width * 20, 100, 20));
        EXPECT_EQ(starts, c.starts);
        for (int start : starts) {
            // Line starts count UTF-16 units, so the UTF-8 text is converted before it is indexed.
            // The condition below skips the first line, which has no break before it, and a start
            // at the very end of the text, where there is no unit to read.
            std::u16string units = Text::ToUtf16(c.text);
            if (start > 0 && start < static_cast<int>(units.size())) {
                EXPECT_NE(units[static_cast<size_t>(start)], u'。');
                EXPECT_NE(units[static_cast<size_t>(start)], u'」');
            }
        }
    }
    // A word wider than the line is cut where it overflows: every line holds something and fits.
    ASSERT_TRUE(gen.Populate("abcdefghijklmnopqrstuvwxyz", Settings(60, 400, 20)));
    ASSERT_GT(gen.LineCount(), 2);
    for (int i = 1; i < gen.LineCount(); ++i) EXPECT_GT(gen.Lines()[i].startCharIdx, gen.Lines()[i - 1].startCharIdx);
    // The box is 60 wide; the extra pixel allows for ink or rounding just past the edge.
    for (size_t u = 0; u < 26; ++u) EXPECT_LE(QuadBox(gen.Vertices(), u).x + QuadBox(gen.Vertices(), u).width, 61) << u;

    // Wrapped lines stack downwards, one line height apart.
    ASSERT_TRUE(gen.Populate("一二三四五六七", Settings(64, 200, 20)));
    ASSERT_EQ(gen.LineCount(), 3);
    EXPECT_FLOAT_EQ(gen.Lines()[0].topY, 200);
    // Y runs upwards, so each following line has a smaller topY. Only the first line's top is tied
    // to the box, here its full height of 200.
    EXPECT_FLOAT_EQ(gen.Lines()[1].topY, gen.Lines()[0].topY - gen.Lines()[0].height);
    EXPECT_FLOAT_EQ(gen.Lines()[2].topY, gen.Lines()[1].topY - gen.Lines()[1].height);
    EXPECT_GT(gen.Lines()[0].height, 20);
    EXPECT_LT(gen.Lines()[0].height, 30);
}

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheLineInTheBox) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(200, 100, 20);
    ASSERT_TRUE(gen.Populate("二二", s));
    const float lineHeight = gen.Lines()[0].height;
    // Two ideographs of one em each at size 20. The expected centre start is therefore 80 and the
    // right start 160.
    const float lineWidth = 40;
    struct Case {
        TextAnchor anchor;
        float left;  // where the line starts
        float top;   // the line's top
    };
    const float cx = (200 - lineWidth) / 2, rx = 200 - lineWidth;
    // Line tops land on whole pixels, so the expected values are rounded as well. With a line
    // height of 24, for example, the middle top is 100 - 76 / 2 = 62 and the lower top is 24,
    // which puts the line's bottom at 0.
    const float my = std::round(100 - (100 - lineHeight) / 2), ly = std::round(lineHeight);
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, 0, 100},    {TextAnchor::UpperCenter, cx, 100},    {TextAnchor::UpperRight, rx, 100},
        {TextAnchor::MiddleLeft, 0, my},    {TextAnchor::MiddleCenter, cx, my},    {TextAnchor::MiddleRight, rx, my},
        {TextAnchor::LowerLeft, 0, ly},     {TextAnchor::LowerCenter, cx, ly},     {TextAnchor::LowerRight, rx, ly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        s.textAnchor = c.anchor;
        ASSERT_TRUE(gen.Populate("二二", s));
        EXPECT_FLOAT_EQ(gen.Lines()[0].topY, c.top);
        EXPECT_NEAR(gen.Extents().x, c.left, 0.5f);
        EXPECT_NEAR(gen.Extents().width, lineWidth, 0.5f);
        // The ink sits inside the line's band.
        Rect ink = QuadBox(gen.Vertices(), 0);
        EXPECT_GE(ink.x, c.left - 1);
        EXPECT_LE(ink.y + ink.height, c.top + 0.5f);
        EXPECT_GE(ink.y, c.top - lineHeight - 0.5f);
    }
    // The pivot moves the coordinates, not the layout.
    s.textAnchor = TextAnchor::UpperLeft;
    s.pivot = {0.5f, 0.5f};
    ASSERT_TRUE(gen.Populate("二二", s));
    // Coordinates are relative to the pivot. At the centre of a 200 by 100 box the top edge is at
    // 100 - 50 = 50 and the left edge at 0 - 100 = -100.
    EXPECT_FLOAT_EQ(gen.Lines()[0].topY, 50);
    EXPECT_NEAR(gen.Extents().x, -100, 0.5f);
}

TEST_F(TextLayoutTest, TruncationCutsLinesAndEndsTheStream) {
    TextGenerator gen;
    const std::string text = "一二三四五六七八九";  // three lines of three
    TextGenerationSettings s = Settings(64, 60, 20);
    ASSERT_TRUE(gen.Populate(text, s));
    const float lineHeight = gen.Lines()[0].height;
    // These two conditions are the premise of the counts below: the 60-pixel box must hold two
    // lines and not three. If the font's line height changed, the test would stop here rather than
    // report a wrong truncation.
    ASSERT_GT(lineHeight * 3, 60);
    ASSERT_LE(lineHeight * 2, 60);
    EXPECT_EQ(gen.LineCount(), 2);
    EXPECT_EQ(gen.CharacterCount(), 6) << "the stream ends with the last line kept";

    s.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(gen.Populate(text, s));
    EXPECT_EQ(gen.LineCount(), 3);
    EXPECT_EQ(gen.CharacterCount(), 9);
    // Unit 8 is on the third line, whose bottom is three line heights below the box's top at 60.
    // Three line heights exceed 60, so its ink falls under zero.
    EXPECT_LT(QuadBox(gen.Vertices(), 8).y, 0) << "overflowing lines go below the box";

    // Horizontal overflow keeps one line, running past the box.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    ASSERT_TRUE(gen.Populate(text, s));
    EXPECT_EQ(gen.LineCount(), 1);
    // Eight ideographs of 20 pixels stand before unit 8, so it starts near 160.
    EXPECT_GT(QuadBox(gen.Vertices(), 8).x, 64);

    // Markup between lines belongs to the line after it: its start, and the stream's end.
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    ASSERT_TRUE(gen.Populate("一二三<b>四五六</b>七八九", s));
    ASSERT_EQ(gen.LineCount(), 2);
    // 一二三 are units 0 to 2, "<b>" 3 to 5 and 四五六 6 to 8. The second line thus starts at 3, at its
    // markup, not at 6, and the stream ends after unit 8 with a count of 9.
    EXPECT_EQ(gen.Lines()[1].startCharIdx, 3);
    EXPECT_EQ(gen.CharacterCount(), 9) << "the stream stops before \"</b>\", the cut line's markup";

    // A box lower than one line shows nothing.
    s = Settings(64, 10, 20);
    ASSERT_TRUE(gen.Populate(text, s));
    EXPECT_EQ(gen.LineCount(), 0);
    EXPECT_EQ(gen.CharacterCount(), 0);
    // Text with no visible character follows the same rule: its seven markup units go with the
    // line that does not fit.
    ASSERT_TRUE(gen.Populate("<b></b>", s));
    EXPECT_EQ(gen.CharacterCount(), 0);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextGenerator gen;
    const std::string text = "Best fit shrinks 文字 until the paragraph fits its box.";
    TextGenerationSettings s = Settings(120, 60, 40);
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 6;
    s.resizeTextMaxSize = 40;
    ASSERT_TRUE(gen.Populate(text, s));
    const int chosen = gen.FontSizeUsed();
    EXPECT_GT(chosen, 6);
    EXPECT_LT(chosen, 40);
    // Measures the wrapped height at one fixed size. It starts from new settings instead of
    // copying `s`, whose best fit would choose a size of its own.
    auto heightAt = [&](int size) {
        TextGenerationSettings plain = Settings(120, 60, size);
        return gen.GetPreferredHeight(text, plain);
    };
    EXPECT_LE(heightAt(chosen), 60);
    // Fitting at the chosen size and not at the next one is what makes it the largest. The bounds
    // checked above matter here: below 40, the next size is still one that best fit was allowed to
    // pick.
    EXPECT_GT(heightAt(chosen + 1), 60);
    EXPECT_EQ(gen.CharacterCount(), static_cast<int>(Text::Utf16Length(text))) << "nothing is cut at the chosen size";

    // A short text takes the largest size; one that never fits takes the smallest.
    ASSERT_TRUE(gen.Populate("ok", s));
    EXPECT_EQ(gen.FontSizeUsed(), 40);
    s.generationExtents = {10, 5};
    ASSERT_TRUE(gen.Populate(text, s));
    // The smallest size is a floor, used even though the text still does not fit the 10 by 5 box.
    EXPECT_EQ(gen.FontSizeUsed(), 6);
}

TEST_F(TextLayoutTest, RichTextTagsStyleTheirUnits) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(600, 100, 20);
    s.color = {0, 0, 1, 1};

    // Colour: the vertices of the tagged character only; markup units draw nothing.
    const std::string colored = "a<color=#FF000080>b</color>c";
    ASSERT_TRUE(gen.Populate(colored, s));
    const auto& v = gen.Vertices();
    ASSERT_EQ(v.size(), Text::Utf16Length(colored) * 4);
    // "a" is unit 0 and the opening tag has 17 units, 1 to 17, so "b" is 18. The closing tag has
    // 8, 19 to 26, so "c" is 27.
    const size_t b = 18, c = 27;
    EXPECT_TRUE(Draws(v, 0));
    EXPECT_TRUE(Draws(v, b));
    EXPECT_TRUE(Draws(v, c));
    for (size_t u = 1; u < b; ++u) EXPECT_FALSE(Draws(v, u)) << u;
    for (size_t u = b + 1; u < c; ++u) EXPECT_FALSE(Draws(v, u)) << u;
    for (int k = 0; k < 4; ++k) {
        // The last two hex digits are the alpha: 0x80 is 128 of 255. The tag replaces the blue of
        // the settings entirely instead of tinting it.
        EXPECT_EQ(v[b * 4 + k].color, (Color{1, 0, 0, 128.0f / 255.0f}));
        EXPECT_EQ(v[k].color, s.color);
        EXPECT_EQ(v[c * 4 + k].color, s.color);
    }

    // Quad: its "<" covers a box size high and size*width wide that samples nothing, and the
    // next character starts after it.
    const std::string quad = "x<quad size=20 width=1.5 />y";
    ASSERT_TRUE(gen.Populate(quad, s));
    const auto& q = gen.Vertices();
    ASSERT_EQ(q.size(), Text::Utf16Length(quad) * 4);
    Rect box = QuadBox(q, 1);
    EXPECT_FLOAT_EQ(box.width, 30);
    EXPECT_FLOAT_EQ(box.height, 20);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q[4 + k].uv, (Vector2{0, 0}));
    const size_t y = Text::Utf16Length(quad) - 1;
    EXPECT_GE(QuadBox(q, y).x, box.x + box.width - 1);
    for (size_t u = 2; u < y; ++u) EXPECT_FALSE(Draws(q, u)) << u;
    ASSERT_TRUE(gen.Populate("xy", s));
    // The distance from x to y with nothing between them is the yardstick. The placeholder must
    // add its own width of 20 * 1.5 = 30 to it and nothing else.
    const float plainGap = QuadBox(gen.Vertices(), 1).x - QuadBox(gen.Vertices(), 0).x;
    ASSERT_TRUE(gen.Populate(quad, s));
    EXPECT_NEAR(QuadBox(gen.Vertices(), y).x - QuadBox(gen.Vertices(), 0).x, plainGap + 30, 1);

    // Size, bold and italic change the glyph; the plain glyph is the reference.
    ASSERT_TRUE(gen.Populate("H", s));
    const Rect plain = QuadBox(gen.Vertices(), 0);
    struct Case {
        const char* text;
        size_t unit;
        bool taller;
    };
    for (Case t : {Case{"<size=40>H</size>", 9, true}, {"<b>H</b>", 3, false}, {"<i>H</i>", 3, false}}) {
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(gen.Populate(t.text, s));
        Rect r = QuadBox(gen.Vertices(), t.unit);
        if (t.taller) {
            // Size 40 is twice the settings' 20, so the quad should be about twice as high; a
            // factor of 1.5 leaves room for rounding. Bold and italic must keep the height within
            // two pixels.
            EXPECT_GT(r.height, plain.height * 1.5f);
        } else {
            EXPECT_NEAR(r.height, plain.height, 2);
        }
        EXPECT_GT(r.width, plain.width) << "every style widens the glyph";
    }

    // Tags that do not parse, and closing tags with nothing open, are text.
    for (const char* literal : {"<color=red>", "</b>", "<size=>", "<quad size=5 />"}) {
        ASSERT_TRUE(gen.Populate(literal, s));
        // Unit 1 is the character after "<". The units of a parsed tag draw nothing there, so ink
        // means the tag was kept as text. A colour name, a size without a value and a quad without
        // a width all count as unparsed.
        EXPECT_TRUE(Draws(gen.Vertices(), 1)) << literal;
    }
    s.richText = false;
    ASSERT_TRUE(gen.Populate("<b>", s));
    EXPECT_TRUE(Draws(gen.Vertices(), 1)) << "without rich text every tag is text";
}

TEST_F(TextLayoutTest, CountsUnitsOfCharactersOutsideTheBasicPlane) {
    TextGenerator gen;
    // The literal is split before "b" because b is a hex digit: written together, "\x80b" would be
    // read as one escape.
    const std::string text = "a\xF0\x9F\x98\x80" "b";  // a, U+1F600 (two units), b
    ASSERT_TRUE(gen.Populate(text, Settings(400, 100, 20)));
    EXPECT_EQ(gen.CharacterCount(), 4);
    ASSERT_EQ(gen.Vertices().size(), 16u);
    EXPECT_FALSE(Draws(gen.Vertices(), 2)) << "the pair's second unit draws nothing";
    EXPECT_TRUE(Draws(gen.Vertices(), 3));
    EXPECT_GT(QuadBox(gen.Vertices(), 3).x, QuadBox(gen.Vertices(), 0).x);
    // Line starts count units too.
    ASSERT_TRUE(gen.Populate(text + "\nc", Settings(400, 100, 20)));
    ASSERT_EQ(gen.LineCount(), 2);
    // The first line holds units 0 to 3 and its line break is unit 4, so "c" is unit 5. Counting
    // code points would give 4.
    EXPECT_EQ(gen.Lines()[1].startCharIdx, 5);
}

TEST_F(TextLayoutTest, SameTextAndSettingsAreLaidOutOnce) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(200, 100, 20);
    ASSERT_TRUE(gen.Populate("cached 文字", s));
    const uint64_t first = gen.LayoutCount();
    const auto vertices = gen.Vertices();
    ASSERT_TRUE(gen.Populate("cached 文字", s));
    EXPECT_EQ(gen.LayoutCount(), first);
    EXPECT_EQ(gen.Vertices().size(), vertices.size());
    gen.GetPreferredWidth("cached 文字", s);
    // The first width query may need a layout of its own, so the count is read again after it.
    // Only the repeated query has to come from the cache.
    const uint64_t afterQuery = gen.LayoutCount();
    gen.GetPreferredWidth("cached 文字", s);
    EXPECT_EQ(gen.LayoutCount(), afterQuery);

    struct Change {
        const char* what;
        std::string text;
        TextGenerationSettings settings;
    };
    TextGenerationSettings bigger = s;
    bigger.fontSize = 22;
    TextGenerationSettings narrower = s;
    narrower.generationExtents = {100, 100};
    // The size case repeats the text of the case before it, so the changed font size has to force
    // the new layout by itself.
    for (const Change& c : {Change{"text", "changed", s}, Change{"size", "changed", bigger}, Change{"box", "changed", narrower}}) {
        const uint64_t before = gen.LayoutCount();
        ASSERT_TRUE(gen.Populate(c.text, c.settings));
        EXPECT_EQ(gen.LayoutCount(), before + 1) << c.what;
    }
}

TEST_F(TextLayoutTest, PreferredSizesMeasureUnwrappedWidthAndWrappedHeight) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(64, 10, 20);
    const std::string text = "一二三四五六";
    // Six ideographs of 20 pixels on one line: the preferred width ignores the box's 64.
    EXPECT_NEAR(gen.GetPreferredWidth(text, s), 120, 0.5f);
    // The line height is taken from a box 100 high, because the box of `s` is only 10 high and
    // would keep no line to read it from.
    ASSERT_TRUE(gen.Populate("一", Settings(64, 100, 20)));
    const float line = gen.Lines()[0].height;
    // At 64 pixels wide the six ideographs wrap into two lines. The preferred height counts both,
    // although the box is lower than one.
    EXPECT_FLOAT_EQ(gen.GetPreferredHeight(text, s), 2 * line);
    s.lineSpacing = 1.5f;
    // The spacing factor applies to every line, the last one included: the result is 3 line
    // heights, not 2.5.
    EXPECT_FLOAT_EQ(gen.GetPreferredHeight(text, s), 2 * line * 1.5f);
}

TEST_F(TextLayoutTest, FallbackFontsDrawWhatTheFontLacks) {
    std::string error;
    Font* latin = Font::LoadFromFile(kLatinFont, 0, &error);
    ASSERT_NE(latin, nullptr) << error;
    ASSERT_FALSE(latin->HasCharacter(U'中'));
    EXPECT_EQ(latin->FontFor(U'中'), latin) << "no fallback: the font itself";
    latin->SetFallbacks({cjk});
    // A font's own glyph comes first; fallbacks are asked only for characters it lacks.
    EXPECT_EQ(latin->FontFor(U'A'), latin);
    EXPECT_EQ(latin->FontFor(U'中'), cjk);
    // Chains are followed depth first and a loop ends.
    Font* middle = Font::LoadFromFile(kLatinFont, 0, &error);
    middle->SetFallbacks({latin});
    latin->SetFallbacks({middle});
    EXPECT_EQ(middle->FontFor(U'中'), middle) << "a loop without the character";
    // The search from `middle` goes to `latin` and there meets `middle` again. It must skip that
    // entry and go on to `cjk`, not give up at the loop.
    latin->SetFallbacks({middle, cjk});
    EXPECT_EQ(middle->FontFor(U'中'), cjk);

    TextGenerator gen;
    TextGenerationSettings s = Settings(400, 100, 20);
    s.font = latin;
    ASSERT_TRUE(gen.Populate("A中", s));
    EXPECT_TRUE(Draws(gen.Vertices(), 0));
    Rect ideograph = QuadBox(gen.Vertices(), 1);
    EXPECT_GT(ideograph.width, 14) << "drawn by the CJK font, not as a missing-glyph box";
    // Without the fallback the same text and settings give the missing-glyph box again.
    latin->SetFallbacks({});
    // Text and settings equal those of the last layout, yet it may not be reused: a change of
    // fallbacks has to make cached layouts stale, or the CJK glyph would still show.
    ASSERT_TRUE(gen.Populate("A中", s));
    EXPECT_LT(QuadBox(gen.Vertices(), 1).width, 14);
}

TEST_F(TextLayoutTest, WithoutAnyFontNothingIsDrawnAndOneWarningLogged) {
    Font::SetDefaultFontPath((temp.Path() / "none.ttf").string());
    TextGenerator gen;
    TextGenerationSettings s = Settings(200, 100);
    s.font = Handle<Font>();
    EXPECT_FALSE(gen.Populate("nothing", s));
    EXPECT_FALSE(gen.Populate("still nothing", s));
    EXPECT_TRUE(gen.Vertices().empty());
    // The third use without a font. Together with the two failed layouts it must leave a single
    // warning, so a missing default font does not flood the log when texts are laid out
    // repeatedly.
    EXPECT_EQ(gen.GetPreferredWidth("x", s), 0);
    const std::string warning =
        "No default font: " + (temp.Path() / "none.ttf").string() + " cannot be read; texts without a font draw nothing";
    EXPECT_EQ(log.Count(warning), 1u) << (log.Lines().empty() ? "" : log.Lines()[0].text);

    // The default font is what a text without a font uses.
    Font::SetDefaultFontPath(kCjkFont);
    // The same generator and settings failed before, so neither the earlier failure to load nor
    // the empty layout may outlive the change of path.
    EXPECT_TRUE(gen.Populate("默认", s));
    EXPECT_TRUE(Draws(gen.Vertices(), 0));
    // The path is shared by the whole process and is cleared for the tests that follow.
    Font::SetDefaultFontPath("");
}

TEST_F(TextLayoutTest, ShadowAndOutlineRepeatTheQuadsOffset) {
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate("ab", Settings(200, 100)));
    std::vector<UIVertex> shadow, outline;
    // The output receives only the moved copies, not the original quads: 8 vertices for "ab" here
    // and 32 for the outline, which makes four copies. Texture coordinates are kept, so each copy
    // samples the same glyph in the given colour.
    TextGenerator::AppendShadow(gen.Vertices(), {2, -2}, {0, 0, 0, 0.5f}, shadow);
    ASSERT_EQ(shadow.size(), gen.Vertices().size());
    EXPECT_EQ(shadow[0].position, gen.Vertices()[0].position + Vector3(2, -2, 0));
    EXPECT_EQ(shadow[0].color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(shadow[0].uv, gen.Vertices()[0].uv);
    TextGenerator::AppendOutline(gen.Vertices(), {1, 1}, {0, 0, 0, 1}, outline);
    EXPECT_EQ(outline.size(), gen.Vertices().size() * 4);
}

}  // namespace
