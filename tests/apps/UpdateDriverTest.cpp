// The update driver against the content server on loopback: the version check, the content
// check, the download run with its retries, stall detection and resume, and refused entries.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "HotUpdateTestSupport.h"
#include "engine/core/Time.h"
#include "framework/Startup.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/WWW2Files.h"
#include "framework/luahost/LuaHost.h"
#include "support/NetTestUtil.h"

using namespace hottest;
using devserver::ContentServer;
using Marrowby::SRCRevision;
namespace fs = std::filesystem;

namespace {

// Takes content updates from check to installed files against a loopback server. A test fills an
// install folder and a server folder, then a check compares versions and manifests and builds a
// revision, and a run downloads the entries of that revision. Without a check there is nothing to
// download. The updater holds its state in statics, such as the revision, the active downloaders
// and the waiting list, which the tests read directly. Progress lives in revision.json until a
// complete run replaces it with the server's src.json and version.txt.
const std::vector<ContentFile> kInstalled = {{"resources/a", std::string(3000, 'a')}, {"resources/b", "old b"}};
// Compared with the installed set, a is unchanged, b has other bytes and c is new, so an update
// has to fetch b and c and leave a alone.
const std::vector<ContentFile> kServed = {
    {"resources/a", std::string(3000, 'a')}, {"resources/b", std::string(5000, 'B')}, {"resources/c", "new c"}};

// Sizes are counted in the bytes that travel, which is the packed form on the server and not the
// plain content.
int32_t ServedSize(const std::string& plain) { return static_cast<int32_t>(Served(plain).size()); }

class UpdateDriverTest : public HotUpdateTest {
protected:
    void Standard(const std::string& serverVersion = "1.0.0.2") {
        Install("1.0.0.1", kInstalled);
        Serve(serverVersion, kServed);
        StartServer();
        BootEnv();
    }
    // Looks for leftovers of unfinished downloads, which carry .part- in their names. No folder
    // means nothing was left behind.
    bool NoPartialFiles() const {
        std::error_code ec;
        if (!fs::exists(temp / "persistent/src")) return true;
        for (auto& p : fs::recursive_directory_iterator(temp / "persistent/src", ec))
            if (p.path().filename().string().find(".part-") != std::string::npos) return false;
        return true;
    }
};

}  // namespace

TEST_F(UpdateDriverTest, VersionCheckDecidesByTheFirstDifferingPosition) {
    struct Case {
        std::string server;
        std::string answer;  // "not", "app", "content"
        std::string banner;
    };
    const Case cases[] = {
        {"1.0.2.7", "not", "版本已同步"},          {"1.0.2.6", "not", "远程版本过期"},
        {"1.1.0.0", "app", "游戏主体需要更新，跳转下载页面"}, {"2.0.0.0", "app", "游戏主体需要更新，跳转下载页面"},
        {"1.0.3.0", "content", "大版本修订"},       {"1.0.2.8", "content", "小版本修订"},
    };
    Install("1.0.2.7", kInstalled);
    StartServer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        Serve(c.server, kServed);
        BootEnv();
        // Cleared after the boot and before the check, so a banner from the previous case cannot
        // satisfy this one.
        log.Clear();
        CheckOutcome out = Check();
        EXPECT_TRUE(Logged(" ----------------------------- " + c.banner + " ---------------------------- "));
        EXPECT_TRUE(Logged("hotupdate_check___download_version_success : " + c.server + " "));
        if (c.answer == "not") {
            EXPECT_TRUE(out.needNot);
        } else if (c.answer == "app") {
            // An app update is reported through the size callback with -1, so callers must not
            // take every size as a byte count.
            EXPECT_EQ(out.need, -1);
        } else {
            // Only b and c count towards the size, as a is the same on both sides.
            EXPECT_EQ(out.need, ServedSize(kServed[1].plain) + ServedSize(kServed[2].plain));
            EXPECT_EQ(server->LastQuery("/src.json"), "version=" + c.server);
        }
    }
}

