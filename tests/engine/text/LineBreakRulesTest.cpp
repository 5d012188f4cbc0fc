// Break opportunities against the Unicode line breaking test data (Debian's unicode-data), and
// the layout's forced breaks around brackets.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/text/TextTestSupport.h"

using namespace engine;

namespace {

const char* const kLineBreakTest = "/usr/share/unicode/auxiliary/LineBreakTest.txt";

// One test line: its code points and, between each two, whether a break is allowed.
struct BreakCase {
    std::vector<char32_t> codes;
    std::vector<bool> breakAfter;  // breakAfter[i]: between codes[i] and codes[i + 1]
    std::string source;
};

std::vector<BreakCase> ReadBreakCases(const std::string& path) {
    std::vector<BreakCase> cases;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string data = line.substr(0, line.find('#'));
        std::istringstream words(data);
        BreakCase c;
        c.source = line;
        std::string word;
        while (words >> word) {
            if (word == "\xC3\x97") c.breakAfter.push_back(false);        // ×
            else if (word == "\xC3\xB7") c.breakAfter.push_back(true);    // ÷
            else c.codes.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
        }
        if (c.codes.empty()) continue;
        // The marks before the first and after the last code point say nothing about the text.
        c.breakAfter.erase(c.breakAfter.begin());
        c.breakAfter.pop_back();
        cases.push_back(std::move(c));
    }
    return cases;
}

int32_t LineBreakClass(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK); }

// Where a break is allowed by choice although the data has none: the CJK "normal" tailoring
// allows one before a small kana or the prolonged sound mark (class CJ), and ICU reads the
// number tailoring the data uses so that a number may start after a space with its "." (a
// space, then "." and a digit: " .35").
bool TailoredBreak(const std::vector<char32_t>& codes, size_t next) {
    if (LineBreakClass(codes[next]) == U_LB_CONDITIONAL_JAPANESE_STARTER) return true;
    return next > 0 && next + 1 < codes.size() && LineBreakClass(codes[next - 1]) == U_LB_SPACE &&
           LineBreakClass(codes[next]) == U_LB_INFIX_NUMERIC && LineBreakClass(codes[next + 1]) == U_LB_NUMERIC;
}

class LineBreakRulesTest : public texttest::TextLayoutTest {};

// Every line of the data whose characters the default font has: no break where it says none.
// (Where the data has a break the tailorings may differ: the number rule of ICU and the CJK
// tailoring join some pairs the data separates.)
TEST_F(LineBreakRulesTest, OpportunitiesFollowTheUnicodeTestData) {
    std::vector<BreakCase> cases = ReadBreakCases(kLineBreakTest);
    ASSERT_FALSE(cases.empty()) << kLineBreakTest << " is missing (scripts/bootstrap installs unicode-data)";
    size_t checked = 0;
    std::vector<LineBreak> breaks;
    for (const BreakCase& c : cases) {
        bool drawable = true;
        for (char32_t code : c.codes) drawable = drawable && cjk->HasCharacter(code);
        if (!drawable) continue;
        ++checked;
        std::u16string units;
        std::vector<size_t> ends;  // the last unit of each code point
        for (char32_t code : c.codes) {
            if (code < 0x10000) {
                units += static_cast<char16_t>(code);
            } else {
                units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
            ends.push_back(units.size() - 1);
        }
        FindLineBreaks(units, breaks);
        ASSERT_EQ(breaks.size(), units.size());
        EXPECT_EQ(breaks.back(), LineBreak::Mandatory) << c.source;
        for (size_t i = 0; i + 1 < c.codes.size(); ++i) {
            if (c.breakAfter[i] || TailoredBreak(c.codes, i + 1)) continue;
            EXPECT_EQ(breaks[ends[i]], LineBreak::None) << "a break after code point " << i << " of " << c.source;
        }
    }
    // The font draws most of the data's characters (not its controls and rarer marks): the
    // check is not an empty one.
    EXPECT_GT(checked, 1000u);
}

TEST_F(LineBreakRulesTest, CurrentRulesAndTheCjkTailoring) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<size_t> allowedAfter;  // units after which a break is allowed (not the end)
    };
    const Case cases[] = {
        {"no break before a backslash or a brace after a letter", "a\\b a{b", {3}},
        {"a break before a fullwidth opening bracket", "dog\xEF\xBC\x88\xE7\x8A\xAC\xEF\xBC\x89", {2}},
        {"small kana may start a line", "\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97", {0, 1}},
        {"the prolonged sound mark may start a line", "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x92", {0, 1}},
        {"ideographs break between each other, not before 。", "\xE4\xB8\x80\xE4\xBA\x8C\xE3\x80\x82", {0}},
    };
    std::vector<LineBreak> breaks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string units = Text::ToUtf16(c.text);
        FindLineBreaks(units, breaks);
        std::vector<size_t> allowed;
        for (size_t i = 0; i + 1 < breaks.size(); ++i)
            if (breaks[i] != LineBreak::None) allowed.push_back(i);
        EXPECT_EQ(allowed, c.allowedAfter);
    }
}

// A run without an opportunity is cut where it overflows, but never so that a line ends in an
// opening bracket or starts with a closing one.
TEST_F(LineBreakRulesTest, ForcedBreaksKeepBracketsWithTheirText) {
    TextGenerator gen;
    struct Case {
        const char* what;
        std::string text;
        float width;  // in ems of the 20-pixel size
    };
    const Case cases[] = {
        {"an opening bracket where the cut falls", "abc(def)ghi", 3.1f},
        {"a closing bracket where the cut falls", "abcd)efgh", 2.1f},
        {"brackets in a row", "ab((cd))ef", 1.6f},
        {"fullwidth brackets after a word", "dogdog\xEF\xBC\x88\xE7\x8A\xAC\xEF\xBC\x89", 2.6f},
        {"quotes", "ab\xE2\x80\x9C" "cd\xE2\x80\x9D" "ef", 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gen.Populate(c.text, Settings(c.width * 20, 400, 20)));
        const std::u16string units = Text::ToUtf16(c.text);
        ASSERT_GT(gen.LineCount(), 1);
        for (int i = 1; i < gen.LineCount(); ++i) {
            const auto start = static_cast<size_t>(gen.Lines()[static_cast<size_t>(i)].startCharIdx);
            ASSERT_GT(start, 0u);
            ASSERT_LT(start, units.size());
            const int8_t before = u_charType(units[start - 1]), after = u_charType(units[start]);
            EXPECT_NE(before, U_START_PUNCTUATION) << "line " << i;
            EXPECT_NE(before, U_INITIAL_PUNCTUATION) << "line " << i;
            EXPECT_NE(after, U_END_PUNCTUATION) << "line " << i;
            EXPECT_NE(after, U_FINAL_PUNCTUATION) << "line " << i;
        }
    }
}

}  // namespace
