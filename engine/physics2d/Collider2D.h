#pragma once
// 2D colliders: shapes in the xy plane that ray and point queries (Physics2D) find. There is no
// simulation: colliders only answer queries.
//
// A collider describes its shape in its object's local space, moved by `offset`; the world
// shape is that outline carried through the object's transform (position, rotation, scale,
// and the parents'), taken in the xy plane at the object's world z. A box is its four corners
// carried over (so it stays exact when rotated or scaled unevenly), a polygon its points, a
// circle its centre with the radius scaled by the larger of the object's x and y scales (a
// circle stays round). A collider takes part while it is enabled and its object is active;
// the object's layer (SceneObject::GetLayer) is matched against a query's layer mask.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// A collider's shape in world space at the moment it was asked for.
struct WorldShape2D {
    enum class Kind { None, Polygon, Circle };
    Kind kind = Kind::None;  // None: degenerate (no points, zero size or scale): nothing is hit
    std::vector<Vector2> points;  // Polygon: the outline in order
    Vector2 center;               // Circle
    float radius = 0;
    float z = 0;  // the plane the shape lies in (its object's world z)

    bool Contains(Vector2 p) const;
};

class Collider2D : public Component {
public:
    // Moves the shape in the object's local space.
    Vector2 offset;
    // Trigger colliders are found by queries only while Physics2D::queriesHitTriggers is set.
    bool isTrigger = false;

    virtual WorldShape2D GetWorldShape() const = 0;
    bool OverlapPoint(Vector2 point) const { return GetWorldShape().Contains(point); }

    // Enabled colliders on active objects, in the order they were enabled.
    static const std::vector<Collider2D*>& AllColliders();

    ~Collider2D() override;

protected:
    template <class C, class D>
    static void DescribeColliderFields(D& d) {
        d.Field("offset", static_cast<Vector2 C::*>(&Collider2D::offset));
        d.Field("isTrigger", static_cast<bool C::*>(&Collider2D::isTrigger));
    }
    // A local outline carried into world space.
    WorldShape2D PolygonFromLocal(const std::vector<Vector2>& local) const;
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "engine.BoxCollider2D";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeColliderFields<BoxCollider2D>(d);
        d.Field("size", &BoxCollider2D::size);
    }
    // Width and height around offset, in local units.
    Vector2 size{1, 1};
    WorldShape2D GetWorldShape() const override;
};

class CircleCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "engine.CircleCollider2D";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeColliderFields<CircleCollider2D>(d);
        d.Field("radius", &CircleCollider2D::radius);
    }
    float radius = 0.5f;
    WorldShape2D GetWorldShape() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    static constexpr const char* kTypeName = "engine.PolygonCollider2D";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeColliderFields<PolygonCollider2D>(d);
        d.Field("points", &PolygonCollider2D::points);
    }
    // The outline in local units (offset added), in order around it; it may be concave but must
    // not cross itself. Fewer than three points make no shape.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    WorldShape2D GetWorldShape() const override;
};

}  // namespace engine
