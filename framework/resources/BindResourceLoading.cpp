/*
 * Makes asset loading, template copies, scene switching and loading progress callable from Lua.
 * Most entries forward to static C++ functions; small lambdas step in where a script argument may
 * be omitted or needs converting. Script functions become AssetsLoadCallback values through the
 * Stack specialisation, and waits and progress objects are made as shared pointers.
 * BindResourceLoading registers all of it on the given state.
 */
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
    // Nil or a missing argument gives a default callback with no function set. Otherwise the key
    // is the address of the Lua function object, so a script that wants to remove a callback must
    // pass the same function value it registered, not a second function with the same body.
    static Marrowby::AssetsLoadCallback Get(lua_State* L, int idx) {
        Marrowby::AssetsLoadCallback cb;
        if (lua_isnoneornil(L, idx)) return cb;
        Fn fn = Stack<Fn>::Get(L, idx);
        cb.key = reinterpret_cast<uintptr_t>(lua_topointer(L, idx));
        // Adapts the script function, which takes its name by value, to the signature the loaders
        // call. `fn` is captured by copy because the call may come long after this stack slot is
        // gone.
        cb.fn = [fn](const std::string& name, Asset* asset) { fn(name, asset); };
        return cb;
    }
    // An argument is matched just as a plain function of this signature would be.
    static int Score(lua_State* L, int idx) { return Stack<Fn>::Score(L, idx); }
    static std::string Type() { return "fun(name: string, asset: engine.Asset)"; }
};
}  // namespace engine::lua

