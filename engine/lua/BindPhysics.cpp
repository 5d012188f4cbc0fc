// Rays and the 2D physics queries as scripts see them (engine.Ray, engine.Ray2D,
// engine.RaycastHit2D, engine.Physics2D, the collider components, engine.Physics2DRaycaster).
#include <optional>

#include "engine/core/Ray.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"

namespace engine::lua {

// Registers the ray and hit value types, then the query functions, then the collider and raycaster
// components. No query logic lives here: each Physics2D wrapper replaces missing optional
// arguments through dist and mask and forwards to the static C++ function of the same name.
void BindPhysics(State& lua) {
    // Assigning direction normalizes it, so a script that sets (0, 0, 5) reads back (0, 0, 1). The
    // origin has no such rule and is bound as a plain field.
    Class<Ray>(lua, "engine.Ray")
        .ByValue()
        .Constructor([](Vector3 origin, Vector3 direction) { return Ray(origin, direction); })
        .Doc("A ray from an origin along a direction.", {"origin", "direction"})
        .Field("origin", &Ray::origin)
        .Property("direction", [](const Ray& r) { return r.direction; },
                  [](Ray& r, Vector3 d) { r.direction = d.Normalized(); })
        .Method("GetPoint", &Ray::GetPoint)
        .Doc("The point at a distance along the ray.", {"distance"});
    // The 2D setter goes through Ray2D::Normalize before storing, so (3, 4) becomes (0.6, 0.8).
    Class<Ray2D>(lua, "engine.Ray2D")
        .ByValue()
        .Constructor([](Vector2 origin, Vector2 direction) { return Ray2D(origin, direction); })
        .Doc("A 2D ray from an origin along a direction.", {"origin", "direction"})
        .Field("origin", &Ray2D::origin)
        .Property("direction", [](const Ray2D& r) { return r.direction; },
                  [](Ray2D& r, Vector2 d) { r.direction = Ray2D::Normalize(d); })
        .Method("GetPoint", &Ray2D::GetPoint)
        .Doc("The point at a distance along the ray.", {"distance"});

    // Scripts get hits from the queries and cannot build or change one, as there is no constructor
    // or setter. A miss is still a hit value, so a script must test its collider, not the hit
    // itself. The collider is resolved through Get() at each read.
    Class<RaycastHit2D>(lua, "engine.RaycastHit2D")
        .ByValue()
        .Property("collider", [](const RaycastHit2D& h) { return h.collider.Get(); })
        .ReadOnlyField("point", &RaycastHit2D::point)
        .ReadOnlyField("normal", &RaycastHit2D::normal)
        .ReadOnlyField("distance", &RaycastHit2D::distance)
        .ReadOnlyField("fraction", &RaycastHit2D::fraction);

    // distance: unbounded when nil; layerMask: every layer but "Ignore Raycast" when nil.
    auto dist = [](std::optional<float> d) { return d.value_or(Physics2D::UNBOUNDED); };
    // Only nil picks the default. An explicit 0 goes through as a mask with no layer bits, and -1
    // as one with all 32 set. The query wrappers capture dist and mask by copy, because they
    // outlive these locals.
    auto mask = [](std::optional<int32_t> m) { return m.value_or(Physics2D::DEFAULT_RAYCAST_LAYERS); };
    // The two queries flags are bound by address, so scripts and C++ share one value for each.
    Namespace(lua, "engine.Physics2D")
        .Constant("DefaultRaycastLayers", Physics2D::DEFAULT_RAYCAST_LAYERS)
        .Constant("AllLayers", Physics2D::ALL_LAYERS)
        .Constant("IgnoreRaycastLayer", Physics2D::IGNORE_RAYCAST_LAYER)
        .StaticField("queriesHitTriggers", &Physics2D::queriesHitTriggers)
        .StaticField("queriesStartInColliders", &Physics2D::queriesStartInColliders)
        .Function("Raycast",
                  [=](Vector2 origin, Vector2 direction, std::optional<float> distance, std::optional<int32_t> layerMask) {
                      // Arguments are positional, so nil must hold the place of distance to reach
                      // the mask: Raycast(o, d, nil, 8) is unbounded and tests only layer bit 3.
                      // The direction is passed on as given.
                      return Physics2D::Raycast(origin, direction, dist(distance), mask(layerMask));
                  })
        .Doc("The nearest collider hit along a ray (a hit without collider when none).", {"origin", "direction", "distance", "layerMask"})
        .Function("RaycastAll",
                  [=](Vector2 origin, Vector2 direction, std::optional<float> distance, std::optional<int32_t> layerMask) {
                      // Fills in the same defaults as Raycast, so both look at the same range and
                      // layers when given the same arguments.
                      return Physics2D::RaycastAll(origin, direction, dist(distance), mask(layerMask));
                  })
        .Doc("Every collider hit along a ray, nearest first.", {"origin", "direction", "distance", "layerMask"})
        .Function("OverlapPoint", [=](Vector2 point, std::optional<int32_t> layerMask) {
            // A point has no reach, so the mask is already the second argument here.
            return Physics2D::OverlapPoint(point, mask(layerMask));
        })
        .Doc("The topmost collider under a point, or none.", {"point", "layerMask"})
        .Function("OverlapPointAll", [=](Vector2 point, std::optional<int32_t> layerMask) {
            return Physics2D::OverlapPointAll(point, mask(layerMask));
        })
        .Doc("Every collider under a point.", {"point", "layerMask"})
        .Function("GetRayIntersection", [=](const Ray& ray, std::optional<float> distance, std::optional<int32_t> layerMask) {
            // Takes a 3D engine.Ray instead of an origin and a direction, which makes the mask the
            // third argument, not the fourth as in Raycast.
            return Physics2D::GetRayIntersection(ray, dist(distance), mask(layerMask));
        })
        .Doc("The nearest collider a world ray meets (each in its own plane).", {"ray", "distance", "layerMask"})
        .Function("GetRayIntersectionAll",
                  [=](const Ray& ray, std::optional<float> distance, std::optional<int32_t> layerMask) {
                      return Physics2D::GetRayIntersectionAll(ray, dist(distance), mask(layerMask));
                  })
        .Doc("Every collider a world ray meets, nearest first.", {"ray", "distance", "layerMask"});

    // The shapes' common part; each shape's class carries the fields (offset, isTrigger, ...).
    Class<Collider2D, Component>(lua, "engine.Collider2D").Method("OverlapPoint", &Collider2D::OverlapPoint)
        .Doc("True when the point lies inside the collider.", {"point"});
    // The shapes name Collider2D as their base, which is registered first, so they share its
    // OverlapPoint. That method tests one collider and takes no mask, unlike
    // Physics2D.OverlapPoint, which searches for one.
    ComponentClass<BoxCollider2D, Collider2D>(lua);
    ComponentClass<CircleCollider2D, Collider2D>(lua);
    ComponentClass<PolygonCollider2D, Collider2D>(lua);
    // Adds no members by hand; scripts see what ComponentClass itself provides.
    ComponentClass<Physics2DRaycaster>(lua);
}

}  // namespace engine::lua
