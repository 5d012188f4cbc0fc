/*
 * Hands out assets by name and counts who holds them. A queued request waits in _loadingList until
 * its bundle and then its asset arrive, Promote() moves it to _loadedList, and DoAssetCallback()
 * gives each callback it runs a reference of its own. Unload() finds the entry again by instance
 * ID, and a count of zero starts a countdown in _unloadList that UpdateUnload() finishes. A
 * synchronous load can overtake a queued one and completes its entry. The tables are static and
 * have no locks, so calls and Update() must share one thread.
 */
#include "framework/resources/ResourceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

int32_t ResourceManager::UNLOAD_DELAY_TICK_BASE = 600;
engine::OrderedMap<ResourceManager::Entry> ResourceManager::_loadingList;
engine::OrderedMap<ResourceManager::Entry> ResourceManager::_loadedList;
// Entries counting down to their unload. They normally stay in _loadedList meanwhile, so a new
// load of the name picks them up again.
engine::OrderedMap<ResourceManager::Entry> ResourceManager::_unloadList;
// Loaded entries with callbacks to deliver at the next step. One entry may stand here several
// times; a turn that finds no callbacks left does nothing.
std::vector<ResourceManager::Entry> ResourceManager::_loadedAsyncList;
std::unordered_map<int64_t, ResourceManager::Entry> ResourceManager::_goInstanceIDList;
std::vector<ResourceManager::Entry> ResourceManager::tempLoadeds;

namespace {
std::string CutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Turns "Res/UI" into "res_ui". The cast matters because std::tolower is undefined for negative
// values, which bytes above 127 can be.
std::string ToBundleText(std::string text) {
    for (char& c : text) {
        if (c == '/') c = '_';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}


// Entries are kept per name and kind: an image is both a Texture and a Sprite entry of its
// bundle, and a game may hold both at once.
std::string EntryKey(const std::string& assetName, engine::AssetKind kind) {
    return fmt::format("{0}#{1}", assetName, static_cast<uint32_t>(kind));
}

// Callbacks that receive any asset but must hand on only one kind.
// Any, then every registered kind by number: the order in which a kind-less lookup tries them.
std::vector<engine::AssetKind> KindsInOrder() {
    std::vector<engine::AssetKind> kinds = {engine::AssetKind::Any};
    for (const engine::AssetKindInfo* k : engine::AssetKinds::All()) kinds.push_back(k->kind);
    return kinds;
}

// Wraps a callback so that an asset of another kind arrives as null. The key is copied over so
// that RemoveCallBack() still recognises the wrapped callback.
AssetsLoadCallback OnlyKind(engine::AssetKind kind, AssetsLoadCallback cb) {
    AssetsLoadCallback filtered;
    filtered.key = cb.key;
    filtered.fn = [kind, fn = std::move(cb.fn)](const std::string& name, engine::Asset* asset) {
        if (fn) fn(name, asset && asset->Kind() == kind ? asset : nullptr);
    };
    return filtered;
}
}  // namespace

std::string ResourceManager::GetAssetName(const std::string& fullName) {
    return fmt::format("{0}/{1}", DEFINE::ASSETSABRESOURCES, CutExtension(fullName));
}

// Combined assets share the bundle of their folder, others have one each: "Res/UI/Icon" gives
// "res_ui" when combined and "res_ui_icon" when not. A name without a folder falls back to its own
// bundle.
std::string ResourceManager::GetBundleName(const std::string& assetName, bool combineBundle) {
    if (combineBundle) {
        size_t slash = assetName.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            std::string folder = ToBundleText(assetName.substr(0, slash));
            if (!folder.empty()) return folder;
        }
    }
    return ToBundleText(assetName);
}

std::string ResourceManager::GetBundleNameByAssetName(const std::string& fullName, bool combineBundle) {
    return GetBundleName(GetAssetName(fullName), combineBundle);
}

// Runs once for an entry, as it enters _loadedList. The single Retain() is matched by the
// Release() in DoUnload(), however high _refCount climbs.
void ResourceManager::Record(const Entry& entry) {
    engine::Asset* asset = entry->_asset.Get();
    if (!asset) return;
    entry->_instanceID = asset->GetInstanceID();
    _goInstanceIDList[entry->_instanceID] = entry;
    asset->Retain();  // handed out: kept through sweeps of unused assets until unloaded
}

