// Pixels of canvases drawn off-screen through the frame's render passes.
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RenderPasses.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using namespace rendertest;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Place;

namespace {

// Fixture for the pixel tests. A test builds a scene, Frame turns it into pixels, and ExpectPixels
// compares chosen ones. Nothing is kept between two Frame calls except the scene itself, so a test
// can change one property and draw again.
class CanvasRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // An overlay canvas takes its size from the screen, so this has to match the W x H that
        // Frame passes to CollectRenderPasses and that the probes are looked up with. Then one
        // canvas unit is one pixel, and rectangles and probes share coordinates.
        Screen::SetSize(W, H);
    }
    void TearDown() override {
        // The size is set through a static call rather than on an object of this test, so it is
        // put back here instead of being left for the next test to find.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderTest::TearDown();
    }
    // Runs a frame (layout and meshes), then draws the frame's passes and reads the screen.
    std::vector<uint8_t> Frame() {
        // Has to come before the passes are collected: they are made from the meshes and layout
        // that this frame brings up to date, so changes made by the test since the last frame
        // would otherwise be missing.
        Step();
        std::vector<RenderPass> passes;
        CollectRenderPasses(passes, W, H);
        renderer->BeginFrame();
        renderer->Render(passes);
        renderer->EndFrame();
        // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_EQ(renderer->LastError(), "");
        return renderer->ReadPixels();
    }
    // A texture of w x h pixels painted by `paint(x, y)` (y from the bottom), point-sampled.
    template <class F>
    static Sprite* MakeSprite(int w, int h, F paint, Vector4 border = {}) {
        Texture2D* t = Texture2D::Create(w, h);
        // Point sampling keeps the edges between texels hard when the sprite is stretched. With
        // blending, a probe right beside a colour change would read a mixture and miss its
        // expected colour.
        t->sampling.filter = FilterMode::Point;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, paint(x, y));
        // The sprite spans the whole texture with its pivot in the centre. The border defaults to
        // zeros, which gives a sprite with nothing to slice.
        return Sprite::Create(t, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, border);
    }
};

// One pixel to check, counted from the bottom-left corner of the image, and the colour it should
// have.
struct Probe {
    int x, y;
    Rgba expected;
};

// The pixels come as one flat buffer, so the caller gives its width and height; they differ when a
// render target is read instead of the screen. A failed probe doesn't stop the loop, so one run
// reports each wrong pixel with its position.
void ExpectPixels(const std::vector<uint8_t>& pixels, std::initializer_list<Probe> probes, int w, int h) {
    for (const auto& p : probes)
        EXPECT_TRUE(Near(PixelAt(pixels, w, h, p.x, p.y), p.expected)) << "at (" << p.x << ", " << p.y << ")";
}

}  // namespace

// The rectangle covers x 10 to 39 and y 20 to 35. The probes pair the last pixel inside with the
// first one outside, such as 39 with 40 and 35 with 36, so an error of a single pixel on a side
// fails.
TEST_F(CanvasRenderTest, RedImageCoversExactlyItsRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas->GetSceneObject(), {10, 20, 30, 16}, {1, 0, 0, 1});
    auto px = Frame();
    ExpectPixels(px,
                 {{10, 20, kRed}, {39, 35, kRed}, {25, 28, kRed}, {9, 28, kBlack}, {40, 28, kBlack}, {25, 19, kBlack},
                  {25, 36, kBlack}},
                 W, H);
}

