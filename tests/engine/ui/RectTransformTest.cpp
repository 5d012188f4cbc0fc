#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public testsupport::EngineTest {
protected:
    // A 400 x 200 root rectangle with its pivot at the bottom-left, so the parent space's origin
    // is the root's bottom-left corner.
    void SetUp() override {
        EngineTest::SetUp();
        // The root has no parent rectangle, so its size is simply its size delta.
        root = SceneObject::Create("root");
        rootRect = root->AddComponent<RectTransform>();
        rootRect->SetPivot({0, 0});
        rootRect->SetSizeDelta({400, 200});
        // The child keeps its default anchors and pivot; a test that needs others sets them
        // itself.
        child = SceneObject::Create("child", root);
        rect = child->AddComponent<RectTransform>();
    }
    // Where the child's rectangle lies in the root's space.
    Rect InRoot() const {
        // Corner 0 is the bottom-left and corner 2 the top-right. Two opposite corners describe
        // the rectangle only while it is not rotated against the root.
        auto c = rect->GetWorldCorners();
        auto lo = root->InverseTransformPoint(c[0]);
        auto hi = root->InverseTransformPoint(c[2]);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    SceneObject* root = nullptr;
    RectTransform* rootRect = nullptr;
    SceneObject* child = nullptr;
    RectTransform* rect = nullptr;
};

// The tolerance absorbs float rounding from the way through world space and back.
void ExpectRect(Rect expected, Rect actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

}  // namespace

// On each axis the size is the anchor span times the parent's size, plus the size delta. Insets of
// 10: 1 * 400 - 20 = 380 wide. The local rectangle starts at minus pivot times size, -190 there.
TEST_F(RectTransformTest, AnchorsPivotsAndStretchPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect local;   // rect
        // The pivot lands at the anchor reference point plus the anchored position. Top-right
        // case: (400, 200) + (-5, -6) = (395, 194), and the 40 x 30 rectangle hangs left and down
        // from it, starting at (355, 164).
        Rect inRoot;  // where it lands in the parent
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {150, 75, 100, 50}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -5}, {-50, -25, 100, 50},
         {160, 70, 100, 50}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {40, 30}, {5, 6}, {0, 0, 40, 30}, {5, 6, 40, 30}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {40, 30}, {-5, -6}, {-40, -30, 40, 30},
         {355, 164, 40, 30}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0, 400, 200}},
        {"stretch with insets of 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-190, -90, 380, 180},
         {10, 10, 380, 180}},
        {"horizontal stretch along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {-200, -40, 400, 40},
         {0, 160, 400, 40}},
        {"right half, pivot at its left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200},
         {200, 0, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All five fields are set in each case, because the same child is used for the whole
        // table.
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(c.local, rect->GetRect());
        ExpectRect(c.inRoot, InRoot());
        // Compared exactly: the value is expected back as it was set, not recomputed from the
        // position.
        EXPECT_EQ(c.anchoredPosition, rect->GetAnchoredPosition());
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndStretchFollows) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});  // bottom edge, stretched across
    rect->SetPivot({0.5f, 0});
    // The width is 400 - 20 = 380, centred by the pivot, which leaves 10 on each side. The
    // vertical anchors coincide, so 30 is the height itself.
    rect->SetSizeDelta({-20, 30});
    rect->SetAnchoredPosition({0, 5});
    ExpectRect({10, 5, 380, 30}, InRoot());

    // Only the parent changes; the child has to pick up the new width, 600 - 20 = 580, when it is
    // next read.
    rootRect->SetSizeDelta({600, 300});
    ExpectRect({10, 5, 580, 30}, InRoot());
    EXPECT_EQ(Vector2(0, 5), rect->GetAnchoredPosition());

    // A grandchild centred in the child follows the child's new size too.
    auto* inner = SceneObject::Create("inner", child)->AddComponent<RectTransform>();
    inner->SetSizeDelta({10, 10});
    // The child is now 200 - 20 = 180 wide and starts at 10, so its centre is at 10 + 90 = 100;
    // vertically it is at 5 + 15 = 20.
    rootRect->SetSizeDelta({200, 100});
    inner->Refresh();  // the canvas does this each frame; raw transform reads see the last refresh
    Vector3 centre = root->InverseTransformPoint(inner->GetSceneObject()->GetPosition());
    EXPECT_NEAR(100, centre.x, 1e-3f);
    EXPECT_NEAR(20, centre.y, 1e-3f);  // 5 above the bottom, half of 30 up
}

