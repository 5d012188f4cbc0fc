#pragma once
// Movie data kept in memory by name for the movie player, so that a movie shown again is not
// loaded again. The cached asset's bytes stay where they are until the entry is cleared.
#include <map>
#include <string>

#include "engine/assets/ByteAssets.h"
#include "engine/audio/MoviePlayer.h"

namespace Marrowby {

class VideoHandler {
public:
    engine::Handle<engine::USMAsset> asset;
    // The cache's hold on the asset (and so on its bytes); released by ClearCache.
    bool handler = false;
};

class VideoCaches {
public:
    static inline std::map<std::string, VideoHandler> caches;

    // Loads "Videos/<movieName>" and keeps it; nothing when cached already or when it does not load.
    static void AddToCache(const std::string& movieName);
    static void ClearCache(const std::string& movieName);
    // Hands the movie's bytes to `mc`: the cached ones (caching first when `needHandle`), or
    // ones loaded for this call only.
    static void Play(engine::MoviePlayer* mc, const std::string& movieName, bool needHandle);
    // Forgets every entry without releasing (the loader is being cleaned as a whole).
    static void Clean() { caches.clear(); }
};

}  // namespace Marrowby