TEST_F(UpdateDriverTest, UpdateFetchesTheDifferenceAndInstallsTheServerManifest) {
    Standard();
    CheckOutcome out = Check();
    ASSERT_TRUE(out.need);
    EXPECT_EQ(SRCFixer::Size, *out.need);
    EXPECT_TRUE(Logged(" ----------------------------- create remote from: " + server->Url() +
                             "/src.json?version=1.0.0.2 ---------------------------- "));
    EXPECT_EQ(Update(), 1);
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_TRUE(SRCFixer::isComplete);
    EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
    EXPECT_EQ(LocalBundle("resources/c"), kServed[2].plain);
    // An unchanged file is not copied: it stays in the install folder alone and is not requested
    // from the server.
    EXPECT_FALSE(LocalExists("resources/a.ab"));
    EXPECT_EQ(server->Requests("/resources/a.ab"), 0);
    EXPECT_EQ(server->LastQuery("/resources/b.ab"), "version=1.0.0.2");
    // The server's manifest must be stored byte for byte, not written out again from the parsed
    // form.
    EXPECT_EQ(testsupport::ReadFile(Local("src.json")), testsupport::ReadFile(serverDir + "/src.json"));
    EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.2");
    // The progress record goes once everything is installed; if it stayed, the next check would
    // find an update still in progress.
    EXPECT_FALSE(LocalExists("revision.json"));
    EXPECT_EQ(SRCFixer::GetCurOffset(), *out.need);
    EXPECT_FALSE(SRCFixer::Remote->src);
    EXPECT_TRUE(NoPartialFiles());
    EXPECT_TRUE(Logged(" Thread  Start--> 4"));
    for (const char* line : {"保存补丁配置", "保存版本配置", "移除任务配置"})
        EXPECT_TRUE(Logged(std::string(" ---------------------------- ") + line + " ---------------------------- "));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "content is not signed"));
    // The warning comes once for the check and the run together.
    EXPECT_EQ(LoggedCount("content is not signed"), 1u);

    // The local copy is now at the server's revision.
    Marrowby::SRC::Local.version = ::Version("1.0.0.2");
    EXPECT_TRUE(Check().needNot);
}

