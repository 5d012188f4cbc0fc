// Captures, JPEG files, the share command and QR codes, on real textures and a real off-screen
// renderer.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/SceneObject.h"
#include "engine/device/NativeBridge.h"
#include "engine/device/Screen.h"
#include "engine/lua/Lua.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Startup.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/ShareHelper.h"
#include "support/EngineFixture.h"

using namespace Marrowby;
using namespace engine;

namespace {

class ShareHelperTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        // Saved files go under the test's own temporary folder, so the path checks below can be
        // exact and no user folder is touched.
        Folders::SetPersistent(temp / "persistent");
    }
    Texture2D* Solid(int w, int h, Color c) {
        Texture2D* t = Texture2D::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
        return t;
    }
};

// JPEG bytes to RGB pixels (libjpeg, as any viewer would read the file).
bool DecodeJpeg(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgb) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    // The error handler must be in place before the decompressor is created, because libjpeg may
    // already report through it during creation.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    // Reading the header fills in default output settings, so the wish for RGB has to come after
    // it and before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = int(info.output_width);
    h = int(info.output_height);
    rgb.resize(size_t(w) * h * 3);
    // libjpeg raises output_scanline with each row it delivers, and this also selects where the
    // next row goes. Rows are packed at three bytes a pixel without padding, the top row first.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgb[size_t(info.output_scanline) * w * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

TEST_F(ShareHelperTest, QRCodesReadBackWithAndWithoutALogo) {
    // The long run of letters forces a code with many more modules than the short text needs, so
    // each module gets fewer pixels and reading back is harder.
    const std::string address = "https://play.example.test/share?invite=" + std::string(150, 'k') + "&ch=7";
    Texture2D* logo = Solid(40, 40, {0.9f, 0.5f, 0.1f, 1});
    for (const std::string& text : {std::string("HELLO marrowby"), address, std::string("和朋友一起冒险，点击加入！")}) {
        SCOPED_TRACE(text);
        Sprite* plain = ShareHelper::GenQRCode(text, 300, 300);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->GetTexture()->Width(), 300);
        EXPECT_EQ(plain->GetPivot().x, 0.5f);
        // When no code is found the comparison fails with "(none)" in the message, where reading
        // an empty optional would be an error.
        EXPECT_EQ(ShareHelper::FromQR(plain->GetTexture()).value_or("(none)"), text);
        Texture2D* withLogo = ShareHelper::GenerateQRWithLogo(text, 400, 400, logo);
        ASSERT_TRUE(withLogo);
        // The code's centre is (200, 200) and half of the 40-pixel logo is 20, so this pixel is
        // sampled from the logo at (20, 20).
        EXPECT_EQ(withLogo->GetPixel(200, 200), logo->GetPixel(20, 20)) << "the logo is drawn over the middle";
        // The logo hides modules in the middle of the code. The text can still be read because QR
        // codes carry error correction.
        EXPECT_EQ(ShareHelper::FromQR(withLogo).value_or("(none)"), text);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShareHelperTest, ImagesWithoutACodeGiveNoneSilently) {
    EXPECT_FALSE(ShareHelper::FromQR(Solid(120, 80, {1, 1, 1, 1})));
    EXPECT_FALSE(ShareHelper::FromQR(nullptr));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShareHelperTest, RefusedSizesAndTextsGiveNoneWithAnErrorLine) {
    struct Case {
        std::string text;
        int w, h;
    };
    // Zero, negative and oversized dimensions are refused, and so is an empty text. The 4000 small
    // letters need byte mode, in which the largest QR code holds 2953 bytes.
    for (const Case& c : {Case{"x", 0, 10}, Case{"x", 10, -1}, Case{"x", 5000, 10}, Case{std::string(4000, 'x'), 512, 512},
                          Case{"", 100, 100}}) {
        log.Clear();
        EXPECT_FALSE(ShareHelper::GenQRCode(c.text, c.w, c.h)) << c.w << "x" << c.h;
        // The missing logo plays no part here: size and text are refused as for a plain code. Each
        // of the two calls logs its own error, hence two lines per case.
        EXPECT_FALSE(ShareHelper::GenerateQRWithLogo(c.text, c.w, c.h, nullptr));
        EXPECT_EQ(log.Lines().size(), 2u);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
    }
    log.Clear();
    // The smallest QR code is 21 modules wide and one module of margin on each side makes 23. At
    // 20 pixels a module would get less than one pixel, so nothing is drawn.
    EXPECT_FALSE(ShareHelper::GenerateQRWithLogo("hello", 20, 20, nullptr)) << "too small for 23 modules";
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ShareHelperTest, TheLogoNeverReachesOutsideEitherTexture) {
    // A logo with a distinct colour per column and row, so every sample can be traced.
    auto traced = [](int w, int h) {
        Texture2D* t = Texture2D::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are stored from the top while y counts from the bottom. With a height of 4,
                // y = 0 lies in stored row 3.
                uint8_t* p = &t->Pixels()[(size_t(h - 1 - y) * w + x) * 4];
                // Red and green hold the pixel's own x and y, which fit a byte at these sizes.
                // Blue is 7 in the logo and 255 in the white code, so it tells which of the two a
                // pixel came from.
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
            }
        return t;
    };
    struct Case {
        int w, h, iw, ih;
    };
    // Even and odd logo sizes, a logo larger than the code on both sides, and a single pixel. For
    // the 6x6 code with a 20x30 logo, only logo columns 7 to 12 can appear, and everything beyond
    // the code must be skipped.
    for (const Case& c : {Case{9, 9, 4, 4}, Case{10, 8, 3, 5}, Case{6, 6, 20, 30}, Case{5, 7, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " logo " << c.iw << "x" << c.ih);
        Texture2D* code = Solid(c.w, c.h, {1, 1, 1, 1});
        Texture2D* logo = traced(c.iw, c.ih);
        ShareHelper::OverlayLogo(*code, *logo);
        int cx = c.w / 2, cy = c.h / 2, hw = c.iw / 2, hh = c.ih / 2;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint8_t* p = &code->Pixels()[(size_t(c.h - 1 - y) * c.w + x) * 4];
                // Both ends are included, so a logo 4 wide has a half width of 2 and covers 5
                // columns of the code, from cx - 2 to cx + 2.
                bool inside = std::abs(x - cx) <= hw && std::abs(y - cy) <= hh;
                if (!inside) {
                    EXPECT_EQ(p[2], 255) << x << "," << y;
                    continue;
                }
                // The extra column of an even logo repeats the last one: with a width of 4 the
                // offsets run from 0 to 4, and the last is held at 3. Without that limit the
                // sample would lie outside the logo.
                EXPECT_EQ(p[0], std::min(x - cx + hw, c.iw - 1)) << x << "," << y;
                EXPECT_EQ(p[1], std::min(y - cy + hh, c.ih - 1)) << x << "," << y;
                EXPECT_EQ(p[2], 7);
            }
    }
}

