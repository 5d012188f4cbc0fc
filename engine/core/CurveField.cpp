/*
 * Converts animation curves to and from JSON key arrays; the text reader parses first, then hands
 * over to the array reader, so both treat bad elements alike.
 */
#include "engine/core/CurveField.h"

#include <stdexcept>

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace engine {

FieldValue FieldCodec<AnimationCurve>::To(const AnimationCurve& curve) { return FieldValue(CurveToKeyArrays(curve)); }

nlohmann::json CurveToKeyArrays(const AnimationCurve& curve) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& k : curve.Keys())
        out.push_back({static_cast<double>(k.time), static_cast<double>(k.value), static_cast<double>(k.inTangent),
                       static_cast<double>(k.outTangent)});
    return out;
}

AnimationCurve CurveFromKeyArrays(const nlohmann::json& keys) {
    AnimationCurve curve;
    if (!keys.is_array()) return curve;
    for (const auto& element : keys) {
        // Time and value are required: [1] is skipped, [1, 2] becomes the key {1, 2, 0, 0}, and
        // numbers past the fourth are ignored.
        if (!element.is_array() || element.size() < 2) continue;
        float v[4] = {0, 0, 0, 0};
        bool numbers = true;
        for (size_t i = 0; i < 4 && i < element.size(); ++i) {
            if (!element[i].is_number()) {
                numbers = false;
                break;
            }
            v[i] = element[i].get<float>();
        }
        if (numbers) curve.AddKey({v[0], v[1], v[2], v[3]});
    }
    return curve;
}

AnimationCurve CurveFromJsonText(std::string_view json) {
    nlohmann::json keys = ParseBoundedJson(json);
    // Only unparsable text throws; valid JSON that is not an array, such as {}, gives an empty
    // curve.
    if (keys.is_discarded()) throw std::runtime_error("curve JSON is malformed");
    return CurveFromKeyArrays(keys);
}

}  // namespace engine
