// Skeleton JSON through the content tool: checked, its atlas resolved to the atlas's bundle
// (a dependency of the skeleton's bundle), and loaded back with its sprites.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/pack/Pack.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleTestSupport.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Writes sprite images and skeleton JSON below a content folder, runs the content tool over it
// into a separate install folder, and opens the resulting bundles from there. The two folders are
// the only link between the steps, so a test has to write, then pack, then open. One test follows
// a good skeleton through to its loaded data. The others split bad input by where it is caught: a
// missing atlas or a bone cycle stops the pack, while an unknown sprite name passes the pack and
// fails the load.
class SkeletonPackTest : public testsupport::EngineTest {
protected:
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(content.Path()) / "Assets/ABResources" / rel;
        fs::create_directories(p.parent_path());
        testsupport::WriteFile(p.string(), text);
    }
    void WriteAtlas() {
        for (const char* name : {"body", "hand"}) {
            // The size of 4 by 4 pixels matters: the vertex check in the first test is worked out
            // from it.
            auto png = bundletest::Png(4, 4, 200, 10, 10);
            Write(std::string("Actors/hero.atlas/") + name + ".png", std::string(png.begin(), png.end()));
        }
    }
    pack::PackResult Pack() {
        pack::PackOptions o;
        o.content = content.Path().string();
        o.install = install.Path().string();
        o.version = "1.0.0.1";
        return pack::Pack(o);
    }
    AssetBundle* Open(const std::string& bundle) {
        return AssetBundle::LoadFromFile((install.Path() / "resources" / (bundle + ".ab")).string());
    }
    // Slot, skin entry and attachment are fixed as body, so a test varies just the atlas path and
    // the sprite name. The attachment gives no width or height on purpose of the size check.
    static std::string Skeleton(const std::string& atlas, const std::string& sprite) {
        return R"({"atlas": ")" + atlas + R"(", "bones": [{"name": "root"}],
                   "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
                   "skins": [{"name": "default", "attachments": {"body": {"body": {"sprite": ")" + sprite + R"("}}}}],
                   "animations": {"idle": {"duration": 2}}})";
    }

    // Input and output live in different folders, so packed files never mix with the content being
    // packed.
    testsupport::TempDir content;
    testsupport::TempDir install;
};

TEST_F(SkeletonPackTest, SkeletonLoadsWithTheAtlasOfAnotherBundle) {
    WriteAtlas();
    Write("Battle/hero.skel.json", Skeleton("Actors/hero.atlas", "body"));
    auto r = Pack();
    // The message is built only when the assertion fails, so errors[0] is not read from an empty
    // list.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];

    AssetBundle* resources = Open("resources");
    ASSERT_NE(resources, nullptr);
    auto* manifest = resources->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The bundle name is the asset path in lower case with underscores for slashes:
    // Battle/hero.skel below Assets/ABResources gives assets_abresources_battle_hero.skel.
    const std::string bundle = "assets_abresources_battle_hero.skel";
    EXPECT_EQ(manifest->GetAllDependencies(bundle), std::vector<std::string>{"assets_abresources_actors"});
    AssetBundle* atlasBundle = Open("assets_abresources_actors");
    AssetBundle* skeletonBundle = Open(bundle);
    ASSERT_NE(atlasBundle, nullptr);
    ASSERT_NE(skeletonBundle, nullptr);
    auto* data = skeletonBundle->LoadAsset<SkeletonData>("Assets/ABResources/Battle/hero.skel");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetAtlas(), nullptr);
    EXPECT_EQ(data->GetAtlas()->SpriteCount(), 2);
    EXPECT_EQ(data->AttachmentSprite(0), data->GetAtlas()->GetSprite("body"));
    EXPECT_EQ(data->AnimationNames(), std::vector<std::string>{"idle"});
    // A region without a size takes its sprite's pixels.
    EXPECT_FLOAT_EQ(data->Model()->attachments[0].vertices[0], -2);
}

TEST_F(SkeletonPackTest, ToolRefusesBrokenSkeletonsWithTheReason) {
    WriteAtlas();
    struct Case {
        const char* json;
        const char* reason;
    };
    const std::string noAtlas = Skeleton("Actors/missing.atlas", "body");
    // The atlas named here exists, so the bones are the one thing wrong: a hangs below b and b
    // below a.
    const std::string cycle = R"({"atlas": "Actors/hero.atlas", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})";
    const Case cases[] = {{noAtlas.c_str(), "no atlas Actors/missing.atlas in the content folder"},
                          {cycle.c_str(), "bone a: its parents form a cycle"}};
    for (const Case& c : cases) {
        // Both cases write the same path, so the second skeleton replaces the first and errors[0]
        // belongs to the current case.
        Write("Battle/hero.skel.json", c.json);
        auto r = Pack();
        ASSERT_FALSE(r.errors.empty()) << c.reason;
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
    }
}

TEST_F(SkeletonPackTest, SpriteMissingFromTheAtlasFailsTheLoad) {
    WriteAtlas();
    Write("Battle/hero.skel.json", Skeleton("Actors/hero.atlas", "tail"));
    auto r = Pack();
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // With the atlas bundle open, an absent atlas cannot be the cause of the failed load below;
    // the sprite name tail is what remains.
    ASSERT_NE(Open("assets_abresources_actors"), nullptr);
    AssetBundle* b = Open("assets_abresources_battle_hero.skel");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LoadAsset<SkeletonData>("Assets/ABResources/Battle/hero.skel"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle assets_abresources_battle_hero.skel: cannot load "
                                              "Assets/ABResources/Battle/hero.skel: attachment body: the atlas has no sprite tail"));
}

}  // namespace