TEST_F(RectTransformTest, MovingTheObjectMovesTheAnchoredPosition) {
    // A new element starts at its anchors' reference point: the parent's centre.
    EXPECT_EQ(Vector2(0, 0), rect->GetAnchoredPosition());
    // The centre of the 400 wide root, measured from its pivot in the bottom-left corner.
    EXPECT_FLOAT_EQ(200, child->localPosition.x);
    rect->SetAnchoredPosition({10, 10});
    // Writes the transform directly, past the RectTransform, which has to find the difference and
    // add it to the anchored position: 10 + 5 = 15.
    child->localPosition.x += 5;
    EXPECT_EQ(Vector2(15, 10), rect->GetAnchoredPosition());
    uint64_t before = rect->ChangeCount();
    rect->SetAnchoredPosition({0, 0});
    // Only growth is checked, not by how much, so the test does not fix how many steps one change
    // counts.
    EXPECT_GT(rect->ChangeCount(), before);
    EXPECT_FLOAT_EQ(200, child->localPosition.x);
}

TEST_F(RectTransformTest, ChangeCountMovesOnlyWithChanges) {
    uint64_t seen = rect->ChangeCount();
    rect->GetRect();
    rect->GetWorldCorners();
    EXPECT_EQ(seen, rect->ChangeCount()) << "queries are not changes";
    // The child's anchors are at the centre, so its reference point moves from x = 200 to 250
    // although none of its own fields is touched.
    rootRect->SetSizeDelta({500, 200});
    rect->Refresh();
    EXPECT_GT(rect->ChangeCount(), seen) << "a parent resize moves the child's reference point";
}

