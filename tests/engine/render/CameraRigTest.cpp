/*
 * Steps a camera rig controller on a manual clock and checks where it puts its own object. The
 * controller follows the enabled view of highest priority: it takes the first one at once, blends
 * over blendTime when the choice changes, and leaves the camera alone when there is no view.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/CameraRig.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraRigTest : public testsupport::EngineTest {
protected:
    CameraRigView* View(const char* name, Vector3 at, int priority) {
        auto* o = SceneObject::Create(name);
        o->SetPosition(at);
        auto* v = o->AddComponent<CameraRigView>();
        v->priority = priority;
        return v;
    }
};

TEST_F(CameraRigTest, BlendsBetweenTwoViewsWhenTheChosenOneChanges) {
    auto* camera = SceneObject::Create("camera");
    auto* rig = camera->AddComponent<CameraRigController>();
    rig->blendTime = 1;
    auto* near = View("near", {0, 0, -10}, 10);
    auto* far = View("far", {100, 0, -10}, 5);
    Step(1, 0.25);
    EXPECT_EQ(camera->GetPosition(), Vector3(0, 0, -10));  // the first view is taken at once
    EXPECT_EQ(rig->ActiveView(), near);

    // Raising far above near's 10 starts a one-second blend from x 0 to 100; each step of 0.25 s
    // moves it 25 units.
    far->priority = 20;
    Step(1, 0.25);
    EXPECT_TRUE(rig->IsBlending());
    EXPECT_NEAR(camera->GetPosition().x, 25, 1e-3);
    Step(2, 0.25);
    EXPECT_NEAR(camera->GetPosition().x, 75, 1e-3);
    Step(1, 0.25);
    EXPECT_NEAR(camera->GetPosition().x, 100, 1e-3);
    EXPECT_FALSE(rig->IsBlending());

    // Disabling the chosen view hands the camera back to the other, again blended.
    far->SetEnabled(false);
    Step(1, 0.25);
    EXPECT_EQ(rig->ActiveView(), near);
    // A quarter of the way back from 100 to 0.
    EXPECT_NEAR(camera->GetPosition().x, 75, 1e-3);
}

TEST_F(CameraRigTest, WithoutAViewTheCameraStays) {
    auto* camera = SceneObject::Create("camera");
    camera->SetPosition({3, 4, 5});
    camera->AddComponent<CameraRigController>();
    Step(3);
    EXPECT_EQ(camera->GetPosition(), Vector3(3, 4, 5));
}

}  // namespace