// A file gets one attempt and three retries. Three corrupt answers are therefore survived by the
// fourth request, while a count of -1 keeps the fault on for good and uses up all four.
TEST_F(UpdateDriverTest, FailedTransfersAreRetriedThreeTimes) {
    struct Case {
        const char* what;
        ContentServer::Fault fault;
        int count;
        bool fails;
        const char* logLine;
    };
    const Case cases[] = {
        {"404 twice", ContentServer::Fault::NotFound, 2, false, "Error:HTTP error 404"},
        {"dropped once", ContentServer::Fault::Drop, 1, false, "Error:"},
        {"corrupt three times", ContentServer::Fault::Corrupt, 3, false, "the downloaded file's crc not match!"},
        {"corrupt always", ContentServer::Fault::Corrupt, -1, true, "the downloaded file's crc not match!"},
        {"404 always", ContentServer::Fault::NotFound, -1, true, "Error:HTTP error 404"},
        {"endless body once", ContentServer::Fault::Endless, 1, false, "Error:response body exceeds the limit of "},
        {"endless body always", ContentServer::Fault::Endless, -1, true, "Error:response body exceeds the limit of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the fixture by hand for each case, so that server, faults and request counts
        // start afresh within one test.
        TearDown();
        SetUp();
        log.Clear();
        fs::remove_all(temp / "persistent/src");
        Standard();
        server->SetFault("/resources/b.ab", c.fault, c.count);
        ASSERT_TRUE(Check().need);
        EXPECT_EQ(Update(), 1);
        EXPECT_TRUE(Logged(c.logLine));
        EXPECT_TRUE(Logged("retry download file : " + server->Url() + "/resources/b.ab?version=1.0.0.2"));
        EXPECT_EQ(SRCFixer::downloadErrorHappen, c.fails);
        // The fault sits on b alone; c must arrive whether b succeeds or not.
        EXPECT_EQ(LocalBundle("resources/c"), kServed[2].plain);
        if (c.fails) {
            EXPECT_EQ(server->Requests("/resources/b.ab"), 4);
            EXPECT_FALSE(LocalExists("resources/b.ab"));
            // One failed entry holds back the whole installation, so the local version is not
            // raised while a file is missing.
            EXPECT_FALSE(LocalExists("version.txt"));
            // The record on disk keeps c as done and b as open, which lets a later run fetch just
            // b.
            auto revision = SRCRevision::FromJson(testsupport::ReadFile(Local("revision.json")));
            EXPECT_EQ(revision.overCount, 1);
            for (auto& item : revision.entries) EXPECT_EQ(item.Over, item.Name == "resources/b" ? 0 : 1);
        } else {
            // The faulty answers plus the one that succeeds: two times 404 makes three requests.
            EXPECT_EQ(server->Requests("/resources/b.ab"), c.count + 1);
            EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
            EXPECT_FALSE(LocalExists("revision.json"));
        }
        EXPECT_TRUE(NoPartialFiles());
    }
}

TEST_F(UpdateDriverTest, StalledTransferIsRestartedAfterTenSecondsOfGameTime) {
    Standard();
    server->SetFault("/resources/b.ab", ContentServer::Fault::Stall, 1);
    ASSERT_TRUE(Check().need);
    // The callback is stored in a static, so it shares ownership of the counter instead of
    // pointing at a local that ends with the test.
    auto calls = std::make_shared<int>(0);
    SRCFixer::onComplete = [calls] { ++*calls; };
    // Stopped game time: frames pass, no stall is seen.
    engine::Time::SetTimeScale(0);
    SRCFixer::Revise();
    // Wait until the stalled transfer has its first bytes and the others are done.
    ASSERT_TRUE(RunUntil([&] { return SRCFixer::downloaders.size() == 1 && SRCFixer::downloadingSize > 0; }));
    // At time scale 0 these 120 frames of one second add no game time, so the stall clock must not
    // move.
    RunFrames(120, 1.0);
    EXPECT_FALSE(Logged("_downloader.stopTime Over :"));
    EXPECT_EQ(*calls, 0);
    // Game time running: just over ten seconds without progress restart the transfer.
    engine::Time::SetTimeScale(1);
    RunFrames(29, 1.0 / 3.0);  // 9.67 s
    EXPECT_FALSE(Logged("_downloader.stopTime Over :"));
    // Frame 29 ended at 9.67 s, so the limit of ten seconds falls within the next few frames.
    ASSERT_TRUE(RunUntil([&] { return Logged("_downloader.stopTime Over :"); }, 1.0 / 3.0));
    EXPECT_TRUE(Logged("_downloader.stopTime Over :resources/b"));
    // Short frames again, so the new transfer has its ten seconds however slow the machine.
    ASSERT_TRUE(RunUntil([&] { return *calls > 0; }));
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
    // The stalled request and its restart; the fault was set for one request, so the second goes
    // through.
    EXPECT_EQ(server->Requests("/resources/b.ab"), 2);
}

TEST_F(UpdateDriverTest, TrickleOfBytesDoesNotHideAStall) {
    // A file that does not compress, so the trickle has a long way to go.
    std::string noise;
    // A fixed seed gives the same bytes on each run. The generator relies on unsigned wraparound,
    // and the top byte is taken because the low bits of such a generator repeat in short cycles.
    for (uint32_t x = 12345; noise.size() < 6000;) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    Install("1.0.0.1", kInstalled);
    Serve("1.0.0.2", {kServed[0], {"resources/b", noise}});
    StartServer();
    BootEnv();
    server->SetFault("/resources/b.ab", ContentServer::Fault::Trickle, 1);
    ASSERT_TRUE(Check().need);
    auto calls = std::make_shared<int>(0);
    SRCFixer::onComplete = [calls] { ++*calls; };
    engine::Time::SetTimeScale(0);
    SRCFixer::Revise();
    ASSERT_TRUE(RunUntil([&] { return SRCFixer::downloaders.size() == 1 && SRCFixer::downloadingSize > 0; }));
    // One byte every five seconds of game time: each byte arrives, yet the transfer is dead.
    for (int k = 0; k < 4 && !Logged("_downloader.stopTime Over :"); ++k) {
        uint64_t before = SRCFixer::downloaders[0]->ReceivedBytes();
        // Game time stands still while the byte travels, so the real time this takes does not
        // count towards the stall.
        engine::Time::SetTimeScale(0);
        server->TrickleByte();
        ASSERT_TRUE(RunUntil([&] { return SRCFixer::downloaders[0]->ReceivedBytes() > before; }));
        engine::Time::SetTimeScale(1);
        // 15 frames of a third of a second are the five seconds between two bytes.
        RunFrames(15, 1.0 / 3.0);
    }
    EXPECT_TRUE(Logged("_downloader.stopTime Over :resources/b"));
    // Lets the server finish with the held transfer before the restarted one is awaited.
    server->ReleaseStalls();
    ASSERT_TRUE(RunUntil([&] { return *calls > 0; }));
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/b"), noise);
}

TEST_F(UpdateDriverTest, CheckDuringARunEndsTheRunAndKeepsItsProgress) {
    Standard();
    server->SetFault("/resources/b.ab", ContentServer::Fault::Stall, 1);
    ASSERT_TRUE(Check().need);
    auto calls = std::make_shared<int>(0);
    SRCFixer::onComplete = [calls] { ++*calls; };
    SRCFixer::Revise();
    ASSERT_TRUE(RunUntil([&] { return SRCFixer::downloaders.size() == 1 && SRCFixer::downloadingSize > 0; }));

    // c is done, b stalls; a second check replaces the revision the run works on.
    CheckOutcome again = Check();
    EXPECT_TRUE(Logged("download run ended by a new check"));
    EXPECT_EQ(again.need, ServedSize(kServed[1].plain));  // c's progress was kept
    // The check must clear the old run's slots and waiting list, as both belong to the revision it
    // has just replaced.
    EXPECT_TRUE(SRCFixer::downloaders.empty());
    EXPECT_TRUE(SRCFixer::needDownLoadList.empty());

    // The stalled transfer now ends; the abandoned run must not touch anything.
    server->ReleaseStalls();
    // These frames let the released transfer report back, and the flush completes pending disk
    // work, so anything the old run still did would be visible to the checks below.
    RunFrames(30);
    Marrowby::ManifestDisk::Flush();
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(SRCFixer::isComplete);

    EXPECT_EQ(Update(), 1);
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
    EXPECT_EQ(LocalBundle("resources/c"), kServed[2].plain);
    // One request over both runs: the file finished before the second check is not fetched again.
    EXPECT_EQ(server->Requests("/resources/c.ab"), 1);
    EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.2");
}

TEST_F(UpdateDriverTest, ScriptTextDownloadDuringTheCheckKeepsBothAnswersApart) {
    // The check's texts do not go through the shared callbacks of WWW2Files: a configuration
    // search started while the check waits gets its own text, and the check still answers.
    Standard();
    testsupport::WriteFile(serverDir + "/zero.json", "{\"zero\":1}");
    auto out = std::make_shared<CheckOutcome>();
    // The three callbacks are size, nothing to do and failure. Each sets done, so the wait below
    // ends whichever way the check goes.
    SRCFixer::NeedRevise([out](int32_t size) { out->done = true, out->need = size; },
                         [out] { out->done = true, out->needNot = true; }, [out] { out->done = true, out->fail = true; });
    std::vector<std::string> searched;
    // An error is recorded as a text of its own, so it ends the wait and then fails the
    // comparison.
    Marrowby::ZERO::Search(server->Url() + "/zero.json", [&](const std::string& text) { searched.push_back(text); },
                           [&](const std::string& error) { searched.push_back("failed: " + error); }, 15000);
    ASSERT_TRUE(RunUntil([&] { return out->done && !searched.empty(); }));
    EXPECT_EQ(out->need, ServedSize(kServed[1].plain) + ServedSize(kServed[2].plain));
    EXPECT_EQ(searched, std::vector<std::string>{"{\"zero\":1}"});
}

TEST_F(UpdateDriverTest, RevisionItemsReplacedDuringARunLeaveTheRunSound) {
    Standard();
    server->SetFault("/resources/b.ab", ContentServer::Fault::Stall, 1);
    ASSERT_TRUE(Check().need);
    auto calls = std::make_shared<int>(0);
    SRCFixer::onComplete = [calls] { ++*calls; };
    SRCFixer::Revise();
    ASSERT_TRUE(RunUntil([&] { return SRCFixer::downloaders.size() == 1 && SRCFixer::downloadingSize > 0; }));

    // What a script can do to the revision it reads: give it new items (new storage), or combine
    // it with a patch (which appends).
    Marrowby::InitializeFramework();
    Marrowby::LuaHost::Instance().Locate("scripts");
    // Reading the list and assigning it back leaves the contents equal but replaces the items the
    // run started with.
    auto ran = Marrowby::LuaHost::Instance().Run(
        "local r = Marrowby.SRCFixer.Revision; local items = r.entries; r.entries = items", "chunk");
    Marrowby::LuaHost::Instance().Shutdown();
    ASSERT_TRUE(ran.ok) << ran.error;
    // Reserving more than the present capacity forces new storage and moves every item, so a
    // pointer or reference kept by the run from before would no longer be valid.
    SRCFixer::Revision->entries.reserve(SRCFixer::Revision->entries.capacity() + 8);
    server->ReleaseStalls();
    ASSERT_TRUE(RunUntil([&] { return *calls > 0; }));
    Marrowby::ManifestDisk::Flush();
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
    EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.2");
}

TEST_F(UpdateDriverTest, ServerManifestMustStateTheAnnouncedVersion) {
    struct Case {
        const char* what;
        std::string manifest;
        std::string error;
    };
    // Starts from a correct manifest and spoils the version alone, so no other field can be the
    // reason for the refusal.
    nlohmann::json unversioned = nlohmann::json::parse(ManifestOf("1.0.0.2", kServed).ToJson());
    unversioned.erase("version");
    nlohmann::json nullVersion = unversioned;
    nullVersion["version"] = nullptr;
    const Case cases[] = {
        {"no version", unversioned.dump(), "server src.json has no version"},
        {"null version", nullVersion.dump(), "server src.json has no version"},
        {"another version", ManifestOf("1.0.0.3", kServed).ToJson(),
         "server src.json is version 1.0.0.3, the server announced 1.0.0.2"},
        {"not a manifest", "[1,2]", "server src.json is not a manifest"},
    };
    Standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(serverDir + "/src.json", c.manifest);
        log.Clear();
        CheckOutcome out = Check();
        EXPECT_TRUE(out.fail);
        // A refused manifest is tried again like a failed download: one attempt and three retries,
        // each logged.
        EXPECT_EQ(LoggedCount("hotupdate_check___download_src_error : " + c.error + " "), 4u);
        // Pending disk work is finished first, otherwise a file written late could be missed by
        // the two checks below.
        Marrowby::ManifestDisk::Flush();
        EXPECT_FALSE(LocalExists("version.txt"));
        EXPECT_FALSE(LocalExists("revision.json"));
    }
}