TEST_F(RectTransformTest, SizeSettersWorkAgainstTheAnchors) {
    rect->SetAnchorMin({0.25f, 0});
    rect->SetAnchorMax({0.75f, 1});
    // The anchors span half of 400, so a width of 300 needs a size delta of 300 - 200 = 100.
    // Vertically they span all 200, and a height of 50 needs 50 - 200 = -150.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(300, rect->GetRect().width);
    EXPECT_FLOAT_EQ(50, rect->GetRect().height);
    EXPECT_EQ(Vector2(100, -150), rect->GetSizeDelta());

    // Only the axis of the edge is compared with `inRoot`; the zeros on the other axis are
    // fillers.
    struct Case {
        RectTransform::Edge edge;
        Rect inRoot;
    };
    // With an inset of 10 and a size of 30, the far edges give 400 - 10 - 30 = 360 on the right
    // and 200 - 10 - 30 = 160 at the top.
    const Case cases[] = {
        {RectTransform::Edge::Left, {10, 0, 30, 0}},
        {RectTransform::Edge::Right, {360, 0, 30, 0}},
        {RectTransform::Edge::Bottom, {0, 10, 0, 30}},
        {RectTransform::Edge::Top, {0, 160, 0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        // Back to a full stretch before each edge, so that no edge starts from the result of the
        // one before.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        // An off-centre pivot, different on the two axes, so a placement that ignored the pivot or
        // mixed up the axes would miss the expected edge.
        rect->SetPivot({0.3f, 0.7f});
        rect->SetAnchoredPosition({0, 0});
        rect->SetInsetAndSizeFromParentEdge(c.edge, 10, 30);
        Rect r = InRoot();
        bool horizontal = c.edge == RectTransform::Edge::Left || c.edge == RectTransform::Edge::Right;
        if (horizontal) {
            EXPECT_NEAR(c.inRoot.x, r.x, 1e-3f);
            EXPECT_NEAR(c.inRoot.width, r.width, 1e-3f);
            EXPECT_NEAR(200, r.height, 1e-3f) << "the other axis still stretches";
        } else {
            EXPECT_NEAR(c.inRoot.y, r.y, 1e-3f);
            EXPECT_NEAR(c.inRoot.height, r.height, 1e-3f);
            EXPECT_NEAR(400, r.width, 1e-3f);
        }
    }
}

TEST_F(RectTransformTest, ReparentingAndTemplateOrderKeepTheAnchoredPosition) {
    // Fields arrive in any order (a template sets them one by one); the result is the same.
    auto* other = SceneObject::Create("other", root)->AddComponent<RectTransform>();
    // The position is set before the anchors it is relative to. The final pivot point is still
    // (400, 200) + (7, 8), and half of 20 less gives (397, 198).
    other->SetAnchoredPosition({7, 8});
    other->SetAnchorMin({1, 1});
    other->SetAnchorMax({1, 1});
    other->SetSizeDelta({20, 20});
    // World corners can be compared with root coordinates directly, because the root has not been
    // moved.
    auto corners = other->GetWorldCorners();
    ExpectRect({397, 198, 20, 20}, {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});

    // Moved under a different rectangle, it keeps its anchors and anchored position.
    auto* holder = SceneObject::Create("holder", root);
    auto* holderRect = holder->AddComponent<RectTransform>();
    holderRect->SetSizeDelta({50, 50});
    // Without keeping the world position, the anchored position stays and the object moves. The
    // holder's pivot is its centre, so its top-right corner is at (25, 25) and the local position
    // becomes (32, 33).
    other->GetSceneObject()->SetParent(holder, false);
    EXPECT_EQ(Vector2(7, 8), other->GetAnchoredPosition());
    Vector3 p = other->GetSceneObject()->localPosition;
    EXPECT_NEAR(25 + 7, p.x, 1e-3f);
    EXPECT_NEAR(25 + 8, p.y, 1e-3f);

    // A copy lands where the original is.
    SceneObject* copy = other->GetSceneObject()->Clone(holder);
    auto* copyRect = copy->GetComponent<RectTransform>();
    // Stops the test before the pointer is used if the copy has no RectTransform.
    ASSERT_NE(nullptr, copyRect);
    EXPECT_EQ(Vector2(7, 8), copyRect->GetAnchoredPosition());
    ExpectRect(other->GetRect(), copyRect->GetRect());

    // Moved keeping its world position, it keeps that and takes a new anchored position.
    Vector3 world = other->GetSceneObject()->GetPosition();
    // Here the world position stays and the anchored position has to change. The object is at
    // (232, 133) in the root, and measured from the root's top-right corner that is (-168, -67).
    other->GetSceneObject()->SetParent(root, true);
    other->Refresh();
    Vector3 after = other->GetSceneObject()->GetPosition();
    EXPECT_NEAR(world.x, after.x, 1e-3f);
    EXPECT_NEAR(world.y, after.y, 1e-3f);
    Vector2 anchored = other->GetAnchoredPosition();
    // Carries that new anchored position to the holder unchanged, so this time the object moves in
    // the world.
    other->GetSceneObject()->SetParent(holder, false);
    EXPECT_EQ(anchored, other->GetAnchoredPosition()) << "moved back keeping local values";

}

TEST_F(RectTransformTest, ScreenPointsMeetTheRectanglePlane) {
    // Overlay: world space is screen pixels. The root sits at (100, 50).
    root->localPosition = {100, 50, 0};
    Vector2 local;
    // Without a camera the point is taken as a world position, and the result is relative to the
    // root's pivot: (130, 70) - (100, 50) = (30, 20).
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rootRect, {130, 70}, nullptr, 0, 0, &local));
    EXPECT_NEAR(30, local.x, 1e-3f);
    EXPECT_NEAR(20, local.y, 1e-3f);

    // Through a pixel-aligned camera the same point lands in the same place.
    Camera camera = Camera::PixelAligned(800, 600);
    // Now the point is turned into a ray through the camera, which needs the screen size of 800 x
    // 600, and met with the rectangle's plane.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rootRect, {130, 70}, &camera, 800, 600, &local));
    EXPECT_NEAR(30, local.x, 1e-2f);
    EXPECT_NEAR(20, local.y, 1e-2f);

    // A plane turned edge-on to the view is missed; one behind the camera too.
    root->localRotation = Quaternion::Euler(0, 90, 0);
    // A quarter turn about y puts the viewing direction into the plane, so the ray runs along it
    // and there is no point to return.
    Vector3 world;
    EXPECT_FALSE(RectTransform::ScreenPointToWorldPointInRectangle(*rootRect, {130, 70}, &camera, 800, 600, &world));
    // The rotation is undone first, so that the position behind the camera is the only reason for
    // the second miss.
    root->localRotation = Quaternion::Identity();
    root->localPosition = {100, 50, camera.position.z - 5};
    EXPECT_FALSE(RectTransform::ScreenPointToWorldPointInRectangle(*rootRect, {130, 70}, &camera, 800, 600, &world));
}