// One image goes through all the cases. Each case sets all four fill properties, so nothing
// carries over from the case before and the order of the table doesn't matter.
TEST_F(CanvasRenderTest, FilledImagesCoverTheirShare) {
    using M = Image::FillMethod;
    struct Case {
        const char* what;
        M method;
        // An index whose meaning depends on the method: 0 is the bottom for Radial360 and the
        // bottom-left corner for Radial90, while 1 is the right side for Radial360 and Horizontal.
        int origin;
        bool clockwise;
        float amount;
        std::initializer_list<Probe> probes;
    };
    // The amount is a share of the method's own sweep. Half of Radial90 is 45 degrees, so turning
    // counter-clockwise from the bottom edge fills up to the diagonal: (48, 16) is white and (16,
    // 48) black. Half of Radial180 is 90 degrees around the middle of the bottom edge, which is
    // the left half when turning clockwise.
    const Case cases[] = {
        {"radial 360 from the bottom, a quarter clockwise: the bottom-left quarter", M::Radial360, 0, true, 0.25f,
         {{16, 16, kWhite}, {48, 16, kBlack}, {16, 48, kBlack}, {48, 48, kBlack}}},
        {"radial 360 from the right, a quarter counter-clockwise: the top-right quarter", M::Radial360, 1, false, 0.25f,
         {{48, 48, kWhite}, {16, 48, kBlack}, {48, 16, kBlack}, {16, 16, kBlack}}},
        {"radial 90 around the bottom-left corner, half counter-clockwise: below the diagonal", M::Radial90, 0, false,
         0.5f, {{48, 16, kWhite}, {16, 48, kBlack}}},
        {"radial 180 from the bottom, half clockwise: the left half", M::Radial180, 0, true, 0.5f,
         {{16, 40, kWhite}, {48, 40, kBlack}}},
        {"horizontal from the right, a quarter", M::Horizontal, 1, true, 0.25f, {{56, 30, kWhite}, {40, 30, kBlack}}},
        {"vertical from the bottom, nothing", M::Vertical, 0, true, 0.0f, {{30, 2, kBlack}, {30, 60, kBlack}}},
        {"radial 360, all of it", M::Radial360, 2, true, 1.0f, {{2, 2, kWhite}, {61, 61, kWhite}, {32, 32, kWhite}}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->GetSceneObject(), {0, 0, 64, 64}, {1, 1, 1, 1});
    image->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        // Nothing marks the image dirty by hand. Each case relies on the setters to get the mesh
        // rebuilt in this frame; without that, the shape of the previous case would still be on
        // screen.
        ExpectPixels(Frame(), c.probes, W, H);
    }
}

TEST_F(CanvasRenderTest, SlicedSpriteKeepsItsBorders) {
    // 8 x 8: a red frame 2 pixels wide around green.
    Sprite* sprite = MakeSprite(8, 8, [](int x, int y) {
        // Columns and rows 0, 1, 6 and 7 are red, matching the border of 2 given to the sprite
        // below. The border has to agree with the painted frame, or slicing would stretch some red
        // or hold some green fixed.
        bool edge = x < 2 || y < 2 || x >= 6 || y >= 6;
        return edge ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
    }, {2, 2, 2, 2});
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(canvas->GetSceneObject(), {10, 10, 40, 30}, {1, 1, 1, 1}, sprite);
    // Stretched whole, the 2 red columns of 8 would grow to 10 of the 40 pixels and x = 12 would
    // be red. Sliced, red ends at x = 11, and the right side begins again at x = 48.
    image->SetType(Image::Type::Sliced);
    auto px = Frame();
    // The frame stays 2 pixels wide at 40 x 30; the middle stretches.
    ExpectPixels(px,
                 {{10, 25, kRed}, {11, 25, kRed}, {12, 25, kGreen}, {49, 25, kRed}, {47, 25, kGreen}, {30, 10, kRed},
                  {30, 39, kRed}, {30, 37, kGreen}, {30, 25, kGreen}, {9, 25, kBlack}},
                 W, H);

    // Drops the middle piece and keeps the frame, so the black background shows at (30, 25) while
    // the left edge stays red.
    image->SetFillCenter(false);
    ExpectPixels(Frame(), {{30, 25, kBlack}, {10, 25, kRed}}, W, H);
}

TEST_F(CanvasRenderTest, RectMaskCutsItsChildrenOnly) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* frame = SceneObject::Create("frame", canvas->GetSceneObject());
    Place(frame, {16, 16, 20, 20});
    frame->AddComponent<RectMask2D>();
    // The child is 40 x 40 around the frame's centre: it sticks out by 10 on every side.
    Image* child = MakeImage(frame, {-10, -10, 40, 40}, {1, 0, 0, 1});
    // A sibling outside the frame is not cut.
    MakeImage(canvas->GetSceneObject(), {50, 50, 10, 10}, {0, 1, 0, 1});
    // The child spans 6 to 45 on both axes and the frame 16 to 35. The black probes at x = 10, x =
    // 40 and y = 12 therefore lie inside the child but outside the frame: they are black because
    // of the cut, not because nothing is there.
    ExpectPixels(Frame(), {{20, 20, kRed}, {35, 35, kRed}, {10, 26, kBlack}, {40, 26, kBlack}, {26, 12, kBlack}, {55, 55, kGreen}},
                 W, H);

    // A child that is not maskable draws whole.
    child->SetMaskable(false);
    // The same two pixels that were cut a moment ago now show the child, though it still sits
    // under the frame.
    ExpectPixels(Frame(), {{10, 26, kRed}, {40, 26, kRed}}, W, H);
}

