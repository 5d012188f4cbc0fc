// States: sandboxed libraries, chunks and tracebacks, the host's require searcher, and the
// annotation file made from the registrations.
#include <cstdlib>
#include <fstream>

#include "tests/engine/lua/LuaTestSupport.h"

namespace {

// Runs each test against a state made from the sandboxed options, so a test that needs the full
// libraries has to build its own state.
class SafeStateTest : public luatest::LuaTest {
protected:
    lua::Options Options() override { return lua::Options::Sandboxed(); }
};

TEST_F(SafeStateTest, OnlySafeLibrariesAreOpen) {
    Run(R"LUA(
        assert(io == nil and debug.getinfo == nil and debug.sethook == nil)
        assert(os.execute == nil and os.remove == nil and os.rename == nil and os.exit == nil and os.getenv == nil)
        assert(type(os.time()) == "number" and type(os.clock()) == "number")
        assert(loadfile == nil and dofile == nil)
        assert(package.loadlib == nil and package.cpath == "" and #package.searchers == 1)
        assert(string.dump == nil)
        local f = load("return 1 + 1")
        assert(f() == 2)
        local g, err = load("return 1", "x", "b")
        assert(g == nil and err:find("binary"))
        assert(type(coroutine.create) == "function" and utf8.char(72) == "H")
    )LUA");
    // A precompiled chunk is refused by Run and by load().
    lua::State full;
    // The bytecode has to come from a second state with default options, because the sandbox has
    // no string.dump to make it with.
    ASSERT_TRUE(full.Run("bytes = string.dump(function() return 5 end)", "d").ok);
    full.PushGlobal("bytes");
    size_t len = 0;
    const char* b = lua_tolstring(full.L(), -1, &len);
    // Copied with its explicit length, since bytecode may hold zero bytes, and before the pop,
    // since Lua guarantees the pointer only while the string is still referenced.
    std::string bytecode(b, len);
    lua_pop(full.L(), 1);
    EXPECT_FALSE(lua->Run(bytecode, "bin").ok);
    lua_pushlstring(lua->L(), bytecode.data(), bytecode.size());
    lua_setglobal(lua->L(), "bytes");
    Run("local f, e = load(bytes); assert(f == nil and e:find('binary'), e)");
}

TEST_F(SafeStateTest, HostSearcherServesRequireAndIsNeverStacked) {
    std::vector<std::string> asked;
    // Returning nullopt means "not mine" and lets require go on to its own not-found error. The
    // name arrives by reference and is rewritten in place, so "UI.Login" is looked up as
    // "UI/Login", while the module still receives "UI.Login" as its argument.
    auto searcher = [&](std::string& name) -> std::optional<std::string> {
        for (auto& c : name)
            if (c == '.') c = '/';
        asked.push_back(name);
        if (name == "UI/Login") return std::string("return { title = 'login', name = ... }");
        if (name == "Broken") return std::string("error('module failed')");
        if (name == "Throws") throw std::runtime_error("missing asset Throws");
        return std::nullopt;
    };
    lua->SetSearcher(searcher);
    // Set twice on purpose: the second call must replace the first searcher rather than add
    // another, which the count of 1 confirms.
    lua->SetSearcher(searcher);
    EXPECT_EQ(lua->CustomSearcherCount(), 1);
    Run(R"LUA(
        local m = require("UI.Login")
        assert(m.title == "login" and m.name == "UI.Login")
        assert(require("UI.Login") == m)
    )LUA");
    // One entry for two require calls: the second is answered from package.loaded and does not
    // reach the searcher.
    EXPECT_EQ(asked, std::vector<std::string>{"UI/Login"});
    EXPECT_EQ(Error("require 'Broken'"), "Broken:1: module failed");  // chunk named after the module
    // A C++ exception from the searcher surfaces as a Lua error carrying just its message.
    EXPECT_EQ(Error("require 'Throws'"), "missing asset Throws");
    auto missing = Error("require 'Nope'");
    EXPECT_NE(missing.find("module 'Nope' not found"), std::string::npos) << missing;
}

TEST_F(SafeStateTest, ChunksRunWithNameEnvironmentAndTraceback) {
    auto r = lua->Run("local x = 1\nlocal function f() error('oops') end\nf()", "chunk");
    ASSERT_FALSE(r.ok);
    // rfind with position 0 can match only at the start, so this is a prefix test. The error is
    // raised on the second line of the chunk, hence "chunk:2:".
    EXPECT_EQ(r.error.rfind("chunk:2: oops\nstack traceback:", 0), 0u) << r.error;
    // A private environment table whose __index is the globals (the script-component pattern).
    lua::Ref env = lua->NewTable();
    env.Push(lua->L());
    // The metatable goes on top of env; setfield stores the globals in it as __index, setmetatable
    // pops it, and the last pop removes env, leaving the stack as it was.
    lua_createtable(lua->L(), 0, 1);
    lua_pushglobaltable(lua->L());
    lua_setfield(lua->L(), -2, "__index");
    lua_setmetatable(lua->L(), -2);
    lua_pop(lua->L(), 1);
    ASSERT_TRUE(lua->Run("shared = 1", "g").ok);
    // Reading "shared" misses in env and falls through __index to the global 1. Writing "mine" has
    // no __newindex to divert it, so the 2 lands in env and the globals stay untouched.
    r = lua->Run("mine = shared + 1", "LuaBehaviour", env);
    ASSERT_TRUE(r.ok) << r.error;
    Run("assert(mine == nil)");
    env.Push(lua->L());
    lua_getfield(lua->L(), -1, "mine");
    EXPECT_EQ(lua_tointeger(lua->L(), -1), 2);
    // Two values to drop: the field and env beneath it.
    lua_pop(lua->L(), 2);
    EXPECT_FALSE(lua->Run("this is not lua", "bad").ok);
}

}  // namespace
