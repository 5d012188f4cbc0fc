#pragma once
// The asset loader: loads named assets out of bundles, keeps one shared copy of each with a
// reference count, delivers asynchronous results through callbacks, and unloads an asset
// UNLOAD_DELAY_TICK_BASE frames (about ten seconds) after its last release. Its per-frame step
// also drives the bundle environment's step.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/OrderedMap.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

// A load callback (asset name, asset or none). `key` identifies the callback for
// RemoveCallBack (the script binding sets it to the identity of the script function); callbacks
// with key 0 cannot be removed.
struct AssetsLoadCallback {
    std::function<void(const std::string&, engine::Asset*)> fn;
    uintptr_t key = 0;
    explicit operator bool() const { return static_cast<bool>(fn); }
    bool Matches(const AssetsLoadCallback& other) const { return key != 0 && key == other.key; }
};

class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    static constexpr const char* FullTypeName = "Marrowby.ResourceManager";
    static constexpr const char* PrefabFileExt = ".prefab";
    static constexpr const char* Dot = ".";
    static constexpr const char* EditorResPath = "Assets/ABResources/{0}";
    static int32_t UNLOAD_DELAY_TICK_BASE;

    struct AssetObject {
        std::string _assetName;
        std::string _key;  // name and kind: the entry's key in the loader's tables
        bool _combine = false;
        engine::AssetKind _kind = engine::AssetKind::Any;  // kind the queued load asks for
        int32_t _lockCallbackCount = 0;
        std::vector<AssetsLoadCallback> _callbackList;
        int64_t _instanceID = 0;
        std::shared_ptr<engine::AssetBundleRequest> _request;
        engine::Handle<engine::Asset> _asset;
        bool _isWeak = true;
        int32_t _refCount = 0;
        int32_t _unloadTick = 0;
        bool _external = false;  // registered with AddAsset: holds no bundle reference
        bool _delivering = false;
    };
    using Entry = std::shared_ptr<AssetObject>;

    // Names.
    static std::string GetAssetName(const std::string& fullName);
    static std::string GetBundleName(const std::string& assetName, bool combineBundle);
    static std::string GetBundleNameByAssetName(const std::string& fullName, bool combineBundle);

    // Loads. Every asset handed out (returned or delivered) owns one reference, given back with
    // Unload.
    template <class T>
    static T* Load(const std::string& file, const std::string& mark, bool combineBundle) {
        (void)mark;
        T* asset = LoadSync<T>(GetAssetName(file), combineBundle);
        if (!asset) ReportNotFound(file, combineBundle);
        return asset;
    }
    // The warning for a load that found nothing, naming the asset as the caller asked for it.
    static void ReportNotFound(const std::string& file, bool combineBundle);
    template <class T>
    static T* LoadSync(const std::string& _assetName, bool combine) {
        return dynamic_cast<T*>(LoadSyncKind(_assetName, combine, engine::AssetKindOf<T>()));
    }
    template <class T>
    static void LoadAsync(const std::string& file, bool combineBundle, AssetsLoadCallback _callFun) {
        LoadAsyncKind(file, combineBundle, engine::AssetKindOf<T>(), std::move(_callFun));
    }
    template <class T>
    static void LoadAsyncEx(const std::string& _assetName, bool _combine, AssetsLoadCallback _callFun) {
        LoadAsyncExKind(_assetName, _combine, engine::AssetKindOf<T>(), std::move(_callFun));
    }
    static engine::Asset* LoadSyncKind(const std::string& assetName, bool combine, engine::AssetKind kind);
    static void LoadAsyncKind(const std::string& file, bool combine, engine::AssetKind kind, AssetsLoadCallback cb);
    static void LoadAsyncExKind(const std::string& assetName, bool combine, engine::AssetKind kind, AssetsLoadCallback cb);

    // Gives back one reference, or destroys a scene object the loader does not know.
    static void Unload(engine::Object* _obj);
    static void UnloadUnusedAssets();
    // Loads templates one per frame on the persistent task runner.
    static void LoadEffectAsync(std::vector<std::string> fullNames, std::function<void(float, float)> onProgress,
                                std::function<void(const std::string&, engine::Template*)> onGetedd,
                                std::function<void()> onOver);
    // Forgets everything (the restart); the bundle environment's Clean frees the rest.
    static void Clean();

    // Typed shortcuts.
    static engine::USMAsset* LoadUSM(const std::string& resourcesPath);
    static engine::BinaryAsset* LoadBinary(const std::string& resourcesPath);
    static engine::Sprite* LoadSprite(const std::string& fullName);
    static engine::Texture2D* LoadTexture(const std::string& fullName);
    static engine::Asset* LoadAsset(const std::string& fullName);
    static engine::Template* LoadPrefab(const std::string& fullName);
    static void LoadSpriteAsync(const std::string& fullName, AssetsLoadCallback _callFun);
    static void LoadTextureAsync(const std::string& fullName, AssetsLoadCallback _callFun);
    static void LoadPrefabAsync(const std::string& fullName, AssetsLoadCallback _callFun);

    // Instance operations.
    void RemoveCallBack(const std::string& _assetName, const AssetsLoadCallback& _callFun);
    void AddAsset(const std::string& _assetName, engine::Asset* _asset);
    void AddAssetRef(const std::string& _assetName);

    // Live reload: the loaded entries of these assets (full names) are let go, so the next load
    // reads the changed asset anew; the old objects live on where they are used, and giving one
    // back still releases its bundle. Textures and sprites stay (they change in place).
    static void ForgetChanged(const std::vector<std::string>& assetNames);

    // Read access for tests and tools.
    // The loaded entry of a name and kind (any kind: the first entry the name has).
    static const AssetObject* FindLoaded(const std::string& assetName, engine::AssetKind kind = engine::AssetKind::Any);
    static size_t LoadingCount() { return _loadingList.Size(); }
    static size_t LoadedCount() { return _loadedList.Size(); }
    static size_t UnloadCount() { return _unloadList.Size(); }

