// The extension driver: download while playing, pause and resume, install and marker.
#include <filesystem>

#include "TestPaths.h"
#include "HotUpdateTestSupport.h"
#include "apps/pack/Pack.h"
#include "engine/assets/AssetBundle.h"

using namespace hottest;
using devserver::ContentServer;
using Marrowby::SRCRevision;
namespace fs = std::filesystem;

namespace {

// Entry 0 is the main file and entries 1 to 6 are e1 to e6, so an index equals the file's number.
// From e2 on, file i holds 2000 * i copies of its digit: e2 is 4000 bytes of '2', e6 12000 of '6'.
// Only e1 has a text the caller can change.
std::vector<ContentFile> ServedWithExtras(const std::string& e1 = "extra one") {
    std::vector<ContentFile> files = {{"resources/a", "main a"}};
    files.push_back({"resources/e1", e1, true});
    for (int i = 2; i <= 6; ++i) files.push_back({"resources/e" + std::to_string(i), std::string(2000 * i, char('0' + i)), true});
    return files;
}

class ExtensionPackTest : public HotUpdateTest {
protected:
    // The installed and the served version share the same main file and differ only in the six
    // extension files, so a check finds no main update but leaves work for the in-play run. Tests
    // that need other content call Serve again.
    void SetUp() override {
        HotUpdateTest::SetUp();
        Install("1.0.0.1", {{"resources/a", "main a"}});
        Serve("1.0.0.2", ServedWithExtras());
        StartServer();
        BootEnv();
    }
    // Reads the current ExtRevision, so after a new check it counts the items of the replacing
    // revision.
    int DoneItems() const {
        int n = 0;
        for (auto& i : SRCFixerExt::ExtRevision->entries) n += i.Over;
        return n;
    }
};

}  // namespace

TEST_F(ExtensionPackTest, PauseAndResumeKeepFinishedFilesThenInstallAndMark) {
    // Only extension files differ: nothing for the main update, six files for in-play download.
    EXPECT_TRUE(Check().needNot);
    ASSERT_TRUE(SRCFixerExt::NeedDownloadingInPlay());
    EXPECT_EQ(SRCFixerExt::ExtRevision->entries.size(), 6u);
    EXPECT_EQ(SRCFixerExt::downloadedOffset, 0);
    EXPECT_TRUE(SRCFixerExt::IsPause());
    const int32_t total = SRCFixerExt::Size;

    // Holding back e6 fixes the state at the pause: five files finished and one still open,
    // however fast the other transfers are.
    server->SetFault("/resources/e6.ab", ContentServer::Fault::Stall);
    SRCFixerExt::SetPause(false);
    ASSERT_TRUE(RunUntil([&] { return DoneItems() == 5; }));
    SRCFixerExt::SetPause(true);
    RunFrames(5);
    // The manifest files are read only after a Flush, here and in the later steps, so that the
    // record on disk is up to date when it is compared.
    Marrowby::ManifestDisk::Flush();
    EXPECT_FALSE(SRCFixerExt::isComplete);
    auto saved = SRCRevision::FromJson(testsupport::ReadFile(Local("extrevision.json")));
    EXPECT_EQ(saved.overCount, 5);
    EXPECT_FALSE(LocalExists("extra.txt"));

    server->ClearFaults();
    server->ReleaseStalls();
    SRCFixerExt::SetPause(false);
    EXPECT_EQ(SRCFixerExt::downloaders.size(), 1u);  // only the pending file
    ASSERT_TRUE(RunUntil([] { return SRCFixerExt::isComplete; }));
    Marrowby::ManifestDisk::Flush();
    // One request each over both halves of the run shows that resuming didn't fetch a finished
    // file again. e6 is left out because its first transfer was interrupted.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(server->Requests("/resources/e" + std::to_string(i) + ".ab"), 1);
    EXPECT_EQ(SRCFixerExt::GetCurOffset(), total);
    EXPECT_FALSE(SRCFixerExt::downloadErrorHappen);
    for (auto& f : ServedWithExtras()) {
        if (f.extra) {
            EXPECT_EQ(LocalBundle(f.name), f.plain);
        }
    }
    EXPECT_EQ(testsupport::ReadFile(Local("extra.txt")), "ext_downloaded");
    EXPECT_FALSE(LocalExists("extrevision.json"));
    EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.2");
    SRCMain local = SRCMain::FromJson(testsupport::ReadFile(Local("src.json")));
    EXPECT_EQ(local.extras->size(), 6u);
    EXPECT_EQ(local.version->Name(), "1.0.0.2");

    // With the marker, a changed extension file is part of the main update.
    Serve("1.0.0.3", ServedWithExtras("extra one, changed"));
    Marrowby::SRC::Local.version = ::Version("1.0.0.2");
    CheckOutcome out = Check();
    EXPECT_TRUE(SRCFixer::extraPackageDownloadedOver);
    ASSERT_TRUE(out.need);
    ASSERT_EQ(SRCFixer::Revision->entries.size(), 1u);
    EXPECT_EQ(SRCFixer::Revision->entries[0].Name, "resources/e1");
    EXPECT_FALSE(SRCFixerExt::NeedDownloadingInPlay());
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(LocalBundle("resources/e1"), "extra one, changed");
}