void ResourceManager::ReleaseBundle(const Entry& entry) {
    if (!entry->_external) SRC::Unload(GetBundleName(entry->_assetName, entry->_combine));
}

std::string ResourceManager::KeyOf(const std::string& assetName, engine::AssetKind kind) {
    if (kind != engine::AssetKind::Any) return EntryKey(assetName, kind);
    // Any kind: an entry the name already has serves, whatever its kind.
    for (engine::AssetKind k : KindsInOrder()) {
        std::string key = EntryKey(assetName, k);
        if (_loadedList.Contains(key) || _loadingList.Contains(key)) return key;
    }
    return EntryKey(assetName, engine::AssetKind::Any);
}

// Callers must go on with the returned entry, since the one passed in may have been emptied into
// another.
ResourceManager::Entry ResourceManager::Promote(const Entry& entry) {
    engine::Asset* asset = entry->_asset.Get();
    if (asset) entry->_kind = asset->Kind();
    std::string key = asset ? EntryKey(entry->_assetName, asset->Kind()) : entry->_key;
    if (Entry* existing = _loadedList.Find(key); existing && *existing != entry) {
        // The same asset was loaded under another request meanwhile (one for any kind and one
        // for its own kind): one entry keeps it, the other hands over its callbacks and bundle
        // reference.
        Entry kept = *existing;
        // For example, a queued Any request with two callbacks meets a Texture entry with count 1:
        // the kept entry still has count 1 and gains both callbacks, which are counted only on
        // delivery.
        kept->_refCount += entry->_refCount;
        for (auto& cb : entry->_callbackList) kept->_callbackList.push_back(std::move(cb));
        entry->_callbackList.clear();
        ReleaseBundle(entry);
        return kept;
    }
    entry->_key = key;
    Record(entry);
    _loadedList.Set(key, entry);
    return entry;
}

// Three cases: a loaded entry gets one more reference, a queued one is finished on the spot, and
// an unknown name is loaded from its bundle. The result is null when the bundle or the asset is
// not found; otherwise the caller owns one reference.
engine::Asset* ResourceManager::LoadSyncKind(const std::string& assetName, bool combine, engine::AssetKind kind) {
    std::string bundleName = GetBundleName(assetName, combine);
    std::string key = KeyOf(assetName, kind);
    engine::Asset* result = nullptr;
    if (Entry* loaded = _loadedList.Find(key)) {
        Entry entry = *loaded;
        ++entry->_refCount;
        result = entry->_asset.Get();
    } else if (Entry* loading = _loadingList.Find(key)) {
        Entry entry = *loading;
        if (auto request = entry->_request) {
            request->WaitForCompletion();
            entry->_asset = request->GetAsset();
            entry->_request.reset();
        } else if (engine::AssetBundle* bundle = SRC::LoadSync(bundleName)) {
            // The queued load holds its own bundle reference; this one is only for the load.
            entry->_asset = bundle->LoadAsset(assetName, kind);
            SRC::Unload(bundleName);
        }
        _loadingList.Remove(key);
        if (!entry->_asset) {
            ReleaseBundle(entry);
            engine::Log::Error("AssetsLoadMgr assetObj._asset Null " + assetName);
            return nullptr;
        }
        entry = Promote(entry);
        // Callbacks queued earlier are not run inside this call. The next step delivers them, each
        // with its own reference besides the caller's.
        _loadedAsyncList.push_back(entry);
        ++entry->_refCount;
        result = entry->_asset.Get();
    } else {
        engine::AssetBundle* bundle = SRC::LoadSync(bundleName);
        if (!bundle) return nullptr;
        engine::Asset* asset = bundle->LoadAsset(assetName, kind);
        if (!asset) {
            // Nothing holds the bundle for this name: give its reference back.
            SRC::Unload(bundleName);
            return nullptr;
        }
        auto entry = std::make_shared<AssetObject>();
        entry->_assetName = assetName;
        entry->_key = key;
        entry->_combine = combine;
        entry->_kind = kind;
        entry->_asset = asset;
        entry->_refCount = 1;
        result = Promote(entry)->_asset.Get();
    }
    return result;
}

