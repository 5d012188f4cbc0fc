// The scripts' flat transform, layout and tween shortcuts on real objects, rect transforms laid
// out by a real canvas, and tweens driven by the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/Startup.h"
#include "framework/battle/Shaker.h"
#include "framework/scene/ExtentionTransform.h"
#include "framework/text/CSTool.h"
#include "framework/ui/Controls.h"
#include "framework/ui/EmojiFont.h"
#include "support/EngineFixture.h"

using Marrowby::ExtentionTransform;
using namespace engine;

namespace {

// Gives each test a started framework and a fresh canvas, which serves as the parent for objects
// that need a laid-out rectangle. Objects created without a parent stand at the scene's root,
// where local and world positions agree.
class ExtentionTransformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
        canvas = uitest::MakeCanvas("Canvas");
    }
    // Joins the owners' names with spaces in list order, so one string comparison checks both
    // which components were found and their order. An empty list gives an empty string.
    std::string Names(const std::vector<Component*>& cs) {
        std::string s;
        for (auto* c : cs) s += (s.empty() ? "" : " ") + c->GetSceneObject()->GetName();
        return s;
    }
    Canvas* canvas = nullptr;
};

TEST_F(ExtentionTransformTest, SizesByAxisAndRectangleQueries) {
    struct Case {
        int axis;
        float w, h;
    };
    // Each panel starts at 30 by 20 and is given the size 40. Axis 1 changes the width only (40 by
    // 20) and axis 2 the height only (30 by 40); the other values, including the negative one,
    // leave both as they were.
    const Case cases[] = {{1, 40, 20}, {2, 30, 40}, {0, 30, 20}, {3, 30, 20}, {-1, 30, 20}};
    for (const auto& c : cases) {
        auto* rt = uitest::Place(SceneObject::Create("panel", canvas->GetSceneObject()), {0, 0, 30, 20});
        ExtentionTransform::SetSizeByAxis(rt, c.axis, 40);
        float w = 0, h = 0;
        ExtentionTransform::GetSize(rt, w, h);
        EXPECT_EQ(w, c.w) << "axis " << c.axis;
        EXPECT_EQ(h, c.h) << "axis " << c.axis;
    }
    // Anchored position and pivot through a laid-out parent: the rectangle moves in the world.
    auto* rt = uitest::Place(SceneObject::Create("box", canvas->GetSceneObject()), {0, 0, 10, 10});
    ExtentionTransform::SetAnchorPosition(rt, 100, 50);
    ExtentionTransform::SetPivot(rt, 0.5f, 0.5f);
    Step();
    float x = 0, y = 0;
    ExtentionTransform::GetAnchorPosition(rt, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // The pivot sits in the middle of a box 10 wide, so the left edge is at 100 - 0.5 * 10 = 95.
    // The anchored position itself still reads 100.
    EXPECT_EQ(rt->GetWorldCorners()[0].x, 95);
    // A missing rect transform: nothing done, zeros out.
    ExtentionTransform::GetSize(ExtentionTransform::RectOf(SceneObject::Create("plain")), x, y);
    // x and y held 100 and 50 from the query above, so zeros prove that the outputs are written
    // even when there is no rect transform.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(ExtentionTransformTest, InCenterIsStrict) {
    struct Case {
        Rect r;  // world rectangle (the overlay canvas's units are world units at the origin)
        bool inside;
    };
    // The rectangle has to contain the world origin strictly inside its edges. The first spans -10
    // to 10 on both axes and passes. The next three touch the origin with their left, right and
    // bottom edge in turn and fail, and the last, from 5 to 15, misses it altogether.
    const Case cases[] = {
        {{-10, -10, 20, 20}, true}, {{0, -10, 20, 20}, false}, {{-20, -10, 20, 20}, false},
        {{-10, 0, 20, 20}, false},  {{5, 5, 10, 10}, false},
    };
    for (const auto& c : cases) {
        auto* o = SceneObject::Create("rect");
        auto* rt = o->AddComponent<RectTransform>();
        // With the pivot at the lower left corner and no parent, the anchored position is that
        // corner, so the values of r can be used unchanged.
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({c.r.width, c.r.height});
        rt->SetAnchoredPosition({c.r.x, c.r.y});
        EXPECT_EQ(ExtentionTransform::InCenter(rt), c.inside) << c.r.x << "," << c.r.y;
    }
}

TEST_F(ExtentionTransformTest, ComponentLookupsByKindPathAndTag) {
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", a);
    auto* c = SceneObject::Create("c", root);
    root->AddComponent<Marrowby::TransShaker>();
    b->AddComponent<Marrowby::TransShaker>();
    c->AddComponent<Marrowby::TransShaker>();
    b->AddComponent<SpriteRenderer>();
    b->SetTag("Enemy");
    c->SetTag("Enemy");
    Step();
    struct Case {
        const char* kind;
        const char* path;
        const char* found;  // the found component's object, "" for none
    };
    const Case cases[] = {
        {"TransShaker", "", "root"},           // empty path: the object itself
        {"TransShaker", "a/b", "b"},           // a path of children
        {"TransShaker", "a", ""},              // there, but without that kind
        {"TransShaker", "a/missing", ""},      // a path that does not exist
        {"SpriteRenderer", "a/b", "b"},        // an engine kind by its last part
        {"engine.SpriteRenderer", "a/b", "b"}, // or by its full name
        {"NoSuchKind", "", ""},
    };
    for (const auto& k : cases) {
        Component* got = ExtentionTransform::GetComponent(root, k.kind, k.path);
        // A failed lookup returns null, which is mapped to an empty string so that hits and misses
        // share one table.
        EXPECT_EQ(got ? got->GetSceneObject()->GetName() : "", k.found) << k.kind << " at '" << k.path << "'";
    }
    // Starting from a component works like starting from its object: the path "c" is resolved
    // below root, the shaker's owner.
    EXPECT_EQ(ExtentionTransform::GetComponent(root->GetComponent<Marrowby::TransShaker>(), "TransShaker", "c")
                  ->GetSceneObject(),
              c);

    // The tag is checked on the object that owns the component. root has a shaker too, but no
    // Enemy tag, so it is left out.
    auto tagged = ExtentionTransform::GetComponentsInChildrenWithTag(root, "TransShaker", false, "Enemy");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(Names(*tagged), "b c");  // hierarchy order
    EXPECT_FALSE(ExtentionTransform::GetComponentsInChildrenWithTag(root, "TransShaker", false, "Boss"))
        << "no match is none, not an empty list";
    // b is not switched off itself, but it sits below a and so becomes inactive in the hierarchy.
    // The search skips it unless the third argument asks for inactive objects as well.
    a->SetActive(false);
    EXPECT_EQ(Names(*ExtentionTransform::GetComponentsInChildrenWithTag(root, "TransShaker", false, "Enemy")), "c");
    EXPECT_EQ(Names(*ExtentionTransform::GetComponentsInChildrenWithTag(root, "TransShaker", true, "Enemy")), "b c");
}

TEST_F(ExtentionTransformTest, LayersAndSortOrdersReachTheWholeSubtree) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", root);
    auto* grandchild = SceneObject::Create("grandchild", child);
    auto* hidden = SceneObject::Create("hidden", root);
    hidden->SetActive(false);
    for (auto* o : {root, child, grandchild, hidden}) o->AddComponent<SpriteRenderer>()->SetSortingOrder(1);

    ExtentionTransform::SetLayer(root, 5);
    // The inactive object gets the new layer too, unlike in AddSortOrder below, which passes it
    // over.
    for (auto* o : {root, child, grandchild, hidden}) EXPECT_EQ(o->GetLayer(), 5) << o->GetName();
    ExtentionTransform::SetLayer(root, 40);  // no such layer
    EXPECT_EQ(grandchild->GetLayer(), 5);
    // SceneObject's own SetLayer changes child alone, leaving grandchild at 5. SetAsParentLayer
    // then copies 3 from the direct parent, not 5 from the root.
    child->SetLayer(3);
    ExtentionTransform::SetAsParentLayer(grandchild);
    EXPECT_EQ(grandchild->GetLayer(), 3);
    ExtentionTransform::SetAsParentLayer(root);  // a root has no parent: unchanged
    EXPECT_EQ(root->GetLayer(), 5);

    // The value is added to each renderer's present order, 1 + 10 = 11, so the relative order
    // within the subtree is kept.
    ExtentionTransform::AddSortOrder(root, 10);
    EXPECT_EQ(grandchild->GetComponent<SpriteRenderer>()->GetSortingOrder(), 11);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->GetSortingOrder(), 11);
    EXPECT_EQ(hidden->GetComponent<SpriteRenderer>()->GetSortingOrder(), 1) << "inactive objects keep theirs";
}