TEST_F(ExtensionPackTest, CheckDuringARunEndsTheRunAndKeepsItsProgress) {
    EXPECT_TRUE(Check().needNot);
    // The stall is given a count of 1 because this test never clears the faults, and the second
    // run must still be able to fetch e6.
    server->SetFault("/resources/e6.ab", ContentServer::Fault::Stall, 1);
    SRCFixerExt::SetPause(false);
    // Five finished items alone would not prove that e6 has begun. Waiting for downloadingSize as
    // well makes the check arrive in the middle of a transfer.
    ASSERT_TRUE(RunUntil([&] { return DoneItems() == 5 && SRCFixerExt::downloadingSize > 0; }));

    // The check replaces the extension revision the run works on.
    EXPECT_TRUE(Check().needNot);
    EXPECT_TRUE(Logged("extension download run ended by a new check"));
    EXPECT_TRUE(SRCFixerExt::downloaders.empty());
    EXPECT_TRUE(SRCFixerExt::IsPause());
    EXPECT_EQ(DoneItems(), 5);  // read back from the record the ended run saved

    // The stalled transfer now ends; the abandoned run must not touch anything.
    server->ReleaseStalls();
    // Thirty frames give the released transfer time to report back. Had the abandoned run still
    // been listening, the count would rise to 6 or the run would complete.
    RunFrames(30);
    EXPECT_FALSE(SRCFixerExt::isComplete);
    EXPECT_EQ(DoneItems(), 5);

    SRCFixerExt::SetPause(false);
    ASSERT_TRUE(RunUntil([] { return SRCFixerExt::isComplete; }));
    Marrowby::ManifestDisk::Flush();
    EXPECT_FALSE(SRCFixerExt::downloadErrorHappen);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(server->Requests("/resources/e" + std::to_string(i) + ".ab"), 1);
    EXPECT_EQ(LocalBundle("resources/e6"), ServedWithExtras()[6].plain);
    EXPECT_EQ(testsupport::ReadFile(Local("extra.txt")), "ext_downloaded");
}

TEST_F(ExtensionPackTest, FailedFileStillMarksButKeepsTheVersion) {
    EXPECT_TRUE(Check().needNot);
    server->SetFault("/resources/e3.ab", ContentServer::Fault::NotFound);
    SRCFixerExt::SetPause(false);
    ASSERT_TRUE(RunUntil([] { return SRCFixerExt::isComplete; }));
    Marrowby::ManifestDisk::Flush();
    EXPECT_TRUE(SRCFixerExt::downloadErrorHappen);
    // The first request and three more, after which the file is given up and the run goes on to
    // its end.
    EXPECT_EQ(server->Requests("/resources/e3.ab"), 4);
    EXPECT_EQ(testsupport::ReadFile(Local("extra.txt")), "ext_downloaded");
    EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.1");
    SRCMain local = SRCMain::FromJson(testsupport::ReadFile(Local("src.json")));
    EXPECT_EQ(local.extras->size(), 5u);
}

TEST_F(ExtensionPackTest, RevisionAlreadyCompleteFinishesOnTheFirstFrame) {
    EXPECT_TRUE(Check().needNot);
    for (auto& item : SRCFixerExt::ExtRevision->entries) SRCFixerExt::ExtRevision->DownloadOver(item);
    // No frame is run between this call and the checks: with every item already marked as over,
    // SetPause(false) completes the run itself and starts no downloader.
    SRCFixerExt::SetPause(false);
    EXPECT_TRUE(SRCFixerExt::isComplete);
    EXPECT_TRUE(SRCFixerExt::downloaders.empty());
}

TEST_F(ExtensionPackTest, NoExtensionFilesMeansNothingInPlay) {
    // Replaces the content served by SetUp under the same version, now with a changed main file
    // and no extension files.
    Serve("1.0.0.2", {{"resources/a", "main a, changed"}});
    ASSERT_TRUE(Check().need);
    EXPECT_FALSE(SRCFixerExt::NeedDownloadingInPlay());
    EXPECT_EQ(Update(), 1);
    // The server manifest text is installed unchanged.
    EXPECT_EQ(testsupport::ReadFile(Local("src.json")), testsupport::ReadFile(serverDir + "/src.json"));
    // Without a revision, unpausing must log that there is nothing to patch and count as complete,
    // so that a caller waiting on isComplete isn't left hanging.
    SRCFixerExt::ExtRevision.reset();
    SRCFixerExt::SetPause(false);
    EXPECT_TRUE(Logged(" ----------------------------- 没有可修订的补丁 ---------------------------- "));
    EXPECT_TRUE(SRCFixerExt::isComplete);
}

