/*
 * Builds asset bundles in memory with BundleWriter, writes them to a temporary folder and checks
 * how AssetBundle opens, loads, refuses and unloads them. A bundle is opened first, which checks
 * its header and entry table, and an entry's content is read only when that asset is loaded. This
 * is why broken tables fail at opening and broken contents at loading. Loaded assets are watched
 * through Handles, which turn false once their object is gone, so the unload and sweep tests can
 * see what survived.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/AssetBundle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/assets/BundleTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace bundletest;

namespace {

class AssetBundleTest : public testsupport::EngineTest {
protected:
    // A bundle with one entry of every readable kind.
    BundleWriter Sample() {
        BundleWriter w("assets_abresources_sample");
        w.Add("Assets/ABResources/JsonData/holdab", AssetKind::Text, std::string_view(R"({"names":["a"]})"));
        w.Add("Assets/EmmyLua/src/APP", AssetKind::Lua, std::string_view("return 1"));
        w.Add("Assets/ABResources/Data/table", AssetKind::Binary, std::vector<uint8_t>{1, 2, 3});
        w.Add("Assets/ABResources/Sound/bgm", AssetKind::ACB, std::vector<uint8_t>{4});
        w.Add("Assets/ABResources/Sound/cfg", AssetKind::ACF, std::vector<uint8_t>{5, 5});
        w.Add("Assets/ABResources/Sound/wave", AssetKind::AWB, std::vector<uint8_t>{6, 6, 6});
        w.Add("Assets/ABResources/Movie/op", AssetKind::USM, std::vector<uint8_t>{7});
        w.Add("AssetBundleManifest", AssetKind::Manifest,
              AssetBundleManifest::Serialize({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}));
        // Adds a texture and a sprite under the same name, which is allowed because entries are
        // told apart by name and kind together.
        AddImage(w, "Assets/ABResources/UI/bg", 4, 2);
        return w;
    }
    // The prefix goes in front of the bundle, which then begins at byte prefix.size(). Each call
    // writes the same file name, replacing the sample before it.
    std::string WriteSample(const std::string& prefix = "") {
        std::string path = temp / "sample.ab";
        WriteBytes(path, prefix, Bytes(Sample()));
        return path;
    }
};

TEST_F(AssetBundleTest, RoundTripLoadsEveryKindByNameAndKind) {
    AssetBundle* b = AssetBundle::LoadFromFile(WriteSample());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BundleName(), "assets_abresources_sample");
    EXPECT_EQ(AssetBundle::FindLoaded("assets_abresources_sample"), b);

    auto* text = b->LoadAsset<TextAsset>("Assets/ABResources/JsonData/holdab");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), R"({"names":["a"]})");
    EXPECT_EQ(text->Bytes().size(), text->Text().size());
    // The asset's own name is the last part of its path in the bundle.
    EXPECT_EQ(text->GetName(), "holdab");

    auto* lua = b->LoadAsset<LuaAsset>("Assets/EmmyLua/src/APP");
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(std::string(lua->bytes.begin(), lua->bytes.end()), "return 1");

    // `type` is the expected TypeName and `num` the payload size in bytes, which the asset reports
    // both as `num` and as the size of `datas`.
    struct DataCase {
        const char* name;
        AssetKind kind;
        const char* type;
        size_t num;
    };
    for (auto c : {DataCase{"Assets/ABResources/Data/table", AssetKind::Binary, "BinaryAsset", 3},
                   DataCase{"Assets/ABResources/Sound/bgm", AssetKind::ACB, "ACBAsset", 1},
                   DataCase{"Assets/ABResources/Sound/cfg", AssetKind::ACF, "ACFAsset", 2},
                   DataCase{"Assets/ABResources/Sound/wave", AssetKind::AWB, "AWBAsset", 3},
                   DataCase{"Assets/ABResources/Movie/op", AssetKind::USM, "USMAsset", 1}}) {
        // These kinds share the base DataAsset, and the cast gives null for any other asset, so
        // the check after it also covers the type.
        auto* d = dynamic_cast<DataAsset*>(b->LoadAsset(c.name, c.kind));
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->TypeName(), c.type);
        EXPECT_EQ(d->num, static_cast<int32_t>(c.num));
        EXPECT_EQ(d->datas.size(), c.num);
    }

    auto* manifest = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());

    // One image name carries a texture and a sprite; the kind filter picks between them.
    auto* sprite = b->LoadAsset<Sprite>("Assets/ABResources/UI/bg");
    auto* texture = b->LoadAsset<Texture2D>("Assets/ABResources/UI/bg");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 4, 2}));
    EXPECT_NE(b->LoadAsset("Assets/ABResources/UI/bg", AssetKind::Any), nullptr);

    // Same entry twice: same object. Wrong kind or name: none.
    EXPECT_EQ(b->LoadAsset<Sprite>("Assets/ABResources/UI/bg"), sprite);
    EXPECT_EQ(b->LoadAsset("Assets/ABResources/UI/bg", AssetKind::Text), nullptr);
    EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/ABResources/UI/missing"), nullptr);
    EXPECT_TRUE(b->Contains("Assets/EmmyLua/src/APP", AssetKind::Lua));
    EXPECT_FALSE(b->Contains("Assets/EmmyLua/src/APP", AssetKind::Text));
}

TEST_F(AssetBundleTest, OpensAtByteOffsetOfTextHeader) {
    // The offset counts UTF-8 bytes: "头abc" is 6 bytes, not 4 characters.
    for (std::string header : {std::string("twelve_bytes"), std::string("头abc")}) {
        std::string path = WriteSample(header);
        // header.size() counts bytes, which is what the offset means.
        AssetBundle* b = AssetBundle::LoadFromFile(path, header.size());
        ASSERT_NE(b, nullptr) << header;
        EXPECT_NE(b->LoadAsset<LuaAsset>("Assets/EmmyLua/src/APP"), nullptr);
        b->Unload(true);
        EXPECT_EQ(AssetBundle::LoadFromFile(path, 0), nullptr) << "header bytes are not a bundle";
        // One byte too early must fail as well: the bundle has to begin exactly at the offset and
        // is not searched for.
        EXPECT_EQ(AssetBundle::LoadFromFile(path, header.size() - 1), nullptr);
    }
}

TEST_F(AssetBundleTest, MalformedBundlesAreRejected) {
    const std::vector<uint8_t> good = Bytes(Sample());
    // Overwrites four bytes with the lowest byte first: 100000 is 0x000186A0 and is stored as A0
    // 86 01 00.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const size_t nameLen = std::string("assets_abresources_sample").size();
    // The entry table follows the fixed header and the bundle's name, so the first entry's place
    // depends on the length of that name.
    const size_t firstEntry = BUNDLE_HEADER_SIZE + nameLen;
    struct Case {
        const char* what;
        // Damages a copy of the valid bytes in place. The change should be the only thing wrong,
        // so that the row tests the one check it names.
        std::function<void(std::vector<uint8_t>&)> change;
    };
    // In the header, the cases change the version at byte 8, the entry count at 12 and the length
    // of the name at 16. Within an entry they change the kind at 0, the name length at 4, the data
    // offset at 8 and the size at 16. The size takes two writes, low half first, which together
    // make 0xFF00FFFFFF.
    const std::vector<Case> cases = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"header cut", [](auto& b) { b.resize(20); }},
        {"data cut", [](auto& b) { b.pop_back(); }},
        {"table cut", [&](auto& b) { b.resize(firstEntry + 10); }},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"wrong version", [&](auto& b) { put32(b, 8, 2); }},
        {"entry count beyond table", [&](auto& b) { put32(b, 12, 100000); }},
        {"unknown kind", [&](auto& b) { put32(b, firstEntry, 99); }},
        {"kind Any stored", [&](auto& b) { put32(b, firstEntry, 0); }},
        {"offset past end", [&](auto& b) { put32(b, firstEntry + 8, 0xFFFFFF); }},
        {"size past end", [&](auto& b) { put32(b, firstEntry + 16, 0xFFFFFF); put32(b, firstEntry + 20, 0xFF); }},
        {"name length past table", [&](auto& b) { put32(b, firstEntry + 4, 0x7FFFFFFF); }},
        {"huge bundle name", [&](auto& b) { put32(b, 16, 0xFFFFFFFF); }},
    };
    for (auto& c : cases) {
        auto bytes = good;
        c.change(bytes);
        std::string path = temp / "bad.ab";
        WriteBytes(path, "", bytes);
        // Cleared for each case, so that the last line checked below was written by this open and
        // not by the one before.
        log.Clear();
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr) << c.what;
        ASSERT_FALSE(log.Lines().empty()) << c.what;
        EXPECT_EQ(log.Lines().back().level, LogLevel::Error) << c.what;
        EXPECT_NE(log.Lines().back().text.find("AssetBundle open failed: "), std::string::npos) << c.what;
    }
    EXPECT_EQ(AssetBundle::LoadFromFile(temp / "missing.ab"), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(WriteSample(), 1u << 30), nullptr) << "offset past the end of the file";
    // A refused bundle must not stay in the list of loaded ones.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

    // The writer refuses what the reader would refuse.
    BundleWriter dup("d");
    dup.Add("x", AssetKind::Text, std::string_view("1"));
    dup.Add("x", AssetKind::Text, std::string_view("2"));
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(dup.Write(out, &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos);
}

TEST_F(AssetBundleTest, MalformedPayloadsGiveNoneWithError) {
    // The bundle itself is well formed and opens. Its contents are wrong in different ways, and
    // each shows only when that entry is loaded.
    BundleWriter w("broken");
    w.Add("tex", AssetKind::Texture, std::string_view("not a png"));
    // A sprite takes its texture from the entry of the same name, and "lonely" has none.
    w.Add("lonely", AssetKind::Sprite, SpritePayload(0, 0, 1, 1));
    w.Add("short", AssetKind::Sprite, std::vector<uint8_t>{1, 2});
    AddImage(w, "big", 2, 2);
    w.Add("big2", AssetKind::Texture, Png(2, 2));
    // The rectangle starts at (1, 1) and is 2 by 2, so it reaches to 3 in a texture only 2 wide
    // and 2 high.
    w.Add("big2", AssetKind::Sprite, SpritePayload(1, 1, 2, 2));
    // The dependencies of "a" are given as a plain string where a list is expected.
    w.Add("AssetBundleManifest", AssetKind::Manifest, std::string_view(R"({"bundles":{"a":"b"}})"));
    w.Add("tpl", AssetKind::Template, std::string_view("{"));
    w.Add("anim", AssetKind::AnimatorController, std::string_view("{}"));
    std::string path = temp / "broken.ab";
    WriteBytes(path, "", Bytes(w));
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    ASSERT_NE(b, nullptr);
    for (auto [name, kind] : std::vector<std::pair<const char*, AssetKind>>{{"tex", AssetKind::Texture},
                                                                          {"lonely", AssetKind::Sprite},
                                                                          {"short", AssetKind::Sprite},
                                                                          {"big2", AssetKind::Sprite},
                                                                          {"AssetBundleManifest", AssetKind::Manifest},
                                                                          {"tpl", AssetKind::Template},
                                                                          {"anim", AssetKind::AnimatorController}}) {
        log.Clear();
        EXPECT_EQ(b->LoadAsset(name, kind), nullptr) << name;
        EXPECT_FALSE(log.Lines().empty()) << name;
    }
    // A sound entry still loads from the same bundle: a failed load affects only its own entry.
    EXPECT_NE(b->LoadAsset<Sprite>("big"), nullptr);
}

TEST_F(AssetBundleTest, LongChainsOfTemplatesReferringToTemplatesAreCut) {
    // t0 refers to t1, t1 to t2, ...: loading t0 loads the chain first. Far beyond any real
    // nesting of templates, a chain this long would exhaust the stack.
    const int length = 100000;
    BundleWriter w("chain");
    for (int i = 0; i < length; ++i) {
        // Each template names the next one in its asset list. The last gets an empty list, which
        // ends the chain.
        std::string next = i + 1 < length ? R"({"bundle":"chain","name":"t)" + std::to_string(i + 1) + R"(","kind":"Template"})" : "";
        w.Add("t" + std::to_string(i), AssetKind::Template, R"({"format":1,"assets":[)" + next + R"(],"objects":[{"name":"a"}]})");
    }
    std::string error;
    // Opened straight from bytes in memory, with offset 0, so no file is needed.
    AssetBundle* b = AssetBundle::Open(BundleArchive::FromBytes(Bytes(w), 0, error));
    ASSERT_NE(b, nullptr) << error;
    auto* first = b->LoadAsset<Template>("t0");
    ASSERT_NE(first, nullptr);
    // t0 to t63 are 64 templates inside one another, so t64 is the first one refused.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle chain: cannot load t64: assets refer to assets more than 64 deep"));
    // The chain is whole down to the cut, and the template above it keeps an empty reference.
    auto* t = first;
    // Starts at t0 and follows the first reference 63 times, which ends at t63, the last one
    // loaded.
    for (int depth = 1; depth < 64; ++depth) {
        ASSERT_NE(t->Assets()[0].Get(), nullptr) << depth;
        t = dynamic_cast<Template*>(t->Assets()[0].Get());
    }
    EXPECT_EQ(t->GetName(), "t63");
    EXPECT_EQ(t->Assets()[0].Get(), nullptr);
    // Loading below the cut works from there on.
    EXPECT_NE(b->LoadAsset<Template>("t99990"), nullptr);
}

TEST_F(AssetBundleTest, AsyncOpenAndLoadCompleteOnALaterFrame) {
    std::string path = WriteSample();
    auto open = AssetBundle::LoadFromFileAsync(path);
    // The background work is finished after this, so an operation that still reads as not done is
    // waiting for a frame, not for a worker.
    DrainWorkers();
    EXPECT_FALSE(open->IsDone()) << "completion is seen only by the frame loop";
    ASSERT_TRUE(StepUntil([&] { return open->IsDone(); }));
    AssetBundle* b = open->GetAssetBundle();
    ASSERT_NE(b, nullptr);

    auto load = b->LoadAssetAsync("Assets/ABResources/UI/bg", AssetKind::Sprite);
    DrainWorkers();
    EXPECT_FALSE(load->IsDone());
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    auto* sprite = load->GetAsset<Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture()->Width(), 4);
    EXPECT_EQ(b->LoadAsset<Sprite>("Assets/ABResources/UI/bg"), sprite) << "async and sync share the entry";

    // Already loaded: still handed over by the frame loop, and the same object.
    auto again = b->LoadAssetAsync("Assets/ABResources/UI/bg", AssetKind::Sprite);
    EXPECT_FALSE(again->IsDone());
    // A single step is enough here because the asset is already loaded and no worker has to read
    // it.
    Step();
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->GetAsset(), sprite);

    auto missing = b->LoadAssetAsync("nothing");
    Step();
    // A missing name is not left pending: the request completes like any other, with no asset and
    // an error text.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAsset(), nullptr);
    EXPECT_FALSE(missing->Error().empty());

    // The bundle closes while a load is in flight: the load ends with none.
    auto orphan = b->LoadAssetAsync("Assets/EmmyLua/src/APP", AssetKind::Lua);
    // Closes the bundle before a frame could hand the asset over. The request must still complete,
    // or code waiting for it would wait for ever.
    b->Unload(true);
    ASSERT_TRUE(StepUntil([&] { return orphan->IsDone(); }));
    EXPECT_EQ(orphan->GetAsset(), nullptr);

    // A failed asynchronous open completes with none and logs.
    auto bad = AssetBundle::LoadFromFileAsync(temp / "missing.ab");
    ASSERT_TRUE(StepUntil([&] { return bad->IsDone(); }));
    EXPECT_EQ(bad->GetAssetBundle(), nullptr);
    EXPECT_FALSE(bad->Error().empty());
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysLoadedAssets) {
    std::string path = WriteSample();
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    // Taken while the bundle is open, because the raw pointer must not be used after Unload.
    Handle<AssetBundle> hb(b);
    Handle<Asset> text(b->LoadAsset("Assets/ABResources/JsonData/holdab"));
    b->Unload(false);
    EXPECT_FALSE(hb) << "a closed bundle counts as none";
    EXPECT_TRUE(text) << "closing without unloading keeps loaded assets";

    b = AssetBundle::LoadFromFile(path);
    Handle<Asset> text2(b->LoadAsset("Assets/ABResources/JsonData/holdab"));
    // Both objects exist at this point: the first outlived its bundle, and the second was made
    // from the same entry by the reopened one.
    EXPECT_NE(text2.Get(), text.Get()) << "a reopened bundle loads afresh";
    // Destroys only what this opening of the bundle loaded. The earlier asset belongs to a bundle
    // already closed and stays.
    b->Unload(true);
    EXPECT_FALSE(text2);
    EXPECT_TRUE(text);

    AssetBundle* one = AssetBundle::LoadFromFile(path);
    Handle<Asset> a(one->LoadAsset("Assets/EmmyLua/src/APP"));
    // A bundle with no entries is valid and can be opened.
    WriteBytes(temp / "other.ab", "", Bytes(BundleWriter("other")));
    ASSERT_NE(AssetBundle::LoadFromFile(temp / "other.ab"), nullptr);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
    // Passing true unloads the assets together with their bundles, so the Lua asset goes as well.
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(a);
}

TEST_F(AssetBundleTest, SweepFreesOnlyUnreferencedBundleAssets) {
    AssetBundle* b = AssetBundle::LoadFromFile(WriteSample());
    // A Handle watches an asset without keeping it: this one is swept below although its Handle
    // still exists.
    Handle<Asset> free1(b->LoadAsset("Assets/ABResources/JsonData/holdab"));
    Handle<Asset> retained(b->LoadAsset("Assets/EmmyLua/src/APP"));
    Handle<Sprite> sprite(b->LoadAsset<Sprite>("Assets/ABResources/UI/bg"));
    Handle<Texture2D> texture(sprite->GetTexture());
    Handle<Asset> shown(b->LoadAsset("Assets/ABResources/Data/table"));
    Handle<Texture2D> madeByCode(Texture2D::Create(1, 1));
    // Retain counts as a reference until the matching Release, even with no scene object using the
    // asset.
    retained->Retain();

    EXPECT_EQ(Assets::UnloadUnusedAssets(), 0u) << "everything counts as referenced while the bundle is open";
    b->Unload(false);

    // An image in the scene holds the sprite through its registered field.
    auto* obj = SceneObject::Create("img");
    obj->AddComponent<Image>()->SetSprite(sprite.Get());
    // The two are the text and the table. The Lua asset is retained, the image uses the sprite,
    // and the sprite uses the texture.
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 2u);
    EXPECT_FALSE(free1);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(retained);
    EXPECT_TRUE(sprite);
    EXPECT_TRUE(texture) << "a referenced sprite keeps its texture";
    EXPECT_TRUE(madeByCode) << "assets made by code are never swept";

    // Destroyed immediately, so the image no longer refers to the sprite when the sweep runs, with
    // no frame in between.
    DestroyImmediate(obj);
    retained->Release();
    // The released Lua asset, the sprite and its texture. The texture goes in the same sweep
    // because only the sprite was holding it.
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 3u);
    EXPECT_FALSE(retained);
    EXPECT_FALSE(sprite);
    EXPECT_FALSE(texture);
    EXPECT_TRUE(madeByCode);
}

TEST(AssetBundleManifestTest, ClosesDependenciesTransitively) {
    // a needs b, b needs c and a, and c needs d. Following these from a gives b, c and d, with a
    // itself left out although b leads back to it.
    auto closed = AssetBundleManifest::Close({{"a", {"b"}}, {"b", {"c", "a"}}, {"c", {"d"}}, {"e", {}}});
    EXPECT_EQ(closed["a"], (std::vector<std::string>{"b", "c", "d"})) << "cycles end, a bundle never lists itself";
    // Listed in sorted order, not in the order found: b names c before a, yet a comes first.
    EXPECT_EQ(closed["b"], (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(closed["c"], (std::vector<std::string>{"d"}));
    EXPECT_TRUE(closed["e"].empty());
    auto text = AssetBundleManifest::Serialize(closed);
    // Parse takes a view of the bytes, so `text` has to stay alive during the call.
    auto parsed = AssetBundleManifest::Parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, nullptr);
    ASSERT_TRUE(parsed);
    // Writing and reading back must keep the bundle with no dependencies too, as an empty list.
    EXPECT_EQ(*parsed, closed);
}

}  // namespace
