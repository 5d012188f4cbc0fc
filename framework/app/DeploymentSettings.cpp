#include "framework/app/DeploymentSettings.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Hex.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "framework/audio/Base.h"
#include "framework/audio/UserConfig.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/luahost/LuaHost.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/SimpleRPC.h"

namespace Marrowby {

namespace {
// Bytes from "0011aabb..." or [0, 17, 170, ...]; false when the value is neither.
bool BytesOf(const nlohmann::json& value, std::vector<uint8_t>& out) {
    // On false, out may hold a partial result: [0, 17, 300] fails at 300 with 0 and 17 already
    // stored. Callers must use out only after true.
    out.clear();
    if (value.is_array()) {
        for (const auto& v : value) {
            // The range is checked before the cast, which would otherwise wrap 256 to 0.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 255) return false;
            out.push_back(static_cast<uint8_t>(v.get<int64_t>()));
        }
        return true;
    }
    if (!value.is_string()) return false;
    auto bytes = engine::Hex::Decode(value.get_ref<const std::string&>());
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

}  // namespace

void ApplyDeploymentSettings(const BuilderHelper& helper) {
    // A prefix of another length derives keys no server shares: it is still installed (the
    // game may talk to a server of its own making), but the boot says so.
    if (auto prefix = helper.Setting("strKeyPrefix")) {
        if (prefix->is_string()) {
            const std::string& text = prefix->get_ref<const std::string&>();
            bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
            if (text.size() != STR_KEY_PREFIX_LENGTH || !printable)
                engine::Log::Warning("builder values: strKeyPrefix must be " + std::to_string(STR_KEY_PREFIX_LENGTH) +
                                     " printable ASCII characters");
            Net::EncryptHelper::SetStrKeyPrefix(text);
        } else {
            engine::Log::Warning("builder values: strKeyPrefix is not a text");
        }
    }
    // Without an IV the DES functions give none for ever; a malformed one is named here, a missing
    // one at the first DES call (a game that never uses DES needs none).
    if (auto iv = helper.Setting("rgbIV")) {
        std::vector<uint8_t> bytes;
        if (BytesOf(*iv, bytes) && bytes.size() == 8) {
            Net::EncryptHelper::SetRgbIV(std::move(bytes));
        } else {
            engine::Log::Warning("builder values: rgbIV must be 8 bytes");
        }
    }
    double v = 0;
    if (helper.PositiveSetting("packetInflateLimit", 1e15, v)) Net::Simple::SimpleRPC::SetMaxInflatedSize(static_cast<size_t>(v));
    if (auto key = helper.Setting("contentPublicKey")) {
        if (key->is_string()) {
            ContentSecurity::SetContentPublicKey(key->get<std::string>());
        } else {
            engine::Log::Warning("builder values: contentPublicKey is not a text");
        }
    }
    // Limits of the Lua environment: a setting that is absent or unusable gives the default.
    size_t memoryLimit = LuaHost::DEFAULT_MEMORY_LIMIT;
    if (helper.PositiveSetting("scriptMemoryLimit", 1e15, v)) memoryLimit = static_cast<size_t>(v);
    double scriptTimeout = LuaHost::DEFAULT_SCRIPT_TIMEOUT;
    if (helper.PositiveSetting("scriptTimeout", 1e6, v)) scriptTimeout = v;
    size_t patternSteps = LuaHost::DEFAULT_PATTERN_STEPS;
    if (helper.PositiveSetting("scriptPatternSteps", 1e15, v)) patternSteps = std::max<size_t>(1, static_cast<size_t>(v));
    size_t hostMemoryLimit = LuaHost::DEFAULT_HOST_MEMORY_LIMIT;
    if (helper.PositiveSetting("scriptHostMemoryLimit", 1e15, v)) hostMemoryLimit = static_cast<size_t>(v);
    LuaHost::Instance().SetLimits(memoryLimit, scriptTimeout, patternSteps, hostMemoryLimit);
    if (helper.PositiveSetting("contentInflateLimit", 1e15, v)) ContentSecurity::SetInflateLimit(static_cast<size_t>(v));
    DownloadLimits::Apply(helper);
    Base::ApplySettings(helper);
    UserConfig::ApplyDeploymentSettings(helper);
    if (auto limit = helper.Setting("rpcBufferLimit")) {
        if (limit->is_number_unsigned() && limit->get<uint64_t>() >= uint64_t(Net::Simple::SimpleRPC::HEAD_SIZE) &&
            limit->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) {
            Net::Simple::SimpleRPC::SetMaxBufferSize(static_cast<int32_t>(limit->get<uint64_t>()));
        } else {
            engine::Log::Warning("builder values: rpcBufferLimit must be a number of bytes from 20 to 2147483647");
        }
    }
    if (helper.PositiveSetting("imagePixelLimit", 1e15, v)) engine::SetImagePixelLimit(static_cast<uint64_t>(v));
    // The project's layer and sorting-layer names; a bad table is left out whole.
    std::string why;
    if (auto layers = helper.Setting("layers"); layers && !engine::LayerMask::Configure(*layers, why))
        engine::Log::Warning("builder values: " + why);
    if (auto sorting = helper.Setting("sortingLayers"); sorting && !engine::SortingLayers::Configure(*sorting, why))
        engine::Log::Warning("builder values: " + why);
}

}  // namespace Marrowby
