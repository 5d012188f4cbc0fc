#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestPaths.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Texture2D* Solid(int w, int h, Color c) {
    Texture2D* t = Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

TEST_F(RenderTest, RedQuadCoversExactlyItsRectangle) {
    DrawList list;
    list.AddMesh(Quad({16, 8, 20, 30}, {1, 0, 0, 1}), {});
    auto px = Draw(list);
    ASSERT_EQ(px.size(), size_t{W * H * 4});
    // Corners and centre inside; the first pixel past each edge outside.
    for (auto [x, y] : {std::pair{16, 8}, {35, 8}, {16, 37}, {35, 37}, {25, 20}}) EXPECT_TRUE(Near(At(px, x, y), kRed)) << x << "," << y;
    for (auto [x, y] : {std::pair{15, 20}, {36, 20}, {25, 7}, {25, 38}, {0, 0}, {63, 63}})
        EXPECT_TRUE(Near(At(px, x, y), kBlack)) << x << "," << y;
    // Kept for a look at the image when asked for.
    if (const char* keep = std::getenv("MARROWBY_RENDER_OUT")) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodePng(W, H, px, png));
        std::ofstream(std::string(keep) + "/red-quad.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());
    }
}

TEST_F(RenderTest, SamplesAPngTextureUprightWithItsFilterAndWrap) {
    // quadrants.png, 2x2: top row red, green; bottom row blue, white at half alpha.
    Texture2D* texture = Texture2D::Create(1, 1);
    std::string error;
    ASSERT_TRUE(texture->LoadImage(ReadBytes(std::string(MARROWBY_TEST_DATA) + "/engine/render/fixtures/quadrants.png"), &error))
        << error;
    const Rgba halfWhite{128, 128, 128, 255};  // over the black background

    struct Case {
        const char* name;
        TextureSampling sampling;
        Rect uv;
        // Expected at the centres of a 4x4 grid of 16-pixel cells, listed top row first.
        std::vector<Rgba> cells;
    };
    const std::vector<Case> cases = {
        {"point, clamp, whole image", {FilterMode::Point, WrapMode::Clamp}, {0, 0, 1, 1},
         {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen,
          kBlue, kBlue, halfWhite, halfWhite, kBlue, kBlue, halfWhite, halfWhite}},
        {"point, repeat, twice across", {FilterMode::Point, WrapMode::Repeat}, {0, 0, 2, 2},
         {kRed, kGreen, kRed, kGreen, kBlue, halfWhite, kBlue, halfWhite,
          kRed, kGreen, kRed, kGreen, kBlue, halfWhite, kBlue, halfWhite}},
        {"point, clamp, past the edge", {FilterMode::Point, WrapMode::Clamp}, {0, 0, 2, 2},
         {kRed, kGreen, kGreen, kGreen, kRed, kGreen, kGreen, kGreen,
          kRed, kGreen, kGreen, kGreen, kBlue, halfWhite, halfWhite, halfWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texture->sampling = c.sampling;
        DrawList list;
        list.AddMesh(Quad({0, 0, 64, 64}, {1, 1, 1, 1}, c.uv), {texture});
        auto px = Draw(list);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                int x = col * 16 + 8;
                int y = (3 - row) * 16 + 8;
                EXPECT_TRUE(Near(At(px, x, y), c.cells[row * 4 + col])) << "cell " << row << "," << col;
            }
        }
    }
    // Bilinear filtering mixes neighbours at the texture's centre.
    texture->sampling = {FilterMode::Bilinear, WrapMode::Clamp};
    DrawList list;
    list.AddMesh(Quad({0, 0, 64, 64}), {texture});
    auto px = Draw(list);
    Rgba centre = At(px, 32, 32);
    EXPECT_GT(centre.r, 60);
    EXPECT_GT(centre.g, 60);
    EXPECT_GT(centre.b, 60);
    EXPECT_LT(centre.r, 200);

    // Changed pixels are uploaded again.
    texture->sampling = {FilterMode::Point, WrapMode::Clamp};
    texture->SetPixel(0, 0, {0, 1, 1, 1});
    px = Draw(list);
    EXPECT_TRUE(Near(At(px, 8, 56), {0, 255, 255, 255}));
}