TEST_F(CanvasRenderTest, StencilMaskCutsToItsGraphic) {
    // The mask's sprite is clear on its left half.
    Sprite* half = MakeSprite(8, 8, [](int x, int) { return x < 4 ? Color{1, 1, 1, 0} : Color{0, 0, 1, 1}; });
    Canvas* canvas = MakeCanvas("Canvas");
    Image* maskImage = MakeImage(canvas->GetSceneObject(), {0, 0, 64, 64}, {1, 1, 1, 1}, half);
    auto* mask = maskImage->GetSceneObject()->AddComponent<Mask>();
    // The graphic still decides what is cut but isn't drawn itself, so (50, 8) stays black
    // although the sprite is opaque there.
    mask->showMaskGraphic = false;
    Image* inner = MakeImage(maskImage->GetSceneObject(), {16, 16, 32, 32}, {1, 0, 0, 1});
    // Drawn after the mask's subtree: not cut.
    MakeImage(canvas->GetSceneObject(), {0, 56, 8, 8}, {0, 1, 0, 1});
    // The 8-pixel sprite is stretched over 64, so its clear half covers x 0 to 31. The inner image
    // spans x 16 to 47 and loses its left part: (20, 30) is black and (40, 30) red. The cut
    // follows the alpha of the mask's sprite and not just its rectangle.
    ExpectPixels(Frame(), {{40, 30, kRed}, {20, 30, kBlack}, {50, 8, kBlack}, {4, 60, kGreen}}, W, H);

    mask->showMaskGraphic = true;
    // Now the opaque half is drawn too, blue at (56, 8). The clear half still cuts the child as
    // before.
    ExpectPixels(Frame(), {{40, 30, kRed}, {20, 30, kBlack}, {56, 8, kBlue}}, W, H);

    // Moved out from under the mask, the child draws whole.
    inner->GetSceneObject()->SetParent(canvas->GetSceneObject(), true);
    ExpectPixels(Frame(), {{20, 30, kRed}}, W, H);
}

TEST_F(CanvasRenderTest, CanvasesDrawBySortingOrderThenHierarchy) {
    // A comes first in the hierarchy but has the higher order. Red on top therefore shows that the
    // sorting order is compared before the hierarchy.
    Canvas* a = MakeCanvas("A", 1);
    MakeImage(a->GetSceneObject(), {0, 0, 64, 64}, {1, 0, 0, 1});
    Canvas* b = MakeCanvas("B", 0);
    MakeImage(b->GetSceneObject(), {0, 0, 64, 64}, {0, 1, 0, 1});
    ExpectPixels(Frame(), {{32, 32, kRed}}, W, H);

    b->sortingOrder = 1;  // equal orders: the later in the hierarchy draws on top
    ExpectPixels(Frame(), {{32, 32, kGreen}}, W, H);

    // A nested canvas overriding sorting leaves its parent's place and takes its own.
    Canvas* nested = MakeCanvas("Nested", 5, a->GetSceneObject());
    nested->overrideSorting = true;
    Place(nested->GetSceneObject(), {0, 0, 64, 64});
    MakeImage(nested->GetSceneObject(), {0, 0, 64, 32}, {0, 0, 1, 1});
    // Order 5 beats the 1 of both A and B. The nested image fills the lower half, so blue shows at
    // (32, 16) while B's green remains at (32, 48).
    ExpectPixels(Frame(), {{32, 16, kBlue}, {32, 48, kGreen}}, W, H);

    // Without the override it draws within its parent, under B again.
    nested->overrideSorting = false;
    ExpectPixels(Frame(), {{32, 16, kGreen}}, W, H);
    // A's own red image and the nested blue one: without the override, the nested canvas's
    // graphics are listed with those of its parent.
    EXPECT_EQ(2u, a->DrawnGraphics().size()) << "drawn by its parent again";

    // A canvas removed at run time stops drawing.
    b->SetEnabled(false);
    // With B gone, A becomes visible, its nested canvas still drawn over its own red image.
    ExpectPixels(Frame(), {{32, 16, kBlue}, {32, 48, kRed}}, W, H);
}

