// CSTool's object, position and picking helpers against real cameras, laid-out canvases and
// colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/lua/Lua.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/Startup.h"
#include "framework/battle/Shaker.h"
#include "framework/text/CSTool.h"
#include "support/EngineFixture.h"

using Marrowby::CSTool;
using namespace engine;

namespace {

// An 800 x 600 screen; the scene camera at z -10 shows world x -5..5, y -3.75..3.75 (80 pixels a
// unit, the origin at the screen's centre).
class CSToolTransformTest : public testsupport::EngineTest {
protected:
    // The base set-up and the framework come first, then the screen size, which the camera's and
    // the canvas's conversions rely on.
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
        Screen::SetSize(800, 600);
        auto* o = SceneObject::Create("Main Camera");
        o->localPosition = {0, 0, -10};
        camera = o->AddComponent<CameraComponent>();
        // Half the visible height: 7.5 units over 600 pixels is 80 pixels a unit, and 800 / 80
        // gives the 10 units of width.
        camera->orthographicSize = 3.75f;
        canvas = uitest::MakeCanvas("Canvas");
        // One frame lets the canvas be laid out before a test converts positions with it.
        Step();
    }
    CameraComponent* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CSToolTransformTest, AnglesAndDistances) {
    struct Case {
        float sx, sy, ex, ey;
        float angle, distance;
    };
    // Angles run from -90 up to 270 degrees, with a half turn added for targets to the left. From
    // (1, 1) to (-2, -3) the offsets are -3 and -4: atan(4 / 3) is 53.13, plus 180 is 233.13.
    // Straight below reads 270, while anything below right is negative.
    const Case cases[] = {
        {0, 0, 0, 5, 90, 5},     // straight above
        {0, 0, -3, 0, 180, 3},   // to the left
        {0, 0, 4, 0, 0, 4},      // to the right
        {0, 0, 0, -2, 270, 2},   // straight below
        {1, 1, 4, 5, 53.130100f, 5},
        {1, 1, -2, -3, 233.130100f, 5},
        {0, 0, 3, -3, -45, 4.2426405f},  // below right: the range starts at -90
    };
    for (const auto& c : cases) {
        float angle = 0, distance = 0;
        CSTool::CalcAngelAndDistance(c.sx, c.sy, c.ex, c.ey, angle, distance);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.ex << "," << c.ey;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.ex << "," << c.ey;
        EXPECT_FLOAT_EQ(CSTool::DistanceFromPointToPoint(c.sx, c.sy, c.ex, c.ey), c.distance);
    }
    // The distance starts at 1 so that the 0 expected below must have been written by the call.
    float angle = 0, distance = 1;
    CSTool::CalcAngelAndDistance(2, 2, 2, 2, angle, distance);
    // NaN compares unequal even to itself, so it needs isnan and not an equality check.
    EXPECT_TRUE(std::isnan(angle)) << "two equal points have no direction";
    EXPECT_EQ(distance, 0);
}

TEST_F(CSToolTransformTest, ScreenWorldAndCanvasPositions) {
    // An overlay canvas scaled to a 400 x 300 reference: canvas units are 2 pixels, its local
    // origin at the screen's centre.
    auto* scaler = canvas->GetSceneObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // 800 / 400 and 600 / 300 are both 2, so the scale is the same whichever axis the scaler goes
    // by.
    scaler->referenceResolution = {400, 300};
    Step();
    // From the centre (400, 300) the offset is (200, 150) pixels, or (100, 75) canvas units. The
    // incoming z of 7 is dropped.
    Vector3 ui = CSTool::GetUIPosByScreenPos(canvas, {600, 450, 7});
    EXPECT_FLOAT_EQ(ui.x, 100);
    EXPECT_FLOAT_EQ(ui.y, 75);
    EXPECT_EQ(ui.z, 0);
    float x = 0, y = 0;
    // Left of and below the centre the results go negative: (200 - 400) / 2 is -100 and (150 -
    // 300) / 2 is -75.
    CSTool::GetUIPosXYByScreenPos(canvas, 200, 150, x, y);
    EXPECT_FLOAT_EQ(x, -100);
    EXPECT_FLOAT_EQ(y, -75);

    // World (2.5, 1.875) is screen (600, 450): canvas (100, 75).
    Vector2 p = CSTool::WorldPosToUIPos(camera, {2.5f, 1.875f, 0}, canvas);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 75);
    auto* enemy = SceneObject::Create("enemy");
    // World x -2.5 is pixel 400 - 200 = 200, hence canvas x -100. The z of 3 has no effect under
    // an orthographic camera.
    enemy->localPosition = {-2.5f, 0, 3};
    CSTool::TransWorldPosToUIPos(camera, enemy, canvas, x, y);
    EXPECT_FLOAT_EQ(x, -100);
    EXPECT_FLOAT_EQ(y, 0);

    // Back: a UI element's world point (screen pixels for an overlay) to the scene.
    Vector3 w = CSTool::UIPosToWorldPos(camera, {600, 450, 0}, canvas);
    EXPECT_FLOAT_EQ(w.x, 2.5f);
    EXPECT_FLOAT_EQ(w.y, 1.875f);
    // The screen's lower left corner is 400 and 300 pixels from the centre, which at 80 a unit is
    // (-5, -3.75).
    CSTool::ScreenToWorldPoint(camera, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, -5);
    EXPECT_FLOAT_EQ(y, -3.75f);

    // Nothing to convert with: zeros, no crash.
    p = CSTool::WorldPosToUIPos(nullptr, {1, 1, 1}, canvas);
    EXPECT_EQ(p.x, 0);
    ui = CSTool::GetUIPosByScreenPos(nullptr, {1, 1, 1});
    EXPECT_EQ(ui.x, 0);
}

