// Images whose header claims more pixels than the budget are refused before any pixel memory
// is allocated, on every path that decodes an image; concurrent loads of one entry decode once.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleTestSupport.h"
#include "engine/assets/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace bundletest;

namespace {

// A small PNG whose header says width x height RGBA pixels while its image data holds only a
// few rows of zeros: what a decompression bomb looks like to a decoder reading the header.
std::vector<uint8_t> ClaimingPng(png_uint_32 width, png_uint_32 height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_byte ihdr[13] = {};
    png_save_uint_32(ihdr, width);
    png_save_uint_32(ihdr + 4, height);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    std::vector<uint8_t> rows(4 * (1 + 4 * static_cast<size_t>(std::min<png_uint_32>(width, 4096))), 0);
    std::vector<uint8_t> idat(compressBound(rows.size()));
    uLongf idatSize = idat.size();
    compress(idat.data(), &idatSize, rows.data(), rows.size());
    png_write_sig(png);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IHDR"), ihdr, sizeof ihdr);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat.data(), idatSize);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, nullptr);
    return out;
}

// Sets the pixel budget for one test and puts the default back.
struct PixelLimit {
    explicit PixelLimit(uint64_t pixels) { SetImagePixelLimit(pixels); }
    ~PixelLimit() { SetImagePixelLimit(DEFAULT_IMAGE_PIXEL_LIMIT); }
};

using ImageBudgetTest = testsupport::EngineTest;

TEST_F(ImageBudgetTest, HeaderOverTheBudgetIsRefusedBeforeDecoding) {
    const std::vector<uint8_t> bomb = ClaimingPng(16384, 16384);
    EXPECT_LT(bomb.size(), 1024u) << "a small file";
    struct Case {
        png_uint_32 width, height;
        std::string error;  // empty: within the budget (the short image data then fails to decode)
    };
    for (const Case& c : std::vector<Case>{
             {16384, 16384, "image of 16384x16384 pixels is over the limit of 16777216 pixels"},
             {4097, 4096, "image of 4097x4096 pixels is over the limit of 16777216 pixels"},
             {16384, 1024, ""},
             {4096, 4096, ""},
         }) {
        Texture2D texture(1, 1);
        std::string error;
        EXPECT_FALSE(texture.LoadImage(ClaimingPng(c.width, c.height), &error));
        if (c.error.empty()) {
            EXPECT_EQ(error.find("over the limit"), std::string::npos) << c.width << "x" << c.height << ": " << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(texture.Width(), 1) << "a refused image leaves the texture unchanged";
    }

    // The budget is a setting.
    PixelLimit small(9);
    std::string error;
    Texture2D texture(1, 1);
    EXPECT_TRUE(texture.LoadImage(Png(3, 3), &error)) << error;
    EXPECT_FALSE(texture.LoadImage(Png(5, 2), &error));
    EXPECT_EQ(error, "image of 5x2 pixels is over the limit of 9 pixels");
}

TEST_F(ImageBudgetTest, ConcurrentLoadsOfOneEntryDecodeOnce) {
    BundleWriter w("images");
    AddImage(w, "Assets/ABResources/UI/good", 8, 8);
    w.Add("Assets/ABResources/UI/bomb", AssetKind::Texture, ClaimingPng(16384, 16384));
    w.Add("Assets/ABResources/UI/bomb", AssetKind::Sprite, SpritePayload(0, 0, 16, 16));
    WriteBytes(temp / "images.ab", "", Bytes(w));
    AssetBundle* bundle = AssetBundle::LoadFromFile(temp / "images.ab");
    ASSERT_NE(bundle, nullptr);

    for (const char* name : {"Assets/ABResources/UI/good", "Assets/ABResources/UI/bomb"}) {
        const uint64_t before = Assets::PayloadDecodeCount();
        std::vector<std::shared_ptr<AssetBundleRequest>> requests;
        for (int i = 0; i < 8; ++i) requests.push_back(bundle->LoadAssetAsync(name, AssetKind::Sprite));
        ASSERT_TRUE(StepUntil([&] {
            for (auto& r : requests)
                if (!r->IsDone()) return false;
            return true;
        }));
        EXPECT_EQ(Assets::PayloadDecodeCount() - before, 2u) << name << ": the sprite and its texture, once";
        for (auto& r : requests) EXPECT_EQ(r->GetAsset(), requests[0]->GetAsset()) << name;
    }
    EXPECT_NE(bundle->LoadAsset<Sprite>("Assets/ABResources/UI/good"), nullptr);
    EXPECT_EQ(log.Count("AssetBundle images: cannot load Assets/ABResources/UI/bomb: bad image: image of 16384x16384 "
                        "pixels is over the limit of 16777216 pixels"),
              1u)
        << "one decode, one report";
}

}  // namespace