TEST_F(UpdateDriverTest, EndlessOrUnansweredTextsFailTheCheckAfterFourAttempts) {
    struct Case {
        const char* what;
        const char* path;
        ContentServer::Fault fault;
        std::string logLine;
    };
    const std::string versionFailed = "hotupdate_check___download_version_failed : ";
    const std::string srcFailed = "hotupdate_check___download_src_error : ";
    const Case cases[] = {
        {"endless version", "/version.txt", ContentServer::Fault::Endless,
         versionFailed + "response body exceeds the limit of 1048576 bytes "},
        {"endless manifest", "/src.json", ContentServer::Fault::Endless,
         srcFailed + "response body exceeds the limit of 1048576 bytes "},
        {"version never answered", "/version.txt", ContentServer::Fault::Hang, versionFailed + "Operation timed out"},
        {"manifest never answered", "/src.json", ContentServer::Fault::Hang, srcFailed + "Operation timed out"},
    };
    // 1 << 20 is the 1048576 named in the expected messages. The short timeout matters for the
    // cases that hang, which wait it out four times.
    Marrowby::DownloadLimits::textDownloadLimit = 1 << 20;
    Marrowby::DownloadLimits::textDownloadTimeout = 0.3;
    Standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault of the previous case is still set on its path, and would end this check before
        // it reached its own.
        server->ClearFaults();
        server->SetFault(c.path, c.fault);
        log.Clear();
        CheckOutcome out = Check();
        // Ends the requests the server is still holding, so they do not run on into the next case.
        server->ReleaseStalls();
        EXPECT_TRUE(out.fail);
        EXPECT_EQ(LoggedCount(c.logLine), 4u);
    }
}

