#pragma once
// The bundle environment: finds a bundle's file (downloaded copy first, shipped copy second,
// with the name map and header offset of protected builds), opens bundles directly or through
// a queue of at most MAX_LOADING_COUNT opens in flight, opens what a bundle depends on, counts
// references on every bundle and closes a bundle at the next per-frame step after its count
// falls to zero. Bundles named in the hold list stay open for the whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/core/OrderedMap.h"
#include "framework/boot/SRCEnv.h"

namespace Marrowby {

// The bundle-name map of protected builds ("abcast.json").
struct ABMap {
    std::string headInfo;
    std::vector<std::string> origin;
    std::vector<std::string> now;
};
void from_json(const nlohmann::json& j, ABMap& map);

class SRC {
public:
    using AssetBundleLoadCallBack = std::function<void(engine::AssetBundle*)>;

    struct AssetBundleObject {
        std::string _abName;
        int32_t _refCount = 0;
        std::vector<AssetBundleLoadCallBack> _callFunList;
        std::shared_ptr<engine::AssetBundleCreateRequest> _request;
        engine::Handle<engine::AssetBundle> _ab;
        int32_t _dependLoadingCount = 0;
        std::vector<std::shared_ptr<AssetBundleObject>> _depends;
    };
    using Entry = std::shared_ptr<AssetBundleObject>;
    using Table = engine::OrderedMap<Entry>;

    struct HoldAB {
        std::vector<std::string> names;
    };

    static constexpr int MAX_LOADING_COUNT = 100;

    static SRCEnv Source;
    static SRCEnv Local;
    static std::optional<ABMap> abMap;
    static uint64_t abStartIndex;
    static engine::Handle<engine::AssetBundleManifest> mainManifest;

    // Boot-time set-up of both environments and the bundle environment, then `endAction`.
    static void InitEnv(std::function<void()> endAction);
    // Opens the dependency manifest and the hold list (the last step of InitEnv).
    static void InitABEnv();

    // A newly opened bundle or none (not counted: the caller owns and closes it).
    static engine::AssetBundle* GetBundle(const std::string& bundleRelative);
    // Opens each named bundle with LoadSync and never releases it.
    static void HandleAB(const std::vector<std::string>* abNames);
    // Counted direct open: the open bundle or none; takes one reference.
    static engine::AssetBundle* LoadSync(const std::string& _abName);
    // Counted queued open: takes one reference; `callFun` gets the bundle (or none) when the
    // open has finished, possibly before LoadAsync returns.
    static void LoadAsync(const std::string& _abName, AssetBundleLoadCallBack callFun);
    // Gives back one reference.
    static void Unload(const std::string& _abName);
    // The per-frame step, driven by the asset loader's step.
    static void Update();
    // Closes everything.
    static void Clean();
    // Fetches the bundle of asset `fullName` from the content server when neither content copy
    // has it (framework/hotupdate/DownloadABIfNoExist.cpp).
    static void DownloadABIfNoExist(const std::string& fullName, std::function<void()> onSuccess,
                                    std::function<void()> onFail);

    // Read access for tools and tests.
    static const Table& ReadyTable() { return _readyABList; }
    static const Table& LoadingTable() { return _loadingABList; }
    static const Table& LoadedTable() { return _loadedABList; }
    static const Table& UnloadTable() { return _unloadABList; }
    // The manifest's dependency list of a bundle (empty without a manifest).
    static std::vector<std::string> Dependencies(const std::string& abName);

private:
    static Entry LoadAssetBundleSync(const std::string& abName);
    static Entry LoadAssetBundleAsync(const std::string& abName, AssetBundleLoadCallBack callFun);
    static void UnloadAssetBundleAsync(const std::string& abName);
    static void DoDependsRef(const Entry& entry);
    static void DependencyReport(const std::weak_ptr<AssetBundleObject>& parent, const std::string& dependency);
    // Starts the entry's queued open; false when no open could be started.
    static bool DoLoad(const Entry& entry);
    // Starts the open and files the entry in the loading table, or, when no open could be
    // started, finishes it at once as a failed open.
    static void StartOrFail(const Entry& entry);
    static void DoLoadedCallFun(const Entry& entry);
    static std::string LocalPath(const std::string& abName);
    // The shipped file of a bundle with the name map applied; empty when the map lacks it.
    static std::string ShippedPath(const std::string& abName);
    static void UpdateLoad();
    static void UpdateReady();
    static void UpdateUnLoad();

    static Table _readyABList;
    static Table _loadingABList;
    static Table _loadedABList;
    static Table _unloadABList;
    static std::vector<Entry> tempLoadeds;
    // Names whose entry is being created further up the call stack: a manifest that lists a
    // dependency cycle must not recurse forever.
    static std::unordered_set<std::string> opening_;
};

}  // namespace Marrowby
