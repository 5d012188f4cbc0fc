/*
 * Checks how SRC opens, counts and closes asset bundles, using real bundle files written into a
 * temporary install folder. A test usually writes its manifest and bundles, runs InitEnv, then
 * opens bundles through LoadSync, LoadAsync or GetBundle and reads SRC's tables for reference
 * counts and pending work. A manifest has to be on disk before InitEnv, which is when it is read.
 * Queued opens and released bundles need stepped frames to move on. SRC's state is static, so the
 * fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"

using namespace Marrowby;

namespace {
class BundleEnvironmentTest : public restest::ResourceTest {
protected:
    // A bundle holding one text asset "Assets/ABResources/<name>".
    void WriteSimple(const std::string& name) { WriteTextBundle(name, "Assets/ABResources/" + name, name); }
};
}  // namespace

TEST_F(BundleEnvironmentTest, QueuedOpenWaitsForDependenciesAndCountsEachPath) {
    WriteManifest({{"main", {"a", "b"}}, {"a", {"b"}}});
    for (auto n : {"main", "a", "b"}) WriteSimple(n);
    InitEnv();
    std::vector<std::string> order;
    SRC::LoadAsync("main", [&](engine::AssetBundle* b) { order.push_back(b ? "main" : "none"); });
    SRC::LoadAsync("main", [&](engine::AssetBundle* b) { order.push_back(b ? "main2" : "none"); });
    // No frame has run yet, so nothing is delivered. The second request for main joins the open
    // already under way, so the table holds three entries and not more.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(SRC::LoadingTable().Size(), 3u) << "one open per bundle";
    ASSERT_TRUE(StepUntil([&] { return order.size() == 2; }, 20));
    EXPECT_EQ(order, (std::vector<std::string>{"main", "main2"})) << "callbacks in request order";
    EXPECT_EQ(RefCount("main"), 2);
    EXPECT_EQ(RefCount("a"), 2);
    EXPECT_EQ(RefCount("b"), 4) << "reached directly and through a, for each of the two requests";

    bool atOnce = false;
    SRC::LoadAsync("main", [&](engine::AssetBundle* b) { atOnce = b != nullptr; });
    EXPECT_TRUE(atOnce) << "an open bundle calls back before LoadAsync returns";
}

TEST_F(BundleEnvironmentTest, HundredOpensInFlightAtMost) {
    WriteManifest({});
    // The loop includes 100, giving 101 bundles against a limit of 100 opens; b100, requested
    // last, is the one left waiting.
    for (int i = 0; i <= 100; ++i) WriteSimple("b" + std::to_string(i));
    InitEnv();
    int called = 0;
    for (int i = 0; i <= 100; ++i) SRC::LoadAsync("b" + std::to_string(i), [&](engine::AssetBundle* b) { called += b != nullptr; });
    EXPECT_EQ(SRC::LoadingTable().Size(), 100u);
    EXPECT_EQ(SRC::ReadyTable().Size(), 1u);
    EXPECT_TRUE(SRC::ReadyTable().Contains("b100"));
    // With the workers drained, one Step can deliver all hundred opens. b100 only starts in that
    // Step, so the count stops at 100 and its callback needs further frames.
    DrainWorkers();
    Step();
    EXPECT_EQ(called, 100);
    EXPECT_TRUE(SRC::LoadingTable().Contains("b100")) << "started once a slot freed";
    EXPECT_TRUE(StepUntil([&] { return called == 101; }, 10));
}

TEST_F(BundleEnvironmentTest, ReleaseClosesOnNextStepUnlessTakenAgain) {
    WriteManifest({});
    WriteSimple("x");
    InitEnv();
    // The handle turns false once the bundle is closed; a raw pointer would dangle and could not
    // be tested.
    engine::Handle<engine::AssetBundle> bundle(SRC::LoadSync("x"));
    ASSERT_TRUE(bundle);
    SRC::Unload("x");
    SRC::LoadSync("x");  // taken again within the frame
    Step();
    EXPECT_TRUE(bundle) << "not reopened, not closed";
    EXPECT_EQ(SRC::UnloadTable().Size(), 0u);
    SRC::Unload("x");
    EXPECT_TRUE(bundle) << "closing waits for the step";
    Step();
    EXPECT_FALSE(bundle);
    EXPECT_FALSE(SRC::LoadedTable().Contains("x"));
}

TEST_F(BundleEnvironmentTest, ReleaseErrors) {
    InitEnv();
    SRC::Unload("never");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnLoadAssetbundle error ! assetName:never"));
    WriteSimple("y");
    SRC::LoadSync("y");
    SRC::Unload("y");
    // No Step may come between the two calls: y must still be in the table with its count at zero.
    // Once closed and removed it would be an unknown name, like "never" above.
    SRC::Unload("y");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnLoadAssetbundle refCount error ! assetName:y"));
}

TEST_F(BundleEnvironmentTest, LocalCopyFirstThenShippedCopyThroughTheNameMap) {
    WriteManifest({});
    std::string header = "ヘッダ12";  // 11 bytes, 5 characters
    engine::BundleWriter shipped("ui");
    shipped.Add("Assets/ABResources/ui", engine::AssetKind::Text, "shipped");
    WriteBundle(shipped, "zz01", header);
    InitEnv();
    // Set only after InitEnv: the map lists ui alone, while the manifest bundle is stored under
    // its own name and without a header. The start index is 11, the header's size in bytes; 5, its
    // length in characters, would land inside the header.
    SRC::abMap = ABMap{header, {"ui"}, {"zz01"}};
    SRC::abStartIndex = header.size();

    auto textOf = [](engine::AssetBundle* b) {
        auto* t = b ? b->LoadAsset<engine::TextAsset>("Assets/ABResources/ui") : nullptr;
        return t ? t->Text() : std::string("<none>");
    };
    engine::AssetBundle* direct = SRC::GetBundle("ui");
    EXPECT_EQ(textOf(direct), "shipped") << "opened at the header's byte count";
    if (direct) direct->Unload(true);
    EXPECT_EQ(SRC::GetBundle("other"), nullptr) << "a name the map lacks is not looked for";

    std::string queued;
    SRC::LoadAsync("ui", [&](engine::AssetBundle* b) { queued = textOf(b); });
    EXPECT_TRUE(StepUntil([&] { return !queued.empty(); }, 10));
    EXPECT_EQ(queued, "shipped") << "the queued open applies the map too";
    SRC::Clean();

    engine::BundleWriter local("ui");
    local.Add("Assets/ABResources/ui", engine::AssetKind::Text, "downloaded");
    std::filesystem::create_directories(QENPath::Src() + "/resources");
    // The local file has no header and keeps its plain name, although the map and the start index
    // of 11 are still set. Reading "downloaded" shows that neither is applied to a local copy.
    WriteBundle(local, "ui", "", QENPath::Src() + "/resources/ui.ab");
    engine::AssetBundle* preferred = SRC::GetBundle("ui");
    EXPECT_EQ(textOf(preferred), "downloaded");
    if (preferred) preferred->Unload(true);
}

TEST_F(BundleEnvironmentTest, FailedOpensReportNone) {
    WriteManifest({{"broken", {"missing"}}});
    testsupport::WriteFile(InstallBundlePath("broken"), "not a bundle");
    InitEnv();
    EXPECT_EQ(SRC::LoadSync("missing"), nullptr);
    EXPECT_FALSE(SRC::LoadedTable().Contains("missing")) << "a failed direct open records nothing";
    int calls = 0;
    // A non-null marker that is only compared, never dereferenced, so a callback passing null can
    // be told from one that never ran.
    engine::AssetBundle* got = reinterpret_cast<engine::AssetBundle*>(1);
    SRC::LoadAsync("broken", [&](engine::AssetBundle* b) {
        ++calls;
        got = b;
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 10));
    // Extra frames give a wrongly repeated callback the chance to show up in the count.
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    ASSERT_TRUE(SRC::LoadedTable().Contains("broken"));
    // Unlike the failed direct open, a failed queued one leaves an entry behind, with no bundle in
    // it.
    EXPECT_FALSE((*SRC::LoadedTable().Find("broken"))->_ab);
}

TEST_F(BundleEnvironmentTest, DependencyCycleDoesNotRecurseForever) {
    engine::BundleWriter w("resources");
    // Written by hand because WriteManifest would first close the lists transitively; here p and q
    // must name each other directly.
    w.Add("AssetBundleManifest", engine::AssetKind::Manifest, std::string(R"({"bundles":{"p":["q"],"q":["p"]}})"));
    WriteBundle(w, "resources");
    WriteSimple("p");
    WriteSimple("q");
    InitEnv();
    EXPECT_NE(SRC::LoadSync("p"), nullptr);
    bool called = false;
    SRC::Clean();
    SRC::InitABEnv();
    SRC::LoadAsync("q", [&](engine::AssetBundle*) { called = true; });
    EXPECT_TRUE(StepUntil([&] { return called; }, 10));
}

TEST_F(BundleEnvironmentTest, HoldListKeepsBundlesOpenAndBrokenListIsLogged) {
    WriteManifest({});
    WriteTextBundle("assets_abresources_jsondata_holdab", "Assets/ABResources/JsonData/holdab", R"({"names":["keep"]})");
    WriteSimple("keep");
    InitEnv();
    EXPECT_EQ(RefCount("keep"), 1);
    EXPECT_TRUE(SRC::mainManifest);
    Step(5);
    EXPECT_TRUE(SRC::LoadedTable().Contains("keep"));

    // The restart's order: the asset loader, then the bundle environment.
    ResourceManager::Clean();
    SRC::Clean();
    // Still valid JSON, but names is a number instead of an array, so the failure comes after the
    // list asset has loaded and taken its reference.
    WriteTextBundle("assets_abresources_jsondata_holdab", "Assets/ABResources/JsonData/holdab", R"({"names":7})");
    InitEnv();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "  at SRC.InitABEnv reading JsonData/holdab.json"));
    EXPECT_FALSE(SRC::LoadedTable().Contains("keep"));
    const auto* list = ResourceManager::FindLoaded("Assets/ABResources/JsonData/holdab");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->_refCount, 0) << "the broken list's reference was given back";
}

TEST_F(BundleEnvironmentTest, NoHoldListIsAnEmptyOne) {
    // The empty manifest is needed: without one the boot logs an error, and the loop below would
    // fail on it.
    WriteManifest({});
    InitEnv();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "no hold list (JsonData/holdab.json): no bundle is held open"));
    for (auto& l : log.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(BundleEnvironmentTest, BootWithoutManifestContinues) {
    // InitEnv itself asserts that the completion callback arrives, which is what shows the boot
    // carrying on.
    InitEnv();
    EXPECT_FALSE(SRC::mainManifest);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bundle manifest not found: bundles open without their dependencies"));
}