TEST_F(UpdateDriverTest, UnreachableServerFailsTheCheckAfterFourAttempts) {
    Install("1.0.0.1", kInstalled);
    BootEnv();
    int port;
    {
        // Listening for a moment yields a port that was free; the listener closes with the block,
        // so connections to that port then find nobody.
        auto listener = testsupport::Listen();
        ASSERT_TRUE(listener);
        port = listener->LocalPort();
    }
    SRCFixer::SetURL("http://127.0.0.1:" + std::to_string(port));
    CheckOutcome out = Check();
    EXPECT_TRUE(out.fail);
    EXPECT_EQ(LoggedCount("hotupdate_check___download_version_failed : "), 4u);

    // The manifest fetch fails the same way.
    Serve("1.0.0.2", kServed);
    // version.txt stays in place, so the check gets past the version step and fails on the
    // manifest.
    fs::remove(serverDir + "/src.json");
    StartServer();
    log.Clear();
    out = Check();
    EXPECT_TRUE(out.fail);
    EXPECT_EQ(LoggedCount("hotupdate_check___download_src_error : HTTP error 404 "), 4u);
}

TEST_F(UpdateDriverTest, FourTransfersRunAndEachFinishedSlotTakesTheNextFile) {
    std::vector<ContentFile> files;
    // Names, lengths and letters all differ, so a file stored under another one's name would be
    // noticed.
    for (int i = 0; i < 10; ++i) files.push_back({"resources/f" + std::to_string(i), std::string(1000 + i, char('a' + i))});
    Install("1.0.0.1", {});
    Serve("1.0.0.2", files);
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    SRCFixer::onComplete = [] {};
    SRCFixer::Revise();
    EXPECT_EQ(SRCFixer::downloaders.size(), 4u);
    // The first four files went to the slots; the rest wait in order. Transfers run between
    // frames, so a slot whose file already came in may have taken the next one in this call.
    const auto& pending = SRCFixer::needDownLoadList;
    // Ten files less the four given to slots leaves six at most, and fewer if a slot has already
    // moved on.
    ASSERT_LE(pending.size(), 6u);
    // The waiting files must be the tail of the list: with five left, the first of them has to be
    // f5.
    size_t first = files.size() - pending.size();
    for (size_t i = 0; i < pending.size(); ++i) EXPECT_EQ(pending[i]->Name, files[first + i].name);
    ASSERT_TRUE(RunUntil([] { return SRCFixer::isComplete; }));
    for (const auto& f : files) EXPECT_EQ(LocalBundle(f.name), f.plain);
    EXPECT_TRUE(SRCFixer::downloaders.empty());
    // Each slot that finds no more work closes and logs how many remain, from 3 down to 0.
    for (int left = 3; left >= 0; --left) EXPECT_TRUE(Logged("downloaders.Count : " + std::to_string(left)));
}

