/*
 * Runs the block-word helper against lists written as text assets, and checks its link masking and
 * character stripping on plain strings. A word query reads the list when none is loaded and keeps
 * it in a static set, which the fixture clears before and after each test. A test therefore writes
 * its list, calls InitEnv and then queries. A list that cannot be read makes the query throw and
 * leaves the set null, so a later query tries again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../resources/ResourceTestSupport.h"
#include "engine/lua/Lua.h"
#include "framework/text/BindText.h"
#include "framework/text/WordsBlockHelper.h"
#include "framework/Startup.h"

using Marrowby::ResourceManager;
using Marrowby::WordsBlockHelper;

namespace {
// The word list as content: a text asset in its own bundle of the install folder.
class WordsBlockHelperTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The loaded set is static, so a list read by an earlier test would otherwise still answer
        // here.
        WordsBlockHelper::Clean();
        WriteManifest({});
    }
    void TearDown() override {
        WordsBlockHelper::Clean();
        ResourceTest::TearDown();
    }
    // The asset and bundle names both come from the helper's own path through ResourceManager, so
    // the list lies where the helper looks it up. InitEnv has to follow before a query.
    void WriteList(const std::string& json) {
        std::string asset = ResourceManager::GetAssetName(WordsBlockHelper::path);
        WriteTextBundle(ResourceManager::GetBundleName(asset, false), asset, json);
    }
};
}  // namespace

TEST_F(WordsBlockHelperTest, FiltersWithTheShippedList) {
    WriteList(R"({"NameList": ["ab", "abc", "坏人", "", "ab", "bad"]})");
    InitEnv();
    // "ab" stands before "abc" in the list, so it is masked first and leaves the "c" behind.
    EXPECT_EQ(WordsBlockHelper::ConvertToFilterWords("xabcx"), "x***cx");
    EXPECT_EQ(WordsBlockHelper::ConvertToFilterWords("你是坏人吗"), "你是***吗");
    // Six entries with "ab" given twice leave five. The empty string is one of the five, though it
    // matches nothing.
    EXPECT_EQ(WordsBlockHelper::hashSet->Words().size(), 5u) << "the repeated word is kept once";
    EXPECT_TRUE(WordsBlockHelper::HasBlockWords("so bad"));
    // The text is searched as given, so separators inside a word hide it. The DelStr variant
    // strips them first: "b a d" becomes "bad" and is found, while "b-a-n" becomes "ban", which is
    // not on the list.
    EXPECT_FALSE(WordsBlockHelper::HasBlockWords("b a d, 坏 人"));
    EXPECT_TRUE(WordsBlockHelper::HasBlockWordsByDelStr("b a d"));
    EXPECT_TRUE(WordsBlockHelper::HasBlockWordsByDelStr("坏.人"));
    EXPECT_FALSE(WordsBlockHelper::HasBlockWordsByDelStr("b-a-n"));
    EXPECT_EQ(ResourceManager::FindLoaded(ResourceManager::GetAssetName(WordsBlockHelper::path))->_refCount, 0)
        << "the list asset is released once read";
}

TEST_F(WordsBlockHelperTest, MissingOrUnreadableListRaisesAndIsTriedAgain) {
    // No list has been written at this point, so the first query meets a missing asset.
    InitEnv();
    testsupport::LogCapture capture;
    EXPECT_THROW(WordsBlockHelper::HasBlockWords("x"), std::runtime_error);
    EXPECT_EQ(WordsBlockHelper::hashSet, nullptr);
    // In order: not JSON, an array in place of the object, an object without NameList, and a list
    // with a number in it. The last shows that one bad entry refuses the whole list: "a" is not
    // kept from it.
    for (const char* bad : {"not json", "[]", R"({"Names": []})", R"({"NameList": ["a", 3]})"}) {
        WordsBlockHelper::Clean();
        // Resources are cleared along with the word set, so that the rewritten bundle is what the
        // next query reads.
        ResourceManager::Clean();
        SCOPED_TRACE(bad);
        WriteList(bad);
        InitEnv();
        EXPECT_THROW(WordsBlockHelper::ConvertToFilterWords("a"), std::runtime_error);
        EXPECT_EQ(WordsBlockHelper::hashSet, nullptr);
    }
    // The word set is not cleared here on purpose: the failed read left it null, and that alone
    // must be enough for the next query to load the good list.
    ResourceManager::Clean();
    WriteList(R"({"NameList": ["a"]})");
    InitEnv();
    EXPECT_EQ(WordsBlockHelper::ConvertToFilterWords("cat"), "c***t");
}

// A link tag is "[", an optional "-", optional digits, "#", at least one character and the nearest
// "]" after it. That is why "[#]" stays while "[#]]" is masked, its one character being "]". Two
// adjacent tags give two masks, and a line break may stand inside a tag.
TEST(WordsBlockTextTest, LinkTagsAndKeptCharacters) {
    struct Case {
        const char* text;
        const char* shielded;
    } cases[] = {
        {"see [#guild12] now", "see *** now"},
        {"[-5#x]", "***"},
        {"[#a] and [7#b\n]", "*** and ***"},
        {"[#]", "[#]"},
        {"[a#b]", "[a#b]"},
        {"[#a][#b]", "******"},
        {"[#]]", "***"},
        {"[-#a]", "***"},
        {"[-x#a] [1-#a]", "[-x#a] [1-#a]"},
        {"[[#a]", "[***"},
        {"[#a", "[#a"},
    };
    for (const auto& c : cases) EXPECT_EQ(WordsBlockHelper::ShieldHref(c.text), c.shielded) << c.text;
    // A long message is masked whole and returned whole.
    std::string padding(3000, 'x');
    EXPECT_EQ(WordsBlockHelper::ShieldHref(padding + "[#guild]" + padding), padding + "***" + padding);
    // Letters, digits and ideographs are kept; the comma, the spaces and the exclamation mark go.
    EXPECT_EQ(WordsBlockHelper::DelStr("Hi, 你好! 123"), "Hi你好123");
    // The range ends at U+9FBB; full-width digits and characters outside the plane are dropped.
    EXPECT_EQ(WordsBlockHelper::DelStr("\xE4\xB8\x80\xE9\xBE\xBB\xE9\xBE\xBC\xEF\xBC\x91\xF0\xA0\x80\x80z"),
              "\xE4\xB8\x80\xE9\xBE\xBBz");
}

TEST_F(WordsBlockHelperTest, ScriptsReachTheChatHelpersAndTheFilter) {
    WriteList(R"({"NameList": ["bad"]})");
    InitEnv();
    // This comes before the state is created, since the script expects the Marrowby tables in it.
    Marrowby::InitializeFramework();
    {
        lua::State state(lua::Options::Sandboxed());
        // A failed assert in the script ends the run with ok false and its message in error. In
        // the first check the colour markup does not count towards the limit of 7: "hello" takes
        // five, which leaves two for "wo".
        auto run = state.Run(R"(
            local CSTool, Words = Marrowby.CSTool, Marrowby.WordsBlockHelper
            assert(CSTool.GetValidChatContent('<color=#ff0000>hello</color>world', 7) == '<color=#ff0000>hello</color>wo')
            assert(CSTool.ChatAutoBr('abcdef', 3) == 'abc\ndef')
            assert(CSTool.IsEmoji('[<smile>]') and not CSTool.IsEmoji('[smile]'))
            assert(Words.path == 'JsonData/ForbiddenWords.json')
            assert(Words.ConvertToFilterWords('too bad') == 'too ***')
            assert(Words.HasBlockWordsByDelStr('b.a.d'))
            local ok, err = pcall(CSTool.GetChat, '../x')
            assert(not ok and err:find('not inside the persistent folder'), err)
        )", "chat");
        EXPECT_TRUE(run.ok) << run.error;
    }
}
