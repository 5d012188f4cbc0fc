// Asynchronous operations and the engine's services (time, log, folders, settings) as scripts see them.
#include <charconv>

#include "engine/assets/Texture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaTask.h"

namespace engine::lua {

namespace {

// Text of all arguments (tostring of each, separated by spaces).
std::string ArgsText(lua_State* L) {
    // The count is taken before the loop, because luaL_tolstring pushes a value of its own and
    // would raise lua_gettop.
    std::string out;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        size_t len = 0;
        // Converts as Lua's tostring does, honouring __tostring, so nil, tables and engine objects
        // work too. The result is pushed on the stack and s points into it; len keeps text with
        // embedded zero bytes whole.
        const char* s = luaL_tolstring(L, i, &len);
        // The separator goes before every argument but the first: ("a", 1, nil) gives "a 1 nil",
        // and no arguments give empty text.
        if (i > 1) out += ' ';
        out.append(s, len);
        // Must follow the append, since Lua may free the string once it is off the stack. Popping
        // each turn also keeps the stack from growing with the argument count.
        lua_pop(L, 1);
    }
    return out;
}
// Returning 0 tells Lua that the call has no results; the two functions below differ only in
// level.
int LogInfo(lua_State* L) {
    Log::Info(ArgsText(L));
    return 0;
}
int LogWarning(lua_State* L) {
    Log::Warning(ArgsText(L));
    return 0;
}
int LogError(lua_State* L) {
    Log::Error(ArgsText(L));
    return 0;
}
// Raw functions take just a lua_State*, so their argument and result types have to be named by
// hand, through this and BoolType.
std::string AnyType() { return "any"; }

// engine.IsNull(v): nil, a destroyed object, or JSON null.
int IsNull(lua_State* L) {
    // Also true when IsNull is called with no argument at all.
    bool null = lua_isnoneornil(L, 1);
    // JSON null is a light userdata holding a null pointer, the value stored as engine.JsonNull
    // below. Other light userdata does not count as null.
    if (!null && lua_type(L, 1) == LUA_TLIGHTUSERDATA) null = lua_touserdata(L, 1) == nullptr;
    // A boxed engine object is asked through object(), which gives null once it is destroyed;
    // other boxes are judged by their pointer. Values without a box, such as 0, false or an empty
    // string, are not null.
    if (!null)
        if (Box* b = ToBox(L, 1)) null = b->kind == BoxKind::Object ? b->object() == nullptr : b->ptr == nullptr;
    lua_pushboolean(L, null);
    return 1;
}
std::string BoolType() { return "boolean"; }

}  // namespace

// Binds the operations before the scene functions that start them. Scripts follow a load by
// polling isDone and progress, which SceneLoadOperation inherits. Scenes() is called inside each
// function, so the scene manager is looked up at the call, not at binding.
void BindOperations(State& lua) {
    Class<AsyncOperation>(lua, "engine.AsyncOperation")
        .Property("isDone", &AsyncOperation::IsDone)
        .Property("progress", &AsyncOperation::Progress);
    Class<SceneLoadOperation, AsyncOperation>(lua, "engine.SceneLoadOperation")
        .Property("sceneName", &SceneLoadOperation::SceneName);

    // These numbers are written by hand and must stay equal to the C++ LoadSceneMode values that
    // LoadSceneAsync receives.
    Namespace(lua, "engine").Enum("LoadSceneMode", {{"Single", 0}, {"Additive", 1}});
    // GetSceneAt passes its index on unshifted, unlike Lua's usual counting from 1. Negative
    // values are answered with none before the cast, which would turn -1 into the largest size_t.
    Namespace(lua, "engine.SceneManager")
        .Function("LoadSceneAsync",
                  [](std::string name, std::optional<LoadSceneMode> mode) {
                      // Leaving out the mode means Single, so a plain LoadSceneAsync(name)
                      // replaces the loaded scenes.
                      return Scenes().LoadSceneAsync(name, mode.value_or(LoadSceneMode::Single));
                  })
        .Doc("Loads a scene over two frames (Single replaces the loaded ones, Additive adds it).", {"name", "mode"})
        .Function("UnloadSceneAsync", [](Scene* s) { return Scenes().UnloadSceneAsync(s); })
        .Doc("Unloads a scene on the next frame.", {"scene"})
        .Function("CreateScene", [](std::string name) { return Scenes().CreateScene(name); })
        .Doc("Creates an empty scene.", {"name"})
        .Function("GetActiveScene", [] { return Scenes().GetActiveScene(); })
        .Doc("The active scene (new objects go there).")
        .Function("SetActiveScene", [](Scene* s) { return Scenes().SetActiveScene(s); })
        .Doc("Makes a loaded scene active; false when it is not loaded.", {"scene"})
        .Function("GetSceneByName", [](std::string name) { return Scenes().GetSceneByName(name); })
        .Doc("A loaded scene by name, or none.", {"name"})
        .Function("GetSceneAt", [](int64_t i) { return i < 0 ? nullptr : Scenes().GetSceneAt(static_cast<size_t>(i)); })
        .Doc("The loaded scene at an index, or none.", {"index"})
        .StaticProperty("sceneCount", [] { return static_cast<int64_t>(Scenes().SceneCount()); })
        .Function("DontDestroyOnLoad", [](SceneObject* o) { Scenes().DontDestroyOnLoad(o); })
        .Doc("Moves an object's root to the survivor scene, which scene loads keep.", {"object"});
}