TEST_F(RenderTest, BlendsByAlphaOverWhatIsBelow) {
    camera.backgroundColor = {1, 1, 1, 1};
    MaterialPropertyBlock halfAlpha;
    halfAlpha.SetColor("_Color", {1, 1, 1, 0.5f});
    DrawList list;
    list.AddMesh(Quad({0, 0, 32, 64}, {1, 0, 0, 0.5f}), {});                 // vertex alpha
    list.AddMesh(Quad({32, 0, 32, 64}, {0, 0, 1, 1}), {nullptr, nullptr, &halfAlpha});  // block alpha
    list.AddMesh(Quad({16, 0, 32, 32}, {0, 1, 0, 0.25f}), {});               // over both
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 8, 48), {255, 128, 128, 255}));
    EXPECT_TRUE(Near(At(px, 56, 48), {128, 128, 255, 255}));
    // A quarter green over the half red: 0.75 * (1, 0.5, 0.5) + 0.25 * (0, 1, 0).
    EXPECT_TRUE(Near(At(px, 24, 8), {191, 159, 96, 255}, 4));
}

TEST_F(RenderTest, ScissorCutsToItsRectangle) {
    DrawList list;
    DrawState clipped;
    clipped.clip.scissor = true;
    clipped.clip.scissorRect = {10, 20, 12, 8};
    list.AddMesh(Quad({0, 0, 64, 64}, {0, 1, 0, 1}), clipped);
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 10, 20), kGreen));
    EXPECT_TRUE(Near(At(px, 21, 27), kGreen));
    EXPECT_TRUE(Near(At(px, 9, 24), kBlack));
    EXPECT_TRUE(Near(At(px, 22, 24), kBlack));
    EXPECT_TRUE(Near(At(px, 15, 28), kBlack));
    EXPECT_TRUE(Near(At(px, 15, 19), kBlack));
}

TEST_F(RenderTest, StencilMaskCutsItsChildrenAndNests) {
    // An outer mask 8..40 square, an inner one 24..56: a child of both is cut to 24..40; a
    // child of the outer one only to 8..40; a sibling after the masks are popped is not cut.
    Mesh outer = Quad({8, 8, 32, 32});
    Mesh inner = Quad({24, 24, 32, 32});
    DrawState level0;
    DrawState level1;
    level1.clip.stencilLevel = 1;
    DrawState level2;
    level2.clip.stencilLevel = 2;

    DrawList list;
    list.PushMask(outer, level0, false);
    list.AddMesh(Quad({0, 0, 64, 64}, {1, 0, 0, 1}), level1);
    list.PushMask(inner, level1, false);
    list.AddMesh(Quad({0, 0, 64, 64}, {0, 1, 0, 1}), level2);
    list.PopMask(inner, level1);
    list.PopMask(outer, level0);
    list.AddMesh(Quad({0, 0, 4, 64}, {0, 0, 1, 1}), level0);
    // A child at level 1 after the inner pop is cut by the outer mask alone.
    list.PushMask(outer, level0, false);
    list.AddMesh(Quad({36, 0, 28, 64}, {1, 1, 1, 1}), level1);
    list.PopMask(outer, level0);
    auto px = Draw(list);

    EXPECT_TRUE(Near(At(px, 30, 30), kGreen));   // inside both masks
    EXPECT_TRUE(Near(At(px, 12, 12), kRed));     // outer only
    EXPECT_TRUE(Near(At(px, 48, 48), kBlack));   // inner only: its child is cut by the outer
    EXPECT_TRUE(Near(At(px, 6, 30), kBlack));    // outside both
    EXPECT_TRUE(Near(At(px, 2, 60), kBlue));     // sibling after the pops
    EXPECT_TRUE(Near(At(px, 38, 20), kWhite));   // level-1 child of the pushed-again outer mask
    EXPECT_TRUE(Near(At(px, 50, 20), kBlack));   // and cut outside it
    // A hidden mask leaves no colour of its own.
    EXPECT_TRUE(Near(At(px, 36, 52), kBlack));
}

TEST_F(RenderTest, ShownMaskGraphicDrawsAndTransparentTexelsDoNotMask) {
    // A mask texture whose left half is clear: only its opaque half lets the child through.
    Texture2D* maskTexture = Texture2D::Create(2, 1);
    maskTexture->SetPixel(0, 0, {1, 1, 1, 0});
    maskTexture->SetPixel(1, 0, {0, 0, 1, 1});
    maskTexture->sampling = {FilterMode::Point, WrapMode::Clamp};
    DrawState maskState{maskTexture};
    DrawState child;
    child.clip.stencilLevel = 1;
    DrawList list;
    list.PushMask(Quad({0, 0, 64, 32}), maskState, true);
    list.AddMesh(Quad({0, 0, 64, 64}, {0, 1, 0, 0.5f}), child);
    list.PopMask(Quad({0, 0, 64, 32}), maskState);
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 48, 16), {0, 128, 128, 255}));  // shown mask graphic, child over it
    EXPECT_TRUE(Near(At(px, 16, 16), kBlack));               // clear half of the mask: cut
    EXPECT_TRUE(Near(At(px, 48, 48), kBlack));               // outside the mask
}

