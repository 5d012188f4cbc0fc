#pragma once
// Open bundles and loading assets from them.
//
//   AssetBundle* b = AssetBundle::LoadFromFile(path, offset);      // direct open, none on failure
//   auto open = AssetBundle::LoadFromFileAsync(path, offset);      // opened on a worker; done on a
//   co_await open; b = open->GetAssetBundle();                     // later frame (main thread)
//   auto* s = b->LoadAsset<Sprite>("Assets/ABResources/UI/bg");   // by name and kind
//   Asset* a = b->LoadAsset("Assets/ABResources/UI/bg", AssetKind::Texture);
//   auto req = b->LoadAssetAsync(name, AssetKind::Template);       // done on a later frame
//   b->Unload(false);   // close; assets already loaded stay alive
//   b->Unload(true);    // close and destroy every asset loaded from it
//   AssetBundle::UnloadAllAssetBundles(true);
//   Assets::UnloadUnusedAssets();   // sweep, see "referenced" in Asset.h
//
// An open bundle is an engine object owned by the bundle registry; hold it with
// Handle<AssetBundle>, which becomes empty when the bundle is closed. A bundle's file stays
// memory-mapped while it is open (and while an asynchronous load from it is running).
// Loading the same entry twice gives the same asset while that asset lives.
// Everything here runs on the main thread except the work inside the asynchronous operations.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ByteAssets.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

class AssetBundle : public Object {
public:
    // Opens the bundle in file `path` whose archive starts at byte `offset` (the byte count of
    // a text header in front of it). None when the file is missing or malformed (logged).
    static AssetBundle* LoadFromFile(const std::string& path, uint64_t offset = 0);
    // The same open on a worker thread; the operation completes on a later frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path, uint64_t offset = 0);
    // Opens an archive already read (tests and tools).
    static AssetBundle* Open(std::shared_ptr<BundleArchive> archive);

    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    // The first open bundle whose stored name is `bundleName`, or none.
    static AssetBundle* FindLoaded(std::string_view bundleName);
    // Closes every open bundle (destroying their loaded assets when asked).
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    ~AssetBundle() override;
    std::string TypeName() const override { return "engine.AssetBundle"; }

    // The bundle name stored in the file (GetName() gives the same).
    const std::string& BundleName() const { return archive_->Name(); }
    bool Contains(std::string_view assetName, AssetKind kind = AssetKind::Any) const;
    std::vector<std::string> GetAllAssetNames() const;
    const BundleArchive& Archive() const { return *archive_; }

    // Loads the entry named `assetName` whose kind matches `kind`. None when there is no such
    // entry or its payload is malformed (logged).
    Asset* LoadAsset(std::string_view assetName, AssetKind kind = AssetKind::Any);
    template <class T>
    T* LoadAsset(std::string_view assetName) {
        return dynamic_cast<T*>(LoadAsset(assetName, AssetKindOf<T>()));
    }
    // Loads on a worker; the operation completes on a later frame with the asset or none.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string assetName, AssetKind kind = AssetKind::Any);

    // Closes the bundle. With `unloadAllLoadedObjects` every asset loaded from it is destroyed
    // at once; without, they stay alive (until unloaded or swept). The bundle object is deleted.
    void Unload(bool unloadAllLoadedObjects);
    // Assets loaded from this bundle and still alive.
    std::vector<Asset*> LoadedAssets() const;
    // Takes a newer archive of the same bundle (a live content change): textures already loaded
    // take the new pixels in place (same objects, so what shows them draws the new picture next
    // frame); every other loaded asset is let go by the bundle (it lives on where it is used) and
    // the next load reads the new entry. Refused (false, `error`) for another bundle's archive,
    // or while an asynchronous load of this bundle runs (it indexes the old entries). Fills
    // `changed` with the names of the entries whose payload differs (added and removed ones too).
    bool ReplaceArchive(std::shared_ptr<BundleArchive> newer, std::vector<std::string>& changed, std::string& error);

protected:
    void ReleaseFromOwner() override;

private:
    friend class AssetBundleRequest;
    explicit AssetBundle(std::shared_ptr<BundleArchive> archive);
    struct Decoded;
    // One entry's decode on a worker, shared by every asynchronous load of that entry started
    // while it runs (a large image is decoded once, not once per request).
    struct PendingDecode;
    static Decoded Decode(const BundleArchive& archive, int32_t index, bool withDependencies);
    Asset* Materialize(int32_t index, Decoded&& decoded);
    Asset* LoadIndex(int32_t index);

    std::shared_ptr<BundleArchive> archive_;
    std::vector<Handle<Asset>> loaded_;  // by entry index
    std::vector<bool> materializing_;    // guards assets that depend on themselves
    std::unordered_map<int32_t, std::weak_ptr<PendingDecode>> decoding_;  // by entry index
};

class AssetBundleCreateRequest : public AsyncOperation {
public:
    // The opened bundle, or none (failed, not done yet, or already closed).
    AssetBundle* GetAssetBundle() const { return bundle_.Get(); }
    const std::string& Error() const { return error_; }

protected:
    bool Poll() override;

private:
    friend class AssetBundle;
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Handle<AssetBundle> bundle_;
    std::string error_;
};

class AssetBundleRequest : public AsyncOperation {
public:
    // The loaded asset, or none (missing, malformed, bundle closed meanwhile, not done yet).
    Asset* GetAsset() const { return asset_.Get(); }
    template <class T>
    T* GetAsset() const {
        return dynamic_cast<T*>(asset_.Get());
    }
    const std::string& Error() const { return error_; }

protected:
    bool Poll() override;

private:
    friend class AssetBundle;
    std::shared_ptr<AssetBundle::PendingDecode> shared_;
    Handle<AssetBundle> bundle_;
    int32_t index_ = -1;
    Handle<Asset> asset_;
    std::string error_;
};

namespace Assets {
// Destroys every asset loaded from a bundle that is no longer referenced (Asset.h); returns
// how many were destroyed.
size_t UnloadUnusedAssets();
// Destroys one asset now. Templates are refused (they go with their bundle or the sweep).
bool UnloadAsset(Asset* asset);
// How many payloads bundles have decoded since the start (diagnostics).
uint64_t PayloadDecodeCount();
}  // namespace Assets

}  // namespace engine
