#include "framework/luahost/Common.h"

namespace Marrowby {

engine::AnimationCurve Common::Json2Curve(const std::string& json) {
    nlohmann::json keys = nlohmann::json::parse(json, nullptr, false);
    if (keys.is_discarded()) throw std::runtime_error("curve JSON is malformed");
    return JsonData2Curve(keys);
}

engine::AnimationCurve Common::JsonData2Curve(const nlohmann::json& keys) {
    engine::AnimationCurve curve;
    if (!keys.is_array()) return curve;
    for (const auto& element : keys) {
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

nlohmann::json Common::Curve2JsonData(const engine::AnimationCurve& curve) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& k : curve.Keys())
        out.push_back({static_cast<double>(k.time), static_cast<double>(k.value), static_cast<double>(k.inTangent),
                       static_cast<double>(k.outTangent)});
    return out;
}

std::string Common::Curve2JsonString(const engine::AnimationCurve& curve) { return Curve2JsonData(curve).dump(); }

engine::SceneObject* Common::Copy(const engine::SceneObject* original, engine::SceneObject* parent) {
    return original ? original->Clone(parent) : nullptr;
}

}  // namespace Marrowby
