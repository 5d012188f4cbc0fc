// The sandbox's own pattern functions: the same answers and errors as the interpreter's stock
// string.find/match/gmatch/gsub (compared case by case, then on random patterns), and a budget of
// matching steps that ends a runaway pattern with a catchable "pattern too complex".
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/PatternHarness.h"

namespace {

// Compares two implementations of Lua's pattern functions by running the same call in a stock
// state and in a sandbox, both owned by the comparison object. The table and the random test
// demand equal outcomes, where an error message counts as an outcome just like a result. The last
// two tests use the sandbox alone, because they check the step budget, which the stock functions
// do not have. Each test gets a new fixture, so a limit changed in one does not reach another.
class PatternMatchTest : public ::testing::Test {
protected:
    // Runs one argument list in the given state and returns the outcome as text, so results and
    // errors can be compared as plain strings. The caller picks the side by passing either the
    // stock or the sandbox state.
    static std::string Describe(lua_State* L, const std::string& luaArgs) {
        return fuzzing::PatternComparison::Describe(L, luaArgs);
    }
    fuzzing::PatternComparison compare;  // the stock functions and a sandbox
    // Refers into compare, and members are initialised in the order of their declaration, so
    // compare has to stay above this line.
    lua::State& ours = compare.Sandbox();
};

// Each row is the argument list of probe(): the function's name, then its arguments.
const char* const CASES[] = {
    // find: start positions, plain searches, empty patterns at and past the end
    R"~("find", "hello world", "o w")~",
    R"~("find", "hello", "l+")~",
    R"~("find", "hello", "l+", 4)~",
    R"~("find", "hello", "l", -2)~",
    R"~("find", "hello", "h", 0)~",
    R"~("find", "hello", "h", -100)~",
    R"~("find", "hello", "", 6)~",
    R"~("find", "hello", "", 7)~",
    R"~("find", "hello", "", 100)~",
    R"~("find", "a.b+c", ".", 1, true)~",
    R"~("find", "a.b+c", "b+", 1, true)~",
    R"~("find", "a.b+c", "b+", 4, true)~",
    R"~("find", "abc", "", 4, true)~",
    R"~("find", "a\0b\0c", "\0c")~",
    R"~("find", "a\0b\0c", "%z")~",
    R"~("find", 12345, 34)~",
    // anchors
    R"~("find", "hello", "^h")~",
    R"~("find", "hello", "^e")~",
    R"~("find", "hello", "^l", 3)~",
    R"~("find", "hello", "o$")~",
    R"~("find", "hello", "l$")~",
    R"~("find", "a$b", "$b")~",
    R"~("find", "a$b", "a$")~",
    R"~("find", "hello", "^hello$")~",
    R"~("find", "", "^$")~",
    R"~("match", "a^b", "a^b")~",
    // classes and sets
    R"~("gsub", ALL_BYTES, "%a+", "")~", R"~("gsub", ALL_BYTES, "%A+", "")~",
    R"~("gsub", ALL_BYTES, "%c+", "")~", R"~("gsub", ALL_BYTES, "%C+", "")~",
    R"~("gsub", ALL_BYTES, "%d+", "")~", R"~("gsub", ALL_BYTES, "%D+", "")~",
    R"~("gsub", ALL_BYTES, "%g+", "")~", R"~("gsub", ALL_BYTES, "%G+", "")~",
    R"~("gsub", ALL_BYTES, "%l+", "")~", R"~("gsub", ALL_BYTES, "%L+", "")~",
    R"~("gsub", ALL_BYTES, "%p+", "")~", R"~("gsub", ALL_BYTES, "%P+", "")~",
    R"~("gsub", ALL_BYTES, "%s+", "")~", R"~("gsub", ALL_BYTES, "%S+", "")~",
    R"~("gsub", ALL_BYTES, "%u+", "")~", R"~("gsub", ALL_BYTES, "%U+", "")~",
    R"~("gsub", ALL_BYTES, "%w+", "")~", R"~("gsub", ALL_BYTES, "%W+", "")~",
    R"~("gsub", ALL_BYTES, "%x+", "")~", R"~("gsub", ALL_BYTES, "%X+", "")~",
    R"~("gsub", ALL_BYTES, "[%a%d_]+", "")~", R"~("gsub", ALL_BYTES, "[^%s%p]+", "")~",
    R"~("gsub", ALL_BYTES, "[\128-\255]+", "")~", R"~("gsub", ALL_BYTES, ".", "")~",
    R"~("match", "x.y%z", "%.(%w)%%")~",
    R"~("match", "abc]-d", "[]]")~",
    R"~("match", "abc]-d", "[^]]+")~",
    R"~("match", "abc]-d", "[a-c]+")~",
    R"~("match", "ab-c", "[a-]+")~",
    R"~("match", "-ab", "[-a]+")~",
    R"~("match", "x]y", "[%]]")~",
    R"~("match", "pi=3.14!", "[%d%.]+")~",
    R"~("match", "abc", "[c-a]")~",
    R"~("match", "x^y", "[%^y]+")~",
    R"~("match", "a^b", "[^^]+")~",
    // quantifiers
    R"~("match", "aaab", "a-b")~",
    R"~("match", "aaab", "a*")~",
    R"~("match", "aaab", "a-")~",
    R"~("match", "aaab", "a+")~",
    R"~("match", "baaa", "a+")~",
    R"~("match", "xaab", "xa?a?a?a?b")~",
    R"~("match", "ab", "a?b?c?")~",
    R"~("match", "<<a>>", "<(.-)>")~",
    R"~("match", "<<a>>", "<(.*)>")~",
    R"~("match", "  trim me  ", "^%s*(.-)%s*$")~",
    R"~("match", "a+b", "a+%+b")~",
    // captures and back-references
    R"~("find", "hello world", "(h)(e)(l)")~",
    R"~("match", "hello", "()ll()")~",
    R"~("find", "hello", "()ll()")~",
    R"~("match", "key = value", "(%w+)%s*=%s*(%w+)")~",
    R"~("match", "2024-01-02", "(%d+)-(%d+)-(%d+)", 3)~",
    R"~("match", "abcabc", "(abc)%1")~",
    R"~("match", "abab", "((a)b)%2")~",
    R"~("match", "abc", "(a(b)c)")~",
    R"~("match", "xx", "()%1")~",
    R"~("match", "say 'hi' or \"yo\"", "([\"'])(.-)%1")~",
    R"~("match", ("a"):rep(40), ("(a)"):rep(32))~",
    // balance and frontier
    R"~("match", "f(a(b)c) d", "%b()")~",
    R"~("match", "((", "%b()")~",
    R"~("match", "x]y[z]", "%b[]")~",
    R"~("match", "\"a\"b\"", "%b\"\"")~",
    R"~("find", "abc", "%bac")~",
    R"~("gsub", "THE (quick) fox", "%f[%a]%a+%f[%A]", "<%0>")~",
    R"~("find", "hello", "%f[%l]")~",
    R"~("find", "hello", "%f[%W]")~",
    R"~("find", "hello", "%f[^%l]")~",
    R"~("find", "a b", "%f[%s]")~",
    R"~("find", "abc", "%f[%Z]")~",
    R"~("gmatch", "a\0b", "%f[%z]()")~",
    R"~("gmatch", "the cat, the hat", "%f[%w]%w+")~",
    // errors, each only where the match reaches it (as the stock functions do)
    R"~("find", "abc", "%")~",
    R"~("find", "abc", "x%")~",
    R"~("find", "abc", "a%")~",
    R"~("find", "abc", "[a")~",
    R"~("find", "abc", "[a%")~",
    R"~("find", "abc", "[^")~",
    R"~("find", "abc", "[]")~",
    R"~("find", "abc", "(a")~",
    R"~("find", "b", "(a")~",
    R"~("find", "abc", "(()")~",
    R"~("find", "abc", "a)")~",
    R"~("find", "abc", ")")~",
    R"~("find", "abc", "%1")~",
    R"~("find", "abc", "(a)%2")~",
    R"~("find", "abc", "(a%1)")~",
    R"~("find", "abc", "%0")~",
    R"~("find", "abc", "%b")~",
    R"~("find", "abc", "%ba")~",
    R"~("find", "abc", "%f")~",
    R"~("find", "abc", "%fa")~",
    R"~("find", "abc", "%f[a")~",
    R"~("find", "abc", ("()"):rep(33))~",
    R"~("match", ("a"):rep(40), ("(a)"):rep(33))~",
    R"~("find", ("a"):rep(300), ("a?"):rep(190))~",
    R"~("find", ("a"):rep(300), ("a?"):rep(210))~",
    R"~("find", ("a"):rep(300), ("a*"):rep(210))~",
    R"~("find", ("a"):rep(300), ("a"):rep(250))~",
    R"~("find")~",
    R"~("find", "abc", {})~",
    R"~("find", "abc", "b", "x")~",
    R"~("find", "abc", "b", 1.5)~",
    R"~("match", "abc")~",
    R"~("gmatch", "abc")~",
    R"~("gmatch", "abc", "b", "x")~",
    R"~("gsub", "abc", "b")~",
    R"~("gsub", "abc", "b", true)~",
    R"~("gsub", "abc", "b", "x", "y")~",
    R"~("gsub", "abc", "b", "x", 1.5)~",
    // gsub: replacement strings
    R"~("gsub", "hello world", "(o)", "[%1]")~",
    R"~("gsub", "hello world", "%w+", "%0 %0")~",
    R"~("gsub", "hello world", "o", "%1")~",
    R"~("gsub", "hello", "(l)(l)", "%2%1%%")~",
    R"~("gsub", "hello", "()l", "%1")~",
    R"~("gsub", "hello", "l", 7)~",
    R"~("gsub", "hello", "l", 0.5)~",
    R"~("gsub", 12321, 2, 9)~",
    R"~("gsub", "hello", "(l)", "%2")~",
    R"~("gsub", "hello", "l", "%")~",
    R"~("gsub", "hello", "l", "%x")~",
    R"~("gsub", "hello", "z", "%x")~",
    R"~("gsub", "hello", "(", "-")~",
    R"~("gsub", "hello", "(l", "%1")~",
    // gsub: tables, functions, counts, anchors, empty matches
    R"~("gsub", "hello world", "%w+", { hello = "HI", world = false })~",
    R"~("gsub", "a=1, b=2", "(%w+)=(%w+)", { a = "x", b = 5 })~",
    R"~("gsub", "hello", "l", { l = true })~",
    R"~("gsub", "hello", "l", { l = {} })~",
    R"~("gsub", "$name is $age", "%$(%w+)", { name = "Ann", age = 30 })~",
    R"~("gsub", "hello world", "(%w)(%w*)", function(a, b) return a:upper() .. b end)~",
    R"~("gsub", "hello", "l", function() return nil end)~",
    R"~("gsub", "hello", "l", function() return false end)~",
    R"~("gsub", "hello", "l", function() return 1.5 end)~",
    R"~("gsub", "hello", "l", function() return {} end)~",
    R"~("gsub", "hello", "()(l)", function(p, l) return p .. l end)~",
    R"~("gsub", "hello", ".", function(c) error("no " .. c, 0) end)~",
    R"~("gsub", "hello", "l", "L", 1)~",
    R"~("gsub", "hello", "l", "L", 0)~",
    R"~("gsub", "hello", "l", "L", -1)~",
    R"~("gsub", "hello", "", "-", 3)~",
    R"~("gsub", "  x  ", "^%s*", "")~",
    R"~("gsub", "aaa", "^a", "b")~",
    R"~("gsub", "abc", "", "-")~",
    R"~("gsub", "abc", "b*", "-")~",
    R"~("gsub", "abc", "x*", "-")~",
    R"~("gsub", "", "", "-")~",
    R"~("gsub", "abc", "%w", "%0%0")~",
    R"~("gsub", "a b c", "%s*$", "!")~",
    // gmatch: captures, empty matches, start positions, '^' as a plain character
    R"~("gmatch", "one two  three", "%a+")~",
    R"~("gmatch", "k=v, a=b", "(%w+)=(%w+)")~",
    R"~("gmatch", "abc", "")~",
    R"~("gmatch", "abc", "b*")~",
    R"~("gmatch", "abc", "()")~",
    R"~("gmatch", "abcabc", "a", 3)~",
    R"~("gmatch", "abcabc", "a", -3)~",
    R"~("gmatch", "abcabc", "a", -100)~",
    R"~("gmatch", "abc", "x*", 4)~",
    R"~("gmatch", "abc", "x*", 10)~",
    R"~("gmatch", "a^b^", "^b")~",
    R"~("gmatch", "abc", "(a")~",
    R"~("gmatch", "(a)(b)", "%b()")~",
};

// Each row is Lua source held in a raw string, so an escape such as \0 is read by Lua and not by
// C++. A new case needs only a new row, because the expected outcome is taken from the stock
// functions and never written down.
TEST_F(PatternMatchTest, AgreesWithTheStockFunctions) {
    for (const char* args : CASES) {
        // The stock state goes first, since its answer is the standard for the sandbox.
        std::string expected = Describe(compare.Stock(), args);
        // A row that the probe itself cannot run would fail alike on both sides and so pass as
        // agreement. Such a row stops the test here instead.
        ASSERT_EQ(expected.rfind("probe failed", 0), std::string::npos) << args << ": " << expected;
        // EXPECT lets the loop go on after a difference, so one run lists every row on which the
        // two disagree.
        EXPECT_EQ(Describe(ours.L(), args), expected) << "probe(" << args << ")";
    }
}

// Builds 3000 random subjects and patterns and runs each pair through all four functions, which
// makes 12000 comparisons. Many of the patterns are malformed, so the errors are compared as
// heavily as the matches.
TEST_F(PatternMatchTest, AgreesWithTheStockFunctionsOnRandomPatterns) {
    // Short subjects of a small alphabet and patterns of random items, valid or not; short
    // enough that the stock functions finish at once.
    static const char* const items[] = {"a", "b", "(", ")", ".", "%a", "%A", "[ab]", "[^a]", "[a-b(]", "()",
                                        "*", "+", "-", "?", "^", "$", "%1", "%2", "%b()", "%bab", "%f[a]",
                                        "%f[^a]", "%", "[", "]", "%(", "%)"};
    // The letters and brackets are the ones used in the pattern items, so that captures, sets and
    // %b() often find something to match.
    static const char subjectChars[] = "ab()";
    // "%1" and "%2" can refer to captures that the pattern does not have, which brings the errors
    // for bad replacement strings into the comparison too.
    static const char* const replacements[] = {"<%0>", "%1", "%2", "%%"};
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 random(20261223);
    // Gives an index from 0 to n - 1. n must be at least 1, because for 0 the unsigned n - 1 would
    // wrap to a huge upper bound.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int round = 0; round < 3000; ++round) {
        std::string subject, pattern;
        // Up to 8 characters, possibly none. sizeof counts the literal's closing zero byte, so 1
        // is taken off to choose among the four real characters.
        for (size_t n = pick(9); n > 0; --n) subject += subjectChars[pick(sizeof subjectChars - 1)];
        // Up to 6 items, possibly none. Items are joined without any check, so a lone "%" or "["
        // can swallow the item after it and change its meaning.
        for (size_t n = pick(7); n > 0; --n) pattern += items[pick(std::size(items))];
        // The start position runs from -2 to the subject's length plus 1. For a subject of 3
        // characters, pick(7) gives 0 to 6 and so -2 to 4, which covers counting from the end,
        // zero, every character and the place just past the last one.
        std::string init = std::to_string(static_cast<int>(pick(subject.size() + 4)) - 2);
        // All four calls share one subject and pattern. find and gmatch also take the start
        // position, while gsub draws a replacement string.
        std::vector<std::pair<const char*, std::vector<std::string>>> calls = {
            {"find", {subject, pattern, init}},
            {"match", {subject, pattern}},
            {"gmatch", {subject, pattern, init}},
            {"gsub", {subject, pattern, replacements[pick(std::size(replacements))]}},
        };
        // Compare answers with an empty string when both states agree, and otherwise with text
        // that the failed assertion prints. ASSERT ends the test at the first difference.
        for (const auto& [name, args] : calls)
            ASSERT_EQ(compare.Compare(name, args, false), "")
                << name << "(\"" << subject << "\", \"" << pattern << "\", " << args[2] << ")";
    }
}

// The subject is 26 times "a" and the pattern 26 times "a*" followed by "b". No "b" exists, so a
// backtracking matcher tries every way to share the letters among the stars before it gives up.
// The budget has to cut that short.
TEST_F(PatternMatchTest, RunawayPatternsEndWithACatchableError) {
    // Backtracking that would take the stock functions minutes; every form, the method form too.
    auto r = ours.Run(R"LUA(
        local s, p = ("a"):rep(26), ("a*"):rep(26) .. "b"
        local calls = {
            function() return string.find(s, p) end,
            function() return s:match(p) end,
            function() return s:gsub(p, "x") end,
            function() for _ in s:gmatch(p) do end end,
        }
        for i = 1, #calls do
            local ok, err = pcall(calls[i])
            assert(not ok and err == "hostile:" .. (3 + i) .. ": pattern too complex", i .. ": " .. tostring(err))
        end
        assert(s:find("a+") == 1, "the state goes on matching")
    )LUA",
                       "hostile");
    // The Lua asserts all report through this one result, so the message names the call that went
    // wrong.
    EXPECT_TRUE(r.ok) << r.error;
}

// The same text and the same limit give opposite results for gsub and gmatch. gsub does all of its
// matching in one call and runs out, while every step of the gmatch iterator is a call of its own
// with a full budget.
TEST_F(PatternMatchTest, TheBudgetIsPerCallAndChangesWhileTheStateLives) {
    // 2000 words: one gsub over all of them takes several thousand steps, each gmatch step a few.
    ASSERT_TRUE(ours.Run("text = ('word '):rep(2000)", "setup").ok);
    // Set on a state that has already run code, and it applies to the calls that follow.
    ours.SetPatternStepLimit(1000);
    // Here pcall calls string.gsub directly, so no line of Lua code is its caller and the message
    // has no "limited:" position in front. The plain find starts at 9000, the space that ends a
    // word. Words begin at 5k + 1, so the next one is at 5 * 1800 + 1 = 9001.
    auto r = ours.Run(R"LUA(
        local ok, err = pcall(string.gsub, text, "%a+", "x")
        assert(not ok and err == "pattern too complex", tostring(err))
        local n = 0
        for _ in text:gmatch("%a+") do n = n + 1 end
        assert(n == 2000, n)
        assert(text:find("word", 9000, true) == 9001, "a plain find has no budget")
    )LUA",
                       "limited");
    EXPECT_TRUE(r.ok) << r.error;
    // Puts the usual limit back in the same state, to show that the limit can be raised again as
    // well as lowered.
    ours.SetPatternStepLimit(lua::DEFAULT_PATTERN_STEPS);
    // gsub returns the new text and then the number of replacements. select(2, ...) picks the
    // count, which must be one for each of the 2000 words.
    r = ours.Run("assert(select(2, text:gsub('%a+', 'x')) == 2000)", "default");
    EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