TEST_F(ExtentionTransformTest, TweensMoveInTheirSpaceAndCallBackOnce) {
    auto* parent = SceneObject::Create("parent");
    // The shifted parent makes world and local space differ. Both children start at world x 10 and
    // local x 0, so a tween to world x 4 has to end at local x -6; one run in local space would
    // end at local 4, world 14.
    parent->localPosition = {10, 0, 0};
    auto* byObject = SceneObject::Create("byObject", parent);
    auto* byComponent = SceneObject::Create("byComponent", parent);
    auto* shaker = byComponent->AddComponent<Marrowby::TransShaker>();
    int done = 0;
    ExtentionTransform::SetTweenWorldPos(byObject, 4, 2, 0, 1, [&] { ++done; });
    ExtentionTransform::SetTweenWorldPos(shaker, 4, 2, 0, 1);
    auto* scaled = SceneObject::Create("scaled");
    ExtentionTransform::SetTweenScale(scaled, 3, 3, 3, 1, [&] { ++done; });
    auto* zero = SceneObject::Create("zero");
    ExtentionTransform::SetTweenPos(zero, 5, 0, 0, 0);
    // Two frames of 0.25 seconds make half of the one-second tweens. Position is then halfway from
    // 10 to 4, which is 7, and scale halfway from 1 to 3, which is 2.
    Step(2, 0.25);
    // Linear: half way at half time.
    EXPECT_FLOAT_EQ(byObject->GetPosition().x, 7);
    EXPECT_FLOAT_EQ(byComponent->GetPosition().x, 7);
    EXPECT_FLOAT_EQ(scaled->localScale.x, 2);
    EXPECT_FLOAT_EQ(zero->localPosition.x, 5) << "a zero duration lands at once";
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(byObject->GetPosition().x, 4);
    EXPECT_FLOAT_EQ(byComponent->GetPosition().x, 4) << "the component form moves in world space too";
    EXPECT_FLOAT_EQ(byComponent->localPosition.x, -6);
    // Four tweens ran, but only byObject's and scaled's were given a callback, so two calls mean
    // exactly one for each.
    EXPECT_EQ(done, 2);

    // A paused object's tweens stand still; a destroyed one's never call back.
    auto* paused = SceneObject::Create("paused");
    ExtentionTransform::SetTweenPosX(paused, 8, 1, [&] { ++done; });
    ExtentionTransform::PauseTweenAnimation(paused);
    auto* doomed = SceneObject::Create("doomed");
    ExtentionTransform::SetTweenRotation(doomed, 0, 0, 90, 1, [&] { ++done; });
    Destroy(doomed);
    // Six frames make 1.5 seconds, longer than either tween, so one that was still running would
    // have finished and raised the count.
    Step(6, 0.25);
    EXPECT_EQ(paused->localPosition.x, 0);
    EXPECT_EQ(done, 2);
    // The cast picks the SceneObject overload, since the same shortcut also accepts a component
    // and a bare nullptr would not say which is meant.
    ExtentionTransform::SetTweenPos(static_cast<SceneObject*>(nullptr), 1, 1, 1, 1, [&] { ++done; });
    Step(6, 0.25);
    EXPECT_EQ(done, 2) << "a tween of nothing is inert";
}

