// The companion figure's touch areas: layers, sizes and tints by bone name, touches routed to
// invisible areas, tap against drag, the older bone-list variant, and world follower points.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/Startup.h"
#include "framework/battle/Emiter.h"
#include "framework/story/BonePoints.h"
#include "framework/story/KanbanGirl.h"
#include "framework/story/TouchArea.h"
#include "framework/story/TouchAreaControl.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using namespace Marrowby;

namespace {

// Bones along the x axis of the root (length in skeleton units), in this order.
const char* kCompanionJson = R"({
  "atlas": "Test/companion.atlas",
  "bones": [{"name": "root"},
            {"name": "body_1", "parent": "root", "y": 0, "length": 2},
            {"name": "left_arm_1", "parent": "root", "x": -200, "y": 100, "length": 1.5},
            {"name": "left_arm_2", "parent": "root", "x": -200, "y": -100, "length": 0.3},
            {"name": "head", "parent": "root", "y": 200, "length": 1},
            {"name": "left_chest", "parent": "root", "x": 100, "y": 100},
            {"name": "right_leg_2", "parent": "root", "y": -200, "length": 1},
            {"name": "right_hand_1", "parent": "root", "x": 200, "length": 1}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": [{"name": "default", "attachments": {"body": {"body": {"sprite": "red", "width": 4, "height": 4}}}}],
  "animations": {"idle": {"duration": 1}}
})";