// Sets and reads fields by name through the registry. A misspelt or unregistered name fails at the
// ASSERT, before its value is read.
TEST_F(RectTransformTest, RegisteredFieldsRoundTrip) {
    auto& registry = ComponentRegistry::Get();
    ASSERT_NE(nullptr, registry.Find(RectTransform::kTypeName));
    ASSERT_TRUE(registry.SetField(*rect, "anchoredPosition", FieldValue(Vector2(3, 4))));
    ASSERT_TRUE(registry.SetField(*rect, "sizeDelta", FieldValue(Vector2(30, 40))));
    // std::get throws if the registry hands back a value of another type, so this checks the type
    // as well as the number.
    EXPECT_EQ(Vector2(3, 4), std::get<Vector2>(*registry.GetField(*rect, "anchoredPosition")));
    // The size set by name reaches the rectangle: with the pivot in the centre, 30 x 40 starts at
    // (-15, -20).
    ExpectRect({-15, -20, 30, 40}, rect->GetRect());
}

TEST_F(RectTransformTest, ADeepChainFollowsChangesAboveItWhereverTheyHappen) {
    // A chain of stretched rectangles, each 2 smaller than its parent on every side: the leaf's
    // size follows any change above it, whichever rectangle was refreshed last.
    constexpr int kDepth = 3000;
    auto stretch = [](SceneObject* parent) {
        auto* r = SceneObject::Create("level", parent)->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({1, 1});
        r->SetSizeDelta({-2, -2});
        return r;
    };
    rootRect->SetSizeDelta({10000, 8000});
    std::vector<RectTransform*> chain{rect};
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({-2, -2});
    for (int i = 1; i < kDepth; ++i) chain.push_back(stretch(chain.back()->GetSceneObject()));
    RectTransform* leaf = chain.back();
    auto expectLeaf = [&](float rootWidth, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FLOAT_EQ(rootWidth - 2.0f * kDepth, leaf->GetRect().width);
    };
    expectLeaf(10000, "built");
    chain[kDepth / 2]->GetRect();  // the middle refreshed on its own first
    rootRect->SetSizeDelta({9000, 8000});
    chain[kDepth / 2]->GetRect();
    expectLeaf(9000, "the top resized");
    // The lower half moved under a sibling of the chain's top, 1000 narrower.
    auto* side = SceneObject::Create("side", root)->AddComponent<RectTransform>();
    side->SetAnchorMin({0, 0});
    side->SetAnchorMax({1, 1});
    side->SetSizeDelta({-1000, 0});
    chain[kDepth / 2]->GetSceneObject()->SetParent(side->GetSceneObject(), false);
    expectLeaf(9000 - 1000 + 2.0f * (kDepth / 2), "the lower half moved");
    // The leaf alone moved under the chain's top level.
    leaf->GetSceneObject()->SetParent(chain[0]->GetSceneObject(), false);
    EXPECT_FLOAT_EQ(9000 - 4.0f, leaf->GetRect().width);
}
