#pragma once
// Rays: an origin and a unit direction, in world space (Ray) or in the xy plane (Ray2D).
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction{1, 0};
    Ray2D() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray2D(Vector2 origin_, Vector2 direction_) : origin(origin_), direction(Normalize(direction_)) {}
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }

    static Vector2 Normalize(Vector2 v) {
        float m = v.Magnitude();
        return m > 1e-6f && std::isfinite(m) ? v / m : Vector2{};
    }
};

}  // namespace engine