// Gives each test a figure on the canvas whose skeleton is already made. The tests add
// TouchAreaControl or KanbanGirl themselves, because both do work as soon as they are added: the
// first builds its layers, the second lists the bones.
class CompanionTest : public uitest::TouchTest {
protected:
    // The order matters: the base SetUp comes before the canvas is used, the framework is
    // initialized before its components are added, and the data asset is set before Initialize
    // makes a skeleton from it.
    void SetUp() override {
        TouchTest::SetUp();
        InitializeFramework();
        data = testsupport::MakeSkeletonData(kCompanionJson);
        figure = SceneObject::Create("figure", canvas->GetSceneObject());
        uitest::Place(figure, {400, 300, 0, 0});
        graphic = figure->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(data);
        graphic->Initialize(false);
    }
    SkeletonData* data = nullptr;
    SceneObject* figure = nullptr;
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(CompanionTest, AreasGoToTheirLayerWithTheirSizeAndPivot) {
    auto* control = figure->AddComponent<TouchAreaControl>();
    // The layers exist as soon as the component is added, before an area is asked for. Their child
    // order is checked too, not just their names.
    ASSERT_EQ(figure->ChildCount(), 4u);
    const char* order[] = {"Body", "Leg", "ArmHand", "Head"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(figure->GetChild(i)->GetName(), order[i]);
    EXPECT_EQ(control->GetSkeletonGraphic(), graphic);

    struct Case {
        const char* bone;
        float width, height;  // the arguments
        const char* layer;
        Vector2 size, pivot;
    };
    // Sizes read {along the bone, across it}, so the arguments come out swapped: left_chest with
    // 60 and 80 gives {80, 60}. A skeleton unit counts as 100: left_arm_1 takes 1.5 * 100 = 150
    // over the given 100, while left_arm_2 would only reach 0.3 * 100 = 30 and gets the given 100.
    // The leg and the hand keep the given 90 although their bones measure 100.
    const Case cases[] = {
        {"left_arm_1", 40, 100, "ArmHand", {150, 40}, {0, 0.5f}},
        {"left_arm_2", 40, 100, "ArmHand", {100, 40}, {0, 0.5f}},
        {"left_chest", 60, 80, "Head", {80, 60}, {0.5f, 0.5f}},
        {"body_1", 50, 100, "Body", {200, 50}, {0, 0.5f}},
        {"right_leg_2", 30, 90, "Leg", {90, 30}, {0, 0.5f}},
        {"right_hand_1", 30, 90, "ArmHand", {90, 30}, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        EventTriggerListener* listener = control->CreateTouchArea(c.bone, c.width, c.height);
        ASSERT_NE(listener, nullptr);
        SceneObject* area = listener->GetSceneObject();
        EXPECT_EQ(area->GetName(), c.bone);
        EXPECT_EQ(area->GetParent()->GetName(), c.layer);
        auto* rect = area->GetComponent<RectTransform>();
        EXPECT_EQ(rect->GetSizeDelta(), c.size);
        // An x pivot of 0 puts the bone's origin at the area's near edge, so the area stretches
        // along the bone. The chest bone has no length to stretch along, so its area is centred on
        // it.
        EXPECT_EQ(rect->GetPivot(), c.pivot);
        EXPECT_EQ(area->GetComponent<Image>()->GetColor(), Color(0, 0, 0, 0));
        // The follower ties the area to its bone by name, so the area's own name and boneName must
        // both be the name that was passed in.
        auto* follower = area->GetComponent<BoneFollowerGraphic>();
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(follower->boneName, c.bone);
    }
}

TEST_F(CompanionTest, TestModeTintsByName) {
    auto* control = figure->AddComponent<TouchAreaControl>();
    // Set before the areas are made: the tint is checked right after CreateTouchArea, with no
    // frame in between.
    control->isTestModel = true;
    struct Case {
        const char* bone;
        Color color;
    };
    // The tint is finer than the layer: left_chest goes to the "Head" layer, yet it is red while
    // the head itself is green.
    for (const Case& c : {Case{"left_chest", {1, 0, 0, 0.5f}}, Case{"body_1", {0, 0, 1, 0.6f}}, Case{"head", {0, 1, 0, 0.5f}}}) {
        auto* listener = control->CreateTouchArea(c.bone, 40, 100);
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->GetSceneObject()->GetComponent<Image>()->GetColor(), c.color) << c.bone;
    }
}

// Covers two ways to have no bone: a name the skeleton lacks, and a graphic with no skeleton at
// all. Both return null, so callers must check the listener before using it.
TEST_F(CompanionTest, AMissingBoneMakesNothing) {
    auto* control = figure->AddComponent<TouchAreaControl>();
    EXPECT_EQ(control->CreateTouchArea("tail", 40, 100), nullptr);
    EXPECT_TRUE(EngineTest::log.Contains(LogLevel::Error, "TouchAreaControl.CreateTouchArea: the skeleton has no bone \"tail\"; no area is made"));
    // The layers stay, but no half-made area may be left under them.
    for (size_t i = 0; i < figure->ChildCount(); ++i) EXPECT_EQ(figure->GetChild(i)->ChildCount(), 0u);

    // A figure without a made skeleton.
    auto* bare = SceneObject::Create("bare", canvas->GetSceneObject());
    // Neither a data asset nor Initialize is given here, so "head" fails although the other figure
    // has a bone of that name.
    bare->AddComponent<SkeletonGraphic>();
    auto* other = bare->AddComponent<TouchAreaControl>();
    EXPECT_EQ(other->CreateTouchArea("head", 40, 100), nullptr);
}

TEST_F(CompanionTest, InvisibleAreasFollowTheirBoneAndTakeTouches) {
    auto* control = figure->AddComponent<TouchAreaControl>();
    auto* listener = control->CreateTouchArea("head", 40, 100);
    ASSERT_NE(listener, nullptr);
    std::string heard;
    // Appending rather than assigning makes a second call visible: it would give
    // "down:headdown:head" and fail the comparison.
    listener->onDown = [&](SceneObject* o) { heard += "down:" + o->GetName(); };
    // A frame runs first so that the area is at its bone when its position is read and the touch
    // is sent.
    Step();
    // The head bone sits 200 units above the figure's origin; its area runs 100 along the bone.
    Vector3 at = listener->GetSceneObject()->GetPosition();
    EXPECT_NEAR(at.x, 400, 1e-3);
    EXPECT_NEAR(at.y, 500, 1e-3);
    // The point lies inside the area: 50 of its 100 along the bone, and 5 off the middle line
    // where 20 are allowed (half of 40).
    Down({450, 505});
    Up({450, 505});
    EXPECT_EQ(heard, "down:head");
}

// A gesture ends in either onRelease or onEndDrag, not both: a tap gives press and release, a drag
// gives press, beginDrag, its drags and endDrag.
TEST_F(CompanionTest, TouchAreaTellsATapFromADrag) {
    auto* image = uitest::MakeImage(canvas->GetSceneObject(), {100, 100, 200, 200}, Color{0, 0, 0, 0});
    auto* area = image->GetSceneObject()->AddComponent<TouchArea>();
    std::vector<std::string> calls;
    area->onPress = [&](Vector2) { calls.push_back("press"); };
    area->onRelease = [&](Vector2) { calls.push_back("release"); };
    area->onBeginDrag = [&] { calls.push_back("beginDrag"); };
    area->onDrag = [&](Vector2) { calls.push_back("drag"); };
    area->onEndDrag = [&] { calls.push_back("endDrag"); };
    Step();
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
    calls.clear();
    Down({150, 150});
    // The first move both begins the drag and reports it, which is why two moves give two "drag"
    // entries after "beginDrag".
    Move({200, 150});
    Move({230, 150});
    Up({230, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "beginDrag", "drag", "drag", "endDrag"}));
    EXPECT_GT(area->amount, 0);

    // A press handler destroying the area ends the event quietly.
    calls.clear();
    // The handler destroys the object whose event is still being delivered. The Up that follows
    // must not reach the dead area, so no "release" is recorded.
    area->onPress = [&](Vector2) {
        calls.push_back("press");
        Destroy(image->GetSceneObject());
    };
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"press"}));
}