TEST_F(UpdateDriverTest, TransfersGoOnBetweenFrames) {
    std::vector<ContentFile> files;
    for (int i = 0; i < 12; ++i) files.push_back({"resources/g" + std::to_string(i), std::string(2000 + i, char('a' + i))});
    Install("1.0.0.1", {});
    Serve("1.0.0.2", files);
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    SRCFixer::onComplete = [] {};
    SRCFixer::Revise();
    // Not one frame runs while the slots work through all twelve files.
    auto fetched = [&] {
        for (const auto& f : files)
            if (server->Requests("/" + f.name + ".ab") != 1) return false;
        return true;
    };
    // Waits in real time without stepping the engine. The slots must therefore take their next
    // file without help from a frame.
    ASSERT_TRUE(testsupport::WaitReal(fetched));
    // Finishing the run does need frames, so they are stepped from here on.
    ASSERT_TRUE(RunUntil([] { return SRCFixer::isComplete; }));
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    for (const auto& f : files) EXPECT_EQ(LocalBundle(f.name), f.plain);
    Marrowby::ManifestDisk::Flush();
    EXPECT_FALSE(LocalExists("revision.json"));
}

TEST_F(UpdateDriverTest, RevisionLongerThanTheTransferQueueIsFetchedWhole) {
    std::vector<ContentFile> files;
    // 300 entries for four slots, so most of them have to wait; none may be lost or requested
    // twice on the way.
    for (int i = 0; i < 300; ++i) files.push_back({"resources/h" + std::to_string(i), "file " + std::to_string(i)});
    Install("1.0.0.1", {});
    Serve("1.0.0.2", files);
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    for (const auto& f : files) {
        EXPECT_EQ(LocalBundle(f.name), f.plain);
        EXPECT_EQ(server->Requests("/" + f.name + ".ab"), 1) << f.name;
    }
}

