// Which canvases a change rebuilds: the one holding the changed object (or the canvas it is
// drawn as part of), never one elsewhere, and nothing for a change outside every canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Place;

namespace {

// Two root canvases side by side; the first holds a canvas drawn as part of it (nested) and
// one sorted on its own (overriding); one object with an image lies outside every canvas.
class CanvasRebuildTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        a = MakeCanvas("A");
        panelA = SceneObject::Create("panelA", a->GetSceneObject());
        Place(panelA, {0, 0, 200, 100});
        imageA = MakeImage(panelA, {0, 0, 10, 10}, {1, 1, 1, 1});
        nested = MakeCanvas("nested", 0, panelA);
        nestedImage = MakeImage(nested->GetSceneObject(), {0, 0, 10, 10}, {1, 0, 0, 1});
        own = MakeCanvas("own", 5, panelA);
        own->overrideSorting = true;
        ownImage = MakeImage(own->GetSceneObject(), {0, 0, 10, 10}, {0, 1, 0, 1});
        b = MakeCanvas("B", 1);
        imageB = MakeImage(b->GetSceneObject(), {0, 0, 10, 10}, {0, 0, 1, 1});
        secondB = MakeImage(b->GetSceneObject(), {20, 0, 10, 10}, {0, 0, 1, 1});
        outside = SceneObject::Create("outside");
        outsideImage = MakeImage(outside, {0, 0, 10, 10}, {1, 1, 1, 1});
        Step();
        Step();
    }

    // Which of A, own and B batched their lists again in the frame after `change`.
    std::string Rebatched(const std::function<void()>& change) {
        uint64_t before[] = {a->RebatchCount(), own->RebatchCount(), b->RebatchCount()};
        change();
        Step();
        std::string out;
        if (a->RebatchCount() != before[0]) out += "A";
        if (own->RebatchCount() != before[1]) out += "own";
        if (b->RebatchCount() != before[2]) out += "B";
        return out.empty() ? "none" : out;
    }

    static bool Draws(const Canvas* canvas, const Graphic* g) {
        for (const auto& d : canvas->DrawnGraphics())
            if (d.graphic.Get() == g) return true;
        return false;
    }

    Canvas* a = nullptr;
    Canvas* nested = nullptr;
    Canvas* own = nullptr;
    Canvas* b = nullptr;
    SceneObject* panelA = nullptr;
    SceneObject* outside = nullptr;
    Image* imageA = nullptr;
    Image* nestedImage = nullptr;
    Image* ownImage = nullptr;
    Image* imageB = nullptr;
    Image* secondB = nullptr;
    Image* outsideImage = nullptr;
};

// Destroys its victim, at once, while the canvas builds its mesh.
class DestroyingGraphic : public Graphic {
public:
    Handle<SceneObject> victim;

protected:
    void OnPopulateMesh(Mesh& mesh) override {
        if (SceneObject* v = victim.Get()) DestroyImmediate(v);
        Graphic::OnPopulateMesh(mesh);
    }
};

}  // namespace

TEST_F(CanvasRebuildTest, AChangeRebuildsOnlyTheCanvasThatHoldsIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* rebatched;
    };
    SceneObject* made = nullptr;
    const Case cases[] = {
        {"nothing", [] {}, "none"},
        {"an object created outside every canvas", [&] { made = SceneObject::Create("elsewhere"); }, "none"},
        {"a component added outside", [&] { made->AddComponent<RectTransform>(); }, "none"},
        {"that object destroyed", [&] { Destroy(made); }, "none"},
        {"a component disabled outside", [&] { outsideImage->SetEnabled(false); }, "none"},
        {"and enabled again", [&] { outsideImage->SetEnabled(true); }, "none"},
        {"an object switched off outside", [&] { outside->SetActive(false); }, "none"},
        {"a rectangle resized outside", [&] { Place(outsideImage->GetSceneObject(), {0, 0, 30, 30}); }, "none"},
        {"a child created in A", [&] { made = SceneObject::Create("new", panelA); }, "A"},
        {"a component added in A", [&] { made->AddComponent<CanvasGroup>(); }, "A"},
        {"an image disabled in A", [&] { imageA->SetEnabled(false); }, "A"},
        {"an object switched off in B", [&] { imageB->GetSceneObject()->SetActive(false); }, "B"},
        {"siblings reordered in B", [&] { secondB->GetSceneObject()->SetSiblingIndex(0); }, "B"},
        {"a rectangle resized in B", [&] { Place(secondB->GetSceneObject(), {20, 0, 15, 15}); }, "B"},
        {"a child of the nested canvas (drawn as part of A)",
         [&] { SceneObject::Create("new", nested->GetSceneObject()); }, "A"},
        {"a child of the canvas sorted on its own", [&] { SceneObject::Create("new", own->GetSceneObject()); }, "own"},
        {"a rectangle resized in it", [&] { Place(ownImage->GetSceneObject(), {0, 0, 12, 12}); }, "own"},
        {"an image moved from A to B", [&] { imageA->GetSceneObject()->SetParent(b->GetSceneObject(), false); }, "AB"},
        {"nothing again", [] {}, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rebatched, Rebatched(c.change));
    }
}