TEST_F(ShareHelperTest, CaptureDrawsTheSceneAndPutsTheCameraBack) {
    Screen::SetSize(64, 32);
    auto* camObject = SceneObject::Create("Camera");
    camObject->localPosition = {32, 16, -10};
    auto* camera = camObject->AddComponent<CameraComponent>();
    // The orthographic size is half the visible height, so 32 units are seen vertically and, at 64
    // by 32 pixels, 64 horizontally. With the camera at (32, 16) the view starts at (0, 0) and one
    // unit is one pixel.
    camera->orthographicSize = 16;
    camera->backgroundColor = {0, 0, 1, 1};
    // A red square over the left half (one world unit a pixel).
    auto* sprite = SceneObject::Create("Red");
    sprite->localPosition = {16, 16, 0};
    // The one-pixel sprite is one unit large at one pixel per unit. Scaled by 32 about its centre
    // at x = 16, it covers x from 0 to 32.
    sprite->localScale = {32, 32, 1};
    auto* r = sprite->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(Solid(1, 1, {1, 0, 0, 1}), {0, 0, 1, 1}, {0.5f, 0.5f}));
    r->pixelsPerUnit = 1;
    Step();

    // An unrelated target is made active first, so the test can tell whether Capture restores the
    // former target or merely clears it.
    RenderTexture* before = RenderTexture::Create(8, 8, 24);
    ASSERT_TRUE(before);
    RenderTexture::SetActive(before);
    Sprite* shot = ShareHelper::Capture(camera, 64, 32);
    ASSERT_TRUE(shot) << (log.Lines().empty() ? "" : log.Lines().back().text);
    const Texture2D* tex = shot->GetTexture();
    ASSERT_EQ(tex->Width(), 64);
    ASSERT_EQ(tex->Height(), 32);
    EXPECT_EQ(tex->format, TextureFormat::RGB24);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            Color c = tex->GetPixel(x, y);
            Color want = x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
            // Colours are compared exactly, also at the edge between x = 31 and x = 32. Mismatches
            // are counted so that a failure gives one message and not one for each of 2048 pixels.
            if (!(c == want)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(camera->targetRenderTexture) << "the camera draws to the screen again";
    EXPECT_EQ(camera->CurrentTarget(), nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), before) << "the active target is put back";

    // A zero width and a missing camera both give none, without an exception.
    EXPECT_FALSE(ShareHelper::Capture(camera, 0, 32));
    EXPECT_FALSE(ShareHelper::Capture(nullptr, 64, 32));

    // The same through the scripts' own pieces.
    lua::State lua;
    // The rectangle starts at x = 16, so column 2 of the new texture is screen column 18, which is
    // red, and column 30 is screen column 46, which is blue. A JPEG begins with the bytes FF D8. A
    // size that is refused raises a script error, which pcall catches.
    auto res = lua.Run(R"(
        local cam = engine.Camera.main
        local rt = engine.RenderTexture(64, 32, 24)
        cam.targetTexture = rt
        cam:Render()
        engine.RenderTexture.active = rt
        local t = engine.Texture2D(32, 32, engine.TextureFormat.RGB24)
        t:ReadPixels(engine.Rect(16, 0, 32, 32), 0, 0)
        cam.targetTexture = nil
        engine.RenderTexture.active = nil
        local left, right = t:GetPixel(2, 2), t:GetPixel(30, 2)
        assert(left.r == 1 and left.b == 0, 'red on the left')
        assert(right.b == 1 and right.r == 0, 'blue on the right')
        local jpg = t:EncodeToJPG()
        assert(#jpg > 100 and jpg:byte(1) == 0xFF and jpg:byte(2) == 0xD8, 'a JPEG')
        assert(not pcall(engine.RenderTexture, 5000, 10))
    )",
                       "capture");
    EXPECT_TRUE(res.ok) << res.error;
}

