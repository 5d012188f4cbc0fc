#include "framework/resources/BindResources.h"

#include <chrono>

#include "engine/lua/Lua.h"
#include "framework/resources/PrefabManager.h"
#include "framework/resources/QENScenes.h"
#include "framework/resources/ResourceManager.h"

namespace engine::lua {
// A script function as a load callback; its identity is the key RemoveCallBack matches.
template <>
struct Stack<Marrowby::AssetsLoadCallback> {
    using Fn = std::function<void(std::string, Asset*)>;
    static Marrowby::AssetsLoadCallback Get(lua_State* L, int idx) {
        Marrowby::AssetsLoadCallback cb;
        if (lua_isnoneornil(L, idx)) return cb;
        Fn fn = Stack<Fn>::Get(L, idx);
        cb.key = reinterpret_cast<uintptr_t>(lua_topointer(L, idx));
        cb.fn = [fn](const std::string& name, Asset* asset) { fn(name, asset); };
        return cb;
    }
    static int Score(lua_State* L, int idx) { return Stack<Fn>::Score(L, idx); }
    static std::string Type() { return "fun(name: string, asset: engine.Asset)"; }
};
}  // namespace engine::lua

namespace Marrowby {

namespace {
// A wait condition for script tasks, done once an asset is set.
class ResourceLoadWait : public engine::lua::WaitCondition {
public:
    bool KeepWaiting() override { return wait.keepWaiting(); }
    WaitForResourceLoad<engine::Asset> wait;
};

engine::AssetKind Kind(std::optional<int> kind) { return static_cast<engine::AssetKind>(kind.value_or(0)); }
}  // namespace

void BindResourceLoading(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    Class<ResourceManager, engine::Component>(lua, "Marrowby.ResourceManager")
        .StaticProperty("Instance", [] { return ResourceManager::Instance(); })
        .StaticProperty("Ins", [] { return ResourceManager::Instance(); })
        .Function("GetInstance", [] { return ResourceManager::Instance(); })
        .StaticProperty("UNLOAD_DELAY_TICK_BASE", [] { return ResourceManager::UNLOAD_DELAY_TICK_BASE; },
                        [](int32_t v) { ResourceManager::UNLOAD_DELAY_TICK_BASE = v; })
        .Constant("PrefabFileExt", std::string(ResourceManager::PrefabFileExt))
        .Constant("Dot", std::string(ResourceManager::Dot))
        .Constant("EditorResPath", std::string(ResourceManager::EditorResPath))
        .Function("GetAssetName", &ResourceManager::GetAssetName)
        .Function("GetBundleName", &ResourceManager::GetBundleName)
        .Function("GetBundleNameByAssetName", &ResourceManager::GetBundleNameByAssetName)
        // The kind argument (engine.AssetKind) stands for the type parameter; omitted: any kind.
        .Function("Load", [](const std::string& file, std::optional<std::string>, bool combine, std::optional<int> kind) {
            return ResourceManager::LoadSyncKind(ResourceManager::GetAssetName(file), combine, Kind(kind));
        })
        .Function("LoadSync", [](const std::string& name, bool combine, std::optional<int> kind) {
            return ResourceManager::LoadSyncKind(name, combine, Kind(kind));
        })
        .Doc("Loads an asset now from its bundle (opened as needed); nil when it is missing (logged).", {"name", "combine", "kind"})
        .Function("LoadAsync", [](const std::string& file, bool combine, AssetsLoadCallback cb, std::optional<int> kind) {
            ResourceManager::LoadAsyncKind(file, combine, Kind(kind), std::move(cb));
        })
        .Doc("Loads an asset on a worker; the callback gets it (or nil) on a later frame.", {"file", "combine", "callback", "kind"})
        .Function("LoadAsyncEx", [](const std::string& name, bool combine, AssetsLoadCallback cb, std::optional<int> kind) {
            ResourceManager::LoadAsyncExKind(name, combine, Kind(kind), std::move(cb));
        })
        .Function("Unload", [](engine::Object* obj) { ResourceManager::Unload(obj); })
        .Doc("Gives back one reference to a loaded asset (its bundle closes when none is left).", {"asset"})
        .Function("UnloadUnusedAssets", &ResourceManager::UnloadUnusedAssets)
        .Function("LoadEffectAsync", &ResourceManager::LoadEffectAsync)
        .Function("Clean", &ResourceManager::Clean)
        .Function("LoadUSM", &ResourceManager::LoadUSM)
        .Function("LoadBinary", &ResourceManager::LoadBinary)
        .Function("LoadSprite", &ResourceManager::LoadSprite)
        .Doc("Loads the sprite of an image below Assets/ABResources (\"UI/bg\"); nil when missing (logged).", {"name"})
        .Function("LoadTexture", &ResourceManager::LoadTexture)
        .Doc("Loads the texture of an image below Assets/ABResources; nil when missing (logged).", {"name"})
        .Function("LoadAsset", &ResourceManager::LoadAsset)
        .Doc("Loads an asset of any kind by its path below Assets/ABResources; nil when missing.", {"name"})
        .Function("LoadPrefab", &ResourceManager::LoadPrefab)
        .Doc("Loads a template (not instantiated) by its path below Assets/ABResources.", {"name"})
        .Function("LoadSpriteAsync", &ResourceManager::LoadSpriteAsync)
        .Function("LoadTextureAsync", &ResourceManager::LoadTextureAsync)
        .Function("LoadPrefabAsync", &ResourceManager::LoadPrefabAsync)
        .Method("RemoveCallBack", &ResourceManager::RemoveCallBack)
        .Method("AddAsset", &ResourceManager::AddAsset)
        .Method("AddAssetRef", &ResourceManager::AddAssetRef);

    Class<ResourceLoadWait>(lua, "Marrowby.WaitForResourceLoad")
        .Constructor([](engine::Asset* obj) {
            auto w = std::make_shared<ResourceLoadWait>();
            if (obj) w->wait.SetObject(obj);
            return w;
        })
        .Property("Obj", [](const ResourceLoadWait& w) { return w.wait.Obj(); })
        .Property("IsDone", [](const ResourceLoadWait& w) { return w.wait.IsDone(); })
        .Property("keepWaiting", [](const ResourceLoadWait& w) { return w.wait.keepWaiting(); })
        .Method("SetObject", [](ResourceLoadWait& w, engine::Asset* obj) { w.wait.SetObject(obj); });

    Namespace(lua, "Marrowby.PrefabManager")
        .Constant("SuffixLengthClone", PrefabManager::SuffixLengthClone)
        .Function("Load", [](const std::string& path, engine::SceneObject* parent, std::optional<bool> active) {
            return PrefabManager::Load(path, parent, active.value_or(true));
        })
        .Function("LoadAsync", &PrefabManager::LoadAsync)
        .Function("GetPrefab", &PrefabManager::GetPrefab)
        .Function("GetInstance", &PrefabManager::GetInstance);

    Namespace(lua, "Marrowby.QENScenes")
        .Function("Online", &QENScenes::Online)
        .Function("Active", &QENScenes::Active)
        .Function("Delete", &QENScenes::Delete);
    Class<LoadingProgress>(lua, "Marrowby.LoadingProgress")
        .Constructor([] { return std::make_shared<LoadingProgress>(); })
        .Property("Progress", &LoadingProgress::GetProgress, &LoadingProgress::SetProgress)
        .Field("progress", &LoadingProgress::progress)
        // Seconds since the epoch, as os.time() counts them (os.date shows it in local time).
        .Property(
            "lastUpdateTime",
            [](const LoadingProgress& p) {
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(p.lastUpdateTime.time_since_epoch()).count());
            },
            [](LoadingProgress& p, int64_t seconds) {
                p.lastUpdateTime = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
            });
    Class<SceneLoader, LoadingProgress>(lua, "Marrowby.SceneLoader")
        .Constructor([](std::shared_ptr<engine::AsyncOperation> op) { return std::make_shared<SceneLoader>(std::move(op)); })
        .Property("Progress", &SceneLoader::GetProgress, &SceneLoader::SetProgress)
        .Property("IsDone", &SceneLoader::IsDone)
        .Method("SetAsyncOperation", &SceneLoader::SetAsyncOperation);
}

}  // namespace Marrowby
