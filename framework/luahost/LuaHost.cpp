#include "framework/luahost/LuaHost.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/luahost/Pbc.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

void LuaHost::Locate(const std::string& folder) {
    Folder = folder;
    if (!Lua) {
        engine::lua::Options options = engine::lua::Options::Sandboxed();
        options.memoryLimit = memoryLimit;
        options.scriptTimeout = scriptTimeout;
        options.patternStepLimit = patternStepLimit;
        Lua = std::make_unique<engine::lua::State>(options);
    }
    AddScriptLoader();
    if (!runner) {
        auto* object = engine::SceneObject::Create("Coroutine_Runner");
        engine::Scenes().DontDestroyOnLoad(object);
        object->AddComponent<Coroutine_Runner>();
        runner = object;
    }
}

void LuaHost::AddScriptLoader() {
    lua_State* L = Lua->L();
    // The preload table itself (scripts may have replaced the global "package").
    int top = lua_gettop(L);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushliteral(L, "pbc");
    bool hasPbc = lua_rawget(L, -2) != LUA_TNIL;
    lua_settop(L, top);
    if (!hasPbc) Lua->Preload("pbc", luaopen_protobuf_c);
    // SetSearcher replaces the one host searcher, so repeated Locate calls never stack loaders.
    Lua->SetSearcher([this](std::string& name) { return LoadModule(name); });
}

std::optional<std::string> LuaHost::LoadModule(std::string& moduleName) {
    if (!codeAB) codeAB = SRC::GetBundle(DEFINE::CODE);
    engine::AssetBundle* bundle = codeAB.Get();
    if (!bundle) return std::nullopt;
    for (char& c : moduleName)
        if (c == '.') c = '/';
    std::string assetName = fmt::format("{0}/{1}", DEFINE::ASSETSEMMYLUASRC, moduleName);
    auto* asset = bundle->LoadAsset<engine::LuaAsset>(assetName);
    if (!asset) throw std::runtime_error("module '" + moduleName + "' is not in the code bundle");
    Lua->SetModuleChunkMode(ContentChunkMode());
    // The chunk is named after the source file the module was packed from, so an error points an
    // editor at the file and line ("Assets/EmmyLua/src/UI/Login.lua:11: ...").
    moduleName = assetName + ".lua";
    return std::string(asset->bytes.begin(), asset->bytes.end());
}

// Precompiled chunks are only as safe as their origin (the interpreter does not check them):
// they are accepted when content is signed, so that every bundle the player runs is the shipped
// one or one checked against a verified manifest.
std::string LuaHost::ContentChunkMode() { return ContentSecurity::PublicKey().empty() ? "t" : "bt"; }

void LuaHost::ReloadBundle() {
    engine::AssetBundle* bundle = codeAB.Get();
    if (!bundle) return;
    bundle->Unload(false);
    codeAB = SRC::GetBundle(DEFINE::CODE);
}

engine::lua::Result LuaHost::Run(const std::string& code, const std::string& chunkName) {
    if (!Lua) return {false, "no Lua environment: Locate was not called"};
    engine::lua::Result r = Lua->Run(code, chunkName);
    if (!r.ok) {
        engine::Log::Error(r.error);
        engine::lua::CountScriptError(r.error);
    }
    return r;
}

void LuaHost::SetLimits(size_t memory, double timeout, size_t patternSteps, size_t hostMemory) {
    engine::ScriptHostMemory::SetLimit(hostMemory);
    memoryLimit = memory;
    scriptTimeout = timeout;
    patternStepLimit = patternSteps;
    if (Lua) {
        Lua->SetMemoryLimit(memory);
        Lua->SetScriptTimeout(timeout);
        Lua->SetPatternStepLimit(patternSteps);
    }
}

void LuaHost::Shutdown() {
    Lua.reset();
    if (auto* bundle = codeAB.Get()) bundle->Unload(false);
    codeAB.Reset();
    if (auto* object = runner.Get()) engine::Destroy(object);
    runner.Reset();
    Folder.clear();
}

}  // namespace Marrowby