TEST_F(CanvasRenderTest, CameraRendersIntoATargetReadBack) {
    std::string error;
    auto target = renderer->CreateTarget(32, 16, &error);
    ASSERT_TRUE(target) << error;
    auto* camObject = SceneObject::Create("Camera");
    // The camera looks along +z, so the world's origin lies 10 in front of it, in the middle of
    // its view.
    camObject->localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<CameraComponent>();
    cam->orthographicSize = 8;  // 16 world units high, 32 wide
    cam->backgroundColor = {0, 0, 1, 1};
    // Sends this camera's pass to the target instead of the screen and makes the target's 32 x 16
    // the size the camera works with.
    cam->targetTexture = target.get();
    // A world renderer draws a green square at the world's origin.
    int hook = CameraComponent::AddDrawHook([](const CameraComponent&, RenderPass& pass) {
        // Runs while the camera's pass is being put together and adds to that pass's list. The
        // quad reaches from -2 to 2 in world units, one pixel each here, so it covers x 14 to 17
        // and y 6 to 9 of the target.
        Mesh m;
        m.AddQuad({-2, -2, 4, 4}, {0, 1, 0, 1});
        pass.list.AddMesh(m, {});
    });
    // A camera canvas with a red image over its left quarter.
    Canvas* canvas = MakeCanvas("CamCanvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // Puts the canvas at z = -5, between the camera and the square. With an orthographic camera
    // the distance doesn't change its size on screen.
    canvas->planeDistance = 5;
    MakeImage(canvas->GetSceneObject(), {0, 0, 8, 16}, {1, 0, 0, 1});

    // The returned screen pixels are ignored. The call is made for the camera's pass, whose result
    // is read from the target on the next line.
    Frame();
    auto px = target->ReadPixels();
    // Hooks are registered through a static call and outlive the camera, so this one is taken out
    // as soon as the frame has been drawn.
    CameraComponent::RemoveDrawHook(hook);
    ExpectPixels(px, {{2, 8, kRed}, {7, 2, kRed}, {16, 8, kGreen}, {25, 8, kBlue}, {10, 1, kBlue}}, 32, 16);
    EXPECT_EQ(32, cam->PixelWidth());
    // The result is in pixels of the target, not of the screen: the origin lands in the middle of
    // 32 x 16, at (16, 8).
    Vector3 screen = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(16, screen.x, 1e-3f);
    EXPECT_NEAR(8, screen.y, 1e-3f);
}

TEST_F(CanvasRenderTest, CameraAndWorldCanvasesLandWhereTheCameraLooks) {
    struct Case {
        const char* what;
        bool orthographic;
        RenderMode mode;
    };
    const Case cases[] = {
        {"screen-camera canvas, orthographic camera", true, RenderMode::ScreenSpaceCamera},
        {"screen-camera canvas, perspective camera", false, RenderMode::ScreenSpaceCamera},
        {"world canvas, orthographic camera", true, RenderMode::WorldSpace},
        {"world canvas, perspective camera", false, RenderMode::WorldSpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the scene so that the camera and canvas of the previous case don't draw into
        // this one. The screen size is set again afterwards.
        Engine::Reset();
        Screen::SetSize(W, H);
        // A camera 10 in front of (3, 2, 0), upside down: a screen-camera canvas turns with it,
        // a world canvas does not.
        auto* camObject = SceneObject::Create("Camera");
        camObject->localPosition = {3, 2, -10};
        camObject->localRotation = Quaternion::Euler(0, 0, 180);
        auto* cam = camObject->AddComponent<CameraComponent>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = 4;
        // Half the view's height at distance 10 is 10 * tan(fov / 2) = 10 * 0.4 = 4, the same as
        // orthographicSize. Both projections therefore frame the same area at that distance and
        // can share their probes.
        cam->fieldOfView = 2 * std::atan(0.4f) * 180 / 3.14159265f;  // 8 high at distance 10
        cam->backgroundColor = {0, 0, 1, 1};
        Canvas* canvas = MakeCanvas("Canvas");
        canvas->renderMode = c.mode;
        canvas->worldCamera = cam;
        // Has to equal the distance used for the field of view above, so that a screen-camera
        // canvas fills the view in the perspective case as well.
        canvas->planeDistance = 10;
        if (c.mode == RenderMode::WorldSpace) {
            // 80 x 80 canvas units at a tenth of a world unit each: 8 x 8 around (3, 2, 0).
            Place(canvas->GetSceneObject(), {0, 0, 80, 80});
            // With the pivot in the centre, localPosition places the middle of the canvas, which
            // is the point the camera looks at.
            canvas->GetSceneObject()->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
            canvas->GetSceneObject()->localPosition = {3, 2, 0};
            canvas->GetSceneObject()->localScale = {0.1f, 0.1f, 0.1f};
        }
        // The left half of the canvas is red.
        auto* half = SceneObject::Create("half", canvas->GetSceneObject());
        auto* rt = half->AddComponent<RectTransform>();
        // Anchors from (0, 0) to (0.5, 1) with no size of its own make the image exactly the left
        // half, whatever size the canvas gets from its mode.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetSizeDelta({0, 0});
        half->AddComponent<Image>()->SetColor({1, 0, 0, 1});
        // A screen-camera canvas is turned along with the camera, so its left half stays on the
        // left of the screen. The world canvas stays upright, and the upside-down camera shows its
        // left half on the right.
        if (c.mode == RenderMode::ScreenSpaceCamera)
            ExpectPixels(Frame(), {{8, 32, kRed}, {28, 4, kRed}, {28, 60, kRed}, {36, 32, kBlue}, {56, 8, kBlue}}, W, H);
        else
            ExpectPixels(Frame(), {{56, 32, kRed}, {36, 4, kRed}, {36, 60, kRed}, {28, 32, kBlue}, {8, 8, kBlue}}, W, H);
    }
}

TEST_F(CanvasRenderTest, RawImageDrawsThePartOfItsTextureItNames) {
    Texture2D* tex = Texture2D::Create(2, 1);
    tex->sampling.filter = FilterMode::Point;
    tex->SetPixel(0, 0, {1, 0, 0, 1});
    tex->SetPixel(1, 0, {0, 1, 0, 1});
    Canvas* canvas = MakeCanvas("Canvas");
    auto* o = SceneObject::Create("raw", canvas->GetSceneObject());
    Place(o, {0, 0, 64, 64});
    auto* raw = o->AddComponent<RawImage>();
    raw->SetTexture(tex);
    // Each of the two texels covers 32 pixels: red up to x = 31, green from x = 32.
    ExpectPixels(Frame(), {{10, 32, kRed}, {54, 32, kGreen}}, W, H);
    // Starts at u = 0.5 and is 0.5 wide, which is the green texel alone, now stretched over the
    // whole rectangle.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    ExpectPixels(Frame(), {{10, 32, kGreen}, {54, 32, kGreen}}, W, H);
}

TEST_F(CanvasRenderTest, ImagesOfOneTextureInARowAreOneDrawCall) {
    // Each MakeSprite call creates its own texture, so images of a and b can't share a draw call.
    Sprite* a = MakeSprite(2, 2, [](int, int) { return Color{1, 0, 0, 1}; });
    Sprite* b = MakeSprite(2, 2, [](int, int) { return Color{0, 1, 0, 1}; });
    Canvas* canvas = MakeCanvas("Canvas");
    auto* group = SceneObject::Create("group", canvas->GetSceneObject());
    Place(group, {0, 0, 64, 64});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;  // groups change colours, not batches
    for (int i = 0; i < 6; ++i) MakeImage(group, {float(i * 10), 0, 8, 8}, {1, 1, 1, 1}, i < 3 ? a : b);
    Frame();
    EXPECT_EQ(2, renderer->DrawCalls());
    // Interleaved, they cannot merge.
    canvas->GetSceneObject()->GetChild(0)->GetChild(3)->SetSiblingIndex(1);
    Frame();
    // Moving the fourth child to index 1 turns a a a b b b into a b a a b b. That is four runs of
    // one texture where there were two, and each run takes a draw call.
    EXPECT_EQ(4, renderer->DrawCalls());
}
