#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Folders.h"
#include "framework/text/CSTool.h"
#include "framework/text/TextPattern.h"
#include "support/EngineFixture.h"

using Marrowby::CSTool;

namespace {
// A character outside the basic plane: two text units.
const std::string GRIN = "\xF0\x9F\x98\x80";
}  // namespace

TEST(ChatTextTest, ClippingKeepsColourSpans) {
    struct Case {
        std::string content;
        int32_t number;
        std::string expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"abc", -3, ""},
        {"<color=#ff0000>hello</color>world", 7, "<color=#ff0000>hello</color>wo"},
        {"<color=#ff0000>hello</color>world", 3, "<color=#ff0000>hel</color>"},
        {"<color=#ff0000>hello</color>world", 20, "<color=#ff0000>hello</color>world"},
        // Spans reached after the limit are kept with nothing inside.
        {"ab<color=#ff0000>hello</color>", 2, "ab<color=#ff0000></color>"},
        // The opening tag is dropped; the closing one is too short for the tag pattern and stays.
        {"<size=30>big</size>", 20, "big</size>"},
        // A "|" typed in the message is a visible character like any other.
        {"<size=30>a|b", 5, "a|b"},
        {"<size=30>a|b|c", 3, "a|b"},
        // The tag pattern takes "<b>x</b>" as one tag of six characters: the "x" goes with it.
        {"<b>x</b>y", 5, "y"},
        // Units, not bytes: each ideograph counts one, a character outside the plane two.
        {"你好世界", 2, "你好"},
        {"a" + GRIN + "b", 3, "a" + GRIN},
        // A cut that would split a pair falls before it.
        {"a" + GRIN + "b", 2, "a"},
        {"<color=#ff0000>a" + GRIN + "b</color>", 2, "<color=#ff0000>a</color>"},
        {"<color=#ff0000>" + GRIN + GRIN + "</color>", 3, "<color=#ff0000>" + GRIN + "</color>"},
        // The text is rebuilt by position: a plain piece that also occurs inside an earlier
        // colour span stays itself (no other player's coloured name can be pulled in), and a
        // span's text is not repeated.
        {"<color=#ffcc00>Rin</color>: x|c", 20, "<color=#ffcc00>Rin</color>: x|c"},
        {"<color=#ffcc00>Rin</color>: R", 20, "<color=#ffcc00>Rin</color>: R"},
        {"<color=#ff0000>abc</color>b", 10, "<color=#ff0000>abc</color>b"},
        {"<color=#ff0000>abc</color>b", 2, "<color=#ff0000>ab</color>"},
        // Clipping never touches tag names, even when the visible text repeats them.
        {"<col=#ff0000>col</col>", 2, "co"},
        {"<color=#ff0000>col</color>", 2, "<color=#ff0000>co</color>"},
        {"<color=#ff0000>color</color>x", 3, "<color=#ff0000>col</color>"},
        // Once a character does not fit, nothing after it is kept: the result's visible text is
        // a prefix of the message's.
        {"<color=#ff0000>ab" + GRIN + "</color>cd", 3, "<color=#ff0000>ab</color>"},
        {"<size=30>a" + GRIN + "b", 2, "a"},
        // Spans reached after the limit keep their tags, whatever stands between them.
        {"<color=#ff0000>ab</color>cd<color=#00ff00>ef</color>", 3, "<color=#ff0000>ab</color>c<color=#00ff00></color>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSTool::GetValidChatContent(c.content, c.number), c.expected) << c.content << " / " << c.number;
}

TEST(ChatTextTest, LineBreakAfterTheFirstUnits) {
    struct Case {
        std::string content;
        int32_t brNumber;
        std::string expected;
    } cases[] = {
        {"abcdef", 3, "abc\ndef"},
        {"abcdef", 6, "abcdef"},
        {"abcdef", 0, "abcdef"},
        {"abcdef", -1, "abcdef"},
        {"abcdef", 1, "a\nbcdef"},
        {"你好世界", 2, "你好\n世界"},
        {GRIN + GRIN, 2, GRIN + "\n" + GRIN},
        // Inside a pair the break moves after the character; at the end nothing is inserted.
        {GRIN + "ab", 1, GRIN + "\nab"},
        {"a" + GRIN, 2, "a" + GRIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSTool::ChatAutoBr(c.content, c.brNumber), c.expected) << c.content << " / " << c.brNumber;
}

TEST(ChatTextTest, InlineSpriteTagsAreEmoji) {
    struct Case {
        std::string text;
        bool expected;
    } cases[] = {
        {"[<smile>]", true},
        {"hi [-2<cat:1>] there", true},
        {"[12<a\nb>]", true},  // the tag's name may hold a line break
        {"[<" + GRIN + ">]", true},
        {"[smile]", false},
        {"[<>]", false},
        {"[x<smile>]", false},
        {"<smile>", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CSTool::IsEmoji(c.text), c.expected) << c.text;
}

// A pattern that backtracks exponentially gives up at the match limit instead of stalling the
// frame (without the limit this search runs for hours).
TEST(ChatTextTest, BacktrackingStopsAtTheMatchLimit) {
    testsupport::LogCapture log;
    Marrowby::TextPattern explosive("(a+)+$", Marrowby::TextPattern::Default);
    std::u16string text(40, u'a');
    EXPECT_FALSE(explosive.Find(text + u'!').has_value());
    EXPECT_EQ(log.Count("text pattern (a+)+$ gave up on a text of 41 units: match limit exceeded"), 1u);
    EXPECT_TRUE(explosive.Find(text).has_value());
    EXPECT_THROW(Marrowby::TextPattern("(", Marrowby::TextPattern::Default), std::invalid_argument);
}

// A long message is searched and returned whole: tags past the first few thousand units count.
TEST(ChatTextTest, LongTextsAreSearchedWhole) {
    testsupport::LogCapture log;
    std::string padding(3000, 'x');
    EXPECT_TRUE(CSTool::IsEmoji(padding + "[<smile>]"));
    EXPECT_FALSE(CSTool::IsEmoji(padding + "[<smile>"));
    EXPECT_EQ(CSTool::GetValidChatContent(padding + "<color=#ff0000>hello</color>", 1 << 20),
              padding + "<color=#ff0000>hello</color>");
    EXPECT_EQ(CSTool::GetValidChatContent(padding + "<size=30>big", 1 << 20), padding + "big");
    EXPECT_EQ(CSTool::GetValidChatContent(padding + "<size=30>big", 3001), padding + "b");
    // Many "[<" without an end: the scan stays linear.
    std::string opens;
    for (int i = 0; i < 100000; ++i) opens += "[<";
    EXPECT_FALSE(CSTool::IsEmoji(opens));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ChatTextTest, PlainTextHelpers) {
    using namespace std::string_literals;
    EXPECT_EQ(CSTool::ReplaceSpace("\0\0 a b \0"s), " a b ");
    EXPECT_EQ(CSTool::ReplaceSpace("\0a\0b\0"s), "a\0b"s);
    EXPECT_EQ(CSTool::ReplaceSpace("\0\0"s), "");
    EXPECT_TRUE(CSTool::SubStringIsContainsInStr("Hello", "ell"));
    EXPECT_FALSE(CSTool::SubStringIsContainsInStr("Hello", "ELL"));
    EXPECT_TRUE(CSTool::SubStringIsContainsInStr("Hello", ""));
    EXPECT_EQ(CSTool::ReplaceStr("aaa", "aa", "b"), "ba");
    EXPECT_EQ(CSTool::ReplaceStr("a.b.c", ".", "--"), "a--b--c");
    EXPECT_EQ(CSTool::ReplaceStr("abc", "", "x"), "abc");
}

TEST(ChatTextTest, NanoTimeInStepsOfAHundred) {
    auto before = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    int64_t t = CSTool::GetNanoTime();
    auto after = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    EXPECT_EQ(t % 100, 0);
    EXPECT_GE(t, before.count() / 100 * 100);
    EXPECT_LE(t, after.count());
}

class ChatFileTest : public testsupport::EngineTest {};

TEST_F(ChatFileTest, SavedWithAByteOrderMarkAndReadBack) {
    std::filesystem::create_directories(temp / "persistent/chat");
    CSTool::SaveChat("chat/world.txt", "first 你好");
    EXPECT_EQ(testsupport::ReadFile(temp / "persistent/chat/world.txt"), "\xEF\xBB\xBF" "first 你好");
    CSTool::SaveChat("chat/world.txt", "second");
    EXPECT_EQ(CSTool::GetChat("chat/world.txt"), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "persistent/chat"), {}), 1)
        << "nothing is left beside the file";

    testsupport::WriteFile(temp / "persistent/chat/plain.txt", "no mark");
    EXPECT_EQ(CSTool::GetChat("chat/plain.txt"), "no mark");
    EXPECT_EQ(CSTool::GetChat("chat/none.txt"), "");
}

TEST_F(ChatFileTest, FileErrorsAndForeignPathsAreRaised) {
    EXPECT_THROW(CSTool::SaveChat("missing/world.txt", "x"), std::runtime_error) << "the folder must exist";
    std::filesystem::create_directories(temp / "persistent/chat/dir.txt");
    EXPECT_THROW(CSTool::GetChat("chat/dir.txt"), std::runtime_error);
    testsupport::WriteFile(temp / "outside.txt", "secret");
    for (const char* path : {"../outside.txt", "chat/../../outside.txt", "/etc/passwd", "", ".", "chat/.."}) {
        EXPECT_THROW(CSTool::GetChat(path), std::runtime_error) << path;
        EXPECT_THROW(CSTool::SaveChat(path, "x"), std::runtime_error) << path;
    }
    EXPECT_EQ(testsupport::ReadFile(temp / "outside.txt"), "secret");
    // Going down and back up inside the folder is fine.
    std::filesystem::create_directories(temp / "persistent/chat");
    CSTool::SaveChat("chat/../chat/./a.txt", "ok");
    EXPECT_EQ(CSTool::GetChat("chat/a.txt"), "ok");
}
