// 2D ray and point queries against colliders on real scene objects: layers, nearest first,
// shapes carried through rotation and scale, rays starting inside, triggers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// These two numbers must match the keys given to LayerMask::Configure in SetUp: Make places
// objects by number, while the tests build their masks from the names "Ground" and "Characters".
constexpr int kGround = 8;
constexpr int kCharacters = 9;

class Physics2DTest : public testsupport::EngineTest {
protected:
    // ShapesFollowTheirObjectsTransform also calls this by hand before each of its cases, so it
    // has to work when run repeatedly within one test.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(LayerMask::Configure(nlohmann::json{{"8", "Ground"}, {"9", "Characters"}}, error)) << error;
    }
    // Returns the new collider so that the caller can set its shape in the same statement. Left
    // alone, a box is one unit on a side: the wall at x 4 is met at 3.5.
    template <class C>
    C* Make(const std::string& name, Vector3 at, int layer = 0) {
        auto* o = SceneObject::Create(name);
        o->localPosition = at;
        o->SetLayer(layer);
        return o->AddComponent<C>();
    }
    // A miss gives the empty string, which lets the case tables write "" for "nothing hit".
    static std::string Name(const RaycastHit2D& h) { return h ? h.collider->GetSceneObject()->GetName() : ""; }
    // Joins the names with single spaces in the order of the results, so one string comparison
    // checks both which colliders were found and their order. Object names must hold no spaces, or
    // taking the first word as the nearest hit would fail.
    static std::string Names(const std::vector<RaycastHit2D>& hits) {
        std::string s;
        for (auto& h : hits) s += (s.empty() ? "" : " ") + Name(h);
        return s;
    }
    static std::string Names(const std::vector<Collider2D*>& cs) {
        std::string s;
        for (auto* c : cs) s += (s.empty() ? "" : " ") + c->GetSceneObject()->GetName();
        return s;
    }
};

// A row along +x: a wall on Ground at x 4, a character on Characters at x 8, a trigger at 12,
// a circle on "Ignore Raycast" at 2 (found only when the mask asks for it).
TEST_F(Physics2DTest, RaysFindLayeredCollidersNearestFirst) {
    // The character is made before the wall that stands in front of it, so an answer in creation
    // order would fail the nearest-first cases.
    Make<BoxCollider2D>("character", {8, 0}, kCharacters);
    Make<BoxCollider2D>("wall", {4, 0}, kGround);
    Make<CircleCollider2D>("ignored", {2, 0}, Physics2D::IGNORE_RAYCAST_LAYER);
    Make<BoxCollider2D>("trigger", {12, 0})->isTrigger = true;
    Step();
    const int32_t ground = LayerMask::GetMask({"Ground"});
    const int32_t characters = LayerMask::GetMask({"Characters"});
    struct Case {
        const char* what;
        Vector2 origin, direction;
        float distance;
        int32_t mask;
        const char* all;  // RaycastAll, nearest first
    };
    // The faces towards x 0 are at 3.5 (wall), 7.5 (character) and 11.5 (trigger). So 7.4 stops
    // just short of the character and 7.6 just reaches it, while 3.5 shows that the end of the
    // range counts. With direction (5, 0), a distance multiplied by the vector's length would
    // reach 38 and wrongly add the trigger.
    const Case cases[] = {
        {"default mask: all but Ignore Raycast", {0, 0}, {1, 0}, Physics2D::UNBOUNDED,
         Physics2D::DEFAULT_RAYCAST_LAYERS, "wall character trigger"},
        {"every layer", {0, 0}, {1, 0}, Physics2D::UNBOUNDED, Physics2D::ALL_LAYERS, "ignored wall character trigger"},
        {"the mask leaves the wall out", {0, 0}, {1, 0}, Physics2D::UNBOUNDED, characters, "character"},
        {"two layers", {0, 0}, {1, 0}, Physics2D::UNBOUNDED, ground | characters, "wall character"},
        {"the distance stops short of the character", {0, 0}, {1, 0}, 7.4f, Physics2D::DEFAULT_RAYCAST_LAYERS, "wall"},
        {"the distance reaches exactly the wall's face", {0, 0}, {1, 0}, 3.5f, ground, "wall"},
        {"the direction need not be unit", {0, 0}, {5, 0}, 7.6f, Physics2D::DEFAULT_RAYCAST_LAYERS, "wall character"},
        {"from the far side, nearest is the trigger", {20, 0}, {-1, 0}, Physics2D::UNBOUNDED,
         Physics2D::DEFAULT_RAYCAST_LAYERS, "trigger character wall"},
        {"pointing away", {0, 0}, {-1, 0}, Physics2D::UNBOUNDED, Physics2D::ALL_LAYERS, ""},
        {"passing above", {0, 1}, {1, 0}, Physics2D::UNBOUNDED, Physics2D::ALL_LAYERS, ""},
        {"an empty mask", {0, 0}, {1, 0}, Physics2D::UNBOUNDED, 0, ""},
        {"a negative distance", {0, 0}, {1, 0}, -1, Physics2D::ALL_LAYERS, ""},
        {"a non-finite origin", {NAN, 0}, {1, 0}, Physics2D::UNBOUNDED, Physics2D::ALL_LAYERS, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask)), c.all) << c.what;
        // Raycast must agree with the first entry of RaycastAll. For one name or none, find
        // returns npos and substr keeps the whole string, so "" still stands for a miss.
        std::string all = c.all;
        EXPECT_EQ(Name(Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask)), all.substr(0, all.find(' ')))
            << c.what;
    }
    // What a hit tells: the wall's face at x 3.5, facing the ray.
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, ground);
    // Stops here on a miss, since the checks below read the hit's fields.
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit.point.x, 3.5f);
    EXPECT_FLOAT_EQ(hit.point.y, 0);
    EXPECT_FLOAT_EQ(hit.normal.x, -1);
    EXPECT_FLOAT_EQ(hit.normal.y, 0);
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    // The fraction is the distance divided by the length of the cast: 3.5 / 10 = 0.35. An
    // unbounded cast has no length to take a share of and reports 0, as the next check shows.
    EXPECT_FLOAT_EQ(hit.fraction, 0.35f);
    EXPECT_FLOAT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::UNBOUNDED, ground).fraction, 0);

    // The switch takes effect on the very next query, with no Step between. By default the same
    // ray would list the trigger first.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics2D::RaycastAll({20, 0}, {-1, 0})), "character wall");
}

