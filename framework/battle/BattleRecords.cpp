/*
 * Strict readers from a JSON value into a field's type. Each checks the JSON kind before
 * converting, and one that returns false leaves `out` unchanged.
 */
#include "framework/battle/BattleRecords.h"

#include <limits>

namespace Marrowby::BattleRecords {

bool ReadValue(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. Read as int64_t, 18446744073709551615
    // would turn into -1 and pass the range check further down.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadValue(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadValue(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool ReadValue(const nlohmann::json& j, std::vector<int32_t>& out) {
    if (!j.is_array()) return false;
    // Collected aside, so a bad item such as the "x" in [1, "x"] leaves `out` without a half-read
    // list.
    std::vector<int32_t> values;
    values.reserve(j.size());
    for (const auto& item : j) {
        int32_t v = 0;
        if (!ReadValue(item, v)) return false;
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

}  // namespace Marrowby::BattleRecords
