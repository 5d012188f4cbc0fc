/*
 * Answers ray and point queries by walking the enabled colliders, filtering them and testing each
 * one's freshly built world shape. ForEachCandidate does the filtering for both ray and point
 * queries, and RaycastShape holds the 2D ray geometry, which the 3D ray query borrows when its ray
 * runs along the plane. Ray queries gather all hits and sort them by distance, point queries keep
 * enabling order, and the single-result versions take the front of the full list. The two static
 * settings are read during a query, so a change affects the next one.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Physics2D::queriesHitTriggers = true;
bool Physics2D::queriesStartInColliders = true;

namespace {

// The constant exists for its initialiser, which registers the hook during static initialisation.
[[maybe_unused]] const int resetHook = Engine::AddResetHook([] {
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
});

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The colliders a query looks at, in enabling order.
template <class F>
void ForEachCandidate(int32_t layerMask, F f) {
    // Queries run no script code, so the list stays as it is during the walk.
    for (Collider2D* c : Collider2D::AllColliders()) {
        // Destroyed this frame: gone for queries already, though deleted at the frame's end.
        if (!c->IsActiveAndEnabled() || c->IsDestroyPending() || c->GetSceneObject()->IsDestroyPending()) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        if (!LayerMask::Contains(layerMask, c->GetSceneObject()->GetLayer())) continue;
        f(*c);
    }
}

// The sort must be stable: hits arrive in enabling order, and equal distances have to keep it.
void SortByDistance(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

}  // namespace

// Expects a unit or zero direction, because the circle formula and the returned distance rely on
// it. Fills point, normal and distance; collider and fraction are left to the caller, and hit is
// untouched when the result is false.
bool Physics2D::RaycastShape(const WorldShape2D& shape, Vector2 o, Vector2 d, float distance, RaycastHit2D& hit) {
    if (shape.kind == WorldShape2D::Kind::None) return false;
    bool zero = d.x == 0 && d.y == 0;
    // This has to come first: past it the origin is known to be outside, so the circle's smaller
    // root is the entry point.
    if (shape.Contains(o)) {
        if (!queriesStartInColliders) return false;
        hit.point = o;
        hit.normal = zero ? Vector2{} : d * -1.0f;
        hit.distance = 0;
        return true;
    }
    if (zero) return false;
    float best = std::numeric_limits<float>::infinity();
    Vector2 normal;
    if (shape.kind == WorldShape2D::Kind::Circle) {
        // Solves |m + t*d| = radius for t, with d of unit length. From (-3, 0) along (1, 0) at a
        // unit circle around the origin, b is -3, c is 8 and disc is 1, so best is 3 - 1 = 2.
        Vector2 m = o - shape.center;
        float b = Dot(m, d);
        float c = Dot(m, m) - shape.radius * shape.radius;
        float disc = b * b - c;
        if (b > 0 || disc < 0) return false;  // outside and facing away, or passing by
        best = -b - std::sqrt(disc);
        normal = (o + d * best - shape.center) / shape.radius;
    } else {
        const auto& p = shape.points;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            Vector2 a = p[j], e = p[i] - p[j];
            // Solves o + t*d = a + s*e, where t is the distance along the ray and s the position
            // on the edge from 0 to 1. With o (0, 0), d (1, 0), a (2, -1) and e (0, 2), denom is
            // 2, t is 4 / 2 = 2 and s is 1 / 2.
            float denom = Cross(d, e);
            if (std::fabs(denom) < 1e-12f) continue;  // parallel: grazing along an edge is no hit
            Vector2 ao = a - o;
            float t = Cross(ao, e) / denom;
            float s = Cross(ao, d) / denom;
            // With t >= best skipped, a ray through a corner shared by two edges keeps the normal
            // of the edge tested first.
            if (t < 0 || s < 0 || s > 1 || t >= best) continue;
            best = t;
            // The perpendicular may point inwards or outwards depending on the winding, so it is
            // flipped whenever it runs along the ray.
            Vector2 n{-e.y, e.x};
            n = n / n.Magnitude();
            normal = Dot(n, d) > 0 ? n * -1.0f : n;
        }
    }
    // An unbounded query has an infinite distance, which an infinite best would pass, so that case
    // is tested apart.
    if (std::isinf(best) || !(best <= distance)) return false;  // no edge met, or too far
    hit.point = o + d * best;
    hit.normal = normal;
    hit.distance = best;
    return true;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || distance < 0) return hits;
    Vector2 d = Ray2D::Normalize(direction);
    // Zero and infinite distances report fraction 0 instead of dividing by them; a hit at 2 in a
    // query of 8 reports 0.25.
    bool bounded = std::isfinite(distance) && distance > 0;
    ForEachCandidate(layerMask, [&](Collider2D& c) {
        RaycastHit2D hit;
        if (!RaycastShape(c.GetWorldShape(), origin, d, distance, hit)) return;
        hit.collider = &c;
        hit.fraction = bounded ? hit.distance / distance : 0;
        hits.push_back(std::move(hit));
    });
    SortByDistance(hits);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    std::vector<Collider2D*> out;
    ForEachCandidate(layerMask, [&](Collider2D& c) {
        if (c.OverlapPoint(point)) out.push_back(&c);
    });
    return out;
}

// No distance is involved here: among overlapping colliders the one enabled first wins.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    Vector3 o = ray.origin, d = ray.direction;
    bool finite = std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(d.x) &&
                  std::isfinite(d.y) && std::isfinite(d.z);
    if (!finite || std::isnan(distance) || distance < 0) return hits;
    bool bounded = std::isfinite(distance) && distance > 0;
    ForEachCandidate(layerMask, [&](Collider2D& c) {
        WorldShape2D shape = c.GetWorldShape();
        if (shape.kind == WorldShape2D::Kind::None) return;
        float t;
        // A ray this close to parallel would make the division by d.z below blow up, so it is
        // handled as a 2D ray, provided it lies in the shape's plane.
        if (std::fabs(d.z) < 1e-6f) {
            // Along the plane: it meets the shape where its own 2D ray does.
            if (std::fabs(o.z - shape.z) > 1e-4f) return;
            RaycastHit2D flat;
            if (!RaycastShape(shape, {o.x, o.y}, Ray2D::Normalize({d.x, d.y}), distance, flat)) return;
            t = flat.distance;
        } else {
            // The ray parameter where z reaches the shape's plane: from z -10 with d.z 0.5 to a
            // shape at z 0 it is 20. A negative value means the plane is behind the origin.
            t = (shape.z - o.z) / d.z;
            if (t < 0 || t > distance) return;
            Vector3 at = ray.GetPoint(t);
            if (!shape.Contains({at.x, at.y})) return;
        }
        // A new hit is built rather than reusing flat, so the normal keeps its default in both
        // branches.
        RaycastHit2D hit;
        hit.collider = &c;
        Vector3 at = ray.GetPoint(t);
        hit.point = {at.x, at.y};
        hit.distance = t;
        hit.fraction = bounded ? t / distance : 0;
        hits.push_back(std::move(hit));
    });
    SortByDistance(hits);
    return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int32_t layerMask) {
    auto hits = GetRayIntersectionAll(ray, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
