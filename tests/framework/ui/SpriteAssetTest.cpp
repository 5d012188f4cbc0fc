// The sprite asset's source folder as the content tool packs it, and its payload as the loader
// reads it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ImageEncoder.h"
#include "framework/ui/SpriteAsset.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace Marrowby;

namespace {

// Packs a sprite asset from folders held in memory and reads the result back, so the compile step
// and the payload decoder are checked against each other. Compile hands the named files to the
// kind's compile function, Entries collects what that function adds, and the first test decodes
// both the picture and the frames and compares their coordinates. The second test feeds in folders
// and payloads that have to be refused, with a reason in the error string.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Every byte is 255, so the picture is opaque white; 20 by 8 takes 640 bytes. A failed encode
// marks the test as failed but still returns, since EXPECT does not stop it.
std::vector<uint8_t> Png(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255), png;
    EXPECT_TRUE(EncodePng(w, h, rgba, png));
    return png;
}

// Keeps what the compile step adds.
class Entries : public PackContext {
public:
    // Keeps the order of arrival, which the first test relies on: the picture is expected at index
    // 0 and the sprite asset at index 1.
    void Add(AssetKind kind, std::vector<uint8_t> payload) override { added.emplace_back(kind, std::move(payload)); }
    void UseBundle(const std::string&) override {}
    std::optional<ContentAsset> FindByPath(std::string_view, AssetKind) const override { return std::nullopt; }
    std::vector<std::pair<AssetKind, std::vector<uint8_t>>> added;
};

bool Compile(const std::vector<PackFile>& files, Entries& out, std::string& error) {
    static const AssetKindInfo kind = SpriteAssetKind();
    const std::string file = "UI/Emoji.spriteasset", name = "emoji", bundle = "ui/emoji";
    static const std::vector<uint8_t> none;
    // The source is a folder, so the single-file bytes stay empty and the files go in by pointer.
    PackSource src{file, name, bundle, none, nullptr, &files};
    return kind.compile(src, out, error);
}

// The three groups differ on purpose: one gives each field, one leaves out Size and has a
// fractional Width and two images, and one has just a Tag. The image names match the file names
// without ".png".
const char* const kSource = R"({"Id": 3, "Row": 1, "Column": 2, "ListSpriteGroup": [
    {"Tag": "smile", "Width": 1, "Size": 40, "ListSpriteInfor": ["smile"]},
    {"Tag": "bar", "Width": 2.5, "ListSpriteInfor": ["bar", "smile"]},
    {"Tag": "later"}]})";

TEST(SpriteAssetTest, SourceFolderPacksAPictureAndFramesOnIt) {
    Entries out;
    std::string error;
    // The two images differ in width, so a frame that took the other image's rectangle would show
    // up as 20 instead of 8.
    ASSERT_TRUE(Compile({{"SpriteAsset.json", Bytes(kSource)}, {"bar.png", Png(20, 8)}, {"smile.png", Png(8, 8)}}, out, error))
        << error;
    // Has to stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(out.added.size(), 2u);
    EXPECT_EQ(out.added[0].first, AssetKind::Texture);
    EXPECT_EQ(out.added[1].first, SpriteAsset::KIND);
    int pw = 0, ph = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(DecodePng(out.added[0].second, pw, ph, rgba, nullptr));

    SpriteAssetData data;
    ASSERT_TRUE(DecodeSpriteAssetPayload(out.added[1].second, data, error)) << error;
    EXPECT_EQ(data.Id, 3);
    EXPECT_EQ(data.Row, 1);
    EXPECT_EQ(data.Column, 2);
    ASSERT_EQ(data.ListSpriteGroup.size(), 3u);
    const SpriteInforGroup& smile = data.ListSpriteGroup[0];
    EXPECT_EQ(smile.Tag, "smile");
    EXPECT_EQ(smile.Width, 1);
    EXPECT_EQ(smile.Size, 40);
    EXPECT_EQ(data.ListSpriteGroup[1].Width, 2.5f);
    EXPECT_EQ(data.ListSpriteGroup[1].Size, 60) << "the default";
    ASSERT_EQ(data.ListSpriteGroup[1].ListSpriteInfor.size(), 2u);
    EXPECT_EQ(data.ListSpriteGroup[1].ListSpriteInfor[1].Id, 1);
    EXPECT_TRUE(data.ListSpriteGroup[2].ListSpriteInfor.empty());
    // The frame's rectangle is its image's place on the picture; the corners run bottom-left,
    // top-left, top-right, bottom-right over it.
    const SpriteInfor& f = smile.ListSpriteInfor[0];
    EXPECT_EQ(f.Rect.width, 8);
    EXPECT_EQ(f.Rect.height, 8);
    // Pixels become fractions of the picture's size. On a picture 32 wide, a frame at x 8 would
    // run from u0 0.25 to u1 0.5.
    const float u0 = f.Rect.x / pw, v0 = f.Rect.y / ph, u1 = (f.Rect.x + 8) / pw, v1 = (f.Rect.y + 8) / ph;
    EXPECT_EQ(f.Uv[0], (Vector2{u0, v0}));
    EXPECT_EQ(f.Uv[1], (Vector2{u0, v1}));
    EXPECT_EQ(f.Uv[2], (Vector2{u1, v1}));
    EXPECT_EQ(f.Uv[3], (Vector2{u1, v0}));
    EXPECT_EQ(f.DrawTexCoord, (Rect{u0, v0, u1 - u0, v1 - v0}));

    // The payload reads back as it was written.
    SpriteAssetData again;
    // Decodes into a fresh object, so values left from the first decode cannot hide a field that
    // was not written.
    ASSERT_TRUE(DecodeSpriteAssetPayload(EncodeSpriteAssetPayload(data), again, error));
    EXPECT_EQ(again.ListSpriteGroup[1].ListSpriteInfor[0].Uv, data.ListSpriteGroup[1].ListSpriteInfor[0].Uv);
}

