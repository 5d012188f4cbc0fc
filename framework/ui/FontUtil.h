#pragma once
// Point conversions between a transform's local space and the world, for the inline sprites of
// rich text (the text and its sprite layer may sit in different places).
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace Marrowby {

struct FontUtil {
    // `point` multiplied by the transform's local-to-world matrix (a point: translation included).
    static engine::Vector3 TransformPoint2World(const engine::SceneObject& transform, engine::Vector3 point);
    // `point` multiplied by the transform's world-to-local matrix.
    static engine::Vector3 TransformWorld2Point(const engine::SceneObject& transform, engine::Vector3 point);
};

}  // namespace Marrowby