void ResourceManager::ReportNotFound(const std::string& file, bool combineBundle) {
    engine::Log::Warning(fmt::format("asset not found: {0} (looked for {1} in the bundle {2})", file, GetAssetName(file),
                                     GetBundleNameByAssetName(file, combineBundle)));
}

// With no helper, or with EditorLoadBundle off, this loads synchronously and calls back before
// returning, so callers must be ready for that. The name passed differs too: `file` as given here,
// the full asset name on the queued path.
void ResourceManager::LoadAsyncKind(const std::string& file, bool combine, engine::AssetKind kind, AssetsLoadCallback cb) {
    BuilderHelper* helper = BuilderHelper::Instance();
    if (helper && helper->EditorLoadBundle) {
        LoadAsyncExKind(fmt::format("{0}/{1}", DEFINE::ASSETSABRESOURCES, CutExtension(file)), combine, kind, std::move(cb));
        return;
    }
    engine::Asset* asset = LoadSyncKind(GetAssetName(file), combine, kind);
    if (cb.fn) cb.fn(file, asset);
}

void ResourceManager::LoadAsyncExKind(const std::string& assetName, bool combine, engine::AssetKind kind, AssetsLoadCallback cb) {
    std::string bundleName = GetBundleName(assetName, combine);
    std::string key = KeyOf(assetName, kind);
    if (Entry* loaded = _loadedList.Find(key)) {
        (*loaded)->_callbackList.push_back(std::move(cb));
        // For an asset already loaded the callback waits for the next step rather than running
        // inside this call.
        _loadedAsyncList.push_back(*loaded);
        return;
    }
    if (Entry* loading = _loadingList.Find(key)) {
        (*loading)->_callbackList.push_back(std::move(cb));
        return;
    }
    auto entry = std::make_shared<AssetObject>();
    entry->_assetName = assetName;
    entry->_key = key;
    entry->_combine = combine;
    entry->_kind = kind;
    entry->_callbackList.push_back(std::move(cb));
    _loadingList.Set(key, entry);
    // The bundle callback must not keep the entry alive: once Clean() has dropped the entry, there
    // is nothing to lock and it stops.
    std::weak_ptr<AssetObject> weak = entry;
    SRC::LoadAsync(bundleName, [weak, assetName, key, bundleName, kind](engine::AssetBundle* bundle) {
        Entry entry = weak.lock();
        if (!entry) return;
        Entry* current = _loadingList.Find(key);
        // The key alone is not enough: a synchronous load may have finished this entry already, or
        // a later request may have put a new one under the same key.
        bool stillLoading = current && *current == entry;
        if (!bundle) {
            engine::Log::Error(fmt::format("LoadAsset request error ! assetName:{0}", assetName));
            if (stillLoading) _loadingList.Remove(key);
            SRC::Unload(bundleName);
            // The failed bundle stays known to the bundle environment, so a new queued load
            // would fail again at once: each waiting callback is told once, with none.
            auto callbacks = std::move(entry->_callbackList);
            entry->_callbackList.clear();
            for (auto& cb : callbacks) {
                if (!cb.fn) continue;
                try {
                    cb.fn(assetName, nullptr);
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("asset callback failed: ") + e.what());
                }
            }
            return;
        }
        if (stillLoading && !entry->_request && !entry->_asset) entry->_request = bundle->LoadAssetAsync(assetName, kind);
    });
}

// Delivers as many callbacks as _lockCallbackCount says and leaves later ones in the list. With a
// locked count of 2, a third callback added during delivery is what remains after the erase, for a
// later turn.
void ResourceManager::DoAssetCallback(const Entry& entry) {
    if (entry->_callbackList.empty()) return;
    size_t count = std::min(static_cast<size_t>(std::max(entry->_lockCallbackCount, 0)), entry->_callbackList.size());
    entry->_delivering = true;
    for (size_t i = 0; i < count && i < entry->_callbackList.size(); ++i) {
        AssetsLoadCallback cb = entry->_callbackList[i];  // a copy: the callback may change the list
        if (!cb.fn) continue;
        // Counted before the call, so a callback that unloads its asset at once brings the count
        // back to where it was and not below it.
        ++entry->_refCount;
        try {
            cb.fn(entry->_assetName, entry->_asset.Get());
        } catch (const std::exception& e) {
            // Only our own exceptions: the interpreter's unwinding passes on to its protected call.
            engine::Log::Error(std::string("asset callback failed: ") + e.what());
        }
    }
    entry->_delivering = false;
    count = std::min(count, entry->_callbackList.size());
    entry->_callbackList.erase(entry->_callbackList.begin(), entry->_callbackList.begin() + static_cast<long>(count));
}

