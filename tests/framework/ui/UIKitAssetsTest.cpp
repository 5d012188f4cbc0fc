// UI kit items that load localised pictures through the asset loader, from real bundles.
#include <gtest/gtest.h>

#include "../resources/ResourceTestSupport.h"
#include "engine/ui/Image.h"
#include "framework/Startup.h"
#include "framework/ui/I18nManager.h"
#include "framework/ui/TapGroupItemBase.h"

using namespace Marrowby;

namespace {
// Writes a bundle with two pictures and lets a tab item load them by short name through the asset
// loader. SetUp writes the manifest and the bundle before it calls InitEnv, so both are in place
// by then. The test switches the item's look and follows the loader's reference and unload counts.
class UIKitAssetsTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        InitializeFramework();
        WriteManifest({});
        engine::BundleWriter images("assets_abresources_textures_txt_multi_language");
        bundletest::AddImage(images, "Assets/ABResources/Textures/Txt/multi_language/tabOn", 4, 2);
        bundletest::AddImage(images, "Assets/ABResources/Textures/Txt/multi_language/tabOff", 4, 2);
        WriteBundle(images, "assets_abresources_textures_txt_multi_language");
        InitEnv();
    }
};
}  // namespace

TEST_F(UIKitAssetsTest, ALocalisedTabLoadsItsPicturesOnceAndGivesThemBackWhenDestroyed) {
    auto* o = engine::SceneObject::Create("tab");
    auto* item = o->AddComponent<TapGroupItemI18nTexture>();
    item->img = o->AddComponent<engine::Image>();
    item->Sprite_SelectedPath = "tabOn";
    item->Sprite_UnSelectPath = "tabOff";
    item->Fresh(true);
    // Selecting again must reuse the picture already held; a second load would raise the reference
    // count checked below to 2.
    item->Fresh(true);
    item->Fresh(false);
    ASSERT_NE(item->Sprite_Selected, nullptr);
    EXPECT_EQ(item->img->GetSprite(), item->Sprite_UnSelect.Get());
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/Textures/Txt/multi_language/tabOn")->_refCount, 1)
        << "loaded on first use and kept";
    EXPECT_EQ(I18nManager::GetSprite("missing"), nullptr);
    engine::Destroy(o);
    // Runs a frame after the destroy before the unload count is read.
    Step();
    EXPECT_EQ(ResourceManager::UnloadCount(), 2u) << "both pictures given back";
}