// CreateBones walks the skeleton's bones and picks those listed, so the result follows skeleton
// order: "head" is listed first but body_1 comes first. "tail" matches no bone and is dropped
// without a null entry.
TEST_F(CompanionTest, KanbanGirlMakesAreasForTheListedBonesInSkeletonOrder) {
    auto* girl = figure->AddComponent<KanbanGirl>();
    // Adding the component fills Bones from the figure's skeleton: the root and its seven
    // children. The skeleton must therefore be made beforehand.
    ASSERT_EQ(girl->Bones.size(), 8u);
    girl->CreateBones({"head", "body_1", "tail"});
    ASSERT_EQ(girl->eventTriggers.size(), 2u);
    EXPECT_EQ(girl->eventTriggers[0]->GetSceneObject()->GetName(), "body_1");
    EXPECT_EQ(girl->eventTriggers[1]->GetSceneObject()->GetName(), "head");
    EXPECT_TRUE(EngineTest::log.Contains(LogLevel::Info, "BoneName:body_1"));
    EXPECT_TRUE(EngineTest::log.Contains(LogLevel::Info, "BoneName:head"));
    auto* body = girl->eventTriggers[0]->GetSceneObject()->GetComponent<RectTransform>();
    // The bone's length of 2 gives 200 along it; across it the area takes 100.
    EXPECT_EQ(body->GetSizeDelta(), Vector2(200, 100));
    EXPECT_EQ(body->GetPivot(), Vector2(0, 0.5f));
    EngineTest::log.Clear();
    Step();
    Vector3 at = girl->eventTriggers[1]->GetSceneObject()->GetPosition();
    Down({at.x + 50, at.y});
    Up({at.x + 50, at.y});
    EXPECT_TRUE(EngineTest::log.Contains(LogLevel::Info, "OnClick, head"));

    // With no known bones there is nothing to match, so even "head" makes no area. The call still
    // drops the two earlier triggers from the list and records the requested names in
    // defaultBones.
    girl->Bones.clear();
    girl->CreateBones({"head"});
    EXPECT_TRUE(girl->eventTriggers.empty());
    EXPECT_EQ(girl->defaultBones, std::vector<std::string>{"head"});
}

// Sets up a figure in the world instead of on a canvas. BonePoints sits on an object of its own,
// so a test can tell a point made under the figure from the fallback, which is the BonePoints
// object itself.
class BonePointsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        auto* o = SceneObject::Create("world figure");
        anime = o->AddComponent<SkeletonAnimation>();
        anime->SetSkeletonDataAsset(testsupport::MakeSkeletonData(kCompanionJson));
        anime->Initialize(false);
        points = SceneObject::Create("points")->AddComponent<BonePoints>();
        points->anime = anime;
        // Datas is filled by hand from the made skeleton, so this has to come after Initialize.
        points->Datas = BoneEntries(anime->GetSkeleton());
    }
    SkeletonAnimation* anime = nullptr;
    BonePoints* points = nullptr;
};