// One collider per case, the ray from the left along +x at height y; where it hits and the
// normal it sees show that the world shape follows the transform.
TEST_F(Physics2DTest, ShapesFollowTheirObjectsTransform) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; whatever a shape
        // needs is written inside its own lambda.
        void (*make)(SceneObject*);
        float y;
        bool hit;
        float x, nx, ny;  // hit point's x and normal
    };
    const float r2 = std::sqrt(2.0f);
    // The expected values follow from plain geometry. The circle of radius 2 met at y √2 has its
    // left side at x = -√(4 - 2) = -√2, and the normal is that point divided by the radius,
    // (-1/√2, 1/√2). The triangle's upper edge runs along y = x, so the ray at y 1 meets it at x
    // 1, with the normal pointing up and left.
    const Case cases[] = {
        {"a box", [](SceneObject* o) { o->AddComponent<BoxCollider2D>()->size = {2, 2}; }, 0, true, -1, -1, 0},
        {"a box rotated 45 degrees meets the ray with its corner",
         [](SceneObject* o) {
             // Turned by 45 degrees, the box is a diamond with corners √2 from its centre. Its
             // upper left edge is x = -√2 + y, so at y 0.5 the hit lies near x -0.914 and the
             // normal points up and left.
             o->AddComponent<BoxCollider2D>()->size = {2, 2};
             o->SetLocalEulerAngles({0, 0, 45});
         },
         0.5f, true, -r2 + 0.5f, -1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f)},
        {"a box scaled 3 wide",
         [](SceneObject* o) {
             // The half width of 1 becomes 3 under the scale, which puts the left face at x -3.
             o->AddComponent<BoxCollider2D>()->size = {2, 2};
             o->localScale = {3, 1, 1};
         },
         0, true, -3, -1, 0},
        {"a box's offset moves it",
         [](SceneObject* o) {
             // With the offset the box covers y 4 to 6. Without it the box would end at y 1 and
             // the ray at y 5 would miss.
             auto* b = o->AddComponent<BoxCollider2D>();
             b->size = {2, 2};
             b->offset = {0, 5};
         },
         5, true, -1, -1, 0},
        {"a box under a rotated, scaled parent",
         [](SceneObject* o) {
             // The parent's scale doubles the child's offset to (2, 0) and the quarter turn
             // carries it to (0, 2). The unit box grows to 2 units, so it covers y 1 to 3 with its
             // left face at x -1.
             auto* parent = SceneObject::Create("parent");
             parent->localScale = {2, 2, 1};
             parent->SetLocalEulerAngles({0, 0, 90});
             o->SetParent(parent, false);
             o->localPosition = {1, 0, 0};  // at world (0, 2) once the parent turns and scales it
             o->AddComponent<BoxCollider2D>()->size = {1, 1};
         },
         2, true, -1, -1, 0},
        {"a circle", [](SceneObject* o) { o->AddComponent<CircleCollider2D>()->radius = 2; }, 0, true, -2, -1, 0},
        {"a circle met off its centre", [](SceneObject* o) { o->AddComponent<CircleCollider2D>()->radius = 2; },
         std::sqrt(2.0f), true, -std::sqrt(2.0f), -1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f)},
        {"a circle scaled unevenly takes the larger scale",
         [](SceneObject* o) {
             // A circle stays a circle under uneven scale: the radius becomes 1 * 3, giving a hit
             // at x -3. Taking the x scale would give -1, and the average of the two would give
             // -2.
             o->AddComponent<CircleCollider2D>()->radius = 1;
             o->localScale = {1, 3, 1};
         },
         0, true, -3, -1, 0},
        {"a concave polygon (a U open at the top): its near arm",
         [](SceneObject* o) {
             // The near arm covers x -3 to -1 up to y 3, so a ray at y 2 stops at its outer side.
             o->AddComponent<PolygonCollider2D>()->points = {{-3, -3}, {-3, 3}, {-1, 3}, {-1, -1},
                                                              {1, -1},  {1, 3},  {3, 3},  {3, -3}};
         },
         2, true, -3, -1, 0},
        {"a concave polygon: above its arms nothing", [](SceneObject* o) {
             // The arms end at y 3, so the ray at 3.5 passes over them.
             o->AddComponent<PolygonCollider2D>()->points = {{-3, -3}, {-3, 3}, {-1, 3}, {-1, -1},
                                                              {1, -1},  {1, 3},  {3, 3},  {3, -3}};
         },
         3.5f, false, 0, 0, 0},
        {"a triangle", [](SceneObject* o) { o->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 2}, {2, -2}}; },
         1, true, 1, -1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f)},
        {"a box of zero scale is no shape",
         [](SceneObject* o) {
             // The ray runs straight through the object's position, so a box shrunk to a point
             // must be left out altogether and not be hit at that point.
             o->AddComponent<BoxCollider2D>();
             o->localScale = {0, 0, 0};
         },
         0, false, 0, 0, 0},
        {"a polygon of two points is no shape",
         [](SceneObject* o) { o->AddComponent<PolygonCollider2D>()->points = {{0, -1}, {0, 1}}; }, 0, false, 0, 0, 0},
        {"a disabled collider", [](SceneObject* o) { o->AddComponent<BoxCollider2D>()->SetEnabled(false); }, 0, false, 0,
         0, 0},
        {"an inactive object",
         [](SceneObject* o) {
             o->AddComponent<BoxCollider2D>();
             o->SetActive(false);
         },
         0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a scene without the earlier shapes: a box left at the origin would be
        // struck by the rays at y 0 that expect no hit.
        SetUp();
        c.make(SceneObject::Create("shape"));
        // No Step runs after the shape is made, so the ray has to see transforms, sizes and
        // disabled states set in this same frame. It starts at x -10, hence the expected distance
        // of x + 10.
        auto hit = Physics2D::Raycast({-10, c.y}, {1, 0});
        ASSERT_EQ(static_cast<bool>(hit), c.hit) << c.what;
        // For a miss the table holds placeholder zeros, so the point and normal are compared only
        // when a hit is expected.
        if (c.hit) {
            EXPECT_NEAR(hit.point.x, c.x, 1e-4) << c.what;
            EXPECT_NEAR(hit.point.y, c.y, 1e-4) << c.what;
            EXPECT_NEAR(hit.distance, c.x + 10, 1e-4) << c.what;
            EXPECT_NEAR(hit.normal.x, c.nx, 1e-4) << c.what;
            EXPECT_NEAR(hit.normal.y, c.ny, 1e-4) << c.what;
        }
    }
}