// Content marked as extension content by the content tool's list: the install folder has none
// of it, the extension run fetches it from the tool's server tree, and an asset of a per-asset
// folder can also be fetched on its own by its asset name.
TEST_F(HotUpdateTest, PackedExtensionContentDownloadsInPlayAndOnDemand) {
    // Built on HotUpdateTest directly, since the install folder and the server tree come from the
    // content tool here and not from Install and Serve.
    const fs::path demo = fs::path(MARROWBY_TEST_DATA) / ".." / "demo" / "content";
    const fs::path content = temp.Path() / "content";
    fs::copy(demo, content, fs::copy_options::recursive);
    const std::string png = testsupport::ReadFile((demo / "logo.png").string());
    testsupport::WriteFile((content / "Assets/ABResources/Icons/sword.png").string(), png);
    testsupport::WriteFile((content / "Assets/ABResources/Icons/shield.png").string(), png);
    testsupport::WriteFile((content / "Assets/ABResources/Story/Chapter2/intro.txt").string(), "chapter two");
    testsupport::WriteFile((content / "extras.txt").string(), "Story/Chapter2\nIcons per-asset\n");
    auto packed = [&](const std::string& version, const std::string& install, const std::string& server) {
        pack::PackOptions options;
        options.content = content.string();
        options.install = install;
        options.server = server;
        options.version = version;
        return pack::Pack(options).errors.empty();
    };
    // Both versions are packed from the same content, so the main bundles match and only the
    // extension bundles are left to fetch. The first call writes no server tree; the second fills
    // serverDir, and its install folder isn't used afterwards.
    ASSERT_TRUE(packed("1.0.0.1", temp / "install", ""));
    ASSERT_TRUE(packed("1.0.0.2", temp / "install-next", serverDir));
    StartServer();
    BootEnv();

    // The main content is current; the three extension bundles wait for the in-play run.
    EXPECT_TRUE(Check().needNot);
    ASSERT_TRUE(SRCFixerExt::NeedDownloadingInPlay());
    std::vector<std::string> pending;
    for (auto& item : SRCFixerExt::ExtRevision->entries) pending.push_back(item.Name);
    // The comparison includes the order, in which shield comes before sword.
    EXPECT_EQ(pending, (std::vector<std::string>{"resources/assets_abresources_icons_shield", "resources/assets_abresources_icons_sword",
                                                 "resources/assets_abresources_story_chapter2_intro"}));

    // One icon on demand, found by the asset's own name.
    const std::string sword = "assets_abresources_icons_sword";
    EXPECT_EQ(Marrowby::SRC::GetBundle(sword), nullptr);
    int ok = 0, failed = 0;
    Marrowby::SRC::DownloadABIfNoExist("Icons/sword.png", [&] { ++ok; }, [&] { ++failed; });
    // Waiting for either callback lets a failed download end the wait at once; the next line then
    // requires that it was the success callback, called exactly once.
    ASSERT_TRUE(RunUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 1);
    engine::AssetBundle* bundle = Marrowby::SRC::GetBundle(sword);
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->LoadAsset<engine::Sprite>("Assets/ABResources/Icons/sword"), nullptr);
    bundle->Unload(true);

    // The rest with the extension run.
    SRCFixerExt::SetPause(false);
    ASSERT_TRUE(RunUntil([] { return SRCFixerExt::isComplete; }));
    Marrowby::ManifestDisk::Flush();
    EXPECT_FALSE(SRCFixerExt::downloadErrorHappen);
    for (auto& name : pending) EXPECT_TRUE(LocalExists(name + ".ab")) << name;
    EXPECT_EQ(testsupport::ReadFile(Local("extra.txt")), "ext_downloaded");
    // Three extras are listed, so the icon fetched on demand is recorded along with the two
    // bundles that were left for the run.
    EXPECT_EQ(SRCMain::FromJson(testsupport::ReadFile(Local("src.json"))).extras->size(), 3u);
    bundle = Marrowby::SRC::GetBundle("assets_abresources_story_chapter2_intro");
    ASSERT_NE(bundle, nullptr);
    auto* intro = bundle->LoadAsset<engine::TextAsset>("Assets/ABResources/Story/Chapter2/intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Text(), "chapter two");
}
