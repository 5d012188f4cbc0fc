// WWW2Files, WWW2FilesEx, ZERO.Search and the on-demand bundle fetch against the content server.
#include <filesystem>

#include "HotUpdateTestSupport.h"
#include "engine/assets/BundleFormat.h"
#include "engine/net/WebRequest.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/WWW2Files.h"
#include "framework/resources/ResourceManager.h"

using namespace hottest;
using devserver::ContentServer;
using Marrowby::WWW2Files;
using Marrowby::WWW2FilesEx;
namespace fs = std::filesystem;

namespace {
// Every test starts with two small files on a running server. Files a test writes into serverDir
// later are served too, so a test can add its own content after SetUp.
class DownloadersTest : public HotUpdateTest {
protected:
    void SetUp() override {
        HotUpdateTest::SetUp();
        testsupport::WriteFile(serverDir + "/config.txt", "servers");
        testsupport::WriteFile(serverDir + "/other.txt", "other");
        StartServer();
    }
};
}  // namespace

// The shared instance holds one set of callbacks and looks them up when a request ends, not when
// it starts. config.txt is started while OnSuccess fills first, yet its text arrives in last,
// because OnSuccess was replaced before it finished.
TEST_F(DownloadersTest, TextDownloadsReportToTheCallbacksSetLast) {
    WWW2Files* files = WWW2Files::Instance();
    std::vector<std::string> first, last, failed;
    files->OnSuccess = [&](const std::string& t) { first.push_back(t); };
    files->StartDownLoadText(server->Url() + "/config.txt", 15000);
    files->OnSuccess = [&](const std::string& t) { last.push_back(t); };
    files->OnFailed = [&](const std::string& e) { failed.push_back(e); };
    files->StartDownLoadText(server->Url() + "/other.txt", 15000);
    files->StartDownLoadText(server->Url() + "/missing.txt", 15000);
    // Waits for all three requests, two texts and one 404, so that the check for an empty first is
    // made when no answer is outstanding.
    ASSERT_TRUE(RunUntil([&] { return last.size() == 2 && failed.size() == 1; }));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(failed[0], "HTTP error 404");
}

TEST_F(DownloadersTest, PerCallDownloadsAndTheConfigurationSearch) {
    std::string text, error;
    std::vector<uint8_t> bytes;
    WWW2FilesEx* ex = WWW2FilesEx::Instance();
    // Here the callbacks belong to the call, so three requests can run side by side without taking
    // each other's results. Null is accepted for the outcome a caller does not care about.
    ex->StartDownLoadText(server->Url() + "/config.txt", [&](const std::string& t) { text = t; }, nullptr, 15000);
    ex->StartDownLoadBinary(server->Url() + "/other.txt", [&](const std::vector<uint8_t>& b) { bytes = b; }, nullptr, 15000);
    ex->StartDownLoadBinary(server->Url() + "/none", nullptr, [&](const std::string& e) { error = e; }, 15000);
    ASSERT_TRUE(RunUntil([&] { return !text.empty() && !bytes.empty() && !error.empty(); }));
    EXPECT_EQ(text, "servers");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "other");
    // A failed request is written to the log at Error level in addition to reaching its own
    // callback.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HTTP error 404"));

    std::string found;
    Marrowby::ZERO::Search(server->Url() + "/config.txt", [&](const std::string& t) { found = t; }, nullptr, 1);
    // The search writes this line inside the call itself, so it can be checked before a frame has
    // run.
    EXPECT_TRUE(log.Contains(" ----------------------------- 搜索 " + server->Url() + "/config.txt 配置 ---------------------------- "));
    ASSERT_TRUE(RunUntil([&] { return !found.empty(); }));
    EXPECT_EQ(found, "servers");
}

TEST_F(DownloadersTest, DownloadAndSaveWritesTheBytesAsServed) {
    testsupport::WriteFile(serverDir + "/resources/raw.ab", "raw bytes");
    WWW2Files* files = WWW2Files::Instance();
    // Starts at -1, which no download can report as its size, so the later 9 must come from the
    // callback. 9 is the length of "raw bytes" and also the size given in the item.
    int32_t saved = -1;
    std::string failedName;
    files->OnSaveSuccess = [&](int32_t size) { saved = size; };
    files->OnSaveFailed = [&](const Marrowby::SRCRevision::Item& item) { failedName = item.Name; };
    // The item name has no extension: "resources/raw" is requested as resources/raw.ab and stored
    // locally under the same name.
    files->StartDownLoadAndSave({"resources/raw", 9, "m", 0, 0}, "1.0.0.1", 15000);
    EXPECT_EQ(files->DownloadingCnt(), 1);
    files->StartDownLoadAndSave({"resources/gone", 9, "m", 0, 0}, "1.0.0.1", 15000);
    // A name that leaves the folder is refused inside the call, before a frame runs. The check
    // must come straight after it, since the 404 for resources/gone later overwrites failedName.
    files->StartDownLoadAndSave({"../up", 9, "m", 0, 0}, "1.0.0.1", 15000);
    EXPECT_EQ(failedName, "../up");
    ASSERT_TRUE(RunUntil([&] { return saved == 9 && failedName == "resources/gone"; }));
    // Failed downloads leave the count as well as successful ones; otherwise it would stay above
    // zero after the 404.
    EXPECT_EQ(files->DownloadingCnt(), 0);
    EXPECT_EQ(LocalBundle("resources/raw"), "raw bytes");
}