// The room covers x -2 to 2 and the ray starts at x 1. The room therefore counts as hit at
// distance 0, ahead of the circle beyond it, and its normal is the reversed ray direction instead
// of that of a face.
TEST_F(Physics2DTest, ARayStartingInsideHitsAtItsOrigin) {
    Make<BoxCollider2D>("room", {0, 0})->size = {4, 4};
    Make<CircleCollider2D>("beyond", {6, 0});
    Step();
    auto hits = Physics2D::RaycastAll({1, 0}, {1, 0});
    EXPECT_EQ(Names(hits), "room beyond");
    ASSERT_FALSE(hits.empty());
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_FLOAT_EQ(hits[0].point.x, 1);
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1);  // against the direction

    // With the switch off, the room is skipped entirely: the ray leaving through its face at x 2
    // does not count as a hit either.
    Physics2D::queriesStartInColliders = false;
    EXPECT_EQ(Names(Physics2D::RaycastAll({1, 0}, {1, 0})), "beyond");
    // Set back to true because the last checks of this test expect a hit for a ray starting inside
    // the U's base.
    Physics2D::queriesStartInColliders = true;

    // In the gap of a U (outside its outline, inside its bounds) a ray starts outside.
    auto* u = Make<PolygonCollider2D>("u", {0, 20});
    // Placed at y 20, the U has its gap at x -1 to 1, y 19 to 23, and its base at y 17 to 19. From
    // (0, 22) the right arm's inner side is 1 unit away, while (0, 18) lies in solid material.
    u->points = {{-3, -3}, {-3, 3}, {-1, 3}, {-1, -1}, {1, -1}, {1, 3}, {3, 3}, {3, -3}};
    auto gap = Physics2D::Raycast({0, 22}, {1, 0});
    EXPECT_EQ(Name(gap), "u");
    EXPECT_FLOAT_EQ(gap.distance, 1);
    EXPECT_FLOAT_EQ(gap.normal.x, -1);
    EXPECT_EQ(Name(Physics2D::Raycast({0, 18}, {1, 0})), "u");  // in its base: inside
    EXPECT_FLOAT_EQ(Physics2D::Raycast({0, 18}, {1, 0}).distance, 0);
}

