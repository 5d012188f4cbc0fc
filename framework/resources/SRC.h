#pragma once
// The bundle environment: content environments, the bundle-name map, and (with the bundle
// tables) every open bundle and its reference count.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
    static SRCEnv Source;
    static SRCEnv Local;
    static std::optional<ABMap> abMap;
    static uint64_t abStartIndex;

    // Initialises both environments and the bundle environment, then calls `endAction`.
    static void InitEnv(std::function<void()> endAction);
    // Opens the dependency manifest and the hold list.
    static void InitABEnv();
    // The per-frame step.
    static void Update();
    // Closes everything.
    static void Clean();
};

}  // namespace Marrowby