// Binds the services as properties whose getters run at each read, so scripts see current values.
// Those given a second function can be assigned too: fixedDeltaTime, timeScale, targetFrameRate
// and neverSleep.
void BindServices(State& lua) {
    Namespace(lua, "engine.Time")
        .StaticProperty("time", &Time::GameTime)
        .StaticProperty("deltaTime", &Time::DeltaTime)
        .StaticProperty("unscaledTime", &Time::UnscaledTime)
        .StaticProperty("unscaledDeltaTime", &Time::UnscaledDeltaTime)
        .StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("fixedTime", &Time::FixedTime)
        .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
        .StaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup)
        .StaticProperty("frameCount", &Time::FrameCount)
        .StaticProperty("inFixedTimeStep", &Time::InFixedTimeStep);

    Namespace(lua, "engine.Application")
        .StaticProperty("targetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate)
        .StaticProperty("neverSleep", &Application::NeverSleep, &Application::SetNeverSleep);

    Namespace(lua, "engine.Folders")
        .StaticProperty("install", [] { return Folders::Install(); })
        .StaticProperty("persistent", [] { return Folders::Persistent(); })
        .StaticProperty("temporaryCache", [] { return Folders::TemporaryCache(); })
        .StaticProperty("applicationData", [] { return Folders::ApplicationData(); });

    // Bound raw because the log functions accept any number of values of any type, which a typed
    // C++ signature could not take.
    Namespace(lua, "engine.Log")
        .Raw("Info", &LogInfo, {&AnyType})
        .Doc("Writes the values to the log at info level.", {"message"})
        .Raw("Warning", &LogWarning, {&AnyType})
        .Doc("Writes the values to the log at warning level.", {"message"})
        .Raw("Error", &LogError, {&AnyType})
        .Doc("Writes the values to the log at error level.", {"message"});

    Namespace(lua, "engine").Raw("IsNull", &IsNull, {&AnyType}, {&BoolType})
        .Doc("True for nil, none, and a destroyed engine object.", {"value"});
    // JSON null inside tables converted from and to JSON values.
    lua.PushTablePath("engine");
    // A table cannot hold nil, so a JSON null needs a value of its own to keep its key. Light
    // userdata compares by address, so v == engine.JsonNull works for every such null. It counts
    // as true in a Lua condition, so `if v then` does not filter it out.
    lua_pushlightuserdata(lua.L(), nullptr);
    // Index -2 is the engine table under the new value; the call pops the value and leaves the
    // table.
    lua_setfield(lua.L(), -2, "JsonNull");
    // Removes the table that PushTablePath left, so the stack is as it was before.
    lua_pop(lua.L(), 1);
}

}  // namespace engine::lua
