/*
 * Keeps the list of enabled colliders and turns a collider's local outline into a world shape that
 * can be tested for points. Enabling appends to the list, disabling or destruction removes from
 * it, so its order is the order of enabling. Boxes and polygons go through PolygonFromLocal while
 * circles compute their own shape, rebuilt on each GetWorldShape call. An outline that can't be
 * used comes back with kind None, which contains no point.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

std::vector<Collider2D*>& Enabled() {
    static std::vector<Collider2D*> list;
    return list;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area; zero for an outline that encloses nothing.
float DoubleArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a;
}

}  // namespace

bool WorldShape2D::Contains(Vector2 p) const {
    if (!Finite(p)) return false;
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Circle: {
            Vector2 d = p - center;
            return d.x * d.x + d.y * d.y <= radius * radius;
        }
        case Kind::Polygon: {
            // Even-odd crossings of a ray towards +x; a point on the outline counts as inside.
            bool inside = false;
            // j trails i by one and starts at the last point, so the closing edge is tested too.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                Vector2 a = points[j], b = points[i];
                Vector2 e = b - a;
                float cross = e.x * (p.y - a.y) - e.y * (p.x - a.x);
                bool within = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
                              p.y <= std::max(a.y, b.y);
                // cross is the distance from the edge's line times the edge's length, so the
                // tolerance grows with the length: an edge 10 long allows 1e-5, which is 1e-6 of
                // distance.
                if (within && std::fabs(cross) <= 1e-6f * std::max(1.0f, e.Magnitude())) return true;
                // The strict comparison on both ends counts a shared corner once and skips
                // horizontal edges, so the division below never has a zero divisor.
                if ((a.y > p.y) != (b.y > p.y)) {
                    float x = a.x + (p.y - a.y) / (b.y - a.y) * e.x;
                    if (p.x < x) inside = !inside;
                }
            }
            return inside;
        }
    }
    return false;
}

const std::vector<Collider2D*>& Collider2D::AllColliders() { return Enabled(); }

Collider2D::~Collider2D() { std::erase(Enabled(), this); }

void Collider2D::OnEnable() {
    // Erasing first keeps a collider from being listed twice if it is enabled again; it moves to
    // the end.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void Collider2D::OnDisable() { std::erase(Enabled(), this); }

WorldShape2D Collider2D::PolygonFromLocal(const std::vector<Vector2>& local) const {
    WorldShape2D shape;
    SceneObject* o = GetSceneObject();
    if (!o || local.size() < 3) return shape;
    shape.points.reserve(local.size());
    for (Vector2 l : local) {
        Vector3 w = o->TransformPoint(Vector3(l.x + offset.x, l.y + offset.y, 0));
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) return {};
        shape.points.emplace_back(w.x, w.y);
    }
    // The area's sign follows the winding (a unit box from BoxCollider2D gives -2), hence fabs.
    // The negated test also rejects NaN.
    if (!(std::fabs(DoubleArea(shape.points)) > 1e-12f)) return {};
    shape.kind = WorldShape2D::Kind::Polygon;
    shape.z = o->GetPosition().z;
    return shape;
}

WorldShape2D BoxCollider2D::GetWorldShape() const {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    return PolygonFromLocal({{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}});
}

WorldShape2D PolygonCollider2D::GetWorldShape() const { return PolygonFromLocal(points); }

WorldShape2D CircleCollider2D::GetWorldShape() const {
    WorldShape2D shape;
    SceneObject* o = GetSceneObject();
    if (!o) return shape;
    Vector3 c = o->TransformPoint(Vector3(offset.x, offset.y, 0));
    Vector3 s = o->GetLossyScale();
    // Absolute values keep a mirrored object's radius positive: 0.5 under scale (2, -3) gives 1.5.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) return shape;
    shape.kind = WorldShape2D::Kind::Circle;
    shape.center = {c.x, c.y};
    shape.radius = r;
    shape.z = c.z;
    return shape;
}

}  // namespace engine
