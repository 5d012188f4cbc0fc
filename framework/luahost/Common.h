#pragma once
// Script utilities: curves to and from their JSON form, and object copies.
//
// Curve JSON: an array with one element per key, in key order, each [time, value, inTangent,
// outTangent]. Reading accepts integers or decimals (missing tangents are 0, elements that are
// not arrays of numbers are skipped, a repeated time keeps the first key); writing uses decimals.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

struct Common {
    static engine::AnimationCurve Json2Curve(const std::string& json);
    static engine::AnimationCurve JsonData2Curve(const nlohmann::json& keys);
    static nlohmann::json Curve2JsonData(const engine::AnimationCurve& curve);
    static std::string Curve2JsonString(const engine::AnimationCurve& curve);

    // A copy of `original` under `parent`.
    static engine::SceneObject* Copy(const engine::SceneObject* original, engine::SceneObject* parent);
    template <class T>
    static T* Copy(const engine::SceneObject* original, engine::SceneObject* parent) {
        engine::SceneObject* copy = Copy(original, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
};

}  // namespace Marrowby
