// A world skeleton takes its data from the UI skeleton of a packed template: the content tool
// packs atlas, skeleton and template; the loader opens their bundles; CSTool copies the data and
// the initial flip and gives the template back.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/pack/Pack.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/BundleTestSupport.h"
#include "framework/Startup.h"
#include "framework/resources/ResourceTestSupport.h"
#include "framework/text/CSTool.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Packs an atlas, a skeleton and a prefab that shows the skeleton as a UI graphic, then has a
// world actor take over that graphic's data. The pack must fill the install folder below temp
// before InitEnv runs, because the template is then loaded from the packed bundles. The actor's
// animation component starts empty, receives data and flip from the template, and is finally
// played to show that the copied data works.
class SkeletonTemplateTest : public restest::ResourceTest {
protected:
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(content.Path()) / "Assets/ABResources" / rel;
        fs::create_directories(p.parent_path());
        testsupport::WriteFile(p.string(), text);
    }
    testsupport::TempDir content;
};

TEST_F(SkeletonTemplateTest, LoadDataFromGraphicToAnimationCopiesDataAndFlip) {
    Marrowby::InitializeFramework();
    auto png = bundletest::Png(4, 4, 10, 200, 10);
    Write("Actors/hero.atlas/body.png", std::string(png.begin(), png.end()));
    Write("Actors/hero.skel.json", R"({"atlas": "Actors/hero.atlas", "bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "skins": [{"name": "default", "attachments": {"body": {"body": {}}}}],
        "animations": {"idle": {"duration": 1}}})");
    Write("Actors/HeroCard.prefab", R"({"name": "HeroCard", "components": [
        {"type": "engine.RectTransform", "fields": {}},
        {"type": "engine.SkeletonGraphic", "fields": {"skeletonDataAsset": {"asset": "Actors/hero.skel.json"},
                                                     "initialFlipX": true}}]})");
    pack::PackOptions o;
    o.content = content.Path().string();
    o.install = (temp / "install");
    o.version = "1.0.0.1";
    auto r = pack::Pack(o);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    InitEnv();

    auto* actor = SceneObject::Create("actor");
    auto* world = actor->AddComponent<SkeletonAnimation>();
    // The component has no data yet, so the same check after the copy can only succeed because of
    // the copy.
    EXPECT_FALSE(world->IsValid());
    // The template is named relative to Assets/ABResources and without its .prefab ending.
    ASSERT_TRUE(Marrowby::CSTool::LoadDataFromGraphicToAnimation(actor, "Actors/HeroCard"));
    ASSERT_TRUE(world->IsValid());
    EXPECT_TRUE(world->GetInitialFlipX());
    EXPECT_TRUE(world->GetSkeleton()->flipX) << "made afresh with the copied flip";
    EXPECT_TRUE(world->GetSkeletonDataAsset()->HasAnimation("idle"));
    Marrowby::CSTool::PlaySkeletonAnimation(actor, 0, "idle", false, nullptr);
    // The call above returns nothing that is checked, so the result is read from track 0, the
    // track it was given.
    EXPECT_EQ(world->GetAnimationState()->GetCurrent(0)->AnimationName(), "idle");

    // A path with no template behind it is reported by the return value.
    EXPECT_FALSE(Marrowby::CSTool::LoadDataFromGraphicToAnimation(actor, "Actors/Nothing"));
}

}  // namespace
