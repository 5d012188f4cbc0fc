/*
 * Feeds movie bytes to a player from a map of loaded assets, or from a load made for a single
 * call. AddToCache takes a load from ResourceManager and ClearCache gives it back with Unload, so
 * the two must stay paired.
 */
#include "framework/audio/VideoCaches.h"

#include "framework/resources/ResourceManager.h"

namespace Marrowby {

namespace {
engine::USMAsset* LoadMovie(const std::string& movieName) { return ResourceManager::LoadUSM("Videos/" + movieName); }

void Give(engine::MoviePlayer* mc, const engine::USMAsset& asset) {
    if (mc) mc->SetData(asset.datas, asset.num);
}
}  // namespace

void VideoCaches::AddToCache(const std::string& movieName) {
    if (caches.count(movieName)) return;
    engine::USMAsset* asset = LoadMovie(movieName);
    if (!asset) return;
    VideoHandler entry;
    entry.asset = asset;
    entry.handler = true;
    caches[movieName] = entry;
}

void VideoCaches::ClearCache(const std::string& movieName) {
    auto it = caches.find(movieName);
    if (it == caches.end()) return;
    // Copied out first, because erasing invalidates the iterator and the asset is still needed for
    // Unload.
    VideoHandler entry = it->second;
    caches.erase(it);
    if (entry.handler && entry.asset) ResourceManager::Unload(entry.asset.Get());
}

void VideoCaches::Play(engine::MoviePlayer* mc, const std::string& movieName, bool needHandle) {
    if (movieName.empty()) return;
    if (!caches.count(movieName) && needHandle) AddToCache(movieName);
    // Looked up again because AddToCache may have failed to load; that case, like an entry with an
    // empty handle, falls through to the one-off load.
    auto it = caches.find(movieName);
    if (it != caches.end() && it->second.asset) {
        Give(mc, *it->second.asset.Get());
        return;
    }
    engine::USMAsset* asset = LoadMovie(movieName);
    if (!asset) return;
    Give(mc, *asset);
    ResourceManager::Unload(asset);
}

}  // namespace Marrowby
