// Signed content: marrowby-pack signs the server manifest and records a SHA-256 per file; the
// update driver with a public key refuses what does not verify.
#include <filesystem>

#include "TestPaths.h"
#include "HotUpdateTestSupport.h"
#include "PackTestSupport.h"
#include "apps/pack/Pack.h"
#include "framework/app/APPEnv.h"
#include "framework/app/DeploymentSettings.h"
#include "framework/resources/ResourceManager.h"

using namespace hottest;
namespace fs = std::filesystem;

namespace {
class SignedContentTest : public HotUpdateTest {
protected:
    void SetUp() override {
        HotUpdateTest::SetUp();
        std::string error;
        // Comes first because the server build below is signed with the private key this writes.
        // The public half is returned as text in publicHex.
        ASSERT_TRUE(pack::GenerateSigningKey(temp / "keys", publicHex, error)) << error;
        fs::copy(std::string(MARROWBY_TEST_DATA) + "/../demo/content", temp / "content", fs::copy_options::recursive);
        // Packed before the two edits below, so the installed content differs from what the server
        // offers.
        Pack("1.0.0.1", temp / "install", "", "");
        testsupport::WriteFile(temp / "content/Assets/ABResources/Text/welcome.txt", "changed welcome");
        testsupport::WriteFile(temp / "content/Assets/ABResources/Text/news.txt", "news");
        // The only one of the two builds made with the signing key. It must be written before the
        // server starts and the environment boots.
        Pack("1.0.0.2", temp / "install2", serverDir, temp / "keys/content-private.pem");
        StartServer();
        BootEnv();
    }
    void Pack(const std::string& version, const std::string& install, const std::string& server, const std::string& key) {
        packtest::PackContent(temp / "content", version, install, server, "", key);
    }
    // Re-signs a changed server manifest with the test key.
    void Resign(const SRCMain& manifest) {
        // The signature covers exact bytes, so one string is both signed and written. Even an
        // added space would make the manifest fail.
        std::string text = manifest.ToJson(), signature, error;
        ASSERT_TRUE(pack::SignManifest(temp / "keys/content-private.pem", text, signature, error)) << error;
        testsupport::WriteFile(serverDir + "/src.json", text);
        testsupport::WriteFile(serverDir + "/src.json.sig", signature);
    }
    std::string publicHex;
};
}  // namespace