TEST_F(RenderTest, BatchesConsecutiveMeshesThatShareTextureMaterialPropertiesAndClip) {
    Texture2D* a = Solid(1, 1, {1, 0, 0, 1});
    Texture2D* b = Solid(1, 1, {0, 0, 1, 1});
    Material otherDefault("UI/Default");
    MaterialPropertyBlock tint;
    tint.SetColor("_Color", {1, 1, 1, 0.5f});
    DrawState scissored{a};
    scissored.clip.scissor = true;
    scissored.clip.scissorRect = {0, 0, 64, 64};

    struct Case {
        const char* name;
        std::vector<DrawState> draws;
        int drawCalls;
    };
    const std::vector<Case> cases = {
        {"one texture", {{a}, {a}, {a}, {a}}, 1},
        {"two textures grouped", {{a}, {a}, {b}, {b}}, 2},
        {"two textures interleaved", {{a}, {b}, {a}, {b}}, 4},
        {"same shader, another material", {{a}, {a, &otherDefault}, {a}}, 3},
        {"the default material named or not", {{a}, {a, Material::DefaultUI()}}, 1},
        {"a property block", {{a}, {a, nullptr, &tint}, {a, nullptr, &tint}}, 2},
        {"a clip", {{a}, scissored, scissored, {a}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        float x = 0;
        for (const DrawState& s : c.draws) {
            list.AddMesh(Quad({x, 0, 8, 8}), s);
            x += 8;
        }
        EXPECT_EQ(list.Batches().size(), static_cast<size_t>(c.drawCalls));
        Draw(list);
        EXPECT_EQ(renderer->DrawCalls(), c.drawCalls);
    }

    // Interleaved textures still draw each quad with its own texture.
    DrawList list;
    list.AddMesh(Quad({0, 0, 8, 8}), {a});
    list.AddMesh(Quad({8, 0, 8, 8}), {b});
    list.AddMesh(Quad({16, 0, 8, 8}), {a});
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 4, 4), kRed));
    EXPECT_TRUE(Near(At(px, 12, 4), kBlue));
    EXPECT_TRUE(Near(At(px, 20, 4), kRed));

    // The count covers the frame: two cameras' draws add up, and a new frame starts at 0.
    renderer->BeginFrame();
    renderer->Render(camera, list);
    renderer->Render(camera, list);
    EXPECT_EQ(renderer->DrawCalls(), 6);
    renderer->BeginFrame();
    EXPECT_EQ(renderer->DrawCalls(), 0);
}

TEST_F(RenderTest, DropsTrianglesThatPointPastTheirVertices) {
    Mesh mesh = Quad({0, 0, 64, 64}, {1, 0, 0, 1});
    mesh.triangles.push_back(0);
    mesh.triangles.push_back(1);
    mesh.triangles.push_back(99);  // a broken triangle
    mesh.triangles.push_back(2);   // and a stray index
    DrawList list;
    list.AddMesh(mesh, {});
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].indexCount, 6u);
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 32, 32), kRed));
}

