// World sprite renderers drawn off-screen through a pixel-aligned camera: where their pixels
// land, which one covers which, and what a camera's culling mask leaves out.
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// The camera maps one world unit to one pixel with y pointing up, so expected positions can be
// worked out by hand.
class SpriteRendererTest : public RenderTest {
protected:
    // A 4x4 texture: left half red, right half green, except its top row, which is blue. Point
    // sampled, so each texel is a sharp block on screen.
    Texture2D* Quadrants() {
        Texture2D* t = Texture2D::Create(4, 4);
        t->sampling.filter = FilterMode::Point;
        // Texture rows count from the image's top while screen samples count from the bottom, so
        // unflipped, row 0 shows at the greatest screen y. Testing y first lets blue span the full
        // width.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, y == 0 ? Color{0, 0, 1, 1} : x < 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
        return t;
    }
    Texture2D* Solid(Color c) {
        Texture2D* t = Texture2D::Create(1, 1);
        t->SetPixel(0, 0, c);
        return t;
    }
    // A renderer at (x, y, z) showing `sprite` one world unit per pixel, scaled by `scale`.
    SpriteRenderer* Add(Sprite* sprite, Vector3 at, float scale = 1, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create("sprite", parent);
        o->localPosition = at;
        o->localScale = {scale, scale, 1};
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        // One pixel per unit makes the size on screen texels times `scale`: one texel at scale 20,
        // centred on 32, covers 22..42.
        r->pixelsPerUnit = 1;
        return r;
    }
    // Each call fills a new list, so a change to a renderer shows in the next picture without a
    // Step() between.
    std::vector<uint8_t> DrawWorld(int32_t mask = EVERYTHING_MASK) {
        DrawList list;
        AppendRenderers(camera, mask, list);
        return Draw(list);
    }
};

TEST_F(SpriteRendererTest, SpriteCoversItsRectangleAroundThePivotAndFlipsMirrorIt) {
    // The sprite is 4x4 pixels scaled by 8: 32x32 on screen, centred on (32, 32).
    struct Case {
        bool flipX, flipY;
        Rgba leftBottom, rightBottom, leftTop;
    };
    // flipX swaps red and green but leaves leftTop blue, since that row has one colour throughout.
    // flipY puts blue under both lower samples, and the upper left one then falls on the red half.
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue},
        {true, false, kGreen, kRed, kBlue},
        {false, true, kBlue, kBlue, kRed},
    };
    Sprite* sprite = Sprite::Create(Quadrants(), {0, 0, 4, 4}, {0.5f, 0.5f});
    SpriteRenderer* r = Add(sprite, {32, 32, 0}, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        auto px = DrawWorld();
        // Each texel is an 8x8 block within 16..48: 20 falls in the first block (16..24), 44 and
        // 45 in the last (40..48), while 15, 48 and 49 lie just outside.
        EXPECT_TRUE(Near(At(px, 20, 20), c.leftBottom));
        EXPECT_TRUE(Near(At(px, 44, 20), c.rightBottom));
        EXPECT_TRUE(Near(At(px, 20, 45), c.leftTop));
        EXPECT_TRUE(Near(At(px, 15, 32), kBlack)) << "left of the sprite";
        EXPECT_TRUE(Near(At(px, 48, 32), kBlack)) << "right of the sprite";
        EXPECT_TRUE(Near(At(px, 32, 49), kBlack)) << "above the sprite";
    }
    // A pivot at the bottom-left corner puts the sprite up and to the right of the object.
    Sprite* corner = Sprite::Create(sprite->GetTexture(), {0, 0, 4, 4}, {0, 0});
    r->SetSprite(corner);
    // The last case left flipY on. With both flips cleared, the sprite spans 32..64 from its
    // pivot, so (34, 34) hits the bottom-left red texel.
    r->flipX = r->flipY = false;
    auto px = DrawWorld();
    EXPECT_TRUE(Near(At(px, 34, 34), kRed));
    EXPECT_TRUE(Near(At(px, 30, 30), kBlack));
}