TEST_F(UpdateDriverTest, EntryWithCrcZeroIsAcceptedWhateverItsBytes) {
    Install("1.0.0.1", kInstalled);
    // Only the crc of b is set to 0, which turns off the comparison of the downloaded bytes for
    // that entry.
    SRCMain manifest = ManifestOf("1.0.0.2", kServed);
    (*manifest.entries)[1].crc = 0;
    Serve("1.0.0.2", kServed, manifest);
    // Done after Serve, which has already put the regular b there. The manifest was made for that
    // regular file, so the replaced bytes do not fit it and are accepted only because of the zero
    // crc.
    testsupport::WriteFile(serverDir + "/resources/b.ab", [] {
        auto z = Served("other bytes");
        return std::string(z.begin(), z.end());
    }());
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/b"), "other bytes");
}

TEST_F(UpdateDriverTest, ReviseWithoutHostOrRevision) {
    BootEnv();
    EXPECT_EQ(Update(), 1);  // no revision: completes at once
    EXPECT_TRUE(Logged(" ----------------------------- 没有可修订的补丁 ---------------------------- "));

    Standard();
    ASSERT_TRUE(Check().need);
    // A revision is present but the address is gone. The run then logs this and stops without
    // calling onComplete, unlike the case without a revision, which completes at once.
    SRCFixer::SetURL("");
    int calls = 0;
    SRCFixer::onComplete = [&] { ++calls; };
    SRCFixer::Revise();
    RunFrames(10);
    EXPECT_TRUE(Logged(" ----------------------------- host not setup ---------------------------- "));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(SRCFixer::isComplete);
}

TEST_F(UpdateDriverTest, ResumesCombinesOrInstallsTheRevisionOnDisk) {
    Standard();
    auto b = EntryOf(kServed[1]), c = EntryOf(kServed[2]);
    // Builds a record entry from a manifest entry; over is 1 for a file already fetched and 0 for
    // one still open.
    auto item = [](const SRCEntry& e, int over) { return SRCRevision::Item{e.RelativeName, e.Size, e.MD5, e.crc, over}; };

    {  // Same version, c already done: only b is fetched.
        SRCRevision r;
        r.version = ::Version("1.0.0.2");
        r.entries = {item(b, 0), item(c, 1)};
        // The count has to agree with the entries marked as done, here c alone.
        r.overCount = 1;
        testsupport::WriteFile(Local("revision.json"), r.ToJson());
        // An entry marked as done is taken at its word and not requested, so its file has to be in
        // place already.
        testsupport::WriteFile(Local("resources/c.ab"), kServed[2].plain);
        CheckOutcome out = Check();
        EXPECT_EQ(out.need, b.Size);
        EXPECT_EQ(Update(), 1);
        EXPECT_EQ(server->Requests("/resources/c.ab"), 0);
        EXPECT_EQ(LocalBundle("resources/b"), kServed[1].plain);
        EXPECT_FALSE(LocalExists("revision.json"));
    }
    {  // An older revision whose b changed since: b is re-armed, c kept.
        fs::remove_all(temp / "persistent/src");
        BootEnv();
        SRCRevision r;
        r.version = ::Version("1.0.0.2");
        auto oldB = b;
        // Flipping one bit makes the recorded b differ from the served one, although it is marked
        // as done.
        oldB.crc ^= 1;
        r.entries = {item(oldB, 1), item(c, 1)};
        r.overCount = 2;
        testsupport::WriteFile(Local("revision.json"), r.ToJson());
        Serve("1.0.0.3", kServed);
        CheckOutcome out = Check();
        EXPECT_EQ(out.need, b.Size);
        // The record said two done; b no longer matches and is opened again, which leaves one.
        EXPECT_EQ(SRCFixer::Revision->overCount, 1);
        EXPECT_EQ(SRCFixer::Revision->version.Name(), "1.0.0.3");
    }
    {  // Complete but not installed: installed by the check, which answers "nothing to do".
        fs::remove_all(temp / "persistent/src");
        BootEnv();
        SRCRevision r;
        r.version = ::Version("1.0.0.3");
        r.entries = {item(b, 1), item(c, 1)};
        r.overCount = 2;
        testsupport::WriteFile(Local("revision.json"), r.ToJson());
        EXPECT_TRUE(Check().needNot);
        Marrowby::ManifestDisk::Flush();
        EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.3");
        EXPECT_FALSE(LocalExists("revision.json"));
    }
    {  // An unreadable record is deleted and a fresh revision is built.
        fs::remove_all(temp / "persistent/src");
        BootEnv();
        testsupport::WriteFile(Local("revision.json"), "{not json");
        CheckOutcome out = Check();
        EXPECT_EQ(out.need, b.Size + c.Size);
        Marrowby::ManifestDisk::Flush();
        // The check keeps the fresh revision in memory, so after the broken record is deleted no
        // new one is on disk yet.
        EXPECT_FALSE(LocalExists("revision.json"));
    }
    {  // Repair drops the record.
        testsupport::WriteFile(Local("revision.json"), "{}");
        SRCFixer::Repair();
        Marrowby::ManifestDisk::Flush();
        EXPECT_FALSE(LocalExists("revision.json"));
    }
}

