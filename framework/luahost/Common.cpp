/*
 * Passes curve conversions to the engine's curve functions and copies to SceneObject::Clone,
 * adding little of its own.
 */
#include "framework/luahost/Common.h"

#include <nlohmann/json.hpp>

#include "engine/core/CurveField.h"

namespace Marrowby {

engine::AnimationCurve Common::Json2Curve(const std::string& json) { return engine::CurveFromJsonText(json); }

engine::AnimationCurve Common::JsonData2Curve(const nlohmann::json& keys) { return engine::CurveFromKeyArrays(keys); }

nlohmann::json Common::Curve2JsonData(const engine::AnimationCurve& curve) { return engine::CurveToKeyArrays(curve); }

// Goes through Curve2JsonData so that text and data share one layout; dump() without arguments
// writes it on a single line.
std::string Common::Curve2JsonString(const engine::AnimationCurve& curve) { return Curve2JsonData(curve).dump(); }

engine::SceneObject* Common::Copy(const engine::SceneObject* original, engine::SceneObject* parent) {
    return original ? original->Clone(parent) : nullptr;
}

}  // namespace Marrowby