TEST_F(ExtentionTransformTest, FadesTheCanvasGroup) {
    auto* panel = SceneObject::Create("panel", canvas->GetSceneObject());
    auto* group = panel->AddComponent<CanvasGroup>();
    bool faded = false;
    ExtentionTransform::SetTweenFade(panel, 0, 1, [&] { faded = true; });
    Step(2, 0.25);
    // Out-quad at half time has covered 1 - (1 - 0.5)^2 = 0.75 of the way, so alpha has dropped
    // from 1 to 0.25. A linear fade would be at 0.5 here.
    EXPECT_FLOAT_EQ(group->alpha, 0.25f) << "the default ease (out-quad) runs ahead of linear";
    Step(2, 0.25);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_TRUE(faded);
}

TEST_F(ExtentionTransformTest, DestroysAfterItsSeconds) {
    auto* later = SceneObject::Create("later");
    auto* now = SceneObject::Create("now");
    // Handles are used because they turn false when their object is destroyed; the raw pointers
    // must not be touched after that.
    Handle<SceneObject> l(later), n(now);
    ExtentionTransform::DestoryAfter(later, 1);
    ExtentionTransform::DestoryAfter(now, 0);
    Step(1, 0.25);
    EXPECT_FALSE(n) << "none or less: at the end of this frame";
    // This brings the clock to 0.75 seconds, still short of the one second asked for. The two
    // frames after it reach 1.25, by which time the object must be gone.
    Step(2, 0.25);
    EXPECT_TRUE(l);
    Step(2, 0.25);
    EXPECT_FALSE(l);
}

