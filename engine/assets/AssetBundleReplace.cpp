// Live replacement of an open bundle's archive (AssetBundle::ReplaceArchive).
#include <algorithm>
#include <cstring>
#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteImport.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool SamePayload(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // The empty test keeps memcmp from being called with the null pointer an empty span may hold.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}
}  // namespace

// Compares both archives by name and kind, carries loaded objects over to the newer entries, then
// swaps the archive in. False is returned only before anything loaded is touched; a single asset
// that cannot take its new data is logged and the call still succeeds.
bool AssetBundle::ReplaceArchive(std::shared_ptr<BundleArchive> newer, std::vector<std::string>& changed, std::string& error) {
    if (!newer || newer->Name() != BundleName()) {
        error = "not an archive of bundle " + BundleName();
        return false;
    }
    for (auto& [index, pending] : decoding_)
        if (!pending.expired()) {
            error = "an asynchronous load of bundle " + BundleName() + " is running";
            return false;
        }
    decoding_.clear();
    // Names rather than entries: a new Texture "bg" also marks the Sprite "bg" as changed, even
    // when the sprite's own payload is the same. The set also removes duplicates and sorts.
    std::set<std::string> names;
    const auto& oldEntries = archive_->Entries();
    for (size_t i = 0; i < oldEntries.size(); ++i) {
        const auto& e = oldEntries[i];
        int32_t at = newer->Find(e.name, e.kind);
        if (at < 0 || !SamePayload(archive_->Payload(e), newer->Payload(newer->Entries()[static_cast<size_t>(at)])))
            names.insert(e.name);
    }
    // The loop above sees changed and removed entries; this one adds those that exist only in the
    // newer archive.
    for (const auto& e : newer->Entries())
        if (archive_->Find(e.name, e.kind) < 0) names.insert(e.name);

    // Indexed like the newer archive's entries, not the old ones: an asset at old index 2 may
    // belong at new index 5. A slot left empty means the entry counts as not loaded.
    std::vector<Handle<Asset>> loaded(newer->Entries().size());
    struct Reshape {
        Asset* asset;
        size_t entry;  // in the newer archive
    };
    std::vector<Reshape> reshape;
    for (size_t i = 0; i < oldEntries.size() && i < loaded_.size(); ++i) {
        Asset* asset = loaded_[i].Get();
        if (!asset) continue;
        const auto& e = oldEntries[i];
        int32_t at = newer->Find(e.name, e.kind);
        // The entry is gone from the newer archive, so its asset gets no slot.
        if (at < 0) continue;
        const auto& fresh = newer->Entries()[static_cast<size_t>(at)];
        if (!names.count(e.name)) {
            loaded[static_cast<size_t>(at)] = asset;  // unchanged: still the asset of its entry
            continue;
        }
        if (e.kind == AssetKind::SpriteAtlas || e.kind == AssetKind::Sprite) {
            reshape.push_back({asset, static_cast<size_t>(at)});  // once the pages have their new pixels
            continue;
        }
        auto* texture = dynamic_cast<Texture2D*>(asset);
        // Changed assets of other kinds get no slot, so the old object is not handed on as the new
        // entry's asset.
        if (!texture || e.kind != AssetKind::Texture) continue;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!DecodePng(newer->Payload(fresh), width, height, rgba, &why)) {
            Log::Error("AssetBundle " + BundleName() + ": cannot load " + e.name + ": " + why);
            continue;
        }
        // Resized in place, so whatever points at this texture object gets the new pixels without
        // being told.
        texture->Resize(width, height, std::move(rgba));
        loaded[static_cast<size_t>(at)] = texture;
    }
    // Loaded atlases and sprites keep their objects and take their new rectangles, so images
    // showing them show the new place on the page; one whose shape no longer fits is let go
    // (the next load reads the new entry).
    for (const Reshape& r : reshape) {
        const auto& fresh = newer->Entries()[r.entry];
        std::string why;
        bool kept = false;
        if (auto* atlas = dynamic_cast<SpriteAtlas*>(r.asset)) {
            auto shapes = DecodeAtlasPayload(newer->Payload(fresh), why);
            kept = shapes && atlas->TakeShapes(*shapes, why);
        } else if (auto* sprite = dynamic_cast<Sprite*>(r.asset)) {
            auto shape = DecodeSpritePayload(newer->Payload(fresh), why);
            Texture2D* page = sprite->GetTexture();
            // The new rectangle is checked against the page's current size, which is why this loop
            // runs after the one that resizes textures.
            kept = shape && page && CheckSpriteShape(*shape, page->Width(), page->Height(), why);
            if (kept) sprite->Reshape(shape->rect, shape->pivot, shape->border);
        }
        if (kept) loaded[r.entry] = r.asset;
        else Log::Error("AssetBundle " + BundleName() + ": " + fresh.name + " keeps its old shape: " + why);
    }
    // `oldEntries` refers into the old archive, which this assignment may free, so it must not be
    // used from here on.
    archive_ = std::move(newer);
    loaded_ = std::move(loaded);
    // One flag per entry of the new archive, all cleared, to match the new indices.
    materializing_.assign(archive_->Entries().size(), false);
    changed.assign(names.begin(), names.end());
    return true;
}

}  // namespace engine
