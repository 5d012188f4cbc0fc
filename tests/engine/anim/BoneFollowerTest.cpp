// Bone followers: world followers take the bone's place through the skeleton object's
// transform, and its rotation and scale when asked; UI followers bind by graphic and bone name.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SkeletonGraphic.h"
#include "support/EngineFixture.h"
#include "support/SkeletonFixture.h"

using namespace engine;

namespace {

class BoneFollowerTest : public testsupport::EngineTest {};

TEST_F(BoneFollowerTest, WorldFollowerTakesTheBonesPlaceRotationAndScaleWhenAsked) {
    SceneObject* figure = SceneObject::Create("figure");
    figure->localPosition = {5, 0, 0};
    auto* s = figure->AddComponent<SkeletonAnimation>();
    s->scale = 1;
    s->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    ASSERT_TRUE(s->Initialize(false));
    s->GetAnimationState()->SetAnimation(0, "hold90", true);

    struct Case {
        bool rotation, scale;
        float eulerZ;
        Vector3 localScale;
    };
    // The root turned by 90 degrees and stretched by 2 along its own axis: the arm's bone lies
    // 20 units above the root, pointing up.
    const Case cases[] = {{false, false, 0, {1, 1, 1}}, {true, false, 90, {1, 1, 1}}, {true, true, 90, {2, 1, 1}}};
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("follower");
        auto* f = o->AddComponent<BoneFollower>();
        f->skeletonRenderer = s;
        f->boneName = "arm";
        f->followBoneRotation = c.rotation;
        f->followLocalScale = c.scale;
        Step();
        s->SetFreeze(true);
        s->GetSkeleton()->bones[0].scaleX = 2;
        s->GetSkeleton()->UpdateWorldTransform();
        ASSERT_TRUE(f->Follow());
        EXPECT_NEAR(o->GetPosition().x, 5, 1e-4);
        EXPECT_NEAR(o->GetPosition().y, 20, 1e-4);
        EXPECT_NEAR(o->GetEulerAngles().z, c.eulerZ, 1e-3) << c.rotation;
        EXPECT_NEAR(o->localScale.x, c.localScale.x, 1e-4) << c.scale;
        s->SetFreeze(false);
        o->SetActive(false);
    }
    // A bone the skeleton lacks: nothing to follow.
    auto* lost = SceneObject::Create("lost")->AddComponent<BoneFollower>();
    lost->skeletonRenderer = s;
    lost->boneName = "tail";
    EXPECT_FALSE(lost->Follow());
}

TEST_F(BoneFollowerTest, UiFollowerBindsByGraphicAndBoneName) {
    SceneObject* figure = SceneObject::Create("figure");
    auto* g = figure->AddComponent<SkeletonGraphic>();
    g->meshScale = 3;
    g->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    ASSERT_TRUE(g->Initialize(false));
    figure->localPosition = {100, 50, 0};
    auto* f = SceneObject::Create("touch area", figure)->AddComponent<BoneFollowerGraphic>();
    EXPECT_FALSE(f->SetBone(g, "tail"));
    ASSERT_TRUE(f->SetBone(g, "arm"));
    EXPECT_NEAR(f->GetSceneObject()->GetPosition().x, 130, 1e-4);
    EXPECT_NEAR(f->GetSceneObject()->GetPosition().y, 50, 1e-4);
    // It keeps following as the skeleton moves.
    g->GetAnimationState()->SetAnimation(0, "hold90", true);
    Step();
    EXPECT_NEAR(f->GetSceneObject()->GetPosition().x, 100, 1e-3);
    EXPECT_NEAR(f->GetSceneObject()->GetPosition().y, 80, 1e-3);
}

}  // namespace
