#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "framework/text/WordFilter.h"

using Marrowby::WordFilter;

namespace {
std::u16string U(const std::string& s) { return engine::Text::ToUtf16(s); }
std::string S(const std::u16string& s) { return engine::Text::FromUtf16(s); }

// The found words the slow way: every word of the set, in order, tested with a substring search.
std::vector<std::u16string_view> FoundOneByOne(const WordFilter& filter, std::u16string_view text) {
    std::vector<std::u16string_view> found;
    for (const auto& w : filter.Words())
        if (!w.empty() && text.find(w) != std::u16string_view::npos) found.push_back(w);
    return found;
}

// Random text over a small alphabet, so words overlap and repeat a lot. The alphabet holds a
// surrogate pair's halves, an ideograph and the mask's own character.
std::u16string RandomUnits(std::mt19937& rng, size_t maxLength) {
    static const char16_t alphabet[] = {u'a', u'b', u'c', u'*', 0x4F60, 0xD83D, 0xDE00};
    std::u16string s(rng() % (maxLength + 1), u'a');
    for (auto& u : s) u = alphabet[rng() % std::size(alphabet)];
    return s;
}
}  // namespace

TEST(WordFilterTest, MaskingFollowsTheSetOrder) {
    struct Case {
        std::vector<std::string> words;
        std::string text;
        std::string expected;
    } cases[] = {
        // "ab" goes first and destroys "abc".
        {{"ab", "abc"}, "xabcx", "x***cx"},
        {{"abc", "ab"}, "xabcx", "x***x"},
        {{"aa"}, "aaaaa", "******a"},
        {{"b", "ab"}, "abab", "a***a***"},
        {{"你好", "好人"}, "你好人", "***人"},
        {{"\xF0\x9F\x98\x80"}, "a\xF0\x9F\x98\x80" "b", "a***b"},
        // Words are looked for in the text as given, not in what the masks make of it ...
        {{"ab", "*c"}, "abc", "***c"},
        // ... but a found word holding "*" is also replaced where earlier masks formed it.
        {{"ab", "**"}, "ab**", "*******"},
        {{"", "b"}, "abc", "a***c"},
        {{"b", "b"}, "bb", "******"},
        {{"zz"}, "abc", "abc"},
        {{}, "abc", "abc"},
    };
    for (const auto& c : cases) {
        WordFilter filter(c.words);
        EXPECT_EQ(S(filter.Mask(U(c.text))), c.expected) << c.text;
        EXPECT_EQ(filter.Contains(U(c.text)), c.expected != c.text) << c.text;
    }
    EXPECT_EQ(WordFilter({"b", "a", "b"}).Words(), (std::vector<std::u16string>{u"b", u"a"}))
        << "each word once, where it first occurs";
}

// The one-pass search and the fast masking against the word-by-word way, on random lists and
// texts where words overlap, nest and share suffixes.
TEST(WordFilterTest, OnePassAgreesWithWordByWord) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> list;
        int count = static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) list.push_back(S(RandomUnits(rng, 4)));
        WordFilter filter(list);
        for (int t = 0; t < 10; ++t) {
            std::u16string text = RandomUnits(rng, 40);
            auto expectedFound = FoundOneByOne(filter, text);
            std::vector<std::u16string_view> found;
            for (uint32_t i : filter.Found(text)) found.push_back(filter.Words()[i]);
            ASSERT_EQ(found, expectedFound) << S(text);
            ASSERT_EQ(filter.Contains(text), !expectedFound.empty()) << S(text);
            ASSERT_EQ(filter.Mask(text), WordFilter::MaskOneByOne(text, expectedFound)) << S(text);
        }
    }
}
