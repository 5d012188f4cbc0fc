#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <unordered_set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {
// Owner of every open bundle, in opening order.
std::vector<std::unique_ptr<AssetBundle>>& Registry() {
    static std::vector<std::unique_ptr<AssetBundle>> bundles;
    static bool hooked = (Engine::AddResetHook([] {
                              auto all = std::move(bundles);
                              bundles.clear();
                              all.clear();
                          }),
                          true);
    (void)hooked;
    return bundles;
}

std::string ShortName(const std::string& assetName) {
    size_t slash = assetName.rfind('/');
    return slash == std::string::npos ? assetName : assetName.substr(slash + 1);
}

float ReadFloat(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    return std::bit_cast<float>(v);
}
}  // namespace

// The result of reading one payload; made on any thread, turned into an asset on the main one.
struct AssetBundle::Decoded {
    AssetKind kind = AssetKind::Any;
    std::string error;
    std::vector<std::string> warnings;
    std::vector<uint8_t> bytes;  // text, Lua and data kinds
    int width = 0, height = 0;   // Texture: RGBA pixels in `bytes`
    Rect rect;                   // Sprite
    Vector2 pivot;
    int32_t textureIndex = -1;               // Sprite: its Texture entry
    std::unique_ptr<Decoded> texture;        // Sprite, asynchronous path: the decoded texture
    std::optional<TemplateData> templateData;
    AssetBundleManifest::DependencyTable manifest;
};

AssetBundle::AssetBundle(std::shared_ptr<BundleArchive> archive)
    : Object(archive->Name()), archive_(std::move(archive)),
      loaded_(archive_->Entries().size()), materializing_(archive_->Entries().size(), false) {}

AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::Open(std::shared_ptr<BundleArchive> archive) {
    if (!archive) return nullptr;
    auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(std::move(archive)));
    AssetBundle* raw = bundle.get();
    Registry().push_back(std::move(bundle));
    return raw;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
    std::string error;
    auto archive = BundleArchive::Open(path, offset, error);
    if (!archive) {
        Log::Error("AssetBundle open failed: " + error);
        return nullptr;
    }
    return Open(std::move(archive));
}

struct AssetBundleCreateRequest::Shared {
    std::atomic<bool> finished{false};
    std::shared_ptr<BundleArchive> archive;
    std::string error;
};

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset) {
    auto op = std::shared_ptr<AssetBundleCreateRequest>(new AssetBundleCreateRequest());
    op->shared_ = std::make_shared<AssetBundleCreateRequest::Shared>();
    auto shared = op->shared_;
    Workers::Run([shared, path, offset] {
        shared->archive = BundleArchive::Open(path, offset, shared->error);
        shared->finished.store(true, std::memory_order_release);
    });
    op->Register();
    return op;
}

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
    auto self = std::move(*it);
    reg.erase(it);
}

namespace {
std::atomic<uint64_t> payloadDecodes{0};
}

AssetBundle::Decoded AssetBundle::Decode(const BundleArchive& archive, int32_t index, bool withTexture) {
    payloadDecodes.fetch_add(1, std::memory_order_relaxed);
    const auto& entry = archive.Entries()[static_cast<size_t>(index)];
    auto payload = archive.Payload(entry);
    Decoded d;
    d.kind = entry.kind;
    switch (entry.kind) {
        case AssetKind::Text:
        case AssetKind::Lua:
        case AssetKind::Binary:
        case AssetKind::ACB:
        case AssetKind::ACF:
        case AssetKind::AWB:
        case AssetKind::USM:
            if (payload.size() > static_cast<size_t>(INT32_MAX)) {
                d.error = "payload too large";
                break;
            }
            d.bytes.assign(payload.begin(), payload.end());
            break;
        case AssetKind::Texture: {
            std::vector<uint8_t> png(payload.begin(), payload.end());
            if (!DecodePng(png, d.width, d.height, d.bytes, &d.error)) d.error = "bad image: " + d.error;
            break;
        }
        case AssetKind::Sprite: {
            if (payload.size() != 24) {
                d.error = "malformed sprite";
                break;
            }
            const uint8_t* p = payload.data();
            d.rect = {ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12)};
            d.pivot = {ReadFloat(p + 16), ReadFloat(p + 20)};
            for (float f : {d.rect.x, d.rect.y, d.rect.width, d.rect.height, d.pivot.x, d.pivot.y})
                if (!std::isfinite(f)) d.error = "malformed sprite";
            d.textureIndex = archive.Find(entry.name, AssetKind::Texture);
            if (d.textureIndex < 0) d.error = "sprite without texture";
            if (d.error.empty() && withTexture)
                d.texture = std::make_unique<Decoded>(Decode(archive, d.textureIndex, false));
            break;
        }
        case AssetKind::Template:
            d.templateData = ParseTemplate(payload, &d.error, &d.warnings);
            break;
        case AssetKind::Manifest:
            if (auto table = AssetBundleManifest::Parse(payload, &d.error)) d.manifest = std::move(*table);
            break;
        default:
            d.error = std::string("no reader for asset kind ") + AssetKindName(entry.kind);
            break;
    }
    return d;
}

