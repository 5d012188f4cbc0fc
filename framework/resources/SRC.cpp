/*
 * Turns bundle names into opened, reference-counted bundles. InitEnv has to run first, since it
 * sets the folders, name map and header offset that path building and opening rely on. A direct
 * open files its entry in the loaded table at once, while a queued one goes through the loading
 * table, after a wait in the ready table when no slot is free. Unload only lowers counts and marks
 * entries, and the per-frame Update finishes opens, fills free slots and closes marked bundles. An
 * entry keeps its dependencies in a list, so references are taken and given back along the same
 * chain.
 */
#include "framework/resources/SRC.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/boot/HeaderInfo.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

SRCEnv SRC::Source;
SRCEnv SRC::Local;
std::optional<ABMap> SRC::abMap;
// Byte offset at which shipped bundles are opened. It stays 0 until a name map has been read, and
// local copies are opened at 0 regardless.
uint64_t SRC::abStartIndex = 0;
engine::Handle<engine::AssetBundleManifest> SRC::mainManifest;
SRC::Table SRC::_readyABList;
SRC::Table SRC::_loadingABList;
// Holds finished entries, which includes queued opens that failed: those have a null _ab.
SRC::Table SRC::_loadedABList;
// Marks entries whose count fell to zero. A marked entry also remains in its loaded, loading or
// ready table until UpdateUnLoad deals with it.
SRC::Table SRC::_unloadABList;
std::vector<SRC::Entry> SRC::tempLoadeds;
std::unordered_set<std::string> SRC::opening_;

// Missing or null keys leave their field empty, because the map is reset first. A key of the wrong
// type throws, which ReadNameMap catches.
void from_json(const nlohmann::json& j, ABMap& map) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "abcast.json is not a JSON object", &j);
    map = ABMap();
    if (j.contains("headInfo") && !j.at("headInfo").is_null()) map.headInfo = j.at("headInfo").get<std::string>();
    if (j.contains("origin") && !j.at("origin").is_null()) map.origin = j.at("origin").get<std::vector<std::string>>();
    if (j.contains("now") && !j.at("now").is_null()) map.now = j.at("now").get<std::vector<std::string>>();
}

namespace {
std::string Text(const std::vector<uint8_t>& bytes) { return DecodeTextWithBom(bytes.data(), bytes.size()); }

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Reads the bundle-name map; a broken map is logged and the previous map stays.
void ReadNameMap(std::function<void()> then) {
    STREAMINGASSETS::Get(QENPath::Streaming() + "/" + DEFINE::ABCAST, [then](const std::vector<uint8_t>& bytes) {
        try {
            // Parsing fills a local map first, so an exception leaves both abMap and abStartIndex
            // untouched. The size is taken before the map is moved away.
            ABMap map = engine::ParseBoundedJsonOrThrow(Text(bytes)).get<ABMap>();
            SRC::abStartIndex = map.headInfo.size();  // UTF-8 bytes, not characters
            SRC::abMap = std::move(map);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("abcast.json: ") + e.what());
            engine::Log::Error("  at SRC.InitEnv reading the bundle-name map");
        }
        // Runs after success and failure alike, so a broken map does not stop the boot.
        then();
    });
}

}  // namespace

void SRC::InitEnv(std::function<void()> endAction) {
    _readyABList.Clear();
    _loadingABList.Clear();
    _loadedABList.Clear();
    _unloadABList.Clear();
    Source = SRCEnv{QENPath::Streaming(), ::Version(), nullptr, {}};
    Local = SRCEnv{QENPath::Src(), ::Version(), nullptr, {}};
    std::string installVersion = fmt::format("{0}/{1}", Source.folder, DEFINE::VERSION);
    // Everything that needs the install version waits in this callback: the local version may be
    // derived from it, and the bundle environment opens last.
    STREAMINGASSETS::Get(installVersion, [endAction](const std::vector<uint8_t>& bytes) {
        Source.version = ::Version(Text(bytes));
        std::string localText = QENIOSync::Read(QENPath::Src() + "/" + DEFINE::VERSION);
        // Without local version text the four install numbers are copied, so the comparison below
        // sees two equal versions.
        Local.version = localText.empty() ? ::Version(Source.version.m_Series[0], Source.version.m_Series[1],
                                                      Source.version.m_Series[2], Source.version.m_Series[3])
                                          : ::Version(localText);
        if (GameUtility::Compare(Local.version, Source.version) == CompareValue::greater) {
            // The install copy is newer (an application update): the local copy is stale.
            QENIOSync::Delete(QENPath::Src(), nullptr);
        }
        auto finish = [endAction] {
            InitABEnv();
            if (endAction) endAction();
        };
        // The name map must be in place before finish runs, because InitABEnv already opens
        // shipped bundles through it. Without header info, abMap and abStartIndex keep their
        // present values, which are unset and 0 on a first run.
        if (!HeaderInfoInForce().empty()) {
            ReadNameMap(finish);
        } else {
            finish();
        }
    });
}

