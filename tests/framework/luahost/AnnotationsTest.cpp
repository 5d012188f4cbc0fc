#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "TestPaths.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "support/EngineFixture.h"

// The annotation file committed in docs/ is the one the current registrations produce: the
// engine's and every framework module's.
TEST(LuaAnnotations, DocsFileIsCurrent) {
    Marrowby::InitializeFramework();
    lua::State state(lua::Options::Sandboxed());
    std::string text = state.Annotations();
    EXPECT_NE(text.find("---@class engine.SceneObject : engine.Object"), std::string::npos);
    EXPECT_NE(text.find("Marrowby.ResourceManager"), std::string::npos);
    std::string path = std::string(MARROWBY_TEST_DATA) + "/../docs/marrowby.d.lua";
    if (std::getenv("MARROWBY_WRITE_LUA_DOCS")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(testsupport::ReadFile(path), text)
        << "docs/marrowby.d.lua is out of date: run with MARROWBY_WRITE_LUA_DOCS=1 to regenerate";
}

namespace {

// The parameter names of a function line ("function T.F(a, b) end") or an overload
// ("---@overload fun(a: integer, b: fun(x: number)): T"): the top level only, a callback type's
// own parameters are part of its type.
std::vector<std::string> ParameterNames(const std::string& line) {
    size_t open = line.find('(');
    std::vector<std::string> names;
    if (open == std::string::npos) return names;
    bool typed = line.starts_with("---@overload");
    int depth = 0;
    std::string cur;
    bool inName = true;
    for (size_t i = open + 1; i < line.size(); ++i) {
        char c = line[i];
        if (depth == 0 && (c == ',' || c == ')')) {
            if (!cur.empty()) names.push_back(cur);
            cur.clear();
            inName = true;
            if (c == ')') break;
            continue;
        }
        if (c == '(' || c == '<' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == '>' || c == ']' || c == '}') --depth;
        if (depth == 0 && typed && c == ':') inName = false;
        if (inName && c != ' ') cur += c;
    }
    return names;
}

}  // namespace

// Every parameter of every bound function, method, overload and constructor has the name its
// binding gives (Doc, Names): a generated a1, a2 tells an editor nothing. A Lua keyword as a
// name would make the annotation file unreadable.
TEST(LuaAnnotations, EveryParameterIsNamed) {
    Marrowby::InitializeFramework();
    lua::State state(lua::Options::Sandboxed());
    std::istringstream text(state.Annotations());
    const std::regex generated(R"(a\d+)");
    const std::set<std::string> keywords = {"and",   "break", "do",  "else", "elseif", "end",    "false",
                                            "for",   "function", "goto", "if", "in",   "local",  "nil",
                                            "not",   "or",    "repeat", "return", "then", "true", "until", "while"};
    std::string line, unnamed;
    int count = 0;
    while (std::getline(text, line)) {
        std::vector<std::string> names;
        if (line.starts_with("---@param ")) names.push_back(line.substr(10, line.find(' ', 10) - 10));
        else if (line.starts_with("---@overload fun(") || line.starts_with("function ")) names = ParameterNames(line);
        for (const auto& n : names)
            if (std::regex_match(n, generated) || keywords.count(n)) {
                if (++count <= 40) unnamed += line + "\n";
                break;
            }
    }
    EXPECT_EQ(count, 0) << "parameters without a name (add .Doc(summary, {names}) or .Names({names}) after the "
                           "binding), first 40:\n"
                        << unnamed;
}

// Every bound function and method says in one line what it does (the first overload's Doc).
TEST(LuaAnnotations, EveryFunctionHasASummary) {
    Marrowby::InitializeFramework();
    lua::State state(lua::Options::Sandboxed());
    std::istringstream text(state.Annotations());
    std::string line, missing;
    bool described = false;
    int count = 0;
    while (std::getline(text, line)) {
        if (line.starts_with("function ")) {
            if (!described && ++count <= 40) missing += line + "\n";
            described = false;
        } else if (line.starts_with("---") && !line.starts_with("---@")) {
            described = true;
        } else if (!line.starts_with("---@")) {
            described = false;
        }
    }
    EXPECT_EQ(count, 0) << "functions without a summary (add .Doc(\"...\", {names}) after the binding), first 40:\n"
                        << missing;
}