TEST_F(ShareHelperTest, SavedJpegsReadBackAndNamesLeavingTheFolderAreRefused) {
    Texture2D* tex = Solid(48, 24, {0.2f, 0.6f, 1.0f, 1});
    Sprite* sprite = Sprite::Create(tex, {0, 0, 48, 24}, {0.5f, 0.5f});
    // The shots folder does not exist yet, so saving has to create it.
    std::string path = ShareHelper::SaveFile(sprite, "shots/card.jpg");
    EXPECT_EQ(path, temp / "persistent/shots/card.jpg");
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(ReadWholeFile(path, bytes, why)) << why;
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeJpeg(bytes, w, h, rgb));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 24);
    // Row 12, column 20. The colour parts 0.2, 0.6 and 1.0 become 51, 153 and 255, and the margin
    // of 4 allows for JPEG being lossy.
    EXPECT_NEAR(rgb[(12 * 48 + 20) * 3 + 0], 51, 4);
    EXPECT_NEAR(rgb[(12 * 48 + 20) * 3 + 1], 153, 4);
    EXPECT_NEAR(rgb[(12 * 48 + 20) * 3 + 2], 255, 4);

    for (const char* bad : {"../out.jpg", "/tmp/out.jpg", "a/../../out.jpg", ""}) {
        // The two ways to save report a bad name differently: SaveFile throws, while
        // SaveFileToDCIM gives none and logs one line.
        EXPECT_THROW(ShareHelper::SaveFile(sprite, bad), std::runtime_error) << bad;
        log.Clear();
        EXPECT_FALSE(ShareHelper::SaveFileToDCIM(sprite, bad)) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "out.jpg"));

    // On this desktop the shared storage root is the persistent folder itself.
    auto folder = ShareHelper::SaveFileToDCIM(sprite, "shot.jpg");
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, temp / "persistent" + "/Pictures/Screenshots/");
    EXPECT_TRUE(std::filesystem::exists(temp / "persistent/Pictures/Screenshots/shot.jpg"));
    // A phone's path: the part before "Android" is the storage root.
    Folders::SetPersistent(temp / "sdcard/Android/data/game/files");
    folder = ShareHelper::SaveFileToDCIM(sprite, "shot.jpg");
    ASSERT_TRUE(folder);
    // The part before "Android" keeps its closing slash, so the returned text has two slashes in a
    // row. The file system treats them as one, as the next check shows.
    EXPECT_EQ(*folder, temp / "sdcard/" + "/Pictures/Screenshots/");
    EXPECT_TRUE(std::filesystem::exists(temp / "sdcard/Pictures/Screenshots/shot.jpg"));
    // A write that fails (the folder is a file) is logged and gives none.
    testsupport::WriteFile(temp / "blocked/Pictures", "a file");
    Folders::SetPersistent(temp / "blocked");
    log.Clear();
    EXPECT_FALSE(ShareHelper::SaveFileToDCIM(sprite, "shot.jpg"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ShareHelperTest, ShareGoesThroughTheChannelAndIgnoresTheAnswer) {
    EXPECT_FALSE(ShareHelper::Share("wechat", "a.jpg", "t", "u")) << "no manager in the scene";
    auto* manager = SceneObject::Create("SDK")->AddComponent<SDKManager>();
    std::string error;
    // This native side answers a Share command two frames after it was sent, so the callback can
    // be seen waiting in between.
    auto side = NativeBridge::DevelopmentNativeSide::FromJson(R"({"Share": {"frames": 2, "answer": {"result": "shared"}}})",
                                                             &error);
    ASSERT_TRUE(side) << error;
    NativeBridge::SetNativeSide(std::move(side));
    ASSERT_TRUE(ShareHelper::Share("wechat", "shots/card.jpg", "Join me", "https://example.test/i"));
    EXPECT_EQ(manager->HandleList.size(), 1u);
    Step(2);
    EXPECT_TRUE(manager->HandleList.empty()) << "answered once";
    // The opid of the command was added to the configured answer. That answer has no lifetime, so
    // the callback is dropped after this one delivery.
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"(NativeCall -----> {"opid":"2","result":"shared"})"));
}

}  // namespace