TEST_F(SpriteRendererTest, DrawOrderFollowsSortingLayerThenOrderThenDistanceThenHierarchy) {
    std::string error;
    // Names run from rearmost to frontmost, and must be known before the renderers below ask for
    // them.
    ASSERT_TRUE(SortingLayers::Configure(nlohmann::json::array({"Back", "Default", "Front"}), error)) << error;
    struct Side {
        const char* layer;
        int order;
        float z;  // larger: farther from the camera, which looks along +z
    };
    struct Case {
        const char* what;
        Side first, second;  // `first` comes first in the hierarchy
        bool secondOnTop;
    };
    const Case cases[] = {
        {"later in the hierarchy covers on a tie", {"Default", 0, 0}, {"Default", 0, 0}, true},
        {"higher sorting layer covers", {"Front", 0, 0}, {"Default", 0, 0}, false},
        {"layer order, not id, decides", {"Default", 0, 0}, {"Back", 5, 0}, false},
        {"higher order covers within a layer", {"Default", 3, 0}, {"Default", 1, 0}, false},
        {"nearer covers on equal order", {"Default", 0, 1}, {"Default", 0, 5}, false},
        {"order beats distance", {"Default", 1, 5}, {"Default", 0, 1}, false},
    };
    Sprite* red = Sprite::Create(Solid({1, 0, 0, 1}), {0, 0, 1, 1}, {0.5f, 0.5f});
    Sprite* green = Sprite::Create(Solid({0, 1, 0, 1}), {0, 0, 1, 1}, {0.5f, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both squares cover the same pixels, so the centre shows whichever is drawn last.
        // Creating `a` first puts it earlier in the hierarchy, which alone settles the first case.
        SpriteRenderer* a = Add(red, {32, 32, c.first.z}, 20);
        SpriteRenderer* b = Add(green, {32, 32, c.second.z}, 20);
        a->SetSortingLayerName(c.first.layer);
        a->SetSortingOrder(c.first.order);
        b->SetSortingLayerName(c.second.layer);
        b->SetSortingOrder(c.second.order);
        EXPECT_EQ(b->GetSortingLayerName(), c.second.layer);
        EXPECT_TRUE(Near(At(DrawWorld(), 32, 32), c.secondOnTop ? kGreen : kRed));
        // Both must go before the next case: the red square that the second case puts on "Front"
        // would cover the later pairs, and since those all expect red, they would pass whatever
        // the order.
        DestroyImmediate(a->GetSceneObject());
        DestroyImmediate(b->GetSceneObject());
    }
}

TEST_F(SpriteRendererTest, CullingMaskDisabledRenderersAndInactiveObjectsAreLeftOut) {
    std::string error;
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Ground", error)) << error;
    Sprite* red = Sprite::Create(Solid({1, 0, 0, 1}), {0, 0, 1, 1}, {0.5f, 0.5f});
    SpriteRenderer* onDefault = Add(red, {16, 32, 0}, 8);
    SpriteRenderer* onGround = Add(red, {48, 32, 0}, 8);
    // The name has to be set before this lookup. The other object stays on "Default", the layer it
    // was created on.
    onGround->GetSceneObject()->SetLayer(LayerMask::NameToLayer("Ground"));

    auto both = DrawWorld();
    EXPECT_TRUE(Near(At(both, 16, 32), kRed));
    EXPECT_TRUE(Near(At(both, 48, 32), kRed));
    auto defaultOnly = DrawWorld(LayerMask::GetMask({"Default"}));
    EXPECT_TRUE(Near(At(defaultOnly, 16, 32), kRed));
    EXPECT_TRUE(Near(At(defaultOnly, 48, 32), kBlack));
    auto groundOnly = DrawWorld(LayerMask::GetMask({"Ground"}));
    EXPECT_TRUE(Near(At(groundOnly, 16, 32), kBlack));
    EXPECT_TRUE(Near(At(groundOnly, 48, 32), kRed));

    onDefault->SetEnabled(false);
    onGround->GetSceneObject()->SetActive(false);
    // One renderer is switched off itself, the other through its object. Looking at the list
    // rather than at pixels shows that nothing is submitted, not merely that nothing is visible.
    DrawList list;
    AppendRenderers(camera, EVERYTHING_MASK, list);
    EXPECT_TRUE(list.Batches().empty());
}

TEST_F(SpriteRendererTest, SpritesOfOnePageBatchAndTintsComeFromColourMaterialAndPropertyBlock) {
    Texture2D* page = Texture2D::Create(2, 1);
    page->SetPixel(0, 0, {1, 1, 1, 1});
    page->SetPixel(1, 0, {1, 1, 1, 1});
    SpriteRenderer* a = Add(Sprite::Create(page, {0, 0, 1, 1}, {0.5f, 0.5f}), {12, 32, 0}, 8);
    SpriteRenderer* b = Add(Sprite::Create(page, {1, 0, 1, 1}, {0.5f, 0.5f}), {32, 32, 0}, 8);
    SpriteRenderer* c = Add(Sprite::Create(page, {1, 0, 1, 1}, {0.5f, 0.5f}), {52, 32, 0}, 8);
    DrawList list;
    AppendRenderers(camera, EVERYTHING_MASK, list);
    EXPECT_EQ(list.Batches().size(), 1u) << "one page, one material: one draw call";

    // The texels are white, so each square shows its plain tint. The green must go to a material
    // of b's own: on one shared with `a`, red times green would turn `a` black.
    a->color = {1, 0, 0, 1};
    b->GetMaterial()->SetColor("_Color", {0, 1, 0, 1});
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0, 0, 1, 1});
    c->SetPropertyBlock(block);
    auto px = DrawWorld();
    EXPECT_TRUE(Near(At(px, 12, 32), kRed));
    EXPECT_TRUE(Near(At(px, 32, 32), kGreen));
    EXPECT_TRUE(Near(At(px, 52, 32), kBlue));
    EXPECT_EQ(c->GetSharedMaterial(), nullptr) << "a property block leaves the shared material alone";

    // The instance material is this renderer's own and goes with it.
    Handle<Material> own = b->GetMaterial();
    EXPECT_EQ(b->GetMaterial(), own.Get());
    DestroyImmediate(b->GetSceneObject());
    Step();
    // A handle can still be asked once its material is gone, which a raw pointer cannot, and
    // holding it does not keep the material alive.
    EXPECT_FALSE(own.IsAlive());
}

}  // namespace