Asset* AssetBundle::Materialize(int32_t index, Decoded&& d) {
    const auto& entry = archive_->Entries()[static_cast<size_t>(index)];
    auto idx = static_cast<size_t>(index);
    if (auto* cached = loaded_[idx].Get()) return cached;
    for (auto& w : d.warnings) Log::Warning(w);
    if (!d.error.empty()) {
        Log::Error("AssetBundle " + BundleName() + ": cannot load " + entry.name + ": " + d.error);
        return nullptr;
    }
    if (materializing_[idx]) return nullptr;  // a template that refers to itself
    materializing_[idx] = true;
    std::unique_ptr<Asset> asset;
    switch (d.kind) {
        case AssetKind::Text:
            asset = std::make_unique<TextAsset>(std::string(d.bytes.begin(), d.bytes.end()));
            break;
        case AssetKind::Lua: {
            auto a = std::make_unique<LuaAsset>();
            a->bytes = std::move(d.bytes);
            asset = std::move(a);
            break;
        }
        case AssetKind::Binary:
        case AssetKind::ACB:
        case AssetKind::ACF:
        case AssetKind::AWB:
        case AssetKind::USM: {
            std::unique_ptr<DataAsset> a;
            if (d.kind == AssetKind::Binary) a = std::make_unique<BinaryAsset>();
            if (d.kind == AssetKind::ACB) a = std::make_unique<ACBAsset>();
            if (d.kind == AssetKind::ACF) a = std::make_unique<ACFAsset>();
            if (d.kind == AssetKind::AWB) a = std::make_unique<AWBAsset>();
            if (d.kind == AssetKind::USM) a = std::make_unique<USMAsset>();
            a->SetData(std::move(d.bytes));
            asset = std::move(a);
            break;
        }
        case AssetKind::Texture: {
            auto t = std::make_unique<Texture2D>(0, 0);
            t->Resize(d.width, d.height, std::move(d.bytes));
            asset = std::move(t);
            break;
        }
        case AssetKind::Sprite: {
            Texture2D* texture = nullptr;
            // A texture decoded with the sprite is used as it is: one that failed is not decoded again.
            if (d.texture && !loaded_[static_cast<size_t>(d.textureIndex)]) {
                texture = dynamic_cast<Texture2D*>(Materialize(d.textureIndex, std::move(*d.texture)));
            } else {
                texture = dynamic_cast<Texture2D*>(LoadIndex(d.textureIndex));
            }
            if (!texture) break;
            Rect r = d.rect;
            if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > texture->Width() ||
                r.y + r.height > texture->Height()) {
                Log::Error("AssetBundle " + BundleName() + ": cannot load " + entry.name +
                           ": sprite rectangle outside its texture");
                break;
            }
            asset = std::make_unique<Sprite>(texture, r, d.pivot);
            break;
        }
        case AssetKind::Template: {
            std::vector<Handle<Asset>> refs;
            for (auto& ref : d.templateData->assets) {
                AssetBundle* source = FindLoaded(ref.bundle);
                Asset* a = source ? source->LoadAsset(ref.name, ref.kind) : nullptr;
                if (!a)
                    Log::Warning("template " + entry.name + ": asset " + ref.name + " (" + AssetKindName(ref.kind) +
                                 ") of bundle " + ref.bundle + " is not available");
                refs.emplace_back(a);
            }
            asset = std::make_unique<Template>(std::move(*d.templateData), std::move(refs));
            break;
        }
        case AssetKind::Manifest: {
            auto m = std::make_unique<AssetBundleManifest>();
            m->SetTable(std::move(d.manifest));
            asset = std::move(m);
            break;
        }
        default:
            break;
    }
    materializing_[idx] = false;
    if (!asset) return nullptr;
    asset->SetName(ShortName(entry.name));
    asset->MarkFromBundle();
    Asset* raw = AssetStore::Add(std::move(asset));
    loaded_[idx] = raw;
    return raw;
}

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
        std::weak_ptr<PendingDecode>& running = decoding_[index];
        op->shared_ = running.lock();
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

bool AssetBundleRequest::Poll() {
    if (!shared_->finished.load(std::memory_order_acquire)) return false;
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
        if (auto it = bundle->decoding_.find(index_); it != bundle->decoding_.end() && it->second.lock() == shared_)
            bundle->decoding_.erase(it);
        if (!asset_) error_ = "cannot load " + bundle->archive_->Entries()[static_cast<size_t>(index_)].name;
    }
    return true;
}

namespace Assets {

size_t UnloadUnusedAssets() {
    std::unordered_set<Asset*> marked;
    std::vector<Asset*> work;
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
    auto visit = [&](const SceneObject& o) {
        for (auto& c : o.Components()) {
            const ComponentType* type = registry.Find(c->TypeName());
            if (!type) continue;
            for (auto& f : type->fields) {
                if (f.type != FieldType::Asset && !(f.type == FieldType::List && f.elementType == FieldType::Asset))
                    continue;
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