TEST_F(BonePointsTest, PointsByKeyAndTheFallback) {
    // Keys and bone names pair up by position. "nope" is not a bone, so "ghost" gets no point,
    // while the other two pairs are still made.
    points->CreateBones({"hand", "head", "ghost"}, {"right_hand_1", "head", "nope"});
    SceneObject* hand = points->Get("hand");
    ASSERT_NE(hand, points->GetSceneObject());
    EXPECT_EQ(hand->GetName(), "right_hand_1");
    EXPECT_EQ(hand->GetParent(), anime->GetSceneObject());
    auto* follower = hand->GetComponent<BoneFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->followBoneRotation);
    EXPECT_TRUE(follower->followLocalScale);
    EXPECT_EQ(points->Get("ghost"), points->GetSceneObject());
    EXPECT_EQ(points->Get("never stored"), points->GetSceneObject());
    // No frame is stepped before the next lookup: Get must notice at once that the stored object
    // is gone and fall back, not hand out a dead pointer.
    Destroy(points->Get("head"));
    EXPECT_EQ(points->Get("head"), points->GetSceneObject());
}

// Lists of unequal length are refused before anything is made. A duplicate key throws instead,
// whether it was stored by an earlier call or earlier in the same list.
TEST_F(BonePointsTest, BadListsLeaveNoOrphans) {
    size_t before = anime->GetSceneObject()->ChildCount();
    points->CreateBones({"a", "b"}, {"head"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BonePoints.CreateBones: 2 keys but only 1 bone names; nothing is made"));
    EXPECT_EQ(anime->GetSceneObject()->ChildCount(), before);
    EXPECT_TRUE(points->Bones.empty());

    points->CreateBones({"hand"}, {"right_hand_1"});
    size_t made = anime->GetSceneObject()->ChildCount();
    EXPECT_THROW(points->CreateBones({"hand"}, {"head"}), std::runtime_error);
    EXPECT_EQ(anime->GetSceneObject()->ChildCount(), made);
    // Pairs are handled one at a time, so the throw at the second "x" does not undo the first. A
    // caller that catches the exception is left with a partly applied list.
    EXPECT_THROW(points->CreateBones({"x", "x"}, {"head", "body_1"}), std::runtime_error);
    EXPECT_EQ(anime->GetSceneObject()->ChildCount(), made + 1);  // the first "x" is kept, as stored
}

TEST_F(BonePointsTest, HideAllBonesDeactivatesEveryEmitter) {
    auto* shown = SceneObject::Create("shown")->AddComponent<Emiter>();
    auto* off = SceneObject::Create("off")->AddComponent<Emiter>();
    off->GetSceneObject()->SetActive(false);
    auto* parent = SceneObject::Create("parent");
    // An inactive parent does not clear the child's own flag, so this emitter still counts as
    // active by itself. HideAllBones has to find it in the inactive branch and switch off its own
    // object.
    auto* nested = SceneObject::Create("nested", parent)->AddComponent<Emiter>();
    parent->SetActive(false);
    auto* other = SceneObject::Create("not an emitter");
    BonePoints::HideAllBones();
    for (Emiter* e : {shown, off, nested}) EXPECT_FALSE(e->GetSceneObject()->ActiveSelf()) << e->GetSceneObject()->GetName();
    EXPECT_TRUE(other->ActiveSelf());
}

}  // namespace

namespace {
// The template is looked up before any state is replaced, so a failed load keeps both the bone
// entries and the skeleton asset in use.
TEST_F(BonePointsTest, AMissingTemplateChangesNothing) {
    const auto before = points->Datas.size();
    SkeletonData* data = anime->GetSkeletonDataAsset();
    points->InitSkeletonData("Showcase/Nowhere/Missing");
    EXPECT_EQ(points->Datas.size(), before);
    EXPECT_EQ(anime->GetSkeletonDataAsset(), data);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BonePoints.InitSkeletonData: no template Showcase/Nowhere/Missing; nothing changes"));
}
}  // namespace