TEST_F(DownloadersTest, EndlessAndTricklingDownloadsFail) {
    // The two limits differ so that the messages below show which one stopped each request: 1 <<
    // 20 is 1048576 for text, and 2 << 20 is 2097152 for the default that binary downloads fall
    // under.
    Marrowby::DownloadLimits::textDownloadLimit = 1 << 20;
    engine::WebRequest::SetDefaultBodyLimit(2 << 20);
    Marrowby::DownloadLimits::downloadLowSpeedLimit = 1000;
    Marrowby::DownloadLimits::downloadLowSpeedTime = 1;
    testsupport::WriteFile(serverDir + "/big.txt", std::string(4000, 'x'));
    server->SetFault("/config.txt", ContentServer::Fault::Endless);
    server->SetFault("/other.txt", ContentServer::Fault::Endless);
    server->SetFault("/resources/raw.ab", ContentServer::Fault::Endless);
    server->SetFault("/big.txt", ContentServer::Fault::Stall);

    std::string textError, bytesError, searchError;
    WWW2FilesEx* ex = WWW2FilesEx::Instance();
    ex->StartDownLoadText(server->Url() + "/config.txt", nullptr, [&](const std::string& e) { textError = e; }, 15000);
    ex->StartDownLoadBinary(server->Url() + "/other.txt", nullptr, [&](const std::string& e) { bytesError = e; }, 15000);
    std::string failedName;
    WWW2Files* files = WWW2Files::Instance();
    // A save reports failure with the item rather than with a message, so the test can only tell
    // which file failed, not why.
    files->OnSaveFailed = [&](const Marrowby::SRCRevision::Item& item) { failedName = item.Name; };
    files->StartDownLoadAndSave({"resources/raw", 9, "m", 0, 0}, "1.0.0.1", 15000);
    // The configuration search: a few bytes, then nothing, well below the low-speed limit.
    Marrowby::ZERO::Search(server->Url() + "/big.txt", nullptr, [&](const std::string& e) { searchError = e; }, 15000);
    ASSERT_TRUE(RunUntil([&] { return !textError.empty() && !bytesError.empty() && !failedName.empty() && !searchError.empty(); }));
    // Released only after the client has given up on big.txt by itself; an earlier release would
    // let that download finish and searchError would stay empty.
    server->ReleaseStalls();
    EXPECT_EQ(textError, "response body exceeds the limit of 1048576 bytes");
    EXPECT_EQ(bytesError, "response body exceeds the limit of 2097152 bytes");
    EXPECT_EQ(failedName, "resources/raw");
    EXPECT_NE(searchError.find("too slow"), std::string::npos) << searchError;
    // The bytes received before the limit was hit must not be left behind under the bundle's name,
    // where a later load would take them for a complete file.
    EXPECT_FALSE(LocalExists("resources/raw.ab"));
}

TEST_F(DownloadersTest, MissingBundleIsFetchedOnDemand) {
    installVersion = "1.0.2.7";
    BootEnv();
    // Bundle names are asked from the resource manager instead of being written out, so the files
    // created below match what DownloadABIfNoExist looks for. The environment must be booted
    // first.
    const std::string shipped = Marrowby::ResourceManager::GetBundleNameByAssetName("UI/Shipped", false);
    const std::string missing = Marrowby::ResourceManager::GetBundleNameByAssetName("UI/Missing", false);
    std::vector<uint8_t> bundle;
    // The shipped bundle has to be a real one, because the call below opens it. The missing one is
    // only downloaded and compared, so plain text is enough.
    engine::BundleWriter writer(shipped);
    writer.Add("Assets/ABResources/UI/Shipped", engine::AssetKind::Text, std::string_view("x"));
    ASSERT_TRUE(writer.Write(bundle));
    testsupport::WriteFile(temp / ("install/resources/" + shipped + ".ab"), std::string(bundle.begin(), bundle.end()));
    // Served gives the form the server holds; the file saved on the client reads back as the plain
    // text.
    auto z = Served("missing bundle bytes");
    testsupport::WriteFile(serverDir + "/resources/" + missing + ".ab", std::string(z.begin(), z.end()));

    int ok = 0, fail = 0;
    Marrowby::SRC::DownloadABIfNoExist("UI/Shipped", [&] { ++ok; }, [&] { ++fail; });
    // For a bundle that is already there, the success callback runs before the call returns, so no
    // frames are needed.
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(Logged("DownloadABIfNoExist GetBundle Safe"));

    Marrowby::SRC::DownloadABIfNoExist("UI/Missing", [&] { ++ok; }, [&] { ++fail; });
    EXPECT_TRUE(Logged("DownloadABIfNoExist Download Url -> " + server->Url() + "/resources/" + missing + ".ab?version=1.0.2.7"));
    ASSERT_TRUE(RunUntil([&] { return ok == 2; }));
    EXPECT_EQ(testsupport::ReadFile(temp / ("persistent/src/resources/" + missing + ".ab")), "missing bundle bytes");
    // The shipped bundle was found in the install folder, so the server never saw a request for
    // it.
    EXPECT_EQ(server->Requests("/resources/" + shipped + ".ab"), 0);

    Marrowby::SRC::DownloadABIfNoExist("UI/Nowhere", [&] { ++ok; }, [&] { ++fail; });
    ASSERT_TRUE(RunUntil([&] { return fail == 1; }));
    // Still 2, one for Shipped and one for Missing: a failed fetch calls the failure callback and
    // not the success one.
    EXPECT_EQ(ok, 2);
}