TEST(SpriteAssetTest, RefusesMalformedSourcesAndPayloads) {
    // The text in why does two jobs: it labels the trace and it must occur in the error.
    struct Case {
        std::vector<PackFile> files;
        const char* why;
    };
    // The number 4294967296 is 2 to the power 32, one more than an unsigned 32-bit value can hold.
    const Case sources[] = {
        {{{"smile.png", Png(4, 4)}}, "no SpriteAsset.json"},
        {{{"SpriteAsset.json", Bytes("{")}, {"smile.png", Png(4, 4)}}, "not JSON"},
        {{{"SpriteAsset.json", Bytes(R"({"ListSpriteGroup": [{"Tag": "x", "ListSpriteInfor": ["nosuch"]}]})")},
          {"smile.png", Png(4, 4)}},
         "names no image"},
        {{{"SpriteAsset.json", Bytes(R"({"ListSpriteGroup": [{"Width": 1}]})")}, {"smile.png", Png(4, 4)}}, "no Tag"},
        {{{"SpriteAsset.json", Bytes(R"({"Id": 4294967296})")}, {"smile.png", Png(4, 4)}}, "32-bit"},
        {{{"SpriteAsset.json", Bytes("{}")}, {"smile.png", Png(4, 4)}, {"notes.txt", Bytes("x")}}, "PNG images"},
        {{{"SpriteAsset.json", Bytes("{}")}, {"sub/smile.png", Png(4, 4)}}, "PNG images"},
    };
    for (const Case& c : sources) {
        SCOPED_TRACE(c.why);
        Entries out;
        std::string error;
        EXPECT_FALSE(Compile(c.files, out, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // A refusal must leave nothing behind, not even the picture.
        EXPECT_TRUE(out.added.empty());
    }
    // Among these are a frame with its rectangle missing, one with three corners where four are
    // needed, and 1e400, which is beyond the range of a double.
    for (const char* payload : {"", "[]", R"({"Id": "1"})", R"({"ListSpriteGroup": {}})",
                                R"({"ListSpriteGroup": [{"Tag": "a", "ListSpriteInfor": [{"Id": 0}]}]})",
                                R"({"ListSpriteGroup": [{"Tag": "a", "ListSpriteInfor": [{"Id": 0, "Rect": [0, 0, 1, 1],
                                   "DrawTexCoord": [0, 0, 1, 1], "Uv": [[0, 0], [0, 1], [1, 1]]}]}]})",
                                R"({"ListSpriteGroup": [{"Tag": "a", "Width": 1e400}]})"}) {
        SCOPED_TRACE(payload);
        SpriteAssetData data;
        std::string error;
        EXPECT_FALSE(DecodeSpriteAssetPayload(Bytes(payload), data, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
