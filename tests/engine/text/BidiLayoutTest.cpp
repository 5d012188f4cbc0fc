// Right-to-left text inside and around left-to-right text: shaping direction, visual order per
// line, paragraph base direction, and left-to-right layouts left exactly as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Text.h"
#include "engine/text/TextTestSupport.h"

using namespace engine;
using namespace texttest;

namespace {

// The default font has no Hebrew or Arabic; DejaVu Sans, its fallback here, has both.
class BidiLayoutTest : public TextLayoutTest {
protected:
    void SetUp() override {
        TextLayoutTest::SetUp();
        std::string error;
        Font* dejavu = Font::LoadFromFile(kLatinFont, 0, &error);
        ASSERT_NE(dejavu, nullptr) << error;
        ASSERT_TRUE(dejavu->HasCharacter(U'\u05D0') && dejavu->HasCharacter(U'\u0645'));
        cjk->SetFallbacks({dejavu});
    }
    TextGenerationSettings Wide() const {
        TextGenerationSettings s = Settings(600, 200, 20);
        s.verticalOverflow = VerticalWrapMode::Overflow;
        return s;
    }
};

float Left(const std::vector<UIVertex>& v, size_t unit) { return QuadBox(v, unit).x; }
float Right(const std::vector<UIVertex>& v, size_t unit) { return QuadBox(v, unit).x + QuadBox(v, unit).width; }

// Units [first, end) stand left to right (ascending) or right to left, each drawn.
void ExpectOrder(const std::vector<UIVertex>& v, size_t first, size_t end, bool ascending) {
    for (size_t u = first; u < end; ++u) EXPECT_TRUE(Draws(v, u)) << "unit " << u;
    for (size_t u = first + 1; u < end; ++u) {
        if (ascending) EXPECT_GT(Left(v, u), Left(v, u - 1)) << "unit " << u;
        else EXPECT_LT(Left(v, u), Left(v, u - 1)) << "unit " << u;
    }
}

TEST_F(BidiLayoutTest, RightToLeftWordsInLatinLinesRunRightToLeftInPlace) {
    struct Case {
        const char* what;
        std::string text;
        size_t rtlFirst, rtlEnd;  // units of the right-to-left word
    };
    const std::vector<Case> cases = {
        {"Hebrew", "say \u05E9\u05DC\u05D5\u05DD now", 4, 8},
        {"Arabic, joined", "say \u0645\u0631\u062D\u0628\u0627 now", 4, 9},
        {"Hebrew with a mark", "say \u05E9\u05BC\u05DC\u05D5\u05DD now", 4, 9},
    };
    TextGenerator gen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gen.Populate(c.text, Wide()));
        const std::vector<UIVertex>& v = gen.Vertices();
        ASSERT_EQ(v.size(), Text::Utf16Length(c.text) * 4);
        ExpectOrder(v, 0, 3, true);
        // Base letters run right to left (a mark shares its letter's place).
        std::vector<size_t> letters;
        const std::u16string units = Text::ToUtf16(c.text);
        for (size_t u = c.rtlFirst; u < c.rtlEnd; ++u) {
            if (units[u] != u'\u05BC') {
                letters.push_back(u);
                continue;
            }
            // The mark (a dot) sits inside its letter's box.
            const Rect mark = QuadBox(v, u), letter = QuadBox(v, u - 1);
            EXPECT_LT(mark.height, letter.height);
            EXPECT_GT(mark.x, letter.x);
            EXPECT_LT(mark.x + mark.width, letter.x + letter.width);
        }
        for (size_t i = 1; i < letters.size(); ++i) EXPECT_LT(Left(v, letters[i]), Left(v, letters[i - 1])) << letters[i];
        EXPECT_GT(Left(v, letters.back()), Right(v, 2) - 1) << "the word's last letter is right of \"say\"";
        EXPECT_LT(Right(v, letters.front()), Left(v, c.rtlEnd + 1) + 1) << "its first letter is left of \"now\"";
        ExpectOrder(v, c.rtlEnd + 1, c.rtlEnd + 4, true);
        // Each letter has its own glyph from the fallback font (missing-glyph boxes would all
        // sample one place of the atlas).
        for (size_t i = 1; i < letters.size(); ++i) EXPECT_NE(v[letters[i] * 4].uv, v[letters[0] * 4].uv) << letters[i];
        EXPECT_GT(QuadBox(v, letters.front()).height, 6);
    }

    // Numbers inside right-to-left text keep their digits left to right.
    ASSERT_TRUE(gen.Populate("\u05D0\u05D1 123 \u05D2", Wide()));
    const std::vector<UIVertex>& v = gen.Vertices();
    ExpectOrder(v, 3, 6, true);
    EXPECT_LT(Left(v, 7), Left(v, 3)) << "the last Hebrew letter is left of the number";
    EXPECT_GT(Left(v, 0), Right(v, 5)) << "the first one right of it";
}

