// Canvases without drawing: scaling, what a frame rebuilds, groups, mesh modifiers, image meshes
// and the script binding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/lua/Lua.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Place;

namespace {

// Screen size is set through static calls and so outlives a test's objects. It is put back here
// before the base fixture tears down, or a test that resizes the screen would hand its size to the
// next one.
class CanvasTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        EngineTest::TearDown();
    }
};

// A graphic that counts its mesh rebuilds.
class CountingGraphic : public Graphic {
public:
    // Grows for as long as the graphic lives, so tests compare the difference around a change, not
    // the total.
    int builds = 0;

protected:
    // Counts first, then lets the base class fill the mesh, so the graphic still draws like an
    // ordinary one.
    void OnPopulateMesh(Mesh& mesh) override {
        ++builds;
        Graphic::OnPopulateMesh(mesh);
    }
};

// Moves every vertex of its object's graphic 1000 to the right.
class Shift : public Component, public MeshModifier {
public:
    int calls = 0;
    // Edits the vertices in place and adds to them: run twice on the same vertices it would move
    // them by 2000. A minimum of 1000 in the test therefore also shows one application per build.
    void ModifyMesh(Mesh& mesh) override {
        ++calls;
        for (auto& v : mesh.vertices) v.position.x += 1000;
    }
};

// Gives 1e30 for a mesh without vertices, so a check against 0 or 1000 fails on an empty mesh
// instead of passing by accident.
float MinX(const Mesh& m) {
    float x = 1e30f;
    for (auto& v : m.vertices) x = std::min(x, v.position.x);
    return x;
}

}  // namespace

// One canvas and one scaler go through the cases in turn. Each case sets mode, constant, match and
// screen size before the frame, so nothing is left over from the case before.
TEST_F(CanvasTest, ScalerSizesTheCanvasForEachScreen) {
    struct Case {
        const char* what;
        ScaleMode mode;
        float constant;
        float match;
        int w, h;
        float factor;
    };
    // The reference is 800 x 600. Matching the width, 1600 / 800 gives 2 and 400 / 800 gives 0.5;
    // matching the height, 600 / 600 gives 1. Half way, the ratios 2 and 1 have base-2 logarithms
    // 1 and 0, whose mean 0.5 gives 2^0.5, the square root of 2.
    const Case cases[] = {
        {"constant pixel size", ScaleMode::ConstantPixelSize, 2, 0, 1334, 750, 2},
        {"width matched, twice the reference", ScaleMode::ScaleWithScreenSize, 1, 0, 1600, 1200, 2},
        {"width matched, half the reference", ScaleMode::ScaleWithScreenSize, 1, 0, 400, 300, 0.5f},
        {"height matched on a wide screen", ScaleMode::ScaleWithScreenSize, 1, 1, 1600, 600, 1},
        {"half way: the logarithms' mean", ScaleMode::ScaleWithScreenSize, 1, 0.5f, 1600, 600, std::sqrt(2.0f)},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetSceneObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {800, 600};
    // A 100 x 50 badge pinned to the top-right corner.
    auto* badge = SceneObject::Create("badge", canvas->GetSceneObject())->AddComponent<RectTransform>();
    // With both anchors and the pivot at (1, 1), the badge's own top-right corner sits on the
    // canvas's corner. It must follow that corner whatever size the scaler gives the canvas.
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({100, 50});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scaler->uiScaleMode = c.mode;
        scaler->scaleFactor = c.constant;
        scaler->matchWidthOrHeight = c.match;
        Screen::SetSize(c.w, c.h);
        Step();
        EXPECT_NEAR(c.factor, canvas->ScaleFactor(), 1e-4f);
        // The canvas is measured in its own units, screen pixels divided by the factor: 1334 x 750
        // at factor 2 is 667 x 375.
        Rect r = canvas->GetSceneObject()->GetComponent<RectTransform>()->GetRect();
        EXPECT_NEAR(c.w / c.factor, r.width, 1e-2f);
        EXPECT_NEAR(c.h / c.factor, r.height, 1e-2f);
        // World space of an overlay canvas is screen pixels.
        auto corners = badge->GetWorldCorners();
        // Corner 2 is the top right and corner 0 lies on the left edge. Their distance shows the
        // scaling: 100 units cover 200 pixels at factor 2 and 50 at factor 0.5.
        EXPECT_NEAR(c.w, corners[2].x, 1e-2f);
        EXPECT_NEAR(c.h, corners[2].y, 1e-2f);
        EXPECT_NEAR(100 * c.factor, corners[2].x - corners[0].x, 1e-2f);
    }
}

