// Scripts reach every framework class by one rule: under Marrowby (or the QEN and TrackSkill
// tables), never as a loose global. The one global value type is Version.
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/Lua.h"
#include "framework/Startup.h"

namespace {

// The names of a state's globals, space separated and sorted.
std::string Globals(engine::lua::State& state) {
    auto run = state.Run(R"(
        local t = {}
        for name in pairs(_G) do t[#t + 1] = name end
        table.sort(t)
        globalNames = table.concat(t, ' ')
    )", "globals");
    EXPECT_TRUE(run.ok) << run.error;
    lua_getglobal(state.L(), "globalNames");
    std::string names = lua_tostring(state.L(), -1) ? lua_tostring(state.L(), -1) : "";
    lua_pop(state.L(), 1);
    return names;
}

TEST(LuaGlobalNames, EveryFrameworkClassLivesUnderItsNamespace) {
    Marrowby::InitializeFramework();
    // The globals before any framework module: the libraries and the engine's own.
    engine::lua::Options bare;
    bare.openModules = false;
    engine::lua::State engineOnly(bare);
    engine::lua::BindEngine(engineOnly);
    const std::string before = " " + Globals(engineOnly) + " globalNames ";

    engine::lua::State state;
    std::string loose;
    std::string all = Globals(state) + " ";
    for (size_t at = 0, end; (end = all.find(' ', at)) != std::string::npos; at = end + 1) {
        const std::string name = all.substr(at, end - at);
        if (name.empty() || before.find(" " + name + " ") != std::string::npos) continue;
        if (name == "Marrowby" || name == "QEN" || name == "TrackSkill" || name == "Version") continue;
        loose += (loose.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(loose, "") << "framework classes bound as loose globals";
}

}  // namespace
