/*
 * Confines the JSON library's full type to this unit: copies are deep, moves hand over the
 * pointer, and an empty pointer stands for null.
 */
#include "engine/core/JsonValue.h"

#include <nlohmann/json.hpp>

namespace engine {

JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(nlohmann::json&& value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}
JsonValue::JsonValue(const JsonValue& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
    return *this;
}

// The moves and the destructor are defaulted here because deleting the held value needs the
// complete nlohmann::json type.
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

const nlohmann::json& JsonValue::Get() const {
    static const nlohmann::json null;
    return value_ ? *value_ : null;
}

nlohmann::json& JsonValue::Get() {
    // Mutable access allocates a null value first, so a caller writes to this object's own value
    // and not to the static null that const readers share.
    if (!value_) value_ = std::make_unique<nlohmann::json>();
    return *value_;
}

bool operator==(const JsonValue& a, const JsonValue& b) { return a.Get() == b.Get(); }

}  // namespace engine