void SRC::InitABEnv() {
    // Gives back the Retain of an earlier run before the handle is replaced.
    if (auto* old = mainManifest.Get()) old->Release();
    mainManifest.Reset();
    if (engine::AssetBundle* bundle = GetBundle(DEFINE::RESOURCES)) {
        auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>(DEFINE::ASSETBUNDLEMANIFEST);
        if (manifest) {
            manifest->Retain();  // kept until Clean, through sweeps of unused assets
            mainManifest = manifest;
            engine::Log::Info(fmt::format("bundle manifest opened: {0} bundles", manifest->GetAllAssetBundles().size()));
        }
        // GetBundle does not count this bundle, so it is closed here by hand. The manifest stays
        // in use through mainManifest.
        bundle->Unload(false);
    }
    if (!mainManifest) {
        // Without the manifest no dependency can be resolved; bundles still open on their own.
        engine::Log::Error("bundle manifest not found: bundles open without their dependencies");
    }
    // A game without a hold list holds no bundle open: that is a choice, not a failure, so a list
    // whose bundle exists nowhere is told from a broken one before any open.
    const std::string holdBundle = ResourceManager::GetBundleNameByAssetName("JsonData/holdab.json", false);
    const std::string shippedHold = ShippedPath(holdBundle);
    // An empty shipped path means the name map lacks the bundle, so only a non-empty one is looked
    // up on disk.
    if (!FileExists(LocalPath(holdBundle)) && (shippedHold.empty() || !FileExists(shippedHold))) {
        engine::Log::Info("no hold list (JsonData/holdab.json): no bundle is held open");
        return;
    }
    try {
        engine::TextAsset* text = ResourceManager::Load<engine::TextAsset>("JsonData/holdab.json", "", false);
        if (!text) throw std::runtime_error("the hold list JsonData/holdab.json could not be loaded");
        // The reference goes back before the text is read, so a broken list pins nothing.
        std::string listText = text->Text();
        ResourceManager::Unload(text);
        nlohmann::json j = engine::ParseBoundedJsonOrThrow(listText);
        HoldAB hold;
        // A list without names, or with null names, holds nothing. Names of the wrong type throw
        // into the handler below.
        if (j.contains("names") && !j.at("names").is_null()) hold.names = j.at("names").get<std::vector<std::string>>();
        HandleAB(&hold.names);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("hold list: ") + e.what());
        engine::Log::Error("  at SRC.InitABEnv reading JsonData/holdab.json");
    }
}

std::vector<std::string> SRC::Dependencies(const std::string& abName) {
    if (auto* manifest = mainManifest.Get()) return manifest->GetAllDependencies(abName);
    return {};
}

std::string SRC::LocalPath(const std::string& abName) {
    return fmt::format("{0}/{1}/{2}.ab", Local.folder, DEFINE::RESOURCES, abName);
}

// origin and now are parallel lists. With origin {"ui", "fx"} and now {"a1", "b2"}, "fx" is found
// at index 1 and becomes "b2.ab" in the shipped bundle folder. The first match wins when a name
// occurs twice, and without a map the name is used unchanged.
std::string SRC::ShippedPath(const std::string& abName) {
    std::string name = abName;
    if (abMap) {
        size_t i = 0;
        while (i < abMap->origin.size() && abMap->origin[i] != abName) ++i;
        // Covers both an unknown name and a now list shorter than origin.
        if (i == abMap->origin.size() || i >= abMap->now.size()) return {};
        name = abMap->now[i];
    }
    return fmt::format("{0}/{1}/{2}.ab", Source.folder, DEFINE::RESOURCES, name);
}

// A local copy that exists but does not open falls through to the shipped one. The result is not
// filed in a table, so Unload by name cannot close it.
engine::AssetBundle* SRC::GetBundle(const std::string& bundleRelative) {
    std::string local = LocalPath(bundleRelative);
    if (FileExists(local)) {
        if (engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(local, 0)) return bundle;
    }
    std::string shipped = ShippedPath(bundleRelative);
    if (shipped.empty()) return nullptr;
    return engine::AssetBundle::LoadFromFile(shipped, abStartIndex);
}