TEST_F(Physics2DTest, AZeroDirectionAndOverlapPointTestThePointAlone) {
    // The box covers x -2 to 2 and the circle x 0 to 2, so (2, 0) lies on the border of both, and
    // borders count as inside. Where both are found, "back", made first and on the lower layer, is
    // listed first.
    Make<BoxCollider2D>("back", {0, 0})->size = {4, 4};
    auto* front = Make<CircleCollider2D>("front", {1, 0}, kCharacters);
    front->radius = 1;
    Make<BoxCollider2D>("away", {10, 0});
    Step();
    struct Case {
        const char* what;
        Vector2 point;
        int32_t mask;
        const char* all;
    };
    const Case cases[] = {
        {"inside both", {1.5f, 0}, Physics2D::DEFAULT_RAYCAST_LAYERS, "back front"},
        {"inside one", {-1.5f, 0}, Physics2D::DEFAULT_RAYCAST_LAYERS, "back"},
        {"on the box's edge", {2, 0}, Physics2D::DEFAULT_RAYCAST_LAYERS, "back front"},
        {"the mask picks the circle", {1.5f, 0}, LayerMask::GetMask({"Characters"}), "front"},
        {"outside all", {5, 5}, Physics2D::DEFAULT_RAYCAST_LAYERS, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.point, c.mask)), c.all) << c.what;
        // A zero direction turns the cast into a point test even with an unbounded distance, so it
        // must give the same list as OverlapPointAll.
        EXPECT_EQ(Names(Physics2D::RaycastAll(c.point, {0, 0}, Physics2D::UNBOUNDED, c.mask)), c.all) << c.what;
        // OverlapPoint returns null when nothing covers the point, which is mapped to "" to match
        // the table.
        Collider2D* first = Physics2D::OverlapPoint(c.point, c.mask);
        std::string all = c.all;
        EXPECT_EQ(first ? first->GetSceneObject()->GetName() : "", all.substr(0, all.find(' '))) << c.what;
    }
    // A collider gone since the last frame is found no more.
    Destroy(front->GetSceneObject());
    // Checked before and after a Step: the destroyed circle must vanish from queries at once and
    // stay gone once the frame has run.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.5f, 0})), "back");
    Step();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.5f, 0})), "back");
}

TEST_F(Physics2DTest, AWorldRayMeetsEachColliderInItsOwnPlane) {
    Make<BoxCollider2D>("near", {0, 0, 2});
    Make<BoxCollider2D>("far", {0, 0, 5});
    Make<BoxCollider2D>("behind", {0, 0, -20});
    Make<BoxCollider2D>("aside", {3, 0, 1});
    Step();
    // From z -10 along +z, the planes at z 2 and z 5 are 12 and 15 units away. "aside" covers x
    // 2.5 to 3.5, so a ray at x 0 crosses its plane without touching it.
    auto hits = Physics2D::GetRayIntersectionAll(Ray({0, 0, -10}, {0, 0, 1}));
    EXPECT_EQ(Names(hits), "near far");  // not the one behind the origin
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[0].distance, 12);
    EXPECT_FLOAT_EQ(hits[0].point.x, 0);
    // A range of 13 keeps the plane at 12 and drops the one at 15.
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll(Ray({0, 0, -10}, {0, 0, 1}), 13)), "near");
    // A slanted ray crosses z 1 at x 3: only "aside" is there.
    EXPECT_EQ(Name(Physics2D::GetRayIntersection(Ray({0, 0, 0}, {3, 0, 1}))), "aside");
}

}  // namespace
