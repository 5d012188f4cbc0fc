#include "framework/ui/BindUI.h"

#include <memory>

#include "engine/lua/Lua.h"
#include "framework/ui/ObjectPool.h"

namespace Marrowby {
namespace {

// Pools of Lua values: an element is any Lua value, compared by identity (rawequal); a new
// element is an empty table.
struct LuaValues {};
struct LuaElements {
    using Element = engine::lua::Ref;
    static Element Create() { return {}; }  // unused: Lua pools always have a factory
    static bool Same(const Element& a, const Element& b) {
        lua_State* L = a.MainState();
        if (!L || L != b.MainState()) return false;
        a.Push(L);
        b.Push(L);
        bool same = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
        return same;
    }
    static bool IsNone(const Element& e) { return !e.Valid(); }
};
using LuaObjectPool = ObjectPool<LuaValues, LuaElements>;
using LuaAction = std::function<void(engine::lua::Ref)>;

// Removes every entry of a table element (other values have nothing to empty).
void EmptyTable(const engine::lua::Ref& list) {
    lua_State* L = list.MainState();
    if (!L) return;
    list.Push(L);
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pop(L, 1);         // the value
            lua_pushvalue(L, -1);  // the key, kept for the next step
            lua_pushnil(L);
            lua_rawset(L, -4);     // assigning nil to a present field is allowed during traversal
        }
    }
    lua_pop(L, 1);
}

LuaObjectPool::Action Wrap(LuaAction action) {
    if (!action) return {};
    return [action = std::move(action)](const engine::lua::Ref& e) { action(e); };
}

}  // namespace

void BindUI(engine::lua::State& lua) {
    using engine::lua::Ref;
    auto newTable = [&lua] { return lua.NewTable(); };

    engine::lua::Class<LuaObjectPool>(lua, "Marrowby.ObjectPool")
        .Constructor([newTable](LuaAction actionOnGet, LuaAction actionOnRelease) {
            return std::make_shared<LuaObjectPool>(Wrap(std::move(actionOnGet)), Wrap(std::move(actionOnRelease)), newTable);
        })
        .Method("Get", [](LuaObjectPool& pool) { return pool.Get(); })
        .Method("Release", [](LuaObjectPool& pool, Ref element) { pool.Release(element); })
        .Property("CountAll", [](const LuaObjectPool& pool) { return pool.CountAll(); })
        .Property("CountActive", [](const LuaObjectPool& pool) { return pool.CountActive(); })
        .Property("CountInactive", [](const LuaObjectPool& pool) { return pool.CountInactive(); });

    // The scripts' process-wide pools: one of each per Lua environment, as scripts have one
    // element type (Lua values). They go with the environment.
    auto lists = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, &EmptyTable, newTable);
    engine::lua::Namespace(lua, "Marrowby.ListPool")
        .Function("Get", [lists] { return lists->Get(); })
        .Function("Release", [lists](Ref toRelease) { lists->Release(toRelease); });
    auto objects = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, LuaObjectPool::Action{}, newTable);
    engine::lua::Namespace(lua, "Marrowby.Pool")
        .Function("Get", [objects] { return objects->Get(); })
        .Function("Release", [objects](Ref element) { objects->Release(element); });

    BindControls(lua);
    BindTouchControls(lua);
}

}  // namespace Marrowby