// A name listed twice takes two references. A bundle that fails to open is logged and the rest of
// the list still runs.
void SRC::HandleAB(const std::vector<std::string>* abNames) {
    if (!abNames) return;
    for (const auto& name : *abNames) {
        if (LoadSync(name)) {
            engine::Log::Info("holding bundle " + name);
        } else {
            engine::Log::Warning("held bundle cannot be opened: " + name);
        }
    }
}

// A non-null entry can still carry no bundle, after a failed queued open for example. The result
// is then null although a reference was taken.
engine::AssetBundle* SRC::LoadSync(const std::string& _abName) {
    Entry entry = LoadAssetBundleSync(_abName);
    return entry ? entry->_ab.Get() : nullptr;
}

// Looks for the name in the loaded, loading and ready tables before it opens anything, so a name
// already filed keeps its one entry. A pending entry is finished on the spot, and its queued
// callbacks run before this returns.
SRC::Entry SRC::LoadAssetBundleSync(const std::string& abName) {
    // Takes one reference on the entry and, through the recursion, on its dependencies. If A
    // depends on B and both stand at 1, a second LoadSync of A brings both to 2. The recursion
    // also finishes dependencies that are still pending.
    auto takeReferences = [](const Entry& entry) {
        ++entry->_refCount;
        auto depends = entry->_depends;  // the walk may not change the list it walks
        for (const auto& d : depends) LoadAssetBundleSync(d->_abName);
    };
    if (Entry* loaded = _loadedABList.Find(abName)) {
        // Copies the shared pointer, since the recursion can change the table that Find points
        // into.
        Entry entry = *loaded;
        takeReferences(entry);
        return entry;
    }
    if (Entry* loading = _loadingABList.Find(abName)) {
        Entry entry = *loading;
        takeReferences(entry);
        // Blocks until the running request completes, then moves the entry to the loaded table.
        DoLoadedCallFun(entry);
        return entry;
    }
    if (Entry* ready = _readyABList.Find(abName)) {
        Entry entry = *ready;
        takeReferences(entry);
        entry->_ab = GetBundle(abName);
        // Leaves the ready table before callbacks run, so UpdateReady cannot start a second open
        // for it.
        _readyABList.Remove(abName);
        _loadedABList.Set(abName, entry);
        DoLoadedCallFun(entry);
        return entry;
    }
    // With A depending on B and B on A, the inner request for A ends here. B is then filed without
    // A in its list, and A is filed with B.
    if (opening_.count(abName)) {
        engine::Log::Error("bundle " + abName + " depends on itself through its dependencies");
        return nullptr;
    }
    engine::AssetBundle* bundle = GetBundle(abName);
    if (!bundle) return nullptr;
    auto entry = std::make_shared<AssetBundleObject>();
    entry->_abName = abName;
    entry->_refCount = 1;
    entry->_ab = bundle;
    // Marked only after the bundle opened, so the early return above leaves no name behind in
    // opening_.
    opening_.insert(abName);
    for (const auto& dependency : Dependencies(abName)) {
        // A dependency that cannot be opened leaves no entry behind.
        if (Entry d = LoadAssetBundleSync(dependency)) entry->_depends.push_back(d);
    }
    opening_.erase(abName);
    _loadedABList.Set(abName, entry);
    return entry;
}

void SRC::LoadAsync(const std::string& _abName, AssetBundleLoadCallBack callFun) {
    LoadAssetBundleAsync(_abName, std::move(callFun));
}

// Counts the same chain as takeReferences but opens nothing and waits for nothing, so pending
// entries stay pending. A dependency reached by two routes is counted twice, as the release walk
// does.
void SRC::DoDependsRef(const Entry& entry) {
    ++entry->_refCount;
    for (const auto& d : entry->_depends) DoDependsRef(d);
}