// Two costs are told apart: rebuilding the watched graphic's mesh, and batching the canvas's list
// again. A change may need the second without the first, as when a parent moves.
TEST_F(CanvasTest, AFrameRebuildsOnlyWhatChanged) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* panel = SceneObject::Create("panel", canvas->GetSceneObject());
    Place(panel, {0, 0, 200, 100});
    auto* watched = SceneObject::Create("watched", panel);
    auto* rt = watched->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta make the rectangle equal to the panel's.
    // Resizing the panel therefore resizes this graphic too, which is what makes its mesh stale in
    // that case.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* g = watched->AddComponent<CountingGraphic>();
    Image* other = MakeImage(panel, {0, 0, 10, 10}, {1, 1, 1, 1});
    Step();
    // The starting point: the first frame builds the mesh once, however many setters ran before
    // it.
    ASSERT_EQ(1, g->builds);

    struct Case {
        const char* what;
        std::function<void()> change;
        int rebuilds;  // of the watched graphic
        bool rebatch;
    };
    // The cases share one scene and their order matters: each starts from what the last one left.
    // The closing "nothing again" shows that the earlier changes have settled and do not keep the
    // canvas dirty.
    const Case cases[] = {
        {"nothing", [] {}, 0, false},
        {"another graphic's colour", [&] { other->SetColor({1, 0, 0, 1}); }, 0, true},
        {"its own colour", [&] { g->SetColor({0, 1, 0, 1}); }, 1, true},
        {"moving its parent", [&] { panel->localPosition.x += 5; }, 0, true},
        {"resizing its parent (it stretches)", [&] { Place(panel, {0, 0, 300, 100}); }, 1, true},
        {"reordering siblings", [&] { other->GetSceneObject()->SetSiblingIndex(0); }, 0, true},
        {"a group's alpha above it", [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.5f; }, 0, true},
        {"nothing again", [] {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int before = g->builds;
        c.change();
        Step();
        EXPECT_EQ(c.rebuilds, g->builds - before);
        // The scene has a single canvas, so the count of canvases batched in the last frame is
        // either 1 or 0.
        EXPECT_EQ(c.rebatch ? 1 : 0, Canvas::LastRebatchCount());
    }
}

TEST_F(CanvasTest, GroupsFadeAndBlockTheirSubtrees) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* outer = SceneObject::Create("outer", canvas->GetSceneObject());
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* inner = SceneObject::Create("inner", outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Image* image = MakeImage(inner, {0, 0, 10, 10}, {1, 1, 1, 1});
    struct Case {
        const char* what;
        float outerAlpha, innerAlpha;
        bool ignoreParent, outerBlocks, outerInteractable;
        float drawnAlpha;
        bool blocks, interactable;
    };
    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25. Once the inner group ignores its parents,
    // its own 0.5 is all that counts, and the outer group's two false flags no longer reach the
    // image. In the last row they do, although the inner group's own flags were left alone.
    const Case cases[] = {
        {"both groups fade", 0.5f, 0.5f, false, true, true, 0.25f, true, true},
        {"the inner group ignores the outer", 0.5f, 0.5f, true, false, false, 0.5f, true, true},
        {"the outer group blocks nothing below", 1, 1, false, false, false, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outerGroup->alpha = c.outerAlpha;
        outerGroup->blocksRaycasts = c.outerBlocks;
        outerGroup->interactable = c.outerInteractable;
        innerGroup->alpha = c.innerAlpha;
        innerGroup->ignoreParentGroups = c.ignoreParent;
        Step();
        ASSERT_FALSE(canvas->GetDrawList().Vertices().empty());
        // The image is opaque white, so the alpha in its vertices is exactly what the groups
        // contribute.
        EXPECT_NEAR(c.drawnAlpha, canvas->GetDrawList().Vertices()[0].color.a, 1e-5f);
        ASSERT_EQ(1u, canvas->DrawnGraphics().size());
        EXPECT_EQ(c.blocks, canvas->DrawnGraphics()[0].blocksRaycasts);
        EXPECT_EQ(c.interactable, canvas->DrawnGraphics()[0].interactable);
    }
    // Fully transparent, it draws nothing but is still there for touches.
    outerGroup->alpha = 1;
    innerGroup->alpha = 1;
    // Transparency now comes from the image's own colour, with both groups back at 1. The outer
    // group still has blocksRaycasts off from the last case, so the checks below read the
    // graphic's own raycast flag and not the record's.
    image->SetColor({1, 1, 1, 0});
    Step();
    ASSERT_EQ(1u, canvas->DrawnGraphics().size());
    EXPECT_TRUE(canvas->DrawnGraphics()[0].graphic->GetRaycastTarget());
    EXPECT_EQ(image, canvas->DrawnGraphics()[0].graphic.Get());
}

TEST_F(CanvasTest, DrawnGraphicsGiveScreenRectanglesAndMasksInDrawingOrder) {
    Screen::SetSize(200, 100);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetSceneObject()->AddComponent<CanvasScaler>();
    // Every expected rectangle below is in screen pixels, twice the canvas units given to the
    // objects.
    scaler->scaleFactor = 2;
    Image* back = MakeImage(canvas->GetSceneObject(), {10, 5, 20, 10}, {1, 1, 1, 1});
    back->GetSceneObject()->AddComponent<Mask>();
    // The clip object has no graphic of its own, so it adds a scissor for its children but no
    // entry to the drawn list: two entries, not three.
    auto* clip = SceneObject::Create("clip", back->GetSceneObject());
    Place(clip, {0, 0, 5, 5});
    clip->AddComponent<RectMask2D>();
    Image* front = MakeImage(clip, {0, 0, 4, 4}, {1, 1, 1, 1});
    Step();
    const auto& drawn = canvas->DrawnGraphics();
    ASSERT_EQ(2u, drawn.size());
    EXPECT_EQ(back, drawn[0].graphic.Get());
    EXPECT_EQ(front, drawn[1].graphic.Get());
    // {10, 5, 20, 10} doubled. The front image lies at the corner of the clip, which lies at the
    // corner of the back image, so it starts at the same (20, 10) with its 4 x 4 doubled to 8 x 8.
    EXPECT_EQ((Rect{20, 10, 40, 20}), drawn[0].screenRect);
    EXPECT_EQ((Rect{20, 10, 8, 8}), drawn[1].screenRect);
    EXPECT_TRUE(drawn[0].stencilMasks.empty()) << "a mask's own graphic is not inside it";
    ASSERT_EQ(1u, drawn[1].stencilMasks.size());
    EXPECT_EQ(back, drawn[1].stencilMasks[0].Get());
    EXPECT_TRUE(drawn[1].hasScissor);
    // The 5 x 5 clip rectangle in pixels. It is larger than the image inside, so it is the mask's
    // own area and not the image's.
    EXPECT_EQ((PixelRect{20, 10, 10, 10}), drawn[1].scissorRect);
    EXPECT_EQ(std::vector<Canvas*>{canvas}, Canvas::CanvasesInDrawOrder());
}

TEST_F(CanvasTest, MeshModifiersEditEachRebuild) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->GetSceneObject(), {10, 10, 10, 10}, {1, 1, 1, 1});
    auto* shift = image->GetSceneObject()->AddComponent<Shift>();
    Step();
    EXPECT_EQ(1, shift->calls);
    EXPECT_NEAR(1000, MinX(image->GetMesh()), 1e-3f);  // local space: the rectangle starts at 0
    Step();
    EXPECT_EQ(1, shift->calls) << "no rebuild, no edit";
    shift->SetEnabled(false);
    // Asks for the rebuild explicitly, so the check does not depend on whether disabling a
    // modifier causes one.
    image->SetVerticesDirty();
    Step();
    // Back at 0, not still at 1000: a rebuild starts from fresh vertices, not from those a
    // modifier edited earlier.
    EXPECT_NEAR(0, MinX(image->GetMesh()), 1e-3f);
}