void ResourceManager::Update() {
    UpdateLoadedAsync();
    UpdateLoading();
    UpdateUnload();
    SRC::Update();
}

void ResourceManager::UpdateLoadedAsync() {
    if (_loadedAsyncList.empty()) return;
    // The batch is taken out before any callback runs: a callback may queue more (delivered at
    // the next step) or clean the loader (the restart), and the list must not be cut afterwards.
    std::vector<Entry> batch;
    batch.swap(_loadedAsyncList);
    // The counts are fixed before the first callback runs, so a request made during delivery for
    // an entry further on in the batch waits its turn.
    for (auto& entry : batch) entry->_lockCallbackCount = static_cast<int32_t>(entry->_callbackList.size());
    for (auto& entry : batch) DoAssetCallback(entry);
}

// Collects the finished requests, moves them into _loadedList and only then runs callbacks, so a
// callback finds the whole group loaded. An entry without a request is still waiting for its
// bundle.
void ResourceManager::UpdateLoading() {
    if (_loadingList.Empty()) return;
    tempLoadeds.clear();
    Entry failed;
    for (auto& [name, entry] : _loadingList) {
        if (!entry->_request || !entry->_request->IsDone()) continue;
        entry->_asset = entry->_request->GetAsset();
        if (!entry->_asset) {
            failed = entry;
            // One failure ends the scan; finished requests behind it stay in the table until the
            // next step.
            break;
        }
        entry->_request.reset();
        tempLoadeds.push_back(entry);
    }
    if (failed) {
        _loadingList.Remove(failed->_key);
        failed->_request.reset();
        ReleaseBundle(failed);
        engine::Log::Error("AssetsLoadMgr assetObj._asset Null " + failed->_assetName);
    }
    // Taken into a local list because a callback may call Clean(), which clears tempLoadeds.
    auto collected = std::move(tempLoadeds);
    tempLoadeds.clear();
    for (auto& entry : collected) {
        // Must come before Promote(), which may change the key this entry is stored under.
        _loadingList.RemoveIf(entry->_key, entry);
        entry = Promote(entry);
        entry->_lockCallbackCount = static_cast<int32_t>(entry->_callbackList.size());
    }
    for (auto& entry : collected) DoAssetCallback(entry);
}

// Counts down one per step while an entry has no reference and no waiting callback. From 600 the
// tick reaches -1 after 601 steps, and the 602nd unloads. A waiting callback pauses the countdown.
// A reference held at this step takes the entry off the list, and the next release to zero starts
// afresh.
void ResourceManager::UpdateUnload() {
    if (_unloadList.Empty()) return;
    std::vector<Entry> entries;
    for (auto& [name, entry] : _unloadList) entries.push_back(entry);
    for (auto& entry : entries) {
        if (entry->_isWeak && entry->_refCount == 0 && entry->_callbackList.empty()) {
            if (entry->_unloadTick < 0) {
                // Removes only this very entry: after ForgetChanged() a newly loaded one may stand
                // under the same key.
                _loadedList.RemoveIf(entry->_key, entry);
                DoUnload(entry);
                _unloadList.RemoveIf(entry->_key, entry);
            } else {
                --entry->_unloadTick;
            }
        }
        if (entry->_refCount > 0 || !entry->_isWeak) _unloadList.RemoveIf(entry->_key, entry);
    }
}

void ResourceManager::DoUnload(const Entry& entry) {
    ReleaseBundle(entry);
    if (engine::Asset* asset = entry->_asset.Get()) {
        asset->Release();
        // Templates go with their bundle or the sweep of unreferenced assets.
        if (asset->Kind() != engine::AssetKind::Template) engine::Assets::UnloadAsset(asset);
    }
    entry->_asset.Reset();
    auto it = _goInstanceIDList.find(entry->_instanceID);
    // Another entry may have recorded the same asset since, as AddAsset() under a second name
    // does; that record must stay.
    if (it != _goInstanceIDList.end() && it->second == entry) _goInstanceIDList.erase(it);
}