TEST_F(BidiLayoutTest, ParagraphTakesItsFirstStrongDirectionAndKeepsTheAlignment) {
    TextGenerator gen;
    // Hebrew first: the Latin word stands at the line's left, the Hebrew at its right.
    const std::string text = "\u05E9\u05DC\u05D5\u05DD abc!";
    ASSERT_TRUE(gen.Populate(text, Wide()));
    std::vector<UIVertex> v = gen.Vertices();
    ExpectOrder(v, 0, 4, false);
    ExpectOrder(v, 5, 8, true);
    EXPECT_LT(Right(v, 7), Left(v, 3)) << "abc left of the Hebrew";
    EXPECT_LT(Left(v, 8), Left(v, 5)) << "the final mark takes the paragraph's direction: leftmost";
    // Left alignment stays left, right alignment right.
    EXPECT_NEAR(gen.Extents().x, 0, 0.01f);
    EXPECT_NEAR(Left(v, 8), 0, 3);
    TextGenerationSettings s = Wide();
    s.textAnchor = TextAnchor::UpperRight;
    ASSERT_TRUE(gen.Populate(text, s));
    EXPECT_NEAR(gen.Extents().x + gen.Extents().width, 600, 1);
    EXPECT_NEAR(Right(gen.Vertices(), 0), 600, 3);

    // Each paragraph has its own direction: a Latin one after a line break reads left to right.
    ASSERT_TRUE(gen.Populate("\u05D0\u05D1 x\nab \u05D2", Wide()));
    v = gen.Vertices();
    EXPECT_LT(Left(v, 3), Left(v, 1)) << "first paragraph: x left of the Hebrew";
    EXPECT_LT(Left(v, 5), Left(v, 6));
    EXPECT_LT(Right(v, 6), Left(v, 8)) << "second paragraph: the Hebrew after ab";
    EXPECT_NEAR(Left(v, 5), 0, 3);

    // Trailing spaces of a right-to-left line do not push what is drawn off the alignment.
    ASSERT_TRUE(gen.Populate("\u05D0\u05D1   ", s));
    EXPECT_NEAR(Right(gen.Vertices(), 0), 600, 3);
}

TEST_F(BidiLayoutTest, WrappedMixedParagraphReordersEachLine) {
    TextGenerator gen;
    // "one two", two Hebrew words, "x": wrapped after the first Hebrew word.
    const std::string text = "one two \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD x";
    TextGenerationSettings s = Wide();
    const float firstLine = gen.GetPreferredWidth("one two \u05E9\u05DC\u05D5\u05DD", s);
    const float withNext = gen.GetPreferredWidth("one two \u05E9\u05DC\u05D5\u05DD \u05E2", s);
    ASSERT_LT(firstLine + 2, withNext);
    s.generationExtents.x = firstLine + 1;
    ASSERT_TRUE(gen.Populate(text, s));
    ASSERT_EQ(gen.LineCount(), 2);
    ASSERT_EQ(gen.Lines()[1].startCharIdx, 13);
    const std::vector<UIVertex>& v = gen.Vertices();
    // Line one: "one two", then the first word right to left.
    ExpectOrder(v, 0, 3, true);
    ExpectOrder(v, 4, 7, true);
    ExpectOrder(v, 8, 12, false);
    EXPECT_GT(Left(v, 11), Right(v, 6) - 1);
    EXPECT_LT(Right(v, 8), s.generationExtents.x + 1) << "the line's trailing space does not push it out";
    // Line two: the second word starts the line at its left (reordered within its own line,
    // not over the paragraph), right to left, then "x".
    ExpectOrder(v, 13, 17, false);
    EXPECT_LT(QuadBox(v, 13).y, QuadBox(v, 8).y - 10) << "a line lower";
    EXPECT_NEAR(Left(v, 16), 0, 3);
    EXPECT_LT(Right(v, 13), Left(v, 18) + 1);
}

TEST_F(BidiLayoutTest, LeftToRightLayoutsAreUnchangedByTheBidiStep) {
    // Each sample is laid out alone (no right-to-left character: the bidi step is skipped) and
    // followed by a Hebrew paragraph (the whole text goes through it); the sample's own vertices
    // and lines must match bit for bit.
    struct Case {
        const char* what;
        std::string text;
        float width;
        TextAnchor anchor;
    };
    const std::vector<Case> cases = {
        {"Latin", "Hello, world!", 600, TextAnchor::UpperLeft},
        {"CJK with punctuation", "你好，世界。「引用」", 600, TextAnchor::UpperCenter},
        {"wrapped mixed CJK and Latin", "The quick 棕色 fox jumps 过 the lazy dog 一二三四五", 120, TextAnchor::UpperRight},
        {"rich text, placeholder and pair", "<b>bold</b> <color=#ff0000>red</color> <quad size=20 width=1.5 /> \U0001F600 x",
         600, TextAnchor::UpperLeft},
        {"marks and ligatures", "q\u0301 fi ffl", 600, TextAnchor::UpperLeft},
        {"line breaks and tabs", "a\tb\ncd\n", 600, TextAnchor::UpperLeft},
    };
    const std::string hebrew = "\n\u05D0\u05D1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextGenerationSettings s = Settings(c.width, 400, 20);
        s.textAnchor = c.anchor;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        TextGenerator alone, followed;
        // Twice, so both see the glyph atlas with every glyph in it (a grown atlas moves them).
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(alone.Populate(c.text, s));
            ASSERT_TRUE(followed.Populate(c.text + hebrew, s));
        }
        const std::vector<UIVertex>& a = alone.Vertices();
        const std::vector<UIVertex>& b = followed.Vertices();
        ASSERT_EQ(a.size(), Text::Utf16Length(c.text) * 4);
        ASSERT_GE(b.size(), a.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(UIVertex)), 0);
        for (size_t i = 0; i < a.size(); ++i)
            if (std::memcmp(&a[i], &b[i], sizeof(UIVertex)) != 0) {
                ADD_FAILURE() << "first difference at vertex " << i;
                break;
            }
        ASSERT_LT(alone.Lines().size(), followed.Lines().size());
        for (size_t i = 0; i < alone.Lines().size(); ++i) EXPECT_EQ(alone.Lines()[i], followed.Lines()[i]) << "line " << i;
    }
}

}  // namespace