TEST_F(CanvasTest, ImageMeshesForTheirTypes) {
    Texture2D* tex = Texture2D::Create(64, 64);
    // A 32 x 16 part of a 64 x 64 texture, so its uv runs from 0 to 0.5 across and from 0 to 0.25
    // up. The uv limits below come from this.
    Sprite* wide = Sprite::Create(tex, {0, 0, 32, 16}, {0.5f, 0.5f});
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->GetSceneObject(), {0, 0, 80, 40}, {1, 1, 1, 1}, wide);

    // Tiled: whole 32 x 16 tiles from the corner, the last column cut to 16 with half its uv.
    image->SetType(Image::Type::Tiled);
    // The test calls Rebuild itself instead of running a frame, so the mesh can be read straight
    // after a change.
    image->Rebuild();
    const Mesh& tiled = image->GetMesh();
    ASSERT_EQ(9u * 4, tiled.vertices.size());  // 3 columns x 3 rows (40 = 16 + 16 + 8)
    // The largest u comes from the two full columns; the cut one ends at 0.25. The largest x comes
    // from the cut column: 32 + 32 + 16 = 80.
    float maxU = 0, maxX = 0;
    for (auto& v : tiled.vertices) {
        maxU = std::max(maxU, v.uv.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(80, maxX);
    EXPECT_FLOAT_EQ(0.5f, maxU) << "the sprite's own uv width, never past it";

    // Hostile sizes: a one-column area of 1e30 (a float step there is below one ulp) and a huge
    // square are capped in rows and columns each.
    for (Vector2 size : {Vector2{1, 1e30f}, Vector2{1e30f, 1}, Vector2{1e11f, 1e11f}}) {
        Place(image->GetSceneObject(), {0, 0, size.x, size.y});
        image->Rebuild();
        // At most 100 tiles along each axis with four vertices per tile. The lower bound below
        // makes sure that the cap still leaves at least one quad.
        EXPECT_LE(image->GetMesh().vertices.size(), 100u * 100u * 4u) << size.x << " x " << size.y;
        EXPECT_GE(image->GetMesh().vertices.size(), 4u);
    }
    Place(image->GetSceneObject(), {0, 0, 80, 40});

    // With borders: fixed corners, edges repeated along their length, the middle both ways.
    // 4-pixel borders of a 32 x 16 sprite in 80 x 40: 4 corners, 2 x 3 + 2 x 4 edge tiles
    // (72 / 24 and 32 / 8) and 3 x 4 in the middle.
    image->SetSprite(Sprite::Create(tex, {0, 0, 32, 16}, {0.5f, 0.5f}, {4, 4, 4, 4}));
    image->SetAllDirty();
    image->Rebuild();
    // 4 corners + 6 + 8 edge tiles + 12 in the middle = 30 quads. A middle tile is 24 x 8, the
    // sprite less its borders.
    ASSERT_EQ(30u * 4, image->GetMesh().vertices.size());
    for (auto& v : image->GetMesh().vertices) {
        EXPECT_TRUE(v.position.x >= 0 && v.position.x <= 80 && v.position.y >= 0 && v.position.y <= 40);
        EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 0.5f && v.uv.y >= 0 && v.uv.y <= 0.25f) << "inside the sprite";
    }
    image->SetSprite(wide);

    // Preserved aspect: 2:1 in a square, centred.
    Place(image->GetSceneObject(), {0, 0, 100, 100});
    // The pivot in the middle makes local y run from -50 to 50. A 2:1 sprite 100 wide is 50 tall,
    // hence -25 to 25.
    image->GetRectTransform()->SetPivot({0.5f, 0.5f});
    image->SetType(Image::Type::Simple);
    image->SetPreserveAspect(true);
    image->Rebuild();
    const Mesh& kept = image->GetMesh();
    float y0 = 1e9f, y1 = -1e9f;
    for (auto& v : kept.vertices) {
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    EXPECT_FLOAT_EQ(-25, y0);
    EXPECT_FLOAT_EQ(25, y1);

    image->SetNativeSize();
    // The size of the sprite's rectangle, not of the 64 x 64 texture it is cut from.
    EXPECT_EQ(Vector2(32, 16), image->GetRectTransform()->GetSizeDelta());

    // Fill amounts outside 0..1 are held to it.
    image->SetFillAmount(3);
    EXPECT_FLOAT_EQ(1, image->GetFillAmount());
    // NaN compares false with any bound, so a plain range check can let it through. The fill was
    // already 1, so this holds whether NaN is dropped or read as full.
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(1, image->GetFillAmount());
}

TEST_F(CanvasTest, ScriptsBuildAndReadTheUi) {
    lua::State lua;
    // The image has no canvas until the forced update finds it one. The camera's orthographicSize
    // is half the screen height, so one world unit is one pixel, and a point 30 pixels right of
    // the centre is 30 / scaleFactor in the bar's own units. Turned by 90 degrees about y, the
    // camera looks along the bar's plane, so its ray never meets the plane and the conversion must
    // report failure.
    auto r = lua.Run(R"LUA(
        local root = engine.SceneObject("Canvas")
        local canvas = root:AddComponent("engine.Canvas")
        canvas.sortingOrder = 3
        assert(canvas.renderMode == engine.Canvas.RenderMode.ScreenSpaceOverlay)
        local scaler = root:AddComponent("engine.CanvasScaler")
        scaler.uiScaleMode = engine.CanvasScaler.ScaleMode.ScaleWithScreenSize
        local o = engine.SceneObject("bar", root)
        local image = o:AddComponent("engine.Image")
        image.type = engine.Image.Type.Filled
        image.fillMethod = engine.Image.FillMethod.Horizontal
        image.fillAmount = 0.5
        image.color = engine.Color(1, 0, 0, 1)
        local rt = o:GetComponent("RectTransform")
        rt:SetSizeWithCurrentAnchors(engine.RectTransform.Axis.Horizontal, 300)
        assert(rt.rect.width == 300)
        local ok, p = engine.RectTransform.ScreenPointToLocalPointInRectangle(rt, engine.Vector2(0, 0), nil)
        assert(ok)
        assert(image.canvas == nil)
        engine.Canvas.ForceUpdateCanvases()
        assert(image.canvas == canvas)
        assert(engine.Camera.main == nil)
        -- Through a camera looking at the bar's plane from 10 in front.
        local camObject = engine.SceneObject("Camera")
        camObject.position = engine.Vector3(o.position.x, o.position.y, -10)
        local cam = camObject:AddComponent("engine.Camera")
        cam.orthographicSize = engine.Screen.height / 2
        assert(engine.Camera.main == cam and cam.pixelWidth == engine.Screen.width)
        local centre = engine.Vector2(engine.Screen.width / 2 + 30, engine.Screen.height / 2)
        local hit, local_ = engine.RectTransform.ScreenPointToLocalPointInRectangle(rt, centre, cam)
        assert(hit and math.abs(local_.x - 30 / canvas.scaleFactor) < 1e-3 and math.abs(local_.y) < 1e-3, tostring(local_))
        camObject.eulerAngles = engine.Vector3(0, 90, 0)
        assert(not engine.RectTransform.ScreenPointToWorldPointInRectangle(rt, centre, cam))
    )LUA", "ui");
    // A failed assert inside the script ends the run, and its message arrives in r.error.
    ASSERT_TRUE(r.ok) << r.error;
}

TEST_F(CanvasTest, DrawingOrderFollowsCameraDepthLayersAndSorting) {
    // Makes a camera on an object of its own. A mask of -1 has all bits set and so sees every
    // layer.
    auto camera = [](const char* name, float depth, int mask) {
        auto* c = SceneObject::Create(name)->AddComponent<CameraComponent>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    };
    CameraComponent* late = camera("late", 2, -1);
    camera("early", -1, ~(1 << 5));  // does not see layer 5
    // The higher of the two overlays is made first, so the expected order cannot come from the
    // order of creation.
    Canvas* overlayHigh = MakeCanvas("overlayHigh", 10);
    Canvas* overlayLow = MakeCanvas("overlayLow", -3);
    Canvas* onLate = MakeCanvas("onLate");
    onLate->renderMode = RenderMode::ScreenSpaceCamera;
    onLate->worldCamera = late;
    Canvas* world = MakeCanvas("world");
    world->renderMode = RenderMode::WorldSpace;
    Canvas* hidden = MakeCanvas("hidden");
    hidden->renderMode = RenderMode::WorldSpace;
    hidden->GetSceneObject()->SetLayer(5);
    Step();
    // Cameras go by depth, so "early" (-1) comes first and gives the first "world"; its mask
    // leaves out "hidden". Then "late" (2) gives "world" again, "hidden" and its own "onLate". The
    // overlays follow all cameras, -3 before 10. A canvas thus appears once for each camera that
    // draws it.
    const std::vector<Canvas*> expected{world, world, hidden, onLate, overlayLow, overlayHigh};
    EXPECT_EQ(expected, Canvas::CanvasesInDrawOrder())
        << "early sees the world canvas, late sees both world canvases and draws its own";
}