// A loaded entry answers before this returns, and a pending one queues the callback. A new entry
// requests its dependencies first and only then starts or queues its own open.
SRC::Entry SRC::LoadAssetBundleAsync(const std::string& abName, AssetBundleLoadCallBack callFun) {
    if (Entry* loaded = _loadedABList.Find(abName)) {
        Entry entry = *loaded;
        DoDependsRef(entry);
        if (callFun) callFun(entry->_ab.Get());
        return entry;
    }
    Entry* pending = _loadingABList.Find(abName);
    if (!pending) pending = _readyABList.Find(abName);
    if (pending) {
        Entry entry = *pending;
        DoDependsRef(entry);
        entry->_callFunList.push_back(std::move(callFun));
        return entry;
    }
    auto entry = std::make_shared<AssetBundleObject>();
    entry->_abName = abName;
    entry->_refCount = 1;
    entry->_callFunList.push_back(std::move(callFun));
    if (opening_.count(abName)) {
        // A dependency cycle: this name's entry is being made further up; fail this branch.
        engine::Log::Error("bundle " + abName + " depends on itself through its dependencies");
        DoLoadedCallFun(entry);
        return entry;
    }
    std::vector<std::string> dependencies = Dependencies(abName);
    if (!dependencies.empty()) {
        // Set before the loop because a loaded dependency reports during the call. With two
        // dependencies, one already loaded, the count goes from 2 to 1 inside the loop.
        entry->_dependLoadingCount = static_cast<int32_t>(dependencies.size());
        // Weak, because the parent owns its dependencies through _depends. A strong pointer in
        // their callbacks would make the two own each other until those callbacks ran.
        std::weak_ptr<AssetBundleObject> parent = entry;
        opening_.insert(abName);
        for (const auto& d : dependencies) {
            entry->_depends.push_back(
                LoadAssetBundleAsync(d, [parent, d](engine::AssetBundle*) { DependencyReport(parent, d); }));
        }
        opening_.erase(abName);
    }
    // With 99 entries in flight this open starts, with 100 it waits for UpdateReady. Direct opens
    // do not ask for a slot.
    if (static_cast<int>(_loadingABList.Size()) < MAX_LOADING_COUNT) {
        StartOrFail(entry);
    } else {
        _readyABList.Set(abName, entry);
    }
    return entry;
}

// A dependency that failed to open reports too, so it does not hold its parent back.
void SRC::DependencyReport(const std::weak_ptr<AssetBundleObject>& parent, const std::string& dependency) {
    Entry entry = parent.lock();
    if (!entry) return;
    if (entry->_dependLoadingCount <= 0) {
        engine::Log::Error(fmt::format("LoadAssetbundle depend error ! assetName:{0}", dependency));
        return;
    }
    --entry->_dependLoadingCount;
    // The last report finishes a parent whose own open is already done. Otherwise UpdateLoad
    // finishes it later, or it still waits in the ready table without a request.
    if (entry->_dependLoadingCount == 0 && entry->_request && entry->_request->IsDone()) DoLoadedCallFun(entry);
}

bool SRC::DoLoad(const Entry& entry) {
    // The queued open applies the name map and header offset too, so protected builds can use it.
    std::string local = LocalPath(entry->_abName);
    if (FileExists(local)) {
        entry->_request = engine::AssetBundle::LoadFromFileAsync(local, 0);
    } else {
        std::string shipped = ShippedPath(entry->_abName);
        if (!shipped.empty()) entry->_request = engine::AssetBundle::LoadFromFileAsync(shipped, abStartIndex);
    }
    // Reached when the name map lacks the bundle or when the open call gave no request.
    if (!entry->_request) {
        engine::Log::Error(fmt::format("LoadAssetbundle path error ! assetName:{0}", entry->_abName));
        return false;
    }
    return true;
}

void SRC::StartOrFail(const Entry& entry) {
    if (DoLoad(entry)) {
        _loadingABList.Set(entry->_abName, entry);
        return;
    }
    // No open could start: the entry finishes at once as a failed open, so its callers hear
    // back (with none) instead of waiting for an open that never comes.
    _loadedABList.Set(entry->_abName, entry);
    // The entry is already in the loaded table here, so a callback asking for the same name finds
    // it.
    DoLoadedCallFun(entry);
}

// Safe to call twice: the second call finds no request and an empty callback list. The wait
// matters only for LoadAssetBundleSync, as the other callers with a request have checked IsDone.
void SRC::DoLoadedCallFun(const Entry& entry) {
    if (auto request = entry->_request) {
        request->WaitForCompletion();
        entry->_ab = request->GetAssetBundle();
        entry->_request.reset();
        _loadingABList.RemoveIf(entry->_abName, entry);
        _loadedABList.Set(entry->_abName, entry);
    }
    // Callbacks may come back into the environment: work on the taken list.
    auto callbacks = std::move(entry->_callFunList);
    entry->_callFunList.clear();
    for (auto& cb : callbacks)
        if (cb) cb(entry->_ab.Get());
}

