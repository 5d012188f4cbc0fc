// 2D physics as scripts use it: colliders added and copied with their fields, ray and point
// queries with their optional arguments, hits as values, and a camera's ray.
#include "engine/lua/LuaTestSupport.h"

using namespace engine;

namespace {

// Builds a small row of colliders in a script and then checks queries against it with one Lua
// expression each. The objects are Lua globals, so the later Eval calls can name them and compare
// a hit with the very collider that was added. A second script adds a camera whose ray is tested
// against the same wall.
class PhysicsBindingTest : public luatest::LuaTest {};

TEST_F(PhysicsBindingTest, ScriptsCastRaysAndPickPoints) {
    // Along the x axis the wall covers 3 to 5, the coin 7 to 9 and the copied wall 19 to 21. The
    // triangle lies between y = 5 and y = 7, so rays along y = 0 pass below it.
    Run(R"(
        wall = engine.SceneObject("wall")
        wall.localPosition = engine.Vector3(4, 0, 0)
        box = wall:AddComponent("BoxCollider2D")
        box.size = engine.Vector2(2, 2)
        coin = engine.SceneObject("coin")
        coin.localPosition = engine.Vector3(8, 0, 0)
        coin.layer = 9
        circle = coin:AddComponent("CircleCollider2D")
        circle.radius = 1
        shape = engine.SceneObject("shape")
        poly = shape:AddComponent("PolygonCollider2D")
        poly.points = {engine.Vector2(-1, 5), engine.Vector2(1, 5), engine.Vector2(0, 7)}
        copy = wall:Clone()
        copy.localPosition = engine.Vector3(20, 0, 0)
    )");
    // The clone is made after the size was set, so a size of 2 must have come from the original.
    EXPECT_TRUE(Eval<bool>("copy:GetComponent('BoxCollider2D').size.x == 2")) << "copies keep the fields";
    // Nearest first; the distance and mask may be left out.
    EXPECT_EQ(Eval<std::string>("engine.Physics2D.Raycast(engine.Vector2(0, 0), engine.Vector2(1, 0)).collider.sceneObject.name"),
              "wall");
    EXPECT_EQ(Eval<float>("engine.Physics2D.Raycast(engine.Vector2(0, 0), engine.Vector2(1, 0)).point.x"), 3);
    // The hit lies 3 units along a ray of length 10, so the fraction is 3 / 10.
    EXPECT_EQ(Eval<float>("engine.Physics2D.Raycast(engine.Vector2(0, 0), engine.Vector2(1, 0), 10).fraction"), 0.3f);
    // Without a distance the ray also reaches the copy at x = 19, which makes three hits: wall,
    // coin and copy.
    EXPECT_EQ(Eval<int>("#engine.Physics2D.RaycastAll(engine.Vector2(0, 0), engine.Vector2(1, 0))"), 3);
    // nil stands for the omitted distance so that a mask can follow. Only the coin is on layer 9.
    EXPECT_EQ(Eval<int>("#engine.Physics2D.RaycastAll(engine.Vector2(0, 0), engine.Vector2(1, 0), nil, 1 << 9)"), 1);
    // The wall starts at x = 3, beyond the ray's length of 2.
    EXPECT_TRUE(Eval<bool>("engine.Physics2D.Raycast(engine.Vector2(0, 0), engine.Vector2(1, 0), 2).collider == nil"))
        << "a miss is a hit without collider";
    EXPECT_TRUE(Eval<bool>("engine.Physics2D.OverlapPoint(engine.Vector2(0, 6)) == poly"));
    EXPECT_TRUE(Eval<bool>("engine.Physics2D.OverlapPoint(engine.Vector2(0, 8)) == nil"));
    EXPECT_EQ(Eval<int>("#engine.Physics2D.OverlapPointAll(engine.Vector2(4.5, 0))"), 1);
    EXPECT_TRUE(Eval<bool>("box:OverlapPoint(engine.Vector2(4.5, 0.5))"));
    EXPECT_TRUE(Eval<bool>("engine.Physics2D.DefaultRaycastLayers == ~(1 << 2)"));

    // A camera's ray through the screen's centre meets the wall's plane inside it.
    Run(R"(
        Screen = engine.Screen
        local cam = engine.SceneObject("cam")
        cam.localPosition = engine.Vector3(4, 0, -10)
        camera = cam:AddComponent("Camera")
        ray = camera:ScreenPointToRay(engine.Vector3(camera.pixelWidth / 2, camera.pixelHeight / 2, 0))
    )");
    EXPECT_EQ(Eval<float>("ray.direction.z"), 1);
    EXPECT_EQ(Eval<std::string>("engine.Physics2D.GetRayIntersection(ray).collider.sceneObject.name"), "wall");
    // The direction (0, 3) is brought to length 1, so two units from (1, 1) end at y = 3. With the
    // raw direction it would be 1 + 2 * 3 = 7.
    EXPECT_EQ(Eval<float>("engine.Ray2D(engine.Vector2(1, 1), engine.Vector2(0, 3)):GetPoint(2).y"), 3);
}

}  // namespace
