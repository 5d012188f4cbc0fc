// The input length limit over a real input field: the four counting rules on mixed Latin, CJK
// and characters outside the basic plane, and the count's trace kept out of the log.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "framework/boot/BootTestSupport.h"
#include "framework/ui/InputLengthLimit.h"
#include "support/EngineFixture.h"

using Marrowby::InputLengthLimit;
using Rule = InputLengthLimit::SplitType;

namespace {

class InputLengthLimitTest : public testsupport::EngineTest {
protected:
    InputLengthLimit* MakeLimit(const std::string& text) {
        auto* o = engine::SceneObject::Create("name box");
        field = o->AddComponent<engine::InputField>();
        field->SetText(text);
        auto* limit = o->AddComponent<InputLengthLimit>();
        limit->input = field;
        return limit;
    }
    engine::InputField* field = nullptr;
};

}  // namespace

TEST_F(InputLengthLimitTest, EachRuleCutsToItsBudgetInTextUnits) {
    struct Case {
        const char* text;
        Rule rule;
        int32_t budget;
        const char* kept;
    };
    // "Aé名?😀b字": A é 名 ? (two units for 😀) b 字.
    // ASCII costs 1 2 2 2 2+2 1 2, UTF8 and GB 1 2 2 1 2+2 1 2, Unicode 1 1 2 1 2+2 1 2.
    const char* mixed = "Aé名?😀b字";
    const Case cases[] = {
        {mixed, Rule::ASCII, 10, "Aé名?"},  // the pair would end at 11: it goes as a whole
        {mixed, Rule::GB, 10, "Aé名?😀"},
        {mixed, Rule::UTF8, 10, "Aé名?😀"},
        {mixed, Rule::Unicode, 10, "Aé名?😀b"},
        {mixed, Rule::ASCII, 3, "Aé"},
        {mixed, Rule::GB, 3, "Aé"},
        {mixed, Rule::UTF8, 3, "Aé"},
        {mixed, Rule::Unicode, 3, "Aé"},
        // é costs 2 but 1 under Unicode; a question mark 2 under ASCII only.
        {"é?a", Rule::ASCII, 3, "é"},
        {"é?a", Rule::GB, 3, "é?"},
        {"é?a", Rule::UTF8, 3, "é?"},
        {"é?a", Rule::Unicode, 3, "é?a"},
        {"é?a", Rule::ASCII, 10, "é?a"},
        // A character outside the basic plane whose first half still fits is not split.
        {"a😀", Rule::ASCII, 3, "a"},
        {"a😀", Rule::UTF8, 3, "a"},
        {"a😀", Rule::Unicode, 5, "a😀"},
        {"abcdefghijkl", Rule::ASCII, 10, "abcdefghij"},
        {"名字名字名字", Rule::ASCII, 10, "名字名字名"},
        {"ab名", Rule::ASCII, 3, "ab"},
        {"a?b", Rule::ASCII, 3, "a?"},
        {"名", Rule::Unicode, 1, ""},
        {"abc", Rule::UTF8, 0, ""},
        {"abc", Rule::UTF8, -5, ""},
        {"", Rule::ASCII, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " rule " + std::to_string(int(c.rule)) + " budget " + std::to_string(c.budget));
        auto* limit = MakeLimit(c.text);
        limit->CHARACTER_LIMIT = c.budget;
        limit->m_SplitType = c.rule;
        EXPECT_EQ(limit->GetSplitName(int32_t(c.rule)), c.kept);
        limit->Check();
        EXPECT_EQ(field->GetText(), c.kept);
    }
    // A rule that is none of the four cuts everything.
    auto* limit = MakeLimit("abc");
    EXPECT_EQ(limit->GetSplitName(0), "");
    EXPECT_EQ(limit->GetSplitName(5), "");
    limit->m_SplitType = static_cast<Rule>(7);
    limit->Check();
    EXPECT_EQ(field->GetText(), "");
    // Defaults of a fresh component; with no field there is nothing to cut.
    InputLengthLimit fresh;
    EXPECT_EQ(fresh.CHARACTER_LIMIT, 10);
    EXPECT_EQ(fresh.m_SplitType, Rule::ASCII);
    EXPECT_EQ(fresh.GetSplitName(1), "");
}

TEST_F(InputLengthLimitTest, TheUtf8CountIsTracedOnlyWithTheDebugLog) {
    auto* limit = MakeLimit("é?a");
    limit->CHARACTER_LIMIT = 3;
    limit->m_SplitType = Rule::UTF8;
    limit->Check();
    EXPECT_TRUE(log.Lines().empty()) << "no boot configuration: the typed text stays out of the log";
    auto* helper = boottest::MakeBuilderHelper("", false);
    limit->Check();
    EXPECT_TRUE(log.Lines().empty());
    helper->openDebug = true;
    field->SetText("é?a");
    limit->Check();
    std::vector<std::string> lines;
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Info) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"[é?a]11000011  10101001  ", "字节数=2", "[é?a]111111  ", "字节数=1",
                                               "[é?a]1100001  ", "字节数=1"}));
    EXPECT_EQ(field->GetText(), "é?");
}