TEST_F(ExtentionTransformTest, ImageColoursFromHtmlText) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Hex text needs the leading # and 3, 4, 6 or 8 digits, with alpha opaque when it is not
    // given. Short forms double each digit, so the 8 in #0f08 becomes 0x88 = 136. Colour names
    // ignore case and must match as a whole, which is why "reddish" is refused.
    const Case cases[] = {
        {"#f00", true, {1, 0, 0, 1}},
        {"#0f08", true, {0, 1, 0, 136 / 255.0f}},
        {"#336699", true, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {"#33669980", true, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0x80 / 255.0f}},
        {"red", true, {1, 0, 0, 1}},
        {"Black", true, {0, 0, 0, 1}},
        {"#12345", false, {}},
        {"#ggg", false, {}},
        {"336699", false, {}},
        {"", false, {}},
        {"reddish", false, {}},
    };
    for (const auto& c : cases) {
        auto* image = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 10, 10}, Color{0.25f, 0.5f, 0.75f, 1});
        ExtentionTransform::SetImageColor(image, c.text);
        // Refused text must leave the image's starting colour untouched. That colour differs from
        // every valid case, so an applied colour cannot be mistaken for a kept one.
        Color want = c.ok ? c.color : Color{0.25f, 0.5f, 0.75f, 1};
        Color got = image->GetColor();
        EXPECT_FLOAT_EQ(got.r, want.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, want.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, want.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, want.a) << c.text;
    }
}

