/*
 * Opens asset bundles and turns their entries into live assets in two stages: Decode reads a
 * payload and touches no bundle state, so it can run on a worker, and Materialize builds the asset
 * on the main thread after its dependencies. Open bundles belong to one registry, loaded assets
 * belong to the asset store, and a bundle keeps only handles to what it loaded. Asynchronous
 * operations share a small state block with the worker, and their Poll reads its results only once
 * the finished flag is set. The sweep at the end marks every asset still reachable and destroys
 * the rest.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <unordered_set>

#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {
// Owner of every open bundle, in opening order.
std::vector<std::unique_ptr<AssetBundle>>& Registry() {
    static std::vector<std::unique_ptr<AssetBundle>> bundles;
    // The static initializer adds the reset hook once, on first use of the registry. The hook
    // moves the bundles into a local before destroying them, so code that looks at the registry
    // meanwhile finds it empty rather than half cleared.
    static bool hooked = (Engine::AddResetHook([] {
                              auto all = std::move(bundles);
                              bundles.clear();
                              all.clear();
                          }),
                          true);
    (void)hooked;
    return bundles;
}

// Keeps what follows the last slash: "Assets/UI/bg" gives "bg", and a name without a slash is
// returned whole.
std::string ShortName(const std::string& assetName) {
    size_t slash = assetName.rfind('/');
    return slash == std::string::npos ? assetName : assetName.substr(slash + 1);
}

// An asset loads the assets it depends on first, each one level deeper on the stack (templates
// referring to templates); a chain deeper than this is cut there, so content cannot exhaust the stack.
constexpr int MAX_DEPENDENCY_NESTING = 64;
int dependencyNesting = 0;  // main thread only, like every Materialize
}  // namespace

// The result of reading one payload; made on any thread, turned into an asset on the main one.
struct AssetBundle::Decoded {
    AssetKind kind = AssetKind::Any;  // Any: nothing was decoded
    std::string error;
    std::unique_ptr<DecodedAsset> value;
    std::vector<AssetDependency> dependencies;
    // Per dependency: its entry index when it is in this bundle (-1 otherwise or when missing),
    // and, on the asynchronous path, its payload decoded on the same worker.
    std::vector<int32_t> localIndexes;
    // Runs parallel to dependencies, with null where nothing was decoded ahead; Materialize then
    // loads that dependency itself.
    std::vector<std::unique_ptr<Decoded>> localDecoded;
};

// The base class is initialized first, so the name is read before the archive pointer is moved
// from. Both vectors get one slot per archive entry, which lets an entry index address them
// directly.
AssetBundle::AssetBundle(std::shared_ptr<BundleArchive> archive)
    : Object(archive->Name()), archive_(std::move(archive)),
      loaded_(archive_->Entries().size()), materializing_(archive_->Entries().size(), false) {}

AssetBundle::~AssetBundle() = default;

// The registry becomes the owner and the caller gets a plain pointer, valid until the bundle is
// closed. A null archive gives null.
AssetBundle* AssetBundle::Open(std::shared_ptr<BundleArchive> archive) {
    if (!archive) return nullptr;
    auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(std::move(archive)));
    AssetBundle* raw = bundle.get();
    Registry().push_back(std::move(bundle));
    return raw;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
    TraceScope span("bundles", "open " + path);
    std::string error;
    auto archive = BundleArchive::Open(path, offset, error);
    if (!archive) {
        Log::Error("AssetBundle open failed: " + error);
        return nullptr;
    }
    return Open(std::move(archive));
}

// The worker fills archive and error, then sets finished. The main thread must not read either
// before it has seen that flag.
struct AssetBundleCreateRequest::Shared {
    std::atomic<bool> finished{false};
    std::shared_ptr<BundleArchive> archive;
    std::string error;
};

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset) {
    auto op = std::shared_ptr<AssetBundleCreateRequest>(new AssetBundleCreateRequest());
    op->shared_ = std::make_shared<AssetBundleCreateRequest::Shared>();
    auto shared = op->shared_;
    // The lambda holds its own reference to the shared state and copies of the arguments, so the
    // work can finish even if the caller drops the request.
    Workers::Run([shared, path, offset] {
        TraceScope span("bundles", "open " + path);
        shared->archive = BundleArchive::Open(path, offset, shared->error);
        // The release store pairs with the acquire load in Poll, making the archive and error
        // written above visible to the main thread.
        shared->finished.store(true, std::memory_order_release);
    });
    op->Register();
    return op;
}

// Returns false while the worker is still busy. The bundle object is made here and not on the
// worker, because the registry has no lock and belongs to the main thread.
bool AssetBundleCreateRequest::Poll() {
    if (!shared_->finished.load(std::memory_order_acquire)) return false;
    if (shared_->archive) {
        bundle_ = AssetBundle::Open(std::move(shared_->archive));
    } else {
        error_ = shared_->error;
        Log::Error("AssetBundle open failed: " + error_);
    }
    return true;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (auto& b : Registry()) out.push_back(b.get());
    return out;
}

// Searches in opening order, so when two open bundles share a name the one opened first is found.
AssetBundle* AssetBundle::FindLoaded(std::string_view bundleName) {
    for (auto& b : Registry())
        if (b->BundleName() == bundleName) return b.get();
    return nullptr;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Unload removes the bundle from the registry, so work on a copy of handles.
    std::vector<Handle<AssetBundle>> all;
    for (auto& b : Registry()) all.emplace_back(b.get());
    for (auto& h : all)
        if (auto* b = h.Get()) b->Unload(unloadAllObjects);
}

bool AssetBundle::Contains(std::string_view assetName, AssetKind kind) const { return archive_->Find(assetName, kind) >= 0; }

// Skips a name only when it equals the one just added: entries bg, bg, icon give bg, icon. Entries
// with the same name must therefore be adjacent to be listed once.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& e : archive_->Entries())
        if (out.empty() || out.back() != e.name) out.push_back(e.name);
    return out;
}

std::vector<Asset*> AssetBundle::LoadedAssets() const {
    std::vector<Asset*> out;
    for (auto& h : loaded_)
        if (auto* a = h.Get()) out.push_back(a);
    return out;
}

// The bundle is deleted by the last call, so neither this function nor its caller may touch it
// afterwards. Without the flag, only the handles are dropped and the assets stay in the store.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        for (auto& h : loaded_)
            if (auto* a = h.Get()) DestroyImmediate(a);
    }
    loaded_.clear();
    ReleaseFromOwner();  // deletes this object
}

void AssetBundle::ReleaseFromOwner() {
    auto& reg = Registry();
    auto it = std::find_if(reg.begin(), reg.end(), [this](auto& p) { return p.get() == this; });
    if (it == reg.end()) return;
    // Ownership moves to a local before the slot is erased, so the destructor runs on return, when
    // the registry no longer lists this bundle.
    auto self = std::move(*it);
    reg.erase(it);
}

namespace {
// Raised from workers as well as the main thread. Relaxed order is enough because it is only a
// count and no other data depends on it.
std::atomic<uint64_t> payloadDecodes{0};
}

// Failures are returned in the error field instead of being logged here; Materialize logs them on
// the main thread. The index must be a valid entry index.
AssetBundle::Decoded AssetBundle::Decode(const BundleArchive& archive, int32_t index, bool withDependencies) {
    payloadDecodes.fetch_add(1, std::memory_order_relaxed);
    const auto& entry = archive.Entries()[static_cast<size_t>(index)];
    TraceScope span("assets", Trace::Active() ? "load " + entry.name : std::string());
    Decoded d;
    // Set before anything can fail, so a failed decode differs from one that never ran, whose kind
    // stays Any. AssetBundleRequest::Poll relies on that difference.
    d.kind = entry.kind;
    const AssetKindInfo* info = AssetKinds::Find(entry.kind);
    if (!info || !info->decode || !info->materialize) {
        d.error = "no reader for asset kind " + AssetKindName(entry.kind);
        return d;
    }
    d.value = info->decode(archive.Payload(entry), d.error);
    if (!d.value) {
        if (d.error.empty()) d.error = "malformed " + AssetKindName(entry.kind);
        return d;
    }
    if (info->dependencies) d.dependencies = info->dependencies(*d.value, entry.name);
    // Each pass appends one item to both local vectors, keeping them in step with dependencies.
    // With a texture at entry 4 followed by an asset of another bundle, localIndexes becomes 4,
    // -1.
    for (auto& dep : d.dependencies) {
        int32_t local = dep.bundle.empty() ? archive.Find(dep.name, dep.kind) : -1;
        // A required dependency missing from this bundle fails the whole asset here. An optional
        // one continues with index -1, and one in another bundle is looked up later, on the main
        // thread.
        if (dep.bundle.empty() && local < 0 && dep.required) {
            d.error = "no " + AssetKindName(dep.kind) + " entry " + dep.name + " in the bundle";
            d.value.reset();
            return d;
        }
        d.localIndexes.push_back(local);
        // One level only: a dependency's own dependencies load on the main thread.
        d.localDecoded.push_back(withDependencies && local >= 0 ? std::make_unique<Decoded>(Decode(archive, local, false))
                                                                : nullptr);
    }
    return d;
}

// Main thread only. Gives the asset for a decoded payload, or null after a failure, and reuses the
// cached asset if another load of the entry finished first; the decoded payload is then dropped.
Asset* AssetBundle::Materialize(int32_t index, Decoded&& d) {
    const auto& entry = archive_->Entries()[static_cast<size_t>(index)];
    auto idx = static_cast<size_t>(index);
    if (auto* cached = loaded_[idx].Get()) return cached;
    auto fail = [&](const std::string& why) -> Asset* {
        Log::Error("AssetBundle " + BundleName() + ": cannot load " + entry.name + ": " + why);
        return nullptr;
    };
    if (!d.error.empty()) return fail(d.error);
    // An empty error implies a value, since Decode sets an error whenever it leaves the value
    // null.
    for (auto& w : d.value->warnings) Log::Warning(w);
    // If A needs B and B needs A, the inner load of A returns null here without logging, and B
    // then reports A as unavailable: an error if required, a warning if optional.
    if (materializing_[idx]) return nullptr;  // an asset that depends on itself
    // The outermost asset sees a nesting of 0, so 64 nested assets may have dependencies and the
    // next one down fails if it has some too. An asset without dependencies still loads at that
    // depth, as it recurses no further.
    if (!d.dependencies.empty() && dependencyNesting >= MAX_DEPENDENCY_NESTING)
        return fail("assets refer to assets more than " + std::to_string(MAX_DEPENDENCY_NESTING) + " deep");
    // A guard object lowers the counter on every way out of the function, including the failures
    // below.
    struct Nesting {
        Nesting() { ++dependencyNesting; }
        ~Nesting() { --dependencyNesting; }
    } nesting;
    // Cleared by hand after the asset is built. A return added in between would leave the flag
    // set, and later loads of this entry would be taken for a self-dependency and give null.
    materializing_[idx] = true;
    std::vector<Asset*> deps;
    bool missingRequired = false;
    for (size_t i = 0; i < d.dependencies.size() && !missingRequired; ++i) {
        const AssetDependency& dep = d.dependencies[i];
        Asset* a = nullptr;
        if (int32_t local = d.localIndexes[i]; local >= 0) {
            // A dependency decoded with this asset is used as it is: one that failed is not decoded again.
            if (d.localDecoded[i] && !loaded_[static_cast<size_t>(local)]) {
                a = Materialize(local, std::move(*d.localDecoded[i]));
            } else {
                // Covers a dependency that is already loaded, which comes from the cache, and one
                // not decoded ahead, which is decoded now on the main thread.
                a = LoadIndex(local);
            }
        } else if (!dep.bundle.empty()) {
            // The other bundle must already be open; it is not opened on demand. Its asset is
            // decoded on the main thread even when this load began asynchronously.
            AssetBundle* source = FindLoaded(dep.bundle);
            a = source ? source->LoadAsset(dep.name, dep.kind) : nullptr;
        }
        if (!a) {
            const std::string missing = "asset " + dep.name + " (" + AssetKindName(dep.kind) + ") of bundle " +
                                        (dep.bundle.empty() ? BundleName() : dep.bundle) + " is not available";
            if (dep.required) {
                fail(missing);
                missingRequired = true;
            } else {
                std::string kindWord = AssetKindName(entry.kind);
                std::transform(kindWord.begin(), kindWord.end(), kindWord.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                Log::Warning(kindWord + " " + entry.name + ": " + missing);
            }
        }
        // A missing optional dependency is stored as null, so deps[i] still belongs to
        // dependencies[i] when the list reaches the reader.
        deps.push_back(a);
    }
    std::unique_ptr<Asset> asset;
    if (!missingRequired) {
        std::string error;
        // Needs no null check: Decode has already refused kinds without a registered decode and
        // materialize function.
        const AssetKindInfo* info = AssetKinds::Find(d.kind);
        asset = info->materialize(*d.value, MaterializeContext{entry.name, BundleName(), deps}, error);
        if (!asset) fail(error.empty() ? "the " + AssetKindName(d.kind) + " reader made no asset" : error);
    }
    materializing_[idx] = false;
    if (!asset) return nullptr;
    asset->SetName(ShortName(entry.name));
    // Without this mark the sweep would treat the asset as made by code and never destroy it.
    asset->MarkFromBundle();
    Asset* raw = AssetStore::Add(std::move(asset));
    // Only a handle is kept, the store being the owner. Once the asset is destroyed the handle
    // reads empty, and the next load decodes the entry again.
    loaded_[idx] = raw;
    return raw;
}

// The synchronous path. Dependencies are not decoded ahead, because Materialize loads each one in
// turn on this same thread.
Asset* AssetBundle::LoadIndex(int32_t index) {
    if (auto* cached = loaded_[static_cast<size_t>(index)].Get()) return cached;
    return Materialize(index, Decode(*archive_, index, false));
}

Asset* AssetBundle::LoadAsset(std::string_view assetName, AssetKind kind) {
    int32_t index = archive_->Find(assetName, kind);
    return index < 0 ? nullptr : LoadIndex(index);
}

struct AssetBundle::PendingDecode {
    std::atomic<bool> finished{false};
    Decoded decoded;  // kind Any: nothing was decoded (no such entry, or it was already loaded)
    // Main thread only: the first request to finish has turned `decoded` into an asset.
    bool used = false;
    bool failed = false;
};

// Whichever branch is taken, the request gets a shared state, which Poll reads without a null
// check. A missing entry and an already loaded one start out finished and need no worker.
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string assetName, AssetKind kind) {
    auto op = std::shared_ptr<AssetBundleRequest>(new AssetBundleRequest());
    op->bundle_ = this;
    op->index_ = archive_->Find(assetName, kind);
    if (op->index_ < 0) {
        op->error_ = "no asset " + assetName + " (" + AssetKindName(kind) + ") in bundle " + BundleName();
        op->shared_ = std::make_shared<PendingDecode>();
        op->shared_->finished = true;
    } else if (loaded_[static_cast<size_t>(op->index_)]) {
        op->shared_ = std::make_shared<PendingDecode>();
        op->shared_->finished = true;  // already loaded: handed over at the next poll
    } else {
        int32_t index = op->index_;
        // The map holds weak pointers, so a decode lives only as long as a request or the worker
        // holds it. A second request for entry 7 made while the first is pending joins its decode.
        std::weak_ptr<PendingDecode>& running = decoding_[index];
        op->shared_ = running.lock();
        // A used decode has had its payload moved out, though an older request may still keep it
        // alive, so a new one is started.
        if (!op->shared_ || op->shared_->used) {
            auto shared = std::make_shared<PendingDecode>();
            running = shared;
            op->shared_ = shared;
            auto archive = archive_;  // keeps the mapping alive even if the bundle closes meanwhile
            Workers::Run([shared, archive, index] {
                shared->decoded = Decode(*archive, index, true);
                shared->finished.store(true, std::memory_order_release);
            });
        }
    }
    op->Register();
    return op;
}

// Say two requests share a decode. The first to be polled materializes it and sets used; the
// second finds the cached asset, or, if the first failed, takes over the failure without a retry.
bool AssetBundleRequest::Poll() {
    if (!shared_->finished.load(std::memory_order_acquire)) return false;
    // Tested before the bundle, so a request for a missing name keeps its original error even if
    // the bundle has closed since.
    if (index_ < 0) return true;
    AssetBundle* bundle = bundle_.Get();
    if (!bundle) {
        error_ = "bundle closed before the load finished";
        return true;
    }
    if (auto* cached = bundle->loaded_[static_cast<size_t>(index_)].Get()) {
        asset_ = cached;
    } else if (shared_->used && shared_->failed) {
        // A request sharing this decode has already reported why (logged once).
        error_ = "cannot load " + bundle->archive_->Entries()[static_cast<size_t>(index_)].name;
    } else if (shared_->used || shared_->decoded.kind == AssetKind::Any) {
        // It was loaded when the request started and has been destroyed since: load it again.
        asset_ = bundle->LoadIndex(index_);
        if (!asset_) error_ = "cannot load " + bundle->archive_->Entries()[static_cast<size_t>(index_)].name;
    } else {
        asset_ = bundle->Materialize(index_, std::move(shared_->decoded));
        shared_->used = true;
        shared_->failed = !asset_;
        // Erases the record only if it still refers to this decode, leaving one for another decode
        // of the same entry alone.
        if (auto it = bundle->decoding_.find(index_); it != bundle->decoding_.end() && it->second.lock() == shared_)
            bundle->decoding_.erase(it);
        if (!asset_) error_ = "cannot load " + bundle->archive_->Entries()[static_cast<size_t>(index_)].name;
    }
    return true;
}

namespace Assets {

// A mark and sweep. The starting set is assets made by code, retained assets, those loaded from
// open bundles and those in component fields; whatever they refer to is added before the unmarked
// ones are destroyed.
size_t UnloadUnusedAssets() {
    std::unordered_set<Asset*> marked;
    std::vector<Asset*> work;
    // Null is ignored, and an asset enters the work list only the first time it is marked, so
    // assets that refer to each other in a circle cannot loop forever.
    auto mark = [&](Asset* a) {
        if (a && marked.insert(a).second) work.push_back(a);
    };
    auto all = AssetStore::All();
    for (Asset* a : all)
        if (!a->FromBundle() || a->RetainCount() > 0) mark(a);
    for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
        for (Asset* a : b->LoadedAssets()) mark(a);
    // Assets held by registered fields of components in loaded scenes.
    auto& registry = ComponentRegistry::Get();
    // Components whose type is not registered are skipped, so an asset held only by one of them
    // does not count as referenced.
    auto visit = [&](const SceneObject& o) {
        for (auto& c : o.Components()) {
            const ComponentType* type = registry.Find(c->TypeName());
            if (!type) continue;
            for (auto& f : type->fields) {
                if (f.type != FieldType::Asset && !(f.type == FieldType::List && f.elementType == FieldType::Asset))
                    continue;
                // The value holds either a single asset handle or a list, and both are tried.
                // Empty handles give null, which mark ignores.
                FieldValue v = f.get(*c);
                if (auto* h = std::get_if<Handle<Asset>>(&v)) mark(h->Get());
                if (auto* list = std::get_if<FieldList>(&v))
                    for (auto& item : *list)
                        if (auto* h = std::get_if<Handle<Asset>>(&item)) mark(h->Get());
            }
        }
    };
    auto& scenes = Scenes();
    std::vector<Scene*> sceneList;
    for (size_t i = 0; i < scenes.SceneCount(); ++i) sceneList.push_back(scenes.GetSceneAt(i));
    if (scenes.SurvivorScene()) sceneList.push_back(scenes.SurvivorScene());
    // The hierarchy is walked with an explicit stack, so deeply nested objects cannot exhaust the
    // call stack.
    std::vector<const SceneObject*> stack;
    for (Scene* s : sceneList)
        for (auto& root : s->Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        visit(*o);
        for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->GetChild(i));
    }
    // What referenced assets refer to is referenced too.
    while (!work.empty()) {
        Asset* a = work.back();
        work.pop_back();
        std::vector<Asset*> refs;
        a->CollectReferences(refs);
        for (Asset* r : refs) mark(r);
    }
    // Handles are used because destroying one asset may also end another in the list; such an
    // asset is then skipped and not counted.
    std::vector<Handle<Asset>> unused;
    for (Asset* a : all)
        if (!marked.count(a)) unused.emplace_back(a);
    size_t n = 0;
    for (auto& h : unused)
        if (auto* a = h.Get()) {
            DestroyImmediate(a);
            ++n;
        }
    return n;
}

uint64_t PayloadDecodeCount() { return payloadDecodes.load(std::memory_order_relaxed); }

// False means nothing was destroyed: the asset was null or a template. Retain counts and
// references are not consulted, so holders of the asset lose it at once.
bool UnloadAsset(Asset* asset) {
    if (!asset) return false;
    if (asset->Kind() == AssetKind::Template) {
        Log::Warning("UnloadAsset refuses template " + asset->GetName() + "; close its bundle or sweep unused assets");
        return false;
    }
    DestroyImmediate(asset);
    return true;
}

}  // namespace Assets

}  // namespace engine
