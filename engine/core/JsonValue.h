#pragma once
// A JSON value held behind a pointer, so that a header can store one with only the JSON
// library's declarations (<nlohmann/json_fwd.hpp>): the component field values
// (engine/core/ComponentRegistry.h) hold JSON this way, and the many units that include the
// registry do not compile the library's full header. A unit that reads or builds the value
// includes <nlohmann/json.hpp> itself.
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonValue {
public:
    JsonValue() = default;  // null
    JsonValue(const nlohmann::json& value);
    JsonValue(nlohmann::json&& value);
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    // A moved-from or default value reads as null.
    const nlohmann::json& Get() const;
    nlohmann::json& Get();

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    std::unique_ptr<nlohmann::json> value_;  // none: null
};

}  // namespace engine