TEST_F(RenderTest, CameraDrawsIntoATargetAndItsViewportAndReadsItBack) {
    std::string error;
    auto target = renderer->CreateTarget(16, 8, &error);
    ASSERT_TRUE(target) << error;
    camera.backgroundColor = {1, 1, 1, 1};
    DrawList empty;
    renderer->BeginFrame();
    renderer->Render(camera, empty);
    Camera toTarget = Camera::PixelAligned(16, 8);
    toTarget.targetTexture = target.get();
    toTarget.backgroundColor = {0, 0, 1, 1};
    DrawList list;
    list.AddMesh(Quad({0, 0, 4, 2}, {1, 0, 0, 1}), {});  // bottom-left corner of the target
    renderer->Render(toTarget, list);
    auto px = renderer->ReadPixels(target.get());
    ASSERT_EQ(px.size(), size_t{16 * 8 * 4});
    EXPECT_TRUE(Near(PixelAt(px, 16, 8, 0, 0), kRed));
    EXPECT_TRUE(Near(PixelAt(px, 16, 8, 3, 1), kRed));
    EXPECT_TRUE(Near(PixelAt(px, 16, 8, 4, 0), kBlue));
    EXPECT_TRUE(Near(PixelAt(px, 16, 8, 15, 7), kBlue));
    // Top row first: the first bytes are the top-left pixel (blue), the last row holds the red.
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[(7 * 16) * 4], 255);
    // Sizes the GL cannot make are refused.
    EXPECT_FALSE(renderer->CreateTarget(0, 8, &error));
    EXPECT_EQ(error, "render target size out of range");
    EXPECT_FALSE(renderer->CreateTarget(1 << 20, 8));
    // The surface was not touched.
    auto screen = renderer->ReadPixels();
    EXPECT_TRUE(Near(At(screen, 0, 0), kWhite));

    // A viewport: only its pixels are cleared and drawn, and it has its own projection.
    Camera inset = Camera::PixelAligned(32, 16);
    inset.pixelRect = {16, 8, 32, 16};
    inset.backgroundColor = {0, 1, 0, 1};
    DrawList corner;
    corner.AddMesh(Quad({0, 0, 8, 8}, {1, 0, 0, 1}), {});
    renderer->Render(inset, corner);
    screen = renderer->ReadPixels();
    EXPECT_TRUE(Near(At(screen, 16, 8), kRed));
    EXPECT_TRUE(Near(At(screen, 23, 15), kRed));
    EXPECT_TRUE(Near(At(screen, 24, 8), kGreen));
    EXPECT_TRUE(Near(At(screen, 47, 23), kGreen));
    EXPECT_TRUE(Near(At(screen, 15, 8), kWhite));
    EXPECT_TRUE(Near(At(screen, 48, 23), kWhite));
    EXPECT_TRUE(Near(At(screen, 30, 24), kWhite));
}

TEST_F(RenderTest, CamerasDrawInDepthOrder) {
    Camera back = camera;
    back.depth = -1;
    back.backgroundColor = {1, 0, 0, 1};
    Camera front = camera;
    front.depth = 1;
    front.clearFlags = CameraClearFlags::DepthOnly;
    DrawList backList;
    DrawList frontList;
    frontList.AddMesh(Quad({0, 0, 32, 64}, {0, 1, 0, 1}), {});
    renderer->BeginFrame();
    // Given front first; depth puts the back camera (which clears to red) first.
    renderer->Render({{&front, &frontList}, {&back, &backList}});
    auto px = renderer->ReadPixels();
    EXPECT_TRUE(Near(At(px, 16, 32), kGreen));
    EXPECT_TRUE(Near(At(px, 48, 32), kRed));
}

TEST_F(RenderTest, BuiltInMaterialsAndAPostEffect) {
    const Rgba grey{76, 76, 76, 255};  // luminance of pure red
    Material glow("QEN/UI/AdditiveColor");
    glow.SetColor("_Color", {0, 0, 1, 1});
    glow.SetFloat("_Power", 0.5f);
    EXPECT_EQ(Material::AdditiveColor()->ShaderName(), "QEN/UI/AdditiveColor");
    Material unknown("No/Such/Shader");

    DrawList list;
    list.AddMesh(Quad({0, 0, 16, 64}, {1, 0, 0, 1}), {nullptr, Material::Grey()});
    list.AddMesh(Quad({16, 0, 16, 64}, {1, 0, 0, 1}), {nullptr, &glow});
    list.AddMesh(Quad({32, 0, 16, 64}, {1, 0, 0, 1}), {nullptr, Material::AdditiveColor()});  // _Power 0
    list.AddMesh(Quad({48, 0, 16, 64}, {1, 0, 0, 1}), {nullptr, &unknown});  // draws as the default
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 8, 32), grey));
    EXPECT_TRUE(Near(At(px, 24, 32), {255, 0, 128, 255}));
    EXPECT_TRUE(Near(At(px, 40, 32), kRed));  // no glow left over from the other material
    EXPECT_TRUE(Near(At(px, 56, 32), kRed));

    // The camera's post effect runs over its finished image.
    camera.postEffect = Material::Grey();
    DrawList red;
    red.AddMesh(Quad({0, 0, 32, 64}, {1, 0, 0, 1}), {});
    px = Draw(red);
    EXPECT_EQ(renderer->DrawCalls(), 2);
    EXPECT_TRUE(Near(At(px, 16, 32), grey));
    EXPECT_TRUE(Near(At(px, 48, 32), kBlack));
}