// Objects are matched by instance ID. Null is ignored, an unrecorded scene object such as a placed
// template copy is destroyed, and any other unrecorded object is left alone.
void ResourceManager::Unload(engine::Object* _obj) {
    if (!_obj) return;
    auto it = _goInstanceIDList.find(_obj->GetInstanceID());
    if (it != _goInstanceIDList.end()) {
        Entry entry = it->second;
        --entry->_refCount;
        if (entry->_refCount == 0 && !_unloadList.Contains(entry->_key)) {
            // Adding the list size spreads the unloads: three entries released in one frame onto
            // an empty list get 600, 601 and 602, so they go in different steps. An entry already
            // on the list keeps its old countdown.
            entry->_unloadTick = UNLOAD_DELAY_TICK_BASE + static_cast<int32_t>(_unloadList.Size());
            _unloadList.Set(entry->_key, entry);
        }
        return;
    }
    if (auto* object = dynamic_cast<engine::SceneObject*>(_obj)) engine::Destroy(object);
}

void ResourceManager::UnloadUnusedAssets() { engine::Assets::UnloadUnusedAssets(); }

namespace {
// Parameters are taken by value because the coroutine goes on after its caller has returned.
// onOver comes one frame after the last load, or after the first wait when the list is empty.
engine::Task EffectBatch(std::vector<std::string> names, std::function<void(float, float)> onProgress,
                         std::function<void(const std::string&, engine::Template*)> onGetedd, std::function<void()> onOver) {
    size_t n = names.size();
    co_await engine::NextFrame{};
    for (size_t i = 0; i < n; ++i) {
        engine::Template* prefab = ResourceManager::Load<engine::Template>(names[i] + ResourceManager::PrefabFileExt, "", false);
        // Counts the templates before this one: three names report 0, 1 and 2 of 3, and the end is
        // told by onOver alone.
        if (onProgress) onProgress(static_cast<float>(i), static_cast<float>(n));
        if (onGetedd) {
            size_t slash = names[i].rfind('/');
            onGetedd(slash == std::string::npos ? names[i] : names[i].substr(slash + 1), prefab);
        }
        co_await engine::NextFrame{};
    }
    if (onOver) onOver();
}
}  // namespace

void ResourceManager::LoadEffectAsync(std::vector<std::string> fullNames, std::function<void(float, float)> onProgress,
                                      std::function<void(const std::string&, engine::Template*)> onGetedd,
                                      std::function<void()> onOver) {
    COROUTINE::Instance()->Active(EffectBatch(std::move(fullNames), std::move(onProgress), std::move(onGetedd), std::move(onOver)));
}

// Callbacks still waiting in the tables are dropped uncalled, and no Retain() or bundle reference
// is undone here. An asset handed out earlier is unknown afterwards, so passing it to Unload()
// does nothing.
void ResourceManager::Clean() {
    _loadingList.Clear();
    _loadedList.Clear();
    _unloadList.Clear();
    _loadedAsyncList.clear();
    _goInstanceIDList.clear();
    tempLoadeds.clear();
}

engine::USMAsset* ResourceManager::LoadUSM(const std::string& p) { return Load<engine::USMAsset>(p, "", false); }
engine::BinaryAsset* ResourceManager::LoadBinary(const std::string& p) { return Load<engine::BinaryAsset>(p, "", false); }
// The combine flag is not part of the entry key: a later request with the other flag is served by
// the entry already loaded.
engine::Sprite* ResourceManager::LoadSprite(const std::string& n) { return Load<engine::Sprite>(n, "", true); }
engine::Texture2D* ResourceManager::LoadTexture(const std::string& n) { return Load<engine::Texture2D>(n, "", true); }
engine::Asset* ResourceManager::LoadAsset(const std::string& n) { return Load<engine::Asset>(n, "", false); }
engine::Template* ResourceManager::LoadPrefab(const std::string& n) { return Load<engine::Template>(n, "", false); }