TEST_F(CSToolTransformTest, ThePickUnderThePointerIsNamed) {
    auto* hero = SceneObject::Create("hero");
    // Two units a side around the origin cover pixels 320 to 480 across and 220 to 380 up.
    hero->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* coin = SceneObject::Create("coin");
    coin->localPosition = {3, 0, 0};
    // Centred on pixel 400 + 3 * 80 = 640 with a radius of 40, so it ends at 680 and the mouse at
    // 700 misses it.
    coin->AddComponent<CircleCollider2D>()->radius = 0.5f;
    struct Case {
        const char* what;
        bool touch;  // a finger down, else the mouse moved there
        Vector2 at;
        const char* name;
    };
    const Case cases[] = {
        {"the mouse over the hero", false, {400, 300}, "hero"},
        {"a finger on the coin", true, {400 + 240, 300}, "coin"},
        {"a finger on nothing", true, {100, 100}, ""},
        {"the mouse beside the coin", false, {400 + 300, 300}, ""},
    };
    for (const auto& c : cases) {
        if (c.touch) Input::InjectPointer(1, TouchPhase::Began, c.at);
        else Input::InjectMouseMove(c.at);
        // Injected input is given a frame to arrive before the pick reads the pointer.
        Step();
        EXPECT_EQ(CSTool::GetRaycastName(camera), c.name) << c.what;
        // The finger is lifted and two frames pass, so that it is not still down when the next
        // case uses the mouse.
        if (c.touch) Input::InjectPointer(1, TouchPhase::Ended, c.at);
        Step(2);
    }
    EXPECT_EQ(CSTool::GetRaycastName(nullptr), "");
}

TEST_F(CSToolTransformTest, ObjectsAndContent) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", root);
    auto* off = SceneObject::Create("off", root);
    // The root carries one as well, so the counts below show that the search includes the object
    // it starts from.
    for (auto* o : {root, child, off}) o->AddComponent<Marrowby::TransShaker>();
    off->SetActive(false);
    EXPECT_EQ(CSTool::GetComponentsInChildren(root, "TransShaker", false).size(), 2u);
    EXPECT_EQ(CSTool::GetComponentsInChildren(root, "TransShaker", true).size(), 3u);
    EXPECT_TRUE(CSTool::GetComponentsInChildren(root, "engine.Image", true).empty());

    // A fitted content rectangle is resized at once, before the frame's layout.
    auto* content = SceneObject::Create("content", canvas->GetSceneObject());
    auto* rect = uitest::Place(content, {0, 0, 10, 10});
    content->AddComponent<VerticalLayoutGroup>();
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        auto* item = uitest::Place(SceneObject::Create("item", content), {0, 0, 10, 10});
        // The preferred height of 20 differs from the placed height of 10, so the sum below
        // reveals which one the layout used.
        item->GetSceneObject()->AddComponent<LayoutElement>()->SetPreferredHeight(20);
    }
    CSTool::ResizeContent(content);
    // Three items of 20 make 60, up from the 10 the rectangle was placed with. No step has run
    // since, so ResizeContent did the layout itself.
    EXPECT_FLOAT_EQ(rect->GetRect().height, 60);

    CSTool::DestoryObj(root);
    // The object still exists after the destroy request, so a handle can be taken even now; it
    // goes empty when the frame ends.
    Handle<SceneObject> h(root);
    EXPECT_TRUE(h) << "destroyed at the end of the frame";
    Step();
    EXPECT_FALSE(h);
}

TEST_F(CSToolTransformTest, ScriptsReachTheOneTable) {
    lua::State lua;
    // Output parameters come back to Lua as extra return values. A failing assert raises an error,
    // which ends the script and arrives here as r.error. Pixel (400, 300) is the screen's centre
    // and so world (0, 0), and the pick is empty because this scene has no colliders.
    auto r = lua.Run(R"(
        local a, d = Marrowby.CSTool.CalcAngelAndDistance(0, 0, -3, 0)
        assert(a == 180 and d == 3, a .. ' ' .. d)
        assert(Marrowby.CSTool.ReplaceStr('aXb', 'X', '-') == 'a-b', 'the chat members are still there')
        local x, y = Marrowby.CSTool.ScreenToWorldPoint(engine.Camera.main, 400, 300)
        assert(x == 0 and y == 0)
        assert(Marrowby.CSTool.GetRaycastName(engine.Camera.main) == '')
    )",
                     "cstool");
    EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
