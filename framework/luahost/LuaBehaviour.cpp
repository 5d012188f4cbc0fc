#include "framework/luahost/LuaBehaviour.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "framework/boot/DEFINE.h"
#include "framework/luahost/LuaHost.h"

namespace Marrowby {

double LuaBehaviour::lastGCTime = 0;
int64_t LuaBehaviour::cleanUpCount = 0;

namespace {
// The function stored under `name` in the behaviour's table. The table belongs to the script,
// which may have given it an __index (or anything else) that raises: the read runs protected,
// and a failure is logged with its traceback and leaves the callback out.
engine::lua::Ref Field(engine::lua::State& lua, const engine::lua::Ref& table, const char* name) {
    engine::lua::Ref fn;
    engine::lua::Result r = lua.Protected([&](lua_State* L) {
        table.Push(L);
        lua_getfield(L, -1, name);
        if (lua_isfunction(L, -1)) fn = engine::lua::Ref(L, -1);
        lua_pop(L, 2);
    });
    if (!r.ok) engine::Log::Error(std::string("LuaBehaviour: reading '") + name + "' failed: " + r.error);
    return fn;
}
}  // namespace

void LuaBehaviour::Awake() {
    engine::lua::State* lua = LuaHost::Instance().Lua.get();
    if (!lua) throw std::runtime_error("LuaBehaviour needs the Lua environment");
    // The private table reads globals through its metatable; its own definitions stay private.
    engine::lua::Result made = lua->Protected([&](lua_State* L) {
        lua_newtable(L);
        lua_newtable(L);
        lua_pushglobaltable(L);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        engine::lua::Stack<LuaBehaviour*>::Push(L, this);
        lua_setfield(L, -2, "self");
        for (const auto& injection : injections) {
            engine::lua::Stack<engine::SceneObject*>::Push(L, injection.value.Get());
            lua_setfield(L, -2, injection.name.c_str());
        }
        scriptEnv = engine::lua::Ref(L, -1);
        lua_pop(L, 1);
    });
    if (!made.ok) throw std::runtime_error(made.error);

    std::string code;
    std::string chunkName = "LuaBehaviour";
    if (engine::LuaAsset* script = luaScript.Get()) {
        code.assign(script->bytes.begin(), script->bytes.end());
    } else if (!luaModule.empty()) {
        // The module's own chunk, run privately like an asset's: not require's shared copy.
        chunkName = luaModule;
        std::optional<std::string> chunk = LuaHost::Instance().LoadModule(chunkName);
        if (!chunk) throw std::runtime_error("LuaBehaviour module '" + luaModule + "': no code bundle");
        code = std::move(*chunk);
    }
    engine::lua::Result r = lua->Run(code, chunkName, scriptEnv, LuaHost::ContentChunkMode());
    if (!r.ok) throw std::runtime_error(r.error);  // reported as a failure of the creation step

    engine::lua::Ref awake = Field(*lua, scriptEnv, "awake");
    luaStart = Field(*lua, scriptEnv, "start");
    luaUpdate = Field(*lua, scriptEnv, "update");
    luaOnDestroy = Field(*lua, scriptEnv, "ondestroy");
    luaOnEnable = Field(*lua, scriptEnv, "onenable");
    Call(awake, "awake");
}

void LuaBehaviour::Call(const engine::lua::Ref& fn, const char* event) {
    if (!fn) return;
    lua_State* L = fn.MainState();
    // The frame stage's script budget is spent (the watchdog fired): skipped without a line each.
    if (!L || engine::lua::CallsHalted(L)) return;
    engine::lua::State* lua = engine::lua::State::From(L);
    fn.Push(L);
    engine::lua::Result r = lua->PCall(0, 0);
    if (!r.ok) {
        const std::string text = std::string("LuaBehaviour ") + event + " failed: " + r.error;
        engine::Log::Error(text);
        engine::lua::CountScriptError(text);
    }
}

void LuaBehaviour::OnEnable() { Call(luaOnEnable, "onenable"); }

void LuaBehaviour::Start() { Call(luaStart, "start"); }

void LuaBehaviour::Update() {
    Call(luaUpdate, "update");
    // One clean-up step per second across every instance: lastGCTime is shared.
    double now = engine::Time::GameTime();
    if (now - lastGCTime > GCInterval) {
        if (auto* lua = LuaHost::Instance().Lua.get()) lua->Collect();
        lastGCTime = now;
        ++cleanUpCount;
    }
}

void LuaBehaviour::OnDestroy() {
    Call(luaOnDestroy, "ondestroy");
    luaUpdate = {};
    luaOnDestroy = {};
    luaStart = {};
    luaOnEnable = {};
    scriptEnv = {};
    injections.clear();
}

std::unique_ptr<engine::Component> LuaBehaviour::CloneComponent() const {
    auto copy = std::make_unique<LuaBehaviour>();
    copy->luaScript = luaScript;
    copy->luaModule = luaModule;
    copy->injections = injections;
    return copy;
}

LuaBehaviour* LuaBehaviour::Add(engine::SceneObject& object, std::string module, std::vector<Injection> injections) {
    auto behaviour = std::make_unique<LuaBehaviour>();
    behaviour->luaModule = std::move(module);
    behaviour->injections = std::move(injections);
    return static_cast<LuaBehaviour*>(object.AddComponent(std::move(behaviour)));
}

bool LuaBehaviour::ReloadModule(const std::string& code) {
    engine::lua::State* lua = LuaHost::Instance().Lua.get();
    if (!lua || !scriptEnv || luaScript.Get() || luaModule.empty()) return false;
    std::string path = luaModule;
    std::replace(path.begin(), path.end(), '.', '/');
    engine::lua::Result r = lua->Run(code, std::string(DEFINE::ASSETSEMMYLUASRC) + "/" + path + ".lua", scriptEnv,
                                     LuaHost::ContentChunkMode());
    if (!r.ok) {
        engine::Log::Error("LuaBehaviour " + luaModule + " kept its old code: " + r.error);
        return false;
    }
    luaStart = Field(*lua, scriptEnv, "start");
    luaUpdate = Field(*lua, scriptEnv, "update");
    luaOnDestroy = Field(*lua, scriptEnv, "ondestroy");
    luaOnEnable = Field(*lua, scriptEnv, "onenable");
    engine::lua::Ref hook = Field(*lua, scriptEnv, "OnReload");
    if (!hook) hook = Field(*lua, scriptEnv, "onreload");
    Call(hook, "OnReload");
    return true;
}

}  // namespace Marrowby
