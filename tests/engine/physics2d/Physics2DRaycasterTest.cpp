// Touches reaching world objects through a camera's Physics2DRaycaster, with the UI above them.
#include <gtest/gtest.h>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventTestSupport.h"

using namespace engine;
using uitest::Tapper;

namespace {

// An 800 x 600 screen; the camera at z -10 sees world x -5..5 (ortho size 3.75 is half of 7.5
// units of height, so one unit is 80 pixels) with the world origin at the screen's centre.
class Physics2DRaycasterTest : public uitest::TouchTest {
public:
    using TouchTest::Touchable;
    void SetUp() override {
        TouchTest::SetUp();
        Screen::SetSize(800, 600);
        auto* camObject = SceneObject::Create("Main Camera");
        camObject->localPosition = {0, 0, -10};
        camera = camObject->AddComponent<CameraComponent>();
        camera->orthographicSize = 3.75f;
        raycaster = camObject->AddComponent<Physics2DRaycaster>();
    }
    // A world "sprite": a box collider of `size` units at `at`, with a pointer recorder.
    Tapper* WorldSprite(const std::string& name, Vector3 at, Vector2 size, int sortingOrder = 0) {
        auto* o = SceneObject::Create(name);
        o->localPosition = at;
        o->AddComponent<BoxCollider2D>()->size = size;
        o->AddComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder);
        auto* t = o->AddComponent<Tapper>();
        t->name = name;
        t->log = &log;
        return t;
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    CameraComponent* camera = nullptr;
    Physics2DRaycaster* raycaster = nullptr;
};

TEST_F(Physics2DRaycasterTest, ATapOnAWorldSpriteClicksIt) {
    WorldSprite("hero", {0, 0, 0}, {2, 2});
    Step();
    Tap({400, 300});  // the screen's centre: world (0, 0)
    EXPECT_EQ(log.Take(), "hero:enter hero:down hero:up hero:click hero:exit");
    Tap({400 + 90, 300});  // world x 1.125: beside the sprite
    EXPECT_EQ(log.Take(), "");
}

TEST_F(Physics2DRaycasterTest, WhatTheTouchIsOver) {
    struct Case {
        const char* what;
        void (*setup)(Physics2DRaycasterTest&);
        Vector2 at;
        const char* hit;
    };
    const Case cases[] = {
        {"a UI image above the sprite wins",
         [](Physics2DRaycasterTest& t) { t.Touchable("panel", {350, 250, 100, 100}); }, {400, 300}, "panel"},
        {"beside the UI image the sprite takes it",
         [](Physics2DRaycasterTest& t) { t.Touchable("panel", {0, 0, 100, 100}); }, {400, 300}, "hero"},
        {"a UI image that is no raycast target lets it through",
         [](Physics2DRaycasterTest& t) {
             t.Touchable("panel", {350, 250, 100, 100})->GetComponent<Image>()->SetRaycastTarget(false);
         },
         {400, 300}, "hero"},
        {"the nearer sprite covers the farther one",
         [](Physics2DRaycasterTest& t) { t.WorldSprite("front", {0, 0, -1}, {2, 2}); }, {400, 300}, "front"},
        {"in one plane the sprite drawn last covers the others",
         [](Physics2DRaycasterTest& t) { t.WorldSprite("over", {0, 0, 0}, {2, 2}, 5); }, {400, 300}, "over"},
        {"a layer outside the event mask is not touched",
         [](Physics2DRaycasterTest& t) { t.raycaster->eventMask = ~1; }, {400, 300}, ""},
        {"a layer the camera does not draw is not touched",
         [](Physics2DRaycasterTest& t) { t.camera->cullingMask = ~1; }, {400, 300}, ""},
        {"outside the camera's viewport",
         [](Physics2DRaycasterTest& t) { t.camera->pixelRect = {0, 0, 200, 200}; }, {400, 300}, ""},
        {"70 pixels right of the centre the orthographic view still shows the sprite", [](Physics2DRaycasterTest&) {},
         {470, 300}, "hero"},
        // 60 degrees high at 10 units away: 300 pixels are 5.77 units, the sprite's edge is 52
        // pixels from the centre.
        {"a perspective camera sees it smaller",
         [](Physics2DRaycasterTest& t) { t.camera->orthographic = false; }, {470, 300}, ""},
        {"a perspective camera's ray through the sprite",
         [](Physics2DRaycasterTest& t) { t.camera->orthographic = false; }, {440, 330}, "hero"},
        {"a disabled raycaster", [](Physics2DRaycasterTest& t) { t.raycaster->SetEnabled(false); }, {400, 300}, ""},
        {"a sprite behind the camera",
         [](Physics2DRaycasterTest& t) { t.camera->GetSceneObject()->localPosition = {0, 0, 5}; }, {400, 300}, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        WorldSprite("hero", {0, 0, 0}, {2, 2});
        c.setup(*this);
        Step();
        EXPECT_EQ(HitAt(c.at), c.hit) << c.what;
    }
}

}  // namespace