TEST_F(SignedContentTest, SignedManifestAndFilesVerify) {
    // The private key is its owner's alone, from the moment its file exists.
    EXPECT_EQ(fs::status(temp / "keys/content-private.pem").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    SRCMain served = SRCMain::FromJson(testsupport::ReadFile(serverDir + "/src.json"));
    // A SHA-256 digest has 32 bytes, which makes 64 hex digits.
    for (auto& e : *served.entries) EXPECT_EQ(e.sha256.size(), 64u) << e.RelativeName;
    EXPECT_EQ(testsupport::ReadFile(serverDir + "/src.json.sig").size(), 128u);

    // The key as the deployment setting of builder.json, installed the way the boot does.
    Marrowby::ContentSecurity::SetContentPublicKey(std::nullopt);
    helper->ApplyValues(nlohmann::json{{"contentPublicKey", publicHex}});
    Marrowby::ApplyDeploymentSettings(*helper);
    ASSERT_TRUE(Check().need);
    EXPECT_FALSE(Logged("content is not signed"));
    EXPECT_EQ(Update(), 1);
    // Update also returns 1 when a file is refused, as the digest test shows, so this flag is what
    // tells success from failure.
    EXPECT_FALSE(SRCFixer::downloadErrorHappen);
    for (auto& item : SRCFixer::Revision->entries) {
        // The server holds the bundle compressed and the local copy is plain, so the served bytes
        // are inflated before the two are compared.
        auto z = testsupport::ReadFile(serverDir + "/" + item.Name + ".ab");
        std::vector<uint8_t> plain;
        std::string why;
        ASSERT_TRUE(engine::Compression::Inflate(reinterpret_cast<const uint8_t*>(z.data()), z.size(), 1 << 26, plain, why)) << why;
        EXPECT_EQ(LocalBundle(item.Name), std::string(plain.begin(), plain.end()));
    }
    // The public key in PEM form verifies too.
    EXPECT_TRUE(Marrowby::ContentSecurity::VerifySignature(testsupport::ReadFile(temp / "keys/content-public.pem"),
                                                           testsupport::ReadFile(serverDir + "/src.json"),
                                                           testsupport::ReadFile(serverDir + "/src.json.sig")));
}

TEST_F(SignedContentTest, ManifestWithoutAValidSignatureIsRefused) {
    Marrowby::ContentSecurity::SetContentPublicKey(publicHex);
    // Kept because the first case overwrites the signature. The second puts it back, so that only
    // the changed manifest can be the cause of its failure.
    const std::string good = testsupport::ReadFile(serverDir + "/src.json.sig");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* error;
    };
    // The order matters, as each case starts from the files the one before left behind. The last
    // removes the signature, so the check stops at the 404 and the manifest that is still altered
    // plays no part.
    const Case cases[] = {
        {"other bytes signed", [&] { testsupport::WriteFile(serverDir + "/src.json.sig", std::string(128, 'a')); },
         "signature does not verify"},
        {"manifest changed after signing",
         [&] {
             testsupport::WriteFile(serverDir + "/src.json.sig", good);
             testsupport::WriteFile(serverDir + "/src.json", testsupport::ReadFile(serverDir + "/src.json") + " ");
         },
         "signature does not verify"},
        {"no signature", [&] { fs::remove(serverDir + "/src.json.sig"); }, "signature not available: HTTP error 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One check logs its error four times, and the first two cases expect the same text.
        // Without clearing, the second would count eight.
        log.Clear();
        c.spoil();
        EXPECT_TRUE(Check().fail);
        EXPECT_EQ(LoggedCount(std::string("hotupdate_check___download_src_error : ") + c.error + " "), 4u);
    }
}

TEST_F(SignedContentTest, FileWhoseDigestDiffersIsRefusedLikeACrcMismatch) {
    Marrowby::ContentSecurity::SetContentPublicKey(publicHex);
    SRCMain served = SRCMain::FromJson(testsupport::ReadFile(serverDir + "/src.json"));
    // The CRC would not notice: the entry is unverified by CRC, only its digest guards it.
    SRCEntry* text = nullptr;
    // The pointer leads into the entries of `served`, so that list must not change before the
    // manifest is signed again.
    for (auto& e : *served.entries)
        if (e.RelativeName.find("text") != std::string::npos) text = &e;
    ASSERT_NE(text, nullptr);
    text->crc = 0;
    // Without a new signature the edited manifest itself would be refused, and the file's digest
    // would never be reached.
    Resign(served);
    auto other = Served("substituted bundle");
    testsupport::WriteFile(serverDir + "/" + text->RelativeName + ".ab", std::string(other.begin(), other.end()));

    // The manifest verifies and an update is due, so the refusal below can only come from the
    // file.
    ASSERT_TRUE(Check().need);
    EXPECT_EQ(Update(), 1);
    EXPECT_TRUE(SRCFixer::downloadErrorHappen);
    // The file is requested four times before the update gives up on it, and nothing of it is left
    // on disk.
    EXPECT_EQ(server->Requests("/" + text->RelativeName + ".ab"), 4);
    EXPECT_TRUE(Logged("the downloaded file's sha256 not match!"));
    EXPECT_FALSE(LocalExists(text->RelativeName + ".ab"));
}

TEST_F(SignedContentTest, OnDemandFetchIsVerifiedAgainstTheManifestOnDisk) {
    // A signed build that ships without one bundle: its install manifest vouches for it.
    Pack("1.0.0.1", temp / "install", temp / "server-1", temp / "keys/content-private.pem");
    const std::string panel = Marrowby::ResourceManager::GetBundleNameByAssetName("UI/Login/LoginPanel", false);
    // With the bundle gone from the install, a fetch has to get it from the server.
    fs::remove(temp / ("install/resources/" + panel + ".ab"));
    Marrowby::ContentSecurity::SetContentPublicKey(publicHex);
    // Boots again because the install changed after the fixture had booted.
    BootEnv();
    // Runs one on-demand download to its end and checks that it was accepted. It can be called
    // repeatedly because it deletes the bundle again when done.
    auto fetch = [&](const char* when) {
        SCOPED_TRACE(when);
        int ok = 0, fail = 0;
        Marrowby::SRC::DownloadABIfNoExist("UI/Login/LoginPanel", [&] { ++ok; }, [&] { ++fail; });
        // The callbacks arrive while RunUntil waits. They hold references to ok and fail, so the
        // wait must end with one of them called before the lambda returns.
        EXPECT_TRUE(RunUntil([&] { return ok + fail > 0; }));
        EXPECT_EQ(ok, 1);
        EXPECT_FALSE(Logged("the downloaded file's sha256 not match!"));
        EXPECT_FALSE(testsupport::ReadFile(Local("resources/" + panel + ".ab")).empty());
        // Removed so that the next call must download again. This is why the three calls add up to
        // exactly three requests at the end.
        fs::remove(Local("resources/" + panel + ".ab"));
    };
    fetch("before any check");

    // The install copy holds the server's content already (the fixture changed the content
    // before this pack): the check finds it current.
    ASSERT_TRUE(Check().needNot);
    fetch("after a check that found the content current");

    // After the restart scripts run once content changed.
    bool restarted = false;
    Marrowby::APPEnv::ReBootAPP([&] { restarted = true; });
    ASSERT_TRUE(RunUntil([&] { return restarted; }));
    fetch("after a restart");
    EXPECT_EQ(server->Requests("/resources/" + panel + ".ab"), 3);
}
