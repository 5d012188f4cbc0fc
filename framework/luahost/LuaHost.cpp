#include "framework/luahost/LuaHost.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/luahost/Pbc.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

void LuaHost::Locate(const std::string& folder) {
    Folder = folder;
    if (!Lua) Lua = std::make_unique<engine::lua::State>(engine::lua::Options::Sandboxed());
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
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    bool hasPbc = lua_istable(L, -1) && (lua_getfield(L, -1, "pbc"), !lua_isnil(L, -1));
    lua_settop(L, 0);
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
    return std::string(asset->bytes.begin(), asset->bytes.end());
}

void LuaHost::ReloadBundle() {
    engine::AssetBundle* bundle = codeAB.Get();
    if (!bundle) return;
    bundle->Unload(false);
    codeAB = SRC::GetBundle(DEFINE::CODE);
}

engine::lua::Result LuaHost::Run(const std::string& code, const std::string& chunkName) {
    if (!Lua) return {false, "no Lua environment: Locate was not called"};
    engine::lua::Result r = Lua->Run(code, chunkName);
    if (!r.ok) engine::Log::Error(r.error);
    return r;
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
