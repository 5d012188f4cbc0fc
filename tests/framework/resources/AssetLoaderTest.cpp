/*
 * Loads, shares and releases assets through ResourceManager and PrefabManager, using small bundles
 * that the fixture writes to disk. WriteContent has to run before a load, as it creates the
 * bundles and then starts the environment. References are counted twice, on each loaded asset and
 * on the bundle it came from, and a bundle count of -1 means the bundle is closed. Giving back the
 * last reference only schedules an unload, which later calls to Step carry out. Queued loads
 * likewise deliver their callbacks from Step, while plain loads return the asset directly.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/resources/PrefabManager.h"

using namespace Marrowby;

namespace {
class AssetLoaderTest : public restest::ResourceTest {
protected:
    // Two images of folder UI/Login in their per-folder bundle, and two templates of UI/Panel
    // in per-asset bundles.
    void WriteContent() {
        WriteManifest({});
        engine::BundleWriter images("assets_abresources_ui_login");
        bundletest::AddImage(images, "Assets/ABResources/UI/Login/bg", 4, 2);
        bundletest::AddImage(images, "Assets/ABResources/UI/Login/logo", 2, 2);
        WriteBundle(images, "assets_abresources_ui_login");
        for (auto name : {"Main", "Side"}) {
            std::string asset = std::string("Assets/ABResources/UI/Panel/") + name;
            // The name is computed by the manager itself, so the bundle is found under the name a
            // later load will look for, such as assets_abresources_ui_panel_main.
            std::string bundle = ResourceManager::GetBundleName(asset, false);
            engine::BundleWriter w(bundle);
            w.Add(asset, engine::AssetKind::Template, TemplateJson(name));
            WriteBundle(w, bundle);
        }
        // Comes last, so that the manifest and all bundles are on disk when the environment
        // starts.
        InitEnv();
    }
    // The key identifies a callback for removal, since two callables cannot be compared. Tests
    // that never remove one leave it at 0.
    static AssetsLoadCallback Callback(std::function<void(const std::string&, engine::Asset*)> fn, uintptr_t key = 0) {
        return AssetsLoadCallback{std::move(fn), key};
    }
};
}  // namespace

TEST(AssetNamesTest, AssetAndBundleNames) {
    struct Case {
        const char* file;
        const char* asset;
        const char* combined;
        const char* perAsset;
    } cases[] = {
        {"UI/Login/bg.png", "Assets/ABResources/UI/Login/bg", "assets_abresources_ui_login", "assets_abresources_ui_login_bg"},
        {"UI/ver1.2/bg", "Assets/ABResources/UI/ver1", "assets_abresources_ui", "assets_abresources_ui_ver1"},
        {"a.b.c", "Assets/ABResources/a.b", "assets_abresources", "assets_abresources_a.b"},
    };
    // The asset name is cut at the last dot wherever it stands, so "UI/ver1.2/bg" ends at
    // "UI/ver1" and "a.b.c" keeps "a.b". The bundle name is in small letters with underscores for
    // slashes; the combined form first drops the part after the last slash.
    for (auto& c : cases) {
        std::string asset = ResourceManager::GetAssetName(c.file);
        EXPECT_EQ(asset, c.asset);
        EXPECT_EQ(ResourceManager::GetBundleName(asset, true), c.combined);
        EXPECT_EQ(ResourceManager::GetBundleName(asset, false), c.perAsset);
        EXPECT_EQ(ResourceManager::GetBundleNameByAssetName(c.file, true), c.combined);
    }
    EXPECT_EQ(ResourceManager::GetBundleName("/x", true), "_x") << "a slash at position 0 does not split";
    // Without a slash there is no folder to keep, so the whole name is used even in combined form.
    EXPECT_EQ(ResourceManager::GetBundleName("Flat", true), "flat");
}

TEST_F(AssetLoaderTest, SharedCopyCountedAndUnloadedOnThe602ndStep) {
    WriteContent();
    engine::Sprite* a = ResourceManager::LoadSprite("UI/Login/bg.png");
    // The extension is removed before the lookup, so both spellings lead to the same entry and the
    // second load only raises its count.
    engine::Sprite* b = ResourceManager::LoadSprite("UI/Login/bg");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/UI/Login/bg")->_refCount, 2);
    // The handle turns false when the sprite is destroyed, so the test can watch for that without
    // touching a dangling pointer.
    engine::Handle<engine::Sprite> handle(a);
    ResourceManager::Unload(a);
    EXPECT_EQ(ResourceManager::UnloadCount(), 0u);
    ResourceManager::Unload(a);
    EXPECT_EQ(ResourceManager::UnloadCount(), 1u) << "two releases schedule one unload";
    // The countdown starts at 600 and each step takes one off, so after 601 steps it stands at -1.
    // The unload follows in the step after that.
    Step(601);
    EXPECT_TRUE(handle) << "601 steps count down from 600 to -1";
    Step(1);
    EXPECT_FALSE(handle) << "unloaded on the 602nd step";
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/UI/Login/bg"), nullptr);
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), -1) << "its bundle closed with its last reference";
}

TEST_F(AssetLoaderTest, RetakenBeforeTheTickStaysLoaded) {
    WriteContent();
    engine::Sprite* s = ResourceManager::LoadSprite("UI/Login/bg");
    ResourceManager::Unload(s);
    Step(100);
    EXPECT_EQ(ResourceManager::LoadSprite("UI/Login/bg"), s);
    // The pending unload is not cancelled by the load itself. The next step sees that the count is
    // above zero again and removes it from the schedule.
    Step();
    EXPECT_EQ(ResourceManager::UnloadCount(), 0u);
    // Longer than the full delay of 602 steps, so an unload still pending would have happened by
    // now.
    Step(700);
    EXPECT_NE(ResourceManager::FindLoaded("Assets/ABResources/UI/Login/bg"), nullptr);
}

TEST_F(AssetLoaderTest, ImagesOfOneFolderShareABundleTemplatesDoNot) {
    WriteContent();
    ResourceManager::LoadSprite("UI/Login/bg");
    ResourceManager::LoadTexture("UI/Login/logo");
    // The bundle counts one reference for each asset loaded from it, here bg and logo. The
    // templates below each hold a bundle of their own at 1.
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), 2);
    ResourceManager::LoadPrefab("UI/Panel/Main.prefab");
    ResourceManager::LoadPrefab("UI/Panel/Side.prefab");
    EXPECT_EQ(RefCount("assets_abresources_ui_panel_main"), 1);
    EXPECT_EQ(RefCount("assets_abresources_ui_panel_side"), 1);
}

TEST_F(AssetLoaderTest, SpriteAndTextureOfOneImageAreSeparateEntries) {
    WriteContent();
    const std::string bg = "Assets/ABResources/UI/Login/bg";
    engine::Sprite* sprite = ResourceManager::LoadSprite("UI/Login/bg");
    engine::Texture2D* texture = ResourceManager::LoadTexture("UI/Login/bg");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(texture, nullptr) << "the loaded sprite does not hide the texture of the same image";
    // Entries are kept by name and kind together, so each has its own count. Each also holds one
    // reference to the shared bundle, which makes 2.
    EXPECT_EQ(ResourceManager::FindLoaded(bg, engine::AssetKind::Sprite)->_refCount, 1);
    EXPECT_EQ(ResourceManager::FindLoaded(bg, engine::AssetKind::Texture)->_refCount, 1);
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), 2);
    // A load of any kind shares an entry the name has instead of making a third.
    engine::Asset* any = ResourceManager::LoadSyncKind(bg, true, engine::AssetKind::Any);
    ASSERT_TRUE(any == sprite || any == texture);
    // The third load raised the count of an existing entry and took no further bundle reference.
    // Which of the two kinds it gets is left open, so the count is looked up by the kind returned.
    EXPECT_EQ(ResourceManager::FindLoaded(bg, any->Kind())->_refCount, 2);
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), 2);

    engine::Handle<engine::Sprite> spriteHandle(sprite);
    engine::Handle<engine::Texture2D> textureHandle(texture);
    // One release for each of the three loads. The entry that was loaded twice is scheduled only
    // after its second release.
    for (engine::Asset* a : {static_cast<engine::Asset*>(sprite), static_cast<engine::Asset*>(texture), any})
        ResourceManager::Unload(a);
    Step(610);  // each release after the first waits one step longer
    EXPECT_EQ(ResourceManager::LoadedCount(), 0u) << "nothing stays pinned";
    EXPECT_FALSE(spriteHandle);
    EXPECT_FALSE(textureHandle);
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), -1);
}

TEST_F(AssetLoaderTest, QueuedLoadOfAnyKindJoinsTheEntryASyncLoadMadeMeanwhile) {
    WriteContent();
    auto* helperObject = engine::SceneObject::Create("helper");
    // The object stays inactive while the component is added, so EditorLoadBundle is already set
    // when the component becomes active.
    helperObject->SetActive(false);
    helperObject->AddComponent<BuilderHelper>()->EditorLoadBundle = true;
    helperObject->SetActive(true);
    const std::string logo = "Assets/ABResources/UI/Login/logo";
    engine::Asset* delivered = nullptr;
    ResourceManager::LoadAsyncExKind(logo, true, engine::AssetKind::Any,
                                     Callback([&](const std::string&, engine::Asset* a) { delivered = a; }));
    // These loads finish while the one above is still queued. When its turn comes, the name
    // already has two entries, and it must join one of them.
    engine::Texture2D* texture = ResourceManager::LoadTexture("UI/Login/logo");
    engine::Sprite* sprite = ResourceManager::LoadSprite("UI/Login/logo");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(StepUntil([&] { return delivered != nullptr; }, 10));
    ASSERT_TRUE(delivered == texture || delivered == sprite) << "the queued load hands out the loaded copy";
    // One reference from the direct load and one from the queued load. The total of two entries
    // shows that no third was made.
    EXPECT_EQ(ResourceManager::FindLoaded(logo, delivered->Kind())->_refCount, 2);
    EXPECT_EQ(ResourceManager::LoadedCount(), 2u);

    for (engine::Asset* a : {static_cast<engine::Asset*>(texture), static_cast<engine::Asset*>(sprite), delivered})
        ResourceManager::Unload(a);
    Step(610);  // each release after the first waits one step longer
    EXPECT_EQ(ResourceManager::LoadedCount(), 0u);
    EXPECT_EQ(RefCount("assets_abresources_ui_login"), -1) << "the queued load's bundle reference was given back";
}

TEST_F(AssetLoaderTest, UnloadOfCopiesAndStrangers) {
    WriteContent();
    engine::SceneObject* parent = engine::SceneObject::Create("parent");
    engine::SceneObject* copy = PrefabManager::Load("UI/Panel/Main", parent, false);
    // The copy is named after its template without a suffix, is placed under the given parent, and
    // is inactive because the last argument is false.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Main");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetParent(), parent);
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/UI/Panel/Main")->_refCount, 0)
        << "the template reference is given back at once";
    engine::Handle<engine::SceneObject> h(copy);
    // The manager tracks the template, not its copies. Unloading a copy therefore destroys the
    // object and must leave the template's count at 0, not take it below.
    ResourceManager::Unload(copy);
    Step();
    EXPECT_FALSE(h) << "a copy the loader does not know is destroyed";
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/UI/Panel/Main")->_refCount, 0);

    ResourceManager::Unload(nullptr);
    engine::Texture2D* stranger = engine::Texture2D::Create(1, 1);
    engine::Handle<engine::Texture2D> sh(stranger);
    // Unlike a scene object, an asset the manager has no entry for may still be used by whoever
    // made it, so it is not destroyed. A null pointer is ignored.
    ResourceManager::Unload(stranger);
    Step();
    EXPECT_TRUE(sh) << "an unknown asset is left alone";

    EXPECT_NE(PrefabManager::Load("UI\\Panel\\Main", nullptr, true), nullptr) << "back-slashes accepted";
    EXPECT_NE(PrefabManager::Load("UI/Panel/Main.prefab", nullptr, true), nullptr) << "the extension accepted";
    // A missing template gives null. The warning shows the request with .prefab added, along with
    // the asset and bundle names derived from it, so a wrong name can be traced.
    EXPECT_EQ(PrefabManager::Load("UI/Panel/None", nullptr, true), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "asset not found: UI/Panel/None.prefab (looked for Assets/ABResources/UI/Panel/None in the bundle "
                                                      "assets_abresources_ui_panel_none)"))
        << "a load that finds nothing names the asset as asked for";
}

TEST_F(AssetLoaderTest, AsyncPathsWithAndWithoutQueuedBundles) {
    WriteContent();
    bool called = false;
    // Here the callback runs inside the call and receives the name exactly as requested, extension
    // included. The queued path below gives the full asset name instead.
    ResourceManager::LoadSpriteAsync("UI/Login/bg.png", Callback([&](const std::string& name, engine::Asset* a) {
        called = true;
        EXPECT_EQ(name, "UI/Login/bg.png");
        EXPECT_NE(a, nullptr);
    }));
    EXPECT_TRUE(called) << "without EditorLoadBundle the callback comes before returning";

    auto* helperObject = engine::SceneObject::Create("helper");
    helperObject->SetActive(false);
    auto* helper = helperObject->AddComponent<BuilderHelper>();
    helper->EditorLoadBundle = true;
    helperObject->SetActive(true);
    std::string gotName;
    engine::Asset* got = nullptr;
    ResourceManager::LoadSpriteAsync("UI/Login/logo.png", Callback([&](const std::string& name, engine::Asset* a) {
        gotName = name;
        got = a;
    }));
    EXPECT_TRUE(gotName.empty());
    ASSERT_TRUE(StepUntil([&] { return !gotName.empty(); }, 10));
    EXPECT_EQ(gotName, "Assets/ABResources/UI/Login/logo") << "the queued path names the full asset name";
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Kind(), engine::AssetKind::Sprite);

    // A callback for an already loaded asset is delivered in the next frame step, not at once.
    bool again = false;
    // Even though the asset is ready, the callback waits for a step, so a caller on this path can
    // rely on it not running before the call returns.
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/UI/Login/logo", true,
                                                 Callback([&](const std::string&, engine::Asset*) { again = true; }));
    EXPECT_FALSE(again);
    Step();
    EXPECT_TRUE(again);
    // The first queued load holds one reference and this one added another, although nothing new
    // was read.
    EXPECT_EQ(ResourceManager::FindLoaded("Assets/ABResources/UI/Login/logo")->_refCount, 2);

    // A copy made through LoadAsync keeps its suffix and sits at the top of the scene.
    engine::SceneObject* copy = nullptr;
    // A queued copy keeps the name "Side(Clone)", while the direct Load shortens it. Code that
    // finds copies by name has to allow for both.
    PrefabManager::LoadAsync("UI/Panel/Side", [&](engine::SceneObject* c) { copy = c; });
    ASSERT_TRUE(StepUntil([&] { return copy != nullptr; }, 10));
    EXPECT_EQ(copy->GetName(), "Side(Clone)");
    EXPECT_EQ(copy->GetParent(), nullptr);
}

TEST_F(AssetLoaderTest, CallbackThatCleansTheLoaderLetsTheStepFinish) {
    WriteContent();
    const std::string bg = "Assets/ABResources/UI/Login/bg", logo = "Assets/ABResources/UI/Login/logo";
    // Both sprites are loaded beforehand so that both callbacks fall into the same step's batch.
    ASSERT_NE(ResourceManager::LoadSprite("UI/Login/bg"), nullptr);
    ASSERT_NE(ResourceManager::LoadSprite("UI/Login/logo"), nullptr);
    std::vector<std::string> delivered;
    // The first callback restarts the content, as a script may from a load callback.
    ResourceManager::LoadAsyncEx<engine::Sprite>(bg, true, Callback([&](const std::string& name, engine::Asset*) {
        delivered.push_back(name);
        // Empties the manager while it is still delivering the batch. The delivery must not walk a
        // list that this call clears, or the second callback would be lost.
        ResourceManager::Clean();
    }));
    ResourceManager::LoadAsyncEx<engine::Sprite>(logo, true, Callback([&](const std::string& name, engine::Asset*) {
        delivered.push_back(name);
    }));
    Step();
    EXPECT_EQ(delivered, (std::vector<std::string>{bg, logo})) << "the step's batch is delivered whole";
    // The loader goes on working after the clean.
    ASSERT_NE(ResourceManager::LoadSprite("UI/Login/bg"), nullptr);
    ResourceManager::LoadAsyncEx<engine::Sprite>(bg, true, Callback([&](const std::string& name, engine::Asset*) {
        delivered.push_back(name);
    }));
    Step();
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(AssetLoaderTest, QueuedFailures) {
    WriteContent();
    int calls = 0;
    // Starts as a marker that is not null and is never dereferenced, so the later comparison
    // proves the callback really passed null.
    engine::Asset* got = reinterpret_cast<engine::Asset*>(1);
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/Nowhere/x", true, Callback([&](const std::string&, engine::Asset* a) {
        ++calls;
        got = a;
    }));
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 10));
    Step(5);
    EXPECT_EQ(calls, 1) << "told once, no endless retries";
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadAsset request error ! assetName:Assets/ABResources/Nowhere/x"));

    bool missingCalled = false;
    // Here the bundle exists but lacks the asset. In contrast to a missing bundle, only an error
    // is logged and the callback is not run, so the test waits for the loading count to reach 0.
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/UI/Login/absent", true,
                                                 Callback([&](const std::string&, engine::Asset*) { missingCalled = true; }));
    EXPECT_TRUE(StepUntil([&] { return ResourceManager::LoadingCount() == 0; }, 20));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AssetsLoadMgr assetObj._asset Null Assets/ABResources/UI/Login/absent"));
    EXPECT_FALSE(missingCalled);
    EXPECT_EQ(ResourceManager::LoadingCount(), 0u);

    // A reference can only be added to an asset that has an entry. For an unknown name this logs
    // an error and creates nothing.
    ResourceManager::Instance()->AddAssetRef("Assets/ABResources/nothing");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AssetsLoadMgr AddAssetRef Error Assets/ABResources/nothing"));
}

TEST_F(AssetLoaderTest, CallbacksCanBeRemovedAndAThrowingOneDoesNotStopOthers) {
    WriteContent();
    // Loaded first, so the three callbacks below are delivered together in one step, in the order
    // they were added.
    ResourceManager::LoadSprite("UI/Login/bg");
    std::vector<std::string> calls;
    auto* rm = ResourceManager::Instance();
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/UI/Login/bg", true, Callback([&](const std::string&, engine::Asset*) {
        calls.push_back("thrower");
        // The exception is caught around this one callback and logged, so those behind it in the
        // batch still run.
        throw std::runtime_error("script failed");
    }));
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/UI/Login/bg", true,
                                                 Callback([&](const std::string&, engine::Asset*) { calls.push_back("removed"); }, 42));
    ResourceManager::LoadAsyncEx<engine::Sprite>("Assets/ABResources/UI/Login/bg", true,
                                                 Callback([&](const std::string&, engine::Asset*) { calls.push_back("kept"); }));
    rm->RemoveCallBack("", Callback(nullptr, 42));
    // Key 42 picks out the callback to remove, and the function passed along need not be the
    // registered one. The other two have key 0 and stay.
    rm->RemoveCallBack("", Callback([](const std::string&, engine::Asset*) {}, 42));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower", "kept"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "asset callback failed: script failed"));
}

TEST_F(AssetLoaderTest, TemplateBatchOnePerFrame) {
    WriteContent();
    std::vector<std::string> events;
    ResourceManager::LoadEffectAsync(
        {"UI/Panel/Main", "UI/Panel/Side", "UI/Panel/None"},
        [&](float i, float n) { events.push_back("progress " + std::to_string(int(i)) + "/" + std::to_string(int(n))); },
        [&](const std::string& name, engine::Template* t) { events.push_back(name + (t ? "" : " none")); },
        [&] { events.push_back("over"); });
    EXPECT_TRUE(events.empty());
    Step();
    // Progress is reported before each template with the count already finished, so the first
    // report is 0 of 3.
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0/3", "Main"}));
    Step();
    Step();
    // Three steps give two events each. The missing template still takes its turn and is reported
    // with null, so the total is reached.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(events[5], "None none");
    // The closing callback has a step of its own after the last template.
    Step();
    EXPECT_EQ(events.back(), "over");
}

TEST_F(AssetLoaderTest, WaitConditionAndAddedAssets) {
    WriteContent();
    WaitForResourceLoad<engine::Sprite> wait;
    EXPECT_TRUE(wait.keepWaiting());
    // The wait ends as soon as an object is set, whatever its type. Obj then checks the type and
    // gives null for a texture where a sprite is wanted.
    wait.SetObject(static_cast<engine::Asset*>(ResourceManager::LoadTexture("UI/Login/bg")));
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(wait.Obj(), nullptr) << "a texture is not a sprite";

    engine::Texture2D* made = engine::Texture2D::Create(2, 2);
    ResourceManager::Instance()->AddAsset("Generated/tex", made);
    ResourceManager::Instance()->AddAssetRef("Generated/tex");
    // Adding the asset counts as the first reference and AddAssetRef as the second, so two
    // releases are needed below.
    EXPECT_EQ(ResourceManager::FindLoaded("Generated/tex")->_refCount, 2);
    // Shortens the delay: counting from 0 to -1 takes one step and the unload follows in the next,
    // so three steps are enough.
    ResourceManager::UNLOAD_DELAY_TICK_BASE = 0;
    ResourceManager::Unload(made);
    ResourceManager::Unload(made);
    Step(3);
    EXPECT_EQ(ResourceManager::FindLoaded("Generated/tex"), nullptr);
    // The asset came from no bundle. Trying to close one under the name derived from it would log
    // this error.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "UnLoadAssetbundle error ! assetName:generated_tex"))
        << "an added asset holds no bundle reference";
}
