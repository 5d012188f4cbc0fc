/*
 * Owns each asset added to the store in one map keyed by the asset's own address, until Remove or
 * Clear deletes it.
 */
#include "engine/assets/Asset.h"

#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {

namespace AssetStore {
namespace {
std::unordered_map<Asset*, std::unique_ptr<Asset>>& Owned() {
    static std::unordered_map<Asset*, std::unique_ptr<Asset>> owned;
    static bool hooked = (Engine::AddResetHook([] { Clear(); }), true);
    (void)hooked;
    return owned;
}
}  // namespace

void AddOwned(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    Owned().emplace(raw, std::move(asset));
}

void Remove(Asset* asset) {
    auto& owned = Owned();
    auto it = owned.find(asset);
    if (it == owned.end()) return;
    // Held until return, so the destructor runs when the map no longer has this entry.
    auto keep = std::move(it->second);
    owned.erase(it);
}

size_t Count() { return Owned().size(); }

std::vector<Asset*> All() {
    std::vector<Asset*> out;
    out.reserve(Owned().size());
    for (auto& [raw, owned] : Owned()) out.push_back(raw);
    return out;
}

void Clear() {
    // Moved out first, so destructors that reach back into the store find it empty.
    auto all = std::move(Owned());
    Owned().clear();
    all.clear();
}
}  // namespace AssetStore

void Asset::ReleaseFromOwner() { AssetStore::Remove(this); }

}  // namespace engine
