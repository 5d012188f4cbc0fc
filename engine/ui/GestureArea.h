#pragma once
// Whether a screen point lies in an object's rectangle as its canvas draws it; objects without
// a rect transform take every point. The gesture recognisers use it for their fingers.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
bool RectContainsScreenPoint(const SceneObject& object, Vector2 screenPoint);
}  // namespace engine