TEST_F(UpdateDriverTest, UnsafeEntriesFailLikeFailedDownloads) {
    // Parent steps, an absolute path, empty and dot parts, a backslash, a zero byte and an empty
    // name. The zero byte needs the explicit length, since a plain literal would end there.
    const std::string names[] = {"../escape", "/etc/abs", "resources//x", "resources/./x", "resources\\x",
                                 std::string("resources/n\0ul", 15), ""};
    Install("1.0.0.1", {});
    // Good files behind the refused ones too: the slots that fail a refused entry go on with them.
    const std::vector<ContentFile> good = {{"resources/ok", "fine"}, {"resources/late0", "l0"}, {"resources/late1", "l1"}};
    SRCMain manifest = ManifestOf("1.0.0.2", {good[0]});
    for (const auto& n : names) manifest.entries->push_back(SRCEntry(n, 10, "m" + n, 0));
    // The name is fine here; the size alone is the reason for the refusal.
    manifest.entries->push_back(SRCEntry("resources/negative", -5, "neg", 0));
    for (size_t k = 1; k < good.size(); ++k) manifest.entries->push_back(EntryOf(good[k]));
    Serve("1.0.0.2", good, manifest);
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_TRUE(SRCFixer::downloadErrorHappen);
    for (const auto& f : good) EXPECT_EQ(LocalBundle(f.name), f.plain);
    EXPECT_TRUE(Logged("Error:refused entry ../escape"));
    EXPECT_TRUE(Logged("Error:refused entry resources/negative: negative size"));
    // This is where ../escape would land when resolved from persistent/src.
    EXPECT_FALSE(fs::exists(temp / "persistent/escape.ab"));
    // Four lines for each of the eight refused entries, seven names and the negative size: 32 in
    // all. The good files add none.
    EXPECT_EQ(LoggedCount("retry download file : "), 4u * 8u);
}

TEST_F(UpdateDriverTest, FileInflatingBeyondTheLimitFails) {
    Install("1.0.0.1", {});
    Serve("1.0.0.2", {{"resources/big", std::string(100000, 'z')}});
    StartServer();
    BootEnv();
    // The limit lies below the 100000 plain bytes. The repeated letter packs down to far less, so
    // the transfer itself succeeds and the limit stops the inflating.
    Marrowby::ContentSecurity::SetInflateLimit(50000);
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_TRUE(SRCFixer::downloadErrorHappen);
    EXPECT_FALSE(LocalExists("resources/big.ab"));
    EXPECT_TRUE(Logged("DownloadFiles"));
}

TEST_F(UpdateDriverTest, NamesAreEncodedInAddresses) {
    Install("1.0.0.1", {});
    // A space cannot stand in an address as it is, and a plus may be read as a space, so both have
    // to be encoded to reach the right file.
    Serve("1.0.0.2", {{"resources/with space+plus", "spaced"}});
    StartServer();
    BootEnv();
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    EXPECT_EQ(LocalBundle("resources/with space+plus"), "spaced");
    // The server counts under the decoded name, so the address must decode to exactly the name in
    // the manifest.
    EXPECT_EQ(server->Requests("/resources/with space+plus.ab"), 1);
}
