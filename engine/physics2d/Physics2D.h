#pragma once
// Ray and point queries against the enabled 2D colliders (engine/physics2d/Collider2D.h).
//
// A query looks at colliders whose object's layer is in `layerMask` (bit n for layer n; by
// default every layer but "Ignore Raycast"), and at trigger colliders only while
// queriesHitTriggers is set. Rays:
//   - the direction is normalised; `distance` bounds how far along it a hit may lie (unbounded
//     by default; a negative or non-finite origin finds nothing);
//   - a ray starting inside a collider hits it at its origin (distance 0, the normal against the
//     direction), unless queriesStartInColliders is cleared: then that collider is left out;
//   - a zero direction tests the origin alone: the colliders containing it are hit at distance 0
//     with a zero normal (how a pick under a point is written: Raycast(point, (0, 0))).
// RaycastAll gives every collider the ray hits once, at its first hit, nearest first; equal
// distances keep the order the colliders were enabled in. OverlapPoint finds the colliders
// containing a point (a point on the outline counts), in that order too.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

struct RaycastHit2D {
    Handle<Collider2D> collider;  // none: nothing was hit
    Vector2 point;
    Vector2 normal;      // unit normal of the surface hit, facing the ray
    float distance = 0;  // from the origin along the ray
    float fraction = 0;  // distance over the query's distance (0 for an unbounded query)
    explicit operator bool() const { return collider.Get() != nullptr; }
};

class Physics2D {
public:
    static constexpr int32_t IGNORE_RAYCAST_LAYER = 2;
    static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~(int32_t{1} << IGNORE_RAYCAST_LAYER);
    static constexpr int32_t ALL_LAYERS = -1;
    static constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

    // Settings of every query (back to true on an engine reset).
    static bool queriesHitTriggers;
    static bool queriesStartInColliders;

    // The nearest hit, or a hit without collider.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = UNBOUNDED,
                                int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = UNBOUNDED,
                                                int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    // A world ray (a camera's, through a screen point) against the colliders, each in the plane
    // of its object's z: a collider is hit where the ray crosses its plane inside its shape.
    // `distance` and the hits' distances are along the 3D ray, the points are the crossings' x
    // and y, the normals zero. Nearest first (the same order rules as RaycastAll).
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = UNBOUNDED,
                                                           int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = UNBOUNDED,
                                           int32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    // The hit of one world shape by a ray (unit or zero direction), if any, before `distance`.
    static bool RaycastShape(const WorldShape2D& shape, Vector2 origin, Vector2 direction, float distance,
                             RaycastHit2D& hit);
};

}  // namespace engine