protected:
    void Update() override;

private:
    // Key of the entry a request of `kind` shares: its own kind, or for any kind the entry the
    // name already has.
    static std::string KeyOf(const std::string& assetName, engine::AssetKind kind);
    // Moves a finished load into the loaded table under its asset's kind; when an entry holds
    // that asset already, folds this one into it and returns the kept entry.
    static Entry Promote(const Entry& entry);
    static void DoAssetCallback(const Entry& entry);
    static void DoUnload(const Entry& entry);
    static void Record(const Entry& entry);
    static void UpdateLoadedAsync();
    static void UpdateLoading();
    static void UpdateUnload();
    static void ReleaseBundle(const Entry& entry);

    static engine::OrderedMap<Entry> _loadingList;
    static engine::OrderedMap<Entry> _loadedList;
    static engine::OrderedMap<Entry> _unloadList;
    static std::vector<Entry> _loadedAsyncList;
    static std::unordered_map<int64_t, Entry> _goInstanceIDList;
    static std::vector<Entry> tempLoadeds;
};

// A wait condition for per-frame tasks: done once an object is set.
template <class T>
class WaitForResourceLoad {
public:
    WaitForResourceLoad() = default;
    explicit WaitForResourceLoad(T* obj) { SetObject(obj); }
    T* Obj() const { return obj_.Get(); }
    bool IsDone() const { return done_; }
    bool keepWaiting() const { return !done_; }
    void SetObject(T* obj) {
        obj_ = obj;
        done_ = true;
    }
    // Stores any other asset only when it is of kind T (else none).
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_base_of_v<engine::Asset, U>)
    void SetObject(U* asset) {
        SetObject(dynamic_cast<T*>(static_cast<engine::Asset*>(asset)));
    }

private:
    engine::Handle<T> obj_;
    bool done_ = false;
};

}  // namespace Marrowby