void ResourceManager::LoadSpriteAsync(const std::string& n, AssetsLoadCallback cb) {
    LoadAsyncKind(n, true, engine::AssetKind::Sprite, OnlyKind(engine::AssetKind::Sprite, std::move(cb)));
}
void ResourceManager::LoadTextureAsync(const std::string& n, AssetsLoadCallback cb) {
    LoadAsyncKind(n, true, engine::AssetKind::Texture, OnlyKind(engine::AssetKind::Texture, std::move(cb)));
}
void ResourceManager::LoadPrefabAsync(const std::string& n, AssetsLoadCallback cb) {
    LoadAsyncKind(n, false, engine::AssetKind::Template, OnlyKind(engine::AssetKind::Template, std::move(cb)));
}

// Matches by key. `_assetName` is the full name from GetAssetName(); an empty one goes through all
// loading and loaded entries and removes the first match in each. The callback must carry a
// function as well as a key, or the call does nothing.
void ResourceManager::RemoveCallBack(const std::string& _assetName, const AssetsLoadCallback& _callFun) {
    if (!_callFun) return;
    auto removeFirst = [&](const Entry& entry) {
        auto& list = entry->_callbackList;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (!it->Matches(_callFun)) continue;
            // During a delivery the slot is emptied instead, so positions stay put.
            if (entry->_delivering) {
                *it = AssetsLoadCallback{};
            } else {
                list.erase(it);
            }
            return true;
        }
        return false;
    };
    if (_assetName.empty()) {
        for (auto& [name, entry] : _loadingList) removeFirst(entry);
        for (auto& [name, entry] : _loadedList) removeFirst(entry);
        return;
    }
    // The first entry of the name that holds the callback, whatever its kind.
    for (auto* list : {&_loadedList, &_loadingList}) {
        for (engine::AssetKind k : KindsInOrder()) {
            Entry* found = list->Find(EntryKey(_assetName, k));
            if (found && removeFirst(*found)) return;
        }
    }
}

// Registers an asset made elsewhere, with one reference for the caller. If the name and kind
// already have an entry, loaded or loading, nothing changes and no reference is taken.
void ResourceManager::AddAsset(const std::string& _assetName, engine::Asset* _asset) {
    if (!_asset) return;
    std::string key = EntryKey(_assetName, _asset->Kind());
    if (_loadedList.Contains(key) || _loadingList.Contains(key)) return;
    auto entry = std::make_shared<AssetObject>();
    entry->_assetName = _assetName;
    entry->_key = key;
    entry->_asset = _asset;
    entry->_kind = _asset->Kind();
    entry->_refCount = 1;
    entry->_external = true;
    Record(entry);
    _loadedList.Set(key, entry);
}

// Adds a reference without handing out the asset; Unload() gives it back. A name that is still
// loading is reported as an error.
void ResourceManager::AddAssetRef(const std::string& _assetName) {
    if (Entry* loaded = _loadedList.Find(KeyOf(_assetName, engine::AssetKind::Any))) {
        ++(*loaded)->_refCount;
        return;
    }
    engine::Log::Error("AssetsLoadMgr AddAssetRef Error " + _assetName);
}

const ResourceManager::AssetObject* ResourceManager::FindLoaded(const std::string& assetName, engine::AssetKind kind) {
    const Entry* e = _loadedList.Find(KeyOf(assetName, kind));
    return e ? e->get() : nullptr;
}

// Collects first and removes after, so the table does not change while it is walked. An entry
// still held lives on in _goInstanceIDList, where Unload() finds it later.
void ResourceManager::ForgetChanged(const std::vector<std::string>& assetNames) {
    const std::unordered_set<std::string> names(assetNames.begin(), assetNames.end());
    std::vector<Entry> gone;
    for (auto& [key, entry] : _loadedList) {
        engine::Asset* asset = entry->_asset.Get();
        if (asset && (asset->Kind() == engine::AssetKind::Texture || asset->Kind() == engine::AssetKind::Sprite)) continue;
        if (names.count(entry->_assetName)) gone.push_back(entry);
    }
    // An entry waiting in the unload list still goes through it (its bundle reference is given
    // back there).
    for (auto& entry : gone) _loadedList.RemoveIf(entry->_key, entry);
}

}  // namespace Marrowby