TEST_F(ExtentionTransformTest, AKindFindsTheComponentsOfItsSubclasses) {
    auto* root = SceneObject::Create("root", canvas->GetSceneObject());
    auto* label = SceneObject::Create("label", root);
    label->AddComponent<Marrowby::EmojiFont>();
    auto* press = SceneObject::Create("press", root);
    press->AddComponent<Marrowby::ButtonEx>();
    auto* sprite = SceneObject::Create("sprite", root);
    sprite->AddComponent<SpriteRenderer>();
    // All three objects share one tag, so in the tagged search below the kind alone decides what
    // is found.
    for (auto* o : {label, press, sprite}) o->SetTag("Enemy");
    Step();
    struct Case {
        const char* kind;
        const char* found;  // the objects found below the root, in hierarchy order
    };
    const Case cases[] = {
        {"Text", "label"},           // an emoji text is a text
        {"engine.Text", "label"},
        {"Graphic", "label"},        // a base class with no component of its own
        {"Button", "press"},         // a framework button is a button
        {"Selectable", "press"},
        {"Renderer", "sprite"},
        {"engine.Renderer", "sprite"},
        {"EmojiFont", "label"},      // a kind is still its own
        {"ButtonEx", "press"},
        {"Image", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Names(Marrowby::CSTool::GetComponentsInChildren(root, c.kind, false)), c.found);
        auto tagged = ExtentionTransform::GetComponentsInChildrenWithTag(root, c.kind, false, "Enemy");
        // The tagged search returns none instead of an empty list, so it is turned into an empty
        // string to compare with the table.
        EXPECT_EQ(tagged ? Names(*tagged) : "", c.found);
        // The expected name doubles as the child path, since each object sits directly below root.
        // Rows with no match are skipped because an empty path would mean root itself.
        if (*c.found) {
            Component* one = ExtentionTransform::GetComponent(root, c.kind, c.found);
            EXPECT_TRUE(one && one->GetSceneObject()->GetName() == c.found);
        }
    }
    lua::State lua;
    // The same matching seen from a script: the helper returns the owner's name, or nil when the
    // object has no component of that kind. The last assertion checks that a component matched
    // through its base class is listed once. A failed assert makes the run not ok and puts its
    // message in r.error.
    auto r = lua.Run(R"(
        local root = engine.SceneObject.Find('root')
        local function on(path, kind)
            local c = root:Find(path):GetComponent(kind)
            return c and c.gameObject.name
        end
        assert(on('label', 'Text') == 'label' and on('label', 'engine.Graphic') == 'label')
        assert(on('press', 'Button') == 'press' and on('press', 'engine.Selectable') == 'press')
        assert(on('sprite', 'Renderer') == 'sprite')
        assert(on('label', 'Button') == nil and on('press', 'Text') == nil)
        assert(#root:Find('label'):GetComponents('Graphic') == 1)
    )", "kinds");
    EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(ExtentionTransformTest, ScriptsPassNumbersInAndOut) {
    lua::State lua;
    // Values that C++ callers receive through reference parameters come back to the script as
    // several results. With the parent at x 1, world x 3 reads as local x 2. Moving o under an
    // object at x 10 must keep it at world x 3. The lookup without a path searches the parent
    // alone, which has no shaker, and gives nil. No frame is stepped after the closing tween, so
    // only the call without a callback is exercised, not the movement.
    auto r = lua.Run(R"(
        local ET = Marrowby.ExtentionTransform
        local parent = engine.SceneObject('parent')
        parent.localPosition = engine.Vector3(1, 0, 0)
        local o = engine.SceneObject('o', parent)
        ET.SetPosition(o, 3, 4, 5)
        local x, y, z = ET.GetLocalPosition(o)
        assert(x == 2 and y == 4 and z == 5, x .. ' ' .. y .. ' ' .. z)
        local shaker = o:AddComponent('TransShaker')
        x, y, z = ET.GetPosition(shaker)
        assert(x == 3 and y == 4 and z == 5)
        assert(ET.IsActive(shaker))
        ET.SetActive(shaker, false)
        assert(not ET.IsActive(o))
        assert(ET.GetComponentsInChildrenWithTag(parent, 'TransShaker', true, 'Nope') == nil)
        assert(ET.GetComponent(parent, 'TransShaker', 'o') == shaker)
        assert(ET.GetComponent(parent, 'TransShaker') == nil)
        local other = engine.SceneObject('other')
        other.localPosition = engine.Vector3(10, 0, 0)
        ET.SetParent(o, other)
        x = ET.GetPosition(o)
        assert(x == 3 and o.parent == other, 'the world place is kept')
        ET.SetTweenScale(o, 2, 2, 2, 0.5)
    )",
                     "et");
    EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