TEST_F(RenderTest, CustomShaderPropertiesAndABrokenShader) {
    ShaderLibrary::Register({"Test/Tint", ShaderLibrary::StandardVertexSource(), R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _Mask;
uniform vec4 _Offset;
uniform float _Scale;
out vec4 fragColor;
void main() {
    vec4 m = texture(_Mask, v_uv);
    fragColor = vec4(_Offset.rgb + m.rgb * _Scale, 1.0);
}
)"});
    ShaderLibrary::Register({"Test/Broken", ShaderLibrary::StandardVertexSource(), "#version 300 es\nthis is not glsl"});
    Texture2D* mask = Solid(1, 1, {0, 1, 0, 1});
    Material tint("Test/Tint");
    tint.SetVector("_Offset", {0.5f, 0, 0, 0});
    tint.SetFloat("_Scale", 1);
    tint.SetTexture("_Mask", mask);
    Material broken("Test/Broken");

    DrawList list;
    list.AddMesh(Quad({0, 0, 32, 64}), {nullptr, &tint});
    list.AddMesh(Quad({32, 0, 32, 64}, {1, 0, 0, 1}), {nullptr, &broken});
    // Writing a mask with it tries the shader's other program: the same failure, not reported again.
    list.PushMask(Quad({32, 0, 32, 64}), {nullptr, &broken}, true);
    list.PopMask(Quad({32, 0, 32, 64}), {nullptr, &broken});
    renderer->BeginFrame();
    renderer->Render(camera, list);
    auto px = renderer->ReadPixels();
    EXPECT_TRUE(Near(At(px, 16, 32), {128, 255, 0, 255}));
    EXPECT_TRUE(Near(At(px, 48, 32), kBlack));  // skipped, not drawn wrongly
    // Reported once as an error, however often it is drawn.
    renderer->Render(camera, list);
    size_t reports = 0;
    for (const auto& line : log.Lines()) {
        reports += line.level == LogLevel::Error && line.text.starts_with("Renderer: shader \"Test/Broken\" failed: ");
    }
    EXPECT_EQ(reports, 1u);
}

TEST_F(RenderTest, ShaderIsCompiledAsADrawingAndAMaskProgram) {
    // ALPHA_CLIP is 1 only in the program that writes masks: red from that one, green otherwise;
    // and the mask program's discard is the only one that cuts the mask.
    ShaderLibrary::Register({"Test/ClipMacro", ShaderLibrary::StandardVertexSource(), R"(#version 300 es
precision mediump float;
in vec2 v_uv;
out vec4 fragColor;
void main() {
#if ALPHA_CLIP
    if (v_uv.y > 0.5) discard;
    fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#else
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#endif
}
)"});
    Material clip("Test/ClipMacro");
    DrawState child;
    child.clip.stencilLevel = 1;
    DrawList list;
    list.AddMesh(Quad({32, 0, 32, 64}), {nullptr, &clip});
    list.PushMask(Quad({0, 0, 32, 64}), {nullptr, &clip}, true);
    list.AddMesh(Quad({0, 0, 16, 64}, {0, 0, 1, 1}), child);
    list.PopMask(Quad({0, 0, 32, 64}), {nullptr, &clip});
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 48, 32), kGreen));  // drawn
    EXPECT_TRUE(Near(At(px, 24, 16), kRed));    // the mask's own graphic
    EXPECT_TRUE(Near(At(px, 24, 48), kBlack));  // discarded by the mask program
    EXPECT_TRUE(Near(At(px, 8, 16), kBlue));    // the child inside the mask
    EXPECT_TRUE(Near(At(px, 8, 48), kBlack));   // and cut where the mask discarded
}

TEST_F(RenderTest, TextureOfADestroyedAssetIsNotReused) {
    Texture2D* red = Solid(1, 1, {1, 0, 0, 1});
    DrawList list;
    list.AddMesh(Quad({0, 0, 64, 64}), {red});
    Draw(list);
    DestroyImmediate(red);
    // The list still names the destroyed texture: it draws untextured (white), never stale.
    auto px = Draw(list);
    EXPECT_TRUE(Near(At(px, 32, 32), kWhite));
}

}  // namespace