TEST_F(CanvasRebuildTest, ObjectsMovedBetweenCanvasesAreDrawnByTheirNewOne) {
    // A subtree with an image below an image: moved from A into B, then from B under the
    // canvas sorted on its own, then out of every canvas.
    auto* holder = MakeImage(panelA, {0, 0, 50, 50}, {1, 1, 1, 1});
    auto* inner = MakeImage(holder->GetSceneObject(), {0, 0, 5, 5}, {1, 1, 1, 1});
    Step();
    EXPECT_TRUE(Draws(a, holder) && Draws(a, inner));
    holder->GetSceneObject()->SetParent(b->GetSceneObject(), false);
    Step();
    EXPECT_FALSE(Draws(a, holder) || Draws(a, inner));
    EXPECT_TRUE(Draws(b, holder) && Draws(b, inner));
    EXPECT_EQ(b, inner->GetCanvas());
    holder->GetSceneObject()->SetParent(own->GetSceneObject(), false);
    Step();
    EXPECT_FALSE(Draws(b, inner));
    EXPECT_TRUE(Draws(own, inner));
    EXPECT_FALSE(Draws(a, inner)) << "a canvas sorted on its own is not part of the one above";
    holder->GetSceneObject()->SetParent(nullptr, false);
    Step();
    EXPECT_FALSE(Draws(own, inner) || Draws(a, inner) || Draws(b, inner));
}

TEST_F(CanvasRebuildTest, NestedCanvasesChangingRoleMoveTheirObjects) {
    EXPECT_TRUE(Draws(a, nestedImage));
    EXPECT_TRUE(Draws(own, ownImage));
    EXPECT_FALSE(Draws(a, ownImage));
    // Sorting on its own switched off: its image is drawn by A.
    own->overrideSorting = false;
    Step();
    EXPECT_TRUE(Draws(a, ownImage));
    // The nested canvas switched off: its object is part of A either way.
    nested->SetEnabled(false);
    Step();
    EXPECT_TRUE(Draws(a, nestedImage));
    // A switched off: the canvases below become root canvases of their own.
    a->SetEnabled(false);
    nested->SetEnabled(true);
    Step();
    EXPECT_TRUE(nested->IsRootCanvas());
    EXPECT_TRUE(Draws(nested, nestedImage));
    EXPECT_TRUE(Draws(own, ownImage));
    EXPECT_EQ(own, ownImage->GetCanvas());
    // And back.
    a->SetEnabled(true);
    Step();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(a, nested->RootCanvas());
    EXPECT_TRUE(Draws(a, nestedImage) && Draws(a, ownImage));
}

TEST_F(CanvasRebuildTest, AnObjectDestroyedWhileTheCanvasBuildsMeshesIsDroppedCleanly) {
    // The destroyer draws before its victims in one case and after them in the other; each
    // victim holds an image below its own.
    for (bool victimFirst : {false, true}) {
        SCOPED_TRACE(victimFirst ? "victim first" : "destroyer first");
        Image* victim = MakeImage(panelA, {0, 0, 10, 10}, {1, 1, 1, 1});
        Image* below = MakeImage(victim->GetSceneObject(), {0, 0, 5, 5}, {1, 1, 1, 1});
        auto* o = SceneObject::Create("destroyer", panelA);
        Place(o, {0, 0, 20, 20});
        auto* destroyer = o->AddComponent<DestroyingGraphic>();
        if (!victimFirst) o->SetSiblingIndex(0);
        Step();
        Handle<Image> gone(below);
        destroyer->victim = victim->GetSceneObject();
        destroyer->SetVerticesDirty();
        Step();
        EXPECT_FALSE(gone.IsAlive());
        EXPECT_TRUE(Draws(a, destroyer));
        EXPECT_TRUE(Draws(a, imageA));
        for (const auto& d : a->DrawnGraphics()) EXPECT_TRUE(d.graphic.IsAlive());
        uint64_t batched = a->RebatchCount();
        Step();
        EXPECT_EQ(batched, a->RebatchCount()) << "settled";
        DestroyImmediate(o);
    }
}
