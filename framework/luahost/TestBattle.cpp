#include "framework/luahost/TestBattle.h"

#include <stdexcept>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/boot/QENPath.h"
#include "framework/luahost/LuaHost.h"

namespace Marrowby {

void TestBattle::Start() {
    LuaHost& host = LuaHost::Instance();
    host.Locate(QENPath::LocalLua());
    if (!host.Run("require 'BattleModule/BattleTest'", "chunk")) return;
    lua_State* L = host.Lua->L();
    host.Lua->PushGlobal("APP.BattleReportHandler.BattlerEditor");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        throw std::runtime_error("APP.BattleReportHandler.BattlerEditor is not a function");
    }
    engine::lua::Stack<std::vector<TestBattleUnit>>::Push(L, std::vector<TestBattleUnit>(heroes.begin(), heroes.end()));
    engine::lua::Stack<std::vector<TestBattleUnit>>::Push(L, std::vector<TestBattleUnit>(enemies.begin(), enemies.end()));
    lua_pushboolean(L, IsMirror);
    engine::lua::Result r = host.Lua->PCall(3, 0);
    if (!r.ok) throw std::runtime_error(r.error);
}

}  // namespace Marrowby
