#pragma once
// Curves as authored fields: a component member of type AnimationCurve is stored in templates
// as the curve's key arrays, [[time, value, inTangent, outTangent], ...].
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// The key arrays of a curve, and a curve from them. Reading is lenient (an element that is not
// an array of at least two numbers is skipped, missing tangents are 0, a repeated time keeps
// the first key); the template readers check the authored shape first (FieldType::Curve).
nlohmann::json CurveToKeyArrays(const AnimationCurve& curve);
AnimationCurve CurveFromKeyArrays(const nlohmann::json& keys);
// The same from the JSON text of the key arrays (within the bounded reader's limits); throws
// std::runtime_error for text that is no JSON.
AnimationCurve CurveFromJsonText(std::string_view json);

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr FieldType type = FieldType::Curve;
    static FieldValue To(const AnimationCurve& curve);
    static void From(const FieldValue& v, AnimationCurve& curve) { curve = CurveFromKeyArrays(std::get<JsonValue>(v).Get()); }
};

}  // namespace engine