namespace Marrowby {

namespace {
// A wait condition for script tasks, done once an asset is set.
class ResourceLoadWait : public engine::lua::WaitCondition {
public:
    // Asks the same `wait` object that the script properties below read, so a waiting task and a
    // script polling IsDone see one state.
    bool KeepWaiting() override { return wait.keepWaiting(); }
    WaitForResourceLoad<engine::Asset> wait;
};

// An omitted kind becomes 0. A given number is cast as it stands, without a range check, so
// scripts have to pass a value of engine.AssetKind.
engine::AssetKind Kind(std::optional<int> kind) { return static_cast<engine::AssetKind>(kind.value_or(0)); }
}  // namespace

// Each Doc call describes the entry registered just before it, so keep the pairs together when
// adding or moving entries. The names listed with it follow the order of the script's arguments.
void BindResourceLoading(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // Instance, Ins and GetInstance lead to the same manager. They are functions rather than
    // stored values, so each read asks for the manager again, and the first read may create it.
    // UNLOAD_DELAY_TICK_BASE works the same way in both directions: a script's write changes the
    // C++ static itself.
    Class<ResourceManager, engine::Component>(lua, "Marrowby.ResourceManager")
        .StaticProperty("Instance", [] { return ResourceManager::Instance(); })
        .StaticProperty("Ins", [] { return ResourceManager::Instance(); })
        .Function("GetInstance", [] { return ResourceManager::Instance(); })
        .Doc("The resource manager, made on first use.")
        .StaticProperty("UNLOAD_DELAY_TICK_BASE", [] { return ResourceManager::UNLOAD_DELAY_TICK_BASE; },
                        [](int32_t v) { ResourceManager::UNLOAD_DELAY_TICK_BASE = v; })
        .Constant("PrefabFileExt", std::string(ResourceManager::PrefabFileExt))
        .Constant("Dot", std::string(ResourceManager::Dot))
        .Constant("EditorResPath", std::string(ResourceManager::EditorResPath))
        .Function("GetAssetName", &ResourceManager::GetAssetName)
        .Doc("The asset's name of a full name (its file name without extension).", {"fullName"})
        .Function("GetBundleName", &ResourceManager::GetBundleName)
        .Doc("The bundle an asset goes in.", {"assetName", "combineBundle"})
        .Function("GetBundleNameByAssetName", &ResourceManager::GetBundleNameByAssetName)
        .Doc("The bundle an asset goes in, from its full name.", {"fullName", "combineBundle"})
        // The kind argument (engine.AssetKind) stands for the type parameter; omitted: any kind.
        .Function("Load", [](const std::string& file, std::optional<std::string>, bool combine, std::optional<int> kind) {
            // The file is first reduced to its asset name, so "UI/bg.png" is looked up as "bg".
            // The second argument is accepted to hold its position and then ignored; `kind` is
            // what selects the type.
            return ResourceManager::LoadSyncKind(ResourceManager::GetAssetName(file), combine, Kind(kind));
        })
        .Doc("Loads an asset now by file name; nil when missing (logged).", {"file", "type", "combine", "kind"})
        .Function("LoadSync", [](const std::string& name, bool combine, std::optional<int> kind) {
            // Unlike Load, the name is passed on unchanged, so the script must give the bare asset
            // name.
            return ResourceManager::LoadSyncKind(name, combine, Kind(kind));
        })
        .Doc("Loads an asset now from its bundle (opened as needed); nil when it is missing (logged).", {"name", "combine", "kind"})
        .Function("LoadAsync", [](const std::string& file, bool combine, AssetsLoadCallback cb, std::optional<int> kind) {
            // The file text goes on as given, without the GetAssetName step that Load performs
            // here. The callback is moved, as this lambda has no further use for it.
            ResourceManager::LoadAsyncKind(file, combine, Kind(kind), std::move(cb));
        })
        .Doc("Loads an asset on a worker; the callback gets it (or nil) on a later frame.", {"file", "combine", "callback", "kind"})
        .Function("LoadAsyncEx", [](const std::string& name, bool combine, AssetsLoadCallback cb, std::optional<int> kind) {
            ResourceManager::LoadAsyncExKind(name, combine, Kind(kind), std::move(cb));
        })
        .Doc("Loads an asset on a worker; the callback gets its name and asset.", {"name", "combine", "callback", "kind"})
        .Function("Unload", [](engine::Object* obj) { ResourceManager::Unload(obj); })
        .Doc("Gives back one reference to a loaded asset (its bundle closes when none is left).", {"asset"})
        .Function("UnloadUnusedAssets", &ResourceManager::UnloadUnusedAssets)
        .Doc("Frees the assets nothing refers to.")
        .Function("LoadEffectAsync", &ResourceManager::LoadEffectAsync)
        .Doc("Loads effect templates on a worker, reporting progress and each template, then calls `onFinish`.", {"fullNames", "onProgress", "onGetedd", "onOver"})
        .Function("Clean", &ResourceManager::Clean)
        .Doc("Forgets everything (the restart).")
        .Function("LoadUSM", &ResourceManager::LoadUSM)
        .Doc("Loads a movie asset by path; nil when missing.", {"resourcesPath"})
        .Function("LoadBinary", &ResourceManager::LoadBinary)
        .Doc("Loads a binary asset by path; nil when missing.", {"resourcesPath"})
        .Function("LoadSprite", &ResourceManager::LoadSprite)
        .Doc("Loads the sprite of an image below Assets/ABResources (\"UI/bg\"); nil when missing (logged).", {"name"})
        .Function("LoadTexture", &ResourceManager::LoadTexture)
        .Doc("Loads the texture of an image below Assets/ABResources; nil when missing (logged).", {"name"})
        .Function("LoadAsset", &ResourceManager::LoadAsset)
        .Doc("Loads an asset of any kind by its path below Assets/ABResources; nil when missing.", {"name"})
        .Function("LoadPrefab", &ResourceManager::LoadPrefab)
        .Doc("Loads a template (not instantiated) by its path below Assets/ABResources.", {"name"})
        .Function("LoadSpriteAsync", &ResourceManager::LoadSpriteAsync)
        .Doc("Loads a sprite on a worker; the callback gets its name and asset.", {"fullName", "callback"})
        .Function("LoadTextureAsync", &ResourceManager::LoadTextureAsync)
        .Doc("Loads a texture on a worker; the callback gets its name and asset.", {"fullName", "callback"})
        .Function("LoadPrefabAsync", &ResourceManager::LoadPrefabAsync)
        .Doc("Loads a template on a worker; the callback gets its name and asset.", {"fullName", "callback"})
        .Method("RemoveCallBack", &ResourceManager::RemoveCallBack)
        .Doc("Removes a pending callback of an asset.", {"assetName", "callback"})
        .Method("AddAsset", &ResourceManager::AddAsset)
        .Doc("Keeps an asset under a name.", {"assetName", "asset"})
        .Method("AddAssetRef", &ResourceManager::AddAssetRef)
        .Doc("Adds a reference to a kept asset.", {"assetName"});

    // Lets a script create a wait first and supply the asset later, for example from a load
    // callback. The object is held by shared pointer, so yielding it and keeping it in a variable
    // refer to the same wait.
    Class<ResourceLoadWait>(lua, "Marrowby.WaitForResourceLoad")
        .Constructor([](engine::Asset* obj) {
            auto w = std::make_shared<ResourceLoadWait>();
            // With nil the wait starts unset, and a task that yields it stays waiting until
            // SetObject supplies an asset.
            if (obj) w->wait.SetObject(obj);
            return w;
        })
        .Doc("A wait (yield it from a task) until an asset is loaded.", {"asset"})
        .Property("Obj", [](const ResourceLoadWait& w) { return w.wait.Obj(); })
        .Property("IsDone", [](const ResourceLoadWait& w) { return w.wait.IsDone(); })
        .Property("keepWaiting", [](const ResourceLoadWait& w) { return w.wait.keepWaiting(); })
        .Method("SetObject", [](ResourceLoadWait& w, engine::Asset* obj) { w.wait.SetObject(obj); })
        .Doc("Sets the asset waited for.", {"asset"});

    // PrefabManager is registered as a namespace because it offers only static functions here;
    // scripts get no object of it.
    Namespace(lua, "Marrowby.PrefabManager")
        .Constant("SuffixLengthClone", PrefabManager::SuffixLengthClone)
        .Function("Load", [](const std::string& path, engine::SceneObject* parent, std::optional<bool> active) {
            // Leaving out `active` gives an active copy; only an explicit false asks for an
            // inactive one.
            return PrefabManager::Load(path, parent, active.value_or(true));
        })
        .Doc("A copy of a template by path under `parent` (active or not); none when missing.", {"path", "parent", "active"})
        .Function("LoadAsync", &PrefabManager::LoadAsync)
        .Doc("Loads a template on a worker; the callback gets its copy.", {"path", "callback"})
        .Function("GetPrefab", &PrefabManager::GetPrefab)
        .Doc("The template itself, or none.", {"path"})
        .Function("GetInstance", &PrefabManager::GetInstance)
        .Doc("An active copy of a loaded template under `parent`.", {"prefab", "parent"});

    // Also a plain namespace. Delete only starts the unloading, so a script must not take the
    // scene as gone when the call returns.
    Namespace(lua, "Marrowby.QENScenes")
        .Function("Online", &QENScenes::Online)
        .Doc("Takes the engine's active scene as the current container.")
        .Function("Active", &QENScenes::Active)
        .Doc("Switches to a new empty scene `name` (nothing when it is current already).", {"name"})
        .Function("Delete", &QENScenes::Delete)
        .Doc("Starts unloading the scene called `name`.", {"name"});
    // Two spellings exist on purpose: "Progress" goes through the getter and setter, while
    // "progress" reads and writes the field directly and bypasses them.
    Class<LoadingProgress>(lua, "Marrowby.LoadingProgress")
        .Constructor([] { return std::make_shared<LoadingProgress>(); })
        .Doc("An empty loading progress.")
        .Property("Progress", &LoadingProgress::GetProgress, &LoadingProgress::SetProgress)
        .Field("progress", &LoadingProgress::progress)
        // Seconds since the epoch, as os.time() counts them (os.date shows it in local time).
        .Property(
            "lastUpdateTime",
            [](const LoadingProgress& p) {
                // The cast drops the fraction: 12.9 seconds after the epoch reads as 12.
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(p.lastUpdateTime.time_since_epoch()).count());
            },
            [](LoadingProgress& p, int64_t seconds) {
                // Only whole seconds can be set, so reading the time and writing it back loses the
                // part below a second.
                p.lastUpdateTime = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
            });
    // Registered with LoadingProgress as its base, so the inherited entries apply. Progress is
    // registered again so that scripts reach SceneLoader's own getter and setter. The operation is
    // shared, so it stays alive while the loader holds it, even if the script drops it.
    Class<SceneLoader, LoadingProgress>(lua, "Marrowby.SceneLoader")
        .Constructor([](std::shared_ptr<engine::AsyncOperation> op) { return std::make_shared<SceneLoader>(std::move(op)); })
        .Doc("Loading progress of an operation.", {"operation"})
        .Property("Progress", &SceneLoader::GetProgress, &SceneLoader::SetProgress)
        .Property("IsDone", &SceneLoader::IsDone)
        .Method("SetAsyncOperation", &SceneLoader::SetAsyncOperation)
        .Doc("Sets the operation watched.", {"operation"});
}

}  // namespace Marrowby
