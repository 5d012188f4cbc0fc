/*
 * Registers the Lua host's classes and helpers with a Lua state, so that scripts can reach them by
 * name. Most entries forward straight to LuaHost, Common or LuaBehaviour; the lambdas adapt
 * optional arguments and Lua tables to the C++ signatures. Nothing here keeps state of its own.
 */
#include "framework/luahost/BindLuaHost.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/luahost/Common.h"
#include "framework/luahost/LuaBehaviour.h"
#include "framework/luahost/LuaHost.h"
#include "framework/luahost/TestBattle.h"

namespace Marrowby {

void BindLuaHost(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // Each lambda asks for the LuaHost instance when called, so scripts read the present folder
    // and runner, not those at binding time.
    Namespace(lua, "Marrowby.LuaHost")
        .StaticProperty("Folder", [] { return LuaHost::Instance().Folder; })
        .Function("Locate", [](const std::string& folder) { LuaHost::Instance().Locate(folder); })
        .Doc("Sets the folder the code bundle is read from.", {"folder"})
        .Function("ReloadBundle", [] { LuaHost::Instance().ReloadBundle(); })
        .Doc("Reads the code bundle again.")
        .StaticProperty("runner", [] { return LuaHost::Instance().runner.Get(); });

    Namespace(lua, "Marrowby.Common")
        .Function("Json2Curve", &Common::Json2Curve)
        .Doc("A curve from its JSON text.", {"json"})
        .Function("JsonData2Curve", &Common::JsonData2Curve)
        .Doc("A curve from decoded JSON keys.", {"keys"})
        .Function("Curve2JsonData", &Common::Curve2JsonData)
        .Doc("A curve's keys as JSON data.", {"curve"})
        .Function("Curve2JsonString", &Common::Curve2JsonString)
        .Doc("A curve as JSON text.", {"curve"})
        // Copy(obj, parent [, typeName]): the copy, or its component of that type.
        .Function("Copy", [](const engine::SceneObject* original, engine::SceneObject* parent,
                             std::optional<std::string> typeName) -> engine::Object* {
            // The copy is made before the type is looked up, so it stays under the parent even
            // when no component matches and the script gets nil.
            engine::SceneObject* copy = Common::Copy(original, parent);
            if (!copy || !typeName) return copy;
            for (const auto& c : copy->Components()) {
                std::string full = c->TypeName();
                auto dot = full.rfind('.');
                // Matches the full type name or the part after its last dot: both
                // "Marrowby.TestBattle" and "TestBattle" find that component, "Battle" does not.
                // The first match in component order wins.
                if (full == *typeName || (dot != std::string::npos && full.substr(dot + 1) == *typeName)) return c.get();
            }
            return nullptr;
        })
        .Doc("A copy of `original` under `parent` (the component of `typeName` when given).", {"original", "parent", "typeName"});

    // Awake writes injections into the behaviour's table after "self", so one named "self"
    // replaces the component there.
    Class<Injection>(lua, "Marrowby.Injection")
        .Constructor([](std::string name, engine::SceneObject* value) { return Injection{std::move(name), value}; })
        .Doc("A named object injected into a behaviour.", {"name", "value"})
        .Field("name", &Injection::name)
        .Field("value", &Injection::value);
    // scriptEnv is filled in the behaviour's Awake and emptied in its OnDestroy, so it holds no
    // table outside that span.
    engine::lua::ComponentClass<LuaBehaviour>(lua)
        // Add(obj, module [, injections]): injections as a table of name = scene object.
        .Function("Add",
                  [](engine::SceneObject& object, std::string module,
                     std::optional<std::map<std::string, engine::SceneObject*>> injections) {
                      std::vector<Injection> list;
                      // The map is sorted by name, so injections arrive in that order and not in
                      // the order the script wrote them. Without a table the list stays empty.
                      if (injections)
                          for (auto& [name, value] : *injections) list.push_back({name, value});
                      return LuaBehaviour::Add(object, std::move(module), std::move(list));
                  })
        .Doc("Adds a behaviour running a module of the code bundle to an object, with named objects as injections.",
             {"object", "module", "injections"})
        .Property("scriptEnv", [](const LuaBehaviour& b) { return b.scriptEnv; })
        .StaticProperty("GCInterval", [] { return LuaBehaviour::GCInterval; });

    Class<TestBattleUnit>(lua, "Marrowby.TestBattleUnit")
        .Constructor([](std::optional<int32_t> id, std::optional<int32_t> level, std::optional<int32_t> rage) {
            // Omitted arguments fall back one by one: passing just 7 gives id 7, level 1, rage 0.
            // An explicit level of 0 is kept.
            return TestBattleUnit{id.value_or(0), level.value_or(1), rage.value_or(0)};
        })
        .Doc("A test battle unit.", {"id", "level", "rage"})
        .Field("id", &TestBattleUnit::id)
        .Field("level", &TestBattleUnit::level)
        .Field("startRage", &TestBattleUnit::startRage);
    engine::lua::ComponentClass<TestBattle>(lua);
}

}  // namespace Marrowby
