// Skeletons drawn off-screen through a pixel-aligned camera: the setup pose's attachments land
// where their bones put them, in one batch for the atlas page; a tint, a freeze, a material
// replacement per attachment; and the UI skeleton's mesh.
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/SkeletonGraphic.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class SkeletonRenderTest : public RenderTest {
protected:
    // The figure at (32, 32), two pixels per skeleton unit: the 4x4 body covers 28..36 around
    // the centre, the 2x2 hand sits 20 pixels to the right (50..54).
    SkeletonAnimation* AddFigure() {
        SceneObject* o = SceneObject::Create("figure");
        o->localPosition = {32, 32, 0};
        auto* s = o->AddComponent<SkeletonAnimation>();
        s->scale = 2;
        s->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
        EXPECT_TRUE(s->Initialize(false));
        return s;
    }
    std::vector<uint8_t> DrawWorld(DrawList& list) {
        AppendRenderers(camera, EVERYTHING_MASK, list);
        return Draw(list);
    }
};

TEST_F(SkeletonRenderTest, SetupPoseDrawsEachAttachmentOnItsBoneInOneBatch) {
    AddFigure();
    DrawList list;
    auto pixels = DrawWorld(list);
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_TRUE(Near(At(pixels, 32, 32), kRed));
    EXPECT_TRUE(Near(At(pixels, 29, 35), kRed));
    EXPECT_TRUE(Near(At(pixels, 26, 32), kBlack));
    EXPECT_TRUE(Near(At(pixels, 52, 32), kGreen));
    EXPECT_TRUE(Near(At(pixels, 44, 32), kBlack));
}

TEST_F(SkeletonRenderTest, TintFlipAndFreezeChangeWhatIsDrawn) {
    SkeletonAnimation* s = AddFigure();
    s->color = {1, 1, 1, 0.5f};
    s->GetSkeleton()->flipX = true;
    s->GetAnimationState()->SetAnimation(0, "hold90", true);
    s->SetFreeze(true);
    Step();  // frozen: the pose stays the flipped setup pose
    s->GetSkeleton()->UpdateWorldTransform();
    DrawList list;
    auto pixels = DrawWorld(list);
    EXPECT_TRUE(Near(At(pixels, 32, 32), {128, 0, 0, 255}, 4)) << "half-transparent red over black";
    EXPECT_TRUE(Near(At(pixels, 12, 32), {0, 128, 0, 255}, 4)) << "the hand mirrored to the left";
    s->SetFreeze(false);
    Step();
    DrawList after;
    pixels = DrawWorld(after);
    EXPECT_TRUE(Near(At(pixels, 32, 52), {0, 128, 0, 255}, 4)) << "turned by 90 degrees: the hand above";
}

TEST_F(SkeletonRenderTest, AttachmentMaterialSplitsTheSkeletonIntoRuns) {
    SkeletonAnimation* s = AddFigure();
    Material* own = Material::CreateCopy(*s->DrawMaterial());
    s->SetAttachmentMaterial("hand", own);
    DrawList list;
    DrawWorld(list);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[1].material, own);
    // A replacement of the renderer's material covers the rest.
    Material* replacement = Material::CreateCopy(*s->DrawMaterial());
    s->SetMaterialOverride(s->DrawMaterial(), replacement);
    DrawList again;
    DrawWorld(again);
    ASSERT_EQ(again.Batches().size(), 2u);
    EXPECT_EQ(again.Batches()[0].material, replacement);
    EXPECT_EQ(again.Batches()[1].material, own);
}

TEST_F(SkeletonRenderTest, UiSkeletonBuildsItsMeshFromTheAtlasPage) {
    SceneObject* o = SceneObject::Create("ui figure");
    auto* g = o->AddComponent<SkeletonGraphic>();
    SkeletonData* data = testsupport::MakeSkeletonData(testsupport::kFigureJson);
    g->SetSkeletonDataAsset(data);
    ASSERT_TRUE(g->Initialize(false));
    g->SetColor({0, 1, 1, 1});
    g->Rebuild();
    const Mesh& mesh = g->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.triangles.size(), 12u);
    EXPECT_EQ(g->MainTexture(), data->GetAtlas()->GetTexture());
    // The body's corners around the pivot (units = skeleton units), tinted by the graphic.
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -2);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, 2);
    EXPECT_EQ(mesh.vertices[0].color, (Color{0, 1, 1, 1}));
    // Hand uvs: the green sprite's place on the 8x2 page.
    EXPECT_FLOAT_EQ(mesh.vertices[4].uv.x, 2.0f / 8);
    EXPECT_FLOAT_EQ(mesh.vertices[6].uv.x, 4.0f / 8);
}

}  // namespace