void SRC::Unload(const std::string& _abName) { UnloadAssetBundleAsync(_abName); }

// Lowers the count here and leaves the closing to UpdateUnLoad, so a bundle requested again before
// the next step stays open.
void SRC::UnloadAssetBundleAsync(const std::string& abName) {
    Entry* found = _loadedABList.Find(abName);
    if (!found) found = _loadingABList.Find(abName);
    if (!found) found = _readyABList.Find(abName);
    if (!found) {
        engine::Log::Error(fmt::format("UnLoadAssetbundle error ! assetName:{0}", abName));
        return;
    }
    Entry entry = *found;
    // Refuses to go below zero, and leaves the dependencies uncounted as well.
    if (entry->_refCount == 0) {
        engine::Log::Error(fmt::format("UnLoadAssetbundle refCount error ! assetName:{0}", abName));
        return;
    }
    --entry->_refCount;
    auto depends = entry->_depends;
    // Each reference to a parent holds one on its dependencies, so each release walks them, not
    // just the last.
    for (const auto& d : depends) UnloadAssetBundleAsync(d->_abName);
    if (entry->_refCount == 0 && !_unloadABList.Contains(abName)) _unloadABList.Set(abName, entry);
}

// Finished opens free their slots first, and UpdateReady fills them in the same step. Unloading
// comes last, so references given back by callbacks in this step count too.
void SRC::Update() {
    UpdateLoad();
    UpdateReady();
    UpdateUnLoad();
}

void SRC::UpdateLoad() {
    if (_loadingABList.Empty()) return;
    tempLoadeds.clear();
    // Entries are collected first, because finishing one removes it from the table being walked.
    // An entry whose dependencies have not all reported is passed over even if its own open is
    // done.
    for (auto& [name, entry] : _loadingABList)
        if (entry->_dependLoadingCount == 0 && entry->_request && entry->_request->IsDone()) tempLoadeds.push_back(entry);
    auto finished = std::move(tempLoadeds);
    tempLoadeds.clear();
    for (auto& entry : finished) DoLoadedCallFun(entry);
}

void SRC::UpdateReady() {
    if (_readyABList.Empty() || static_cast<int>(_loadingABList.Size()) >= MAX_LOADING_COUNT) return;
    std::vector<Entry> taken;
    for (auto& [name, entry] : _readyABList) {
        taken.push_back(entry);
        // With 98 in flight and five waiting, two are taken: the second brings the sum to 100.
        if (static_cast<int>(_loadingABList.Size() + taken.size()) >= MAX_LOADING_COUNT) break;
    }
    for (auto& entry : taken) _readyABList.RemoveIf(entry->_abName, entry);
    for (auto& entry : taken) StartOrFail(entry);
}

void SRC::UpdateUnLoad() {
    if (_unloadABList.Empty()) return;
    std::vector<Entry> entries;
    // Walks a copy, since the branches below remove entries from the table.
    for (auto& [name, entry] : _unloadABList) entries.push_back(entry);
    for (auto& entry : entries) {
        if (entry->_refCount == 0 && entry->_ab) {
            entry->_ab->Unload(false);
            entry->_ab.Reset();
            _loadedABList.RemoveIf(entry->_abName, entry);
            _unloadABList.RemoveIf(entry->_abName, entry);
        } else if (entry->_refCount > 0) {
            _unloadABList.RemoveIf(entry->_abName, entry);
        }
        // Count 0 without a bundle (pending, waiting for a slot, or failed): stays.
    }
}

// Closes bundles whatever their counts. Callbacks still queued are dropped without being called.
void SRC::Clean() {
    for (auto& [name, entry] : _loadedABList) {
        entry->_depends.clear();
        entry->_request.reset();
        if (auto* bundle = entry->_ab.Get()) bundle->Unload(true);
    }
    _loadedABList.Clear();
    tempLoadeds.clear();
    _readyABList.Clear();
    _loadingABList.Clear();
    _unloadABList.Clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    // Matches the Retain in InitABEnv and comes before the sweep, so the manifest is no longer
    // kept for it.
    if (auto* manifest = mainManifest.Get()) manifest->Release();
    mainManifest.Reset();
    engine::Assets::UnloadUnusedAssets();
}

}  // namespace Marrowby
