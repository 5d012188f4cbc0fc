/*
 * Reads settings from the helper, checks their type and range, and passes the usable ones to
 * encryption, the Lua host and packet handling. The helper must already hold its values when this
 * runs. An unusable setting gives a warning with its name but not its value. The prefix, the IV
 * and the inflate limit are left untouched when absent or unusable, while the Lua limits are set
 * on each call.
 */
#include "framework/boot/DeploymentSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/luahost/LuaHost.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/SimpleRPC.h"

namespace Marrowby {

namespace {
// Bytes from "0011aabb..." or [0, 17, 170, ...]; false when the value is neither.
bool BytesOf(const nlohmann::json& value, std::vector<uint8_t>& out) {
    out.clear();
    if (value.is_array()) {
        for (const auto& v : value) {
            // Whole numbers from 0 to 255 pass; -1, 256 and 1.5 make the entire value unusable.
            // `out` may then hold the bytes read so far, so callers test the result first.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 255) return false;
            out.push_back(static_cast<uint8_t>(v.get<int64_t>()));
        }
        return true;
    }
    if (!value.is_string()) return false;
    const std::string& hex = value.get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Both characters are checked because std::stoi is more lenient and would read "+f" as 15.
        // "0a1f" gives the bytes 10 and 31.
        if (!std::isxdigit(static_cast<unsigned char>(hex[i])) || !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
            return false;
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return true;
}
}  // namespace

void ApplyDeploymentSettings(const BuilderHelper& helper) {
    if (auto prefix = helper.Setting("strKeyPrefix")) {
        if (prefix->is_string()) {
            Net::EncryptHelper::SetStrKeyPrefix(prefix->get<std::string>());
        } else {
            engine::Log::Warning("builder values: strKeyPrefix is not a text");
        }
    }
    if (auto iv = helper.Setting("rgbIV")) {
        std::vector<uint8_t> bytes;
        // BytesOf accepts any length, even none, so the size is checked separately.
        if (BytesOf(*iv, bytes) && bytes.size() == 8) {
            Net::EncryptHelper::SetRgbIV(std::move(bytes));
        } else {
            engine::Log::Warning("builder values: rgbIV must be 8 bytes");
        }
    }
    // Limits of the Lua environment: a setting that is absent or unusable gives the default.
    size_t memoryLimit = LuaHost::DEFAULT_MEMORY_LIMIT;
    if (auto limit = helper.Setting("scriptMemoryLimit")) {
        // The JSON parser stores non-negative whole numbers as unsigned, so -1 and 1.5 fail here
        // and 0 fails the second test. The clamp to SIZE_MAX keeps the cast from wrapping where
        // size_t has 32 bits: 4294967297 would otherwise become 1.
        if (limit->is_number_unsigned() && limit->get<uint64_t>() > 0)
            memoryLimit = static_cast<size_t>(std::min<uint64_t>(limit->get<uint64_t>(), SIZE_MAX));
        else
            engine::Log::Warning("builder values: scriptMemoryLimit must be a positive number of bytes");
    }
    double scriptTimeout = LuaHost::DEFAULT_SCRIPT_TIMEOUT;
    if (auto timeout = helper.Setting("scriptTimeout")) {
        if (timeout->is_number() && std::isfinite(timeout->get<double>()) && timeout->get<double>() > 0)
            scriptTimeout = timeout->get<double>();
        else
            engine::Log::Warning("builder values: scriptTimeout must be a positive number of seconds");
    }
    // Both limits go in together, so one bad setting falls back to its default without discarding
    // the other.
    LuaHost::Instance().SetLimits(memoryLimit, scriptTimeout);
    if (auto limit = helper.Setting("packetInflateLimit")) {
        if (limit->is_number_unsigned() && limit->get<uint64_t>() > 0) {
            Net::Simple::SimpleRPC::SetMaxInflatedSize(static_cast<size_t>(limit->get<uint64_t>()));
        } else {
            engine::Log::Warning("builder values: packetInflateLimit must be a positive number");
        }
    }
}

}  // namespace Marrowby
