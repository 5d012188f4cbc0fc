/*
 * Runs the text helpers over small tables of inputs and expected results: lengths and substrings
 * in UTF-16 units, UTF-8 validation, number formatting and backslash escapes. The tests share no
 * state. The table loops use EXPECT and print the input, so one run reports every failing row.
 */
#include <gtest/gtest.h>

#include "engine/core/Text.h"

using namespace engine::Text;

TEST(TextTest, CountsSixteenBitUnits) {
    struct Case {
        const char* text;
        // Units, not bytes or characters: "a😀b" gives 1 + 2 + 1 = 4, as the emoji needs a
        // surrogate pair, and the invalid byte counts as one.
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"中文", 2}, {"a😀b", 4}, {"\xff", 1}};
    for (auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    // Start and length are in units too: a is unit 0, the emoji units 1 and 2, b unit 3.
    EXPECT_EQ(SubstringUnits("a😀b中", 1, 2), "😀");
    EXPECT_EQ(SubstringUnits("a😀b中", 3), "b中");
    EXPECT_EQ(SubstringUnits("ab", 5, 1), "");
    EXPECT_EQ(FromUtf16(ToUtf16("a😀中")), "a😀中");
}

TEST(TextTest, Utf8Validation) {
    struct Case {
        // A view with an explicit length can hold a NUL inside; a plain C string would end there.
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {std::string_view("a\0b", 3), true},
        {"\xC2\x80 \xDF\xBF", true},                 // two-byte range ends
        {"\xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80", true},  // around the surrogates
        {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true},   // U+10000 and U+10FFFF
        {"\x80", false},                               // stray continuation byte
        {"\xC3", false},                               // truncated at the end
        {"\xE4\xB8", false},
        {"\xE4\x41\xAD", false},                       // continuation missing inside
        {"\xC0\x80", false},                           // overlong forms
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false},                       // a surrogate
        {"\xF4\x90\x80\x80", false},                   // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
}

TEST(TextTest, GeneralFormat) {
    EXPECT_EQ(FormatGeneral(1.5f), "1.5");
    // The exact value is 0.9990234375; a float is written with seven significant digits.
    EXPECT_EQ(FormatGeneral(1023.0f / 1024.0f), "0.9990234");
    EXPECT_EQ(FormatGeneral(100.0f), "100");
    EXPECT_EQ(FormatGeneral(0.1), "0.1");
    EXPECT_EQ(FormatGeneral(123456789.0), "123456789");
}

// The inputs are mostly raw literals, so their backslashes reach Unescape as written. The escapes
// d83d and de00 join into the single character U+1F600, while an incomplete or unknown escape
// keeps its backslash.
TEST(TextTest, UnescapeTurnsBackslashEscapesIntoCharactersAndLeavesTheRestAsWritten) {
    struct Case {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {R"(a\nb\tc\rd\fe\vf\ag\eh)", "a\nb\tc\rd\fe\vf\ag\x1bh"},
        {R"(back\\slash)", "back\\slash"},
        {R"(\u4e2d\u6587 \x41\x7a)", "中文 Az"},
        {R"(\ud83d\ude00)", "😀"},  // a surrogate pair written as two escapes
        {R"(\[x\] \. \  \")", "[x] .   \""},
        {R"(end\)", "end\\"},         // trailing backslash
        {R"(\u12)", "\\u12"},         // too few hex digits
        {R"(\u12g4)", "\\u12g4"},
        {R"(\x4)", "\\x4"},
        {R"(\q\1)", "\\q\\1"},        // unknown escapes
        {R"(\ud83d!)", "\\ud83d!"},   // a lone surrogate
        {"plain 中文", "plain 中文"},
    };
    for (auto& c : cases) EXPECT_EQ(Unescape(c.in), c.out) << c.in;
}
