// The update driver fetching patches from a real content server on loopback: the patched result
// is byte-identical to a whole-file update, sizes count the patch bytes, and every failure of a
// patch falls back to the whole file once.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "HotUpdateTestSupport.h"
#include "apps/pack/Pack.h"
#include "framework/hotupdate/PatchPlanner.h"
#include "framework/hotupdate/Patches.h"

namespace fs = std::filesystem;
using namespace hottest;
using Marrowby::ContentSecurity;
using Marrowby::Patches::RelativePath;

namespace {

// A code bundle of many modules (as text, so patches are easy to reason about).
std::string Modules(int changedLine) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += fmt::format("local module{0} = {{ value = {1}, name = 'module {0} of the sample' }}\n", i,
                            i == changedLine ? 999999 : i * 7919 % 10007);
    return text;
}

class PatchUpdateTest : public HotUpdateTest {
protected:
    const ContentFile oldCode{"resources/code", Modules(-1)};
    const ContentFile newCode{"resources/code", Modules(1234)};
    const ContentFile ui{"resources/ui", std::string(5000, 'u')};
    const ContentFile newUi{"resources/ui", std::string(5000, 'v') + "new"};
    std::string patchPath;  // of the code bundle's patch, below the server root
    int32_t patchSize = 0;

    // Installs 1.0.0.1 (manifest and plain bundles) and serves 1.0.0.2 with a patch for the code
    // bundle; `usha256` replaces the entry's digest of the result when given.
    void Publish(std::optional<std::string> usha256 = {}, bool sign = false) {
        Install("1.0.0.1", {oldCode, ui});
        testsupport::WriteFile(temp / "install/resources/code.ab", oldCode.plain);
        testsupport::WriteFile(temp / "install/resources/ui.ab", ui.plain);
        std::vector<ContentFile> files{newCode, newUi};
        SRCMain manifest = ManifestOf("1.0.0.2", files);
        std::vector<uint8_t> oldBytes(oldCode.plain.begin(), oldCode.plain.end());
        std::vector<uint8_t> newBytes(newCode.plain.begin(), newCode.plain.end()), patch;
        std::string error;
        ASSERT_TRUE(Marrowby::Patches::Make(oldBytes, newBytes, patch, error)) << error;
        SRCEntry& code = (*manifest.entries)[0];
        const std::string from = ContentSecurity::Sha256Hex(oldBytes);
        code.patches.push_back({from, static_cast<int32_t>(patch.size()), ContentSecurity::Sha256Hex(patch)});
        code.usize = static_cast<int32_t>(newBytes.size());
        code.usha256 = usha256.value_or(ContentSecurity::Sha256Hex(newBytes));
        if (sign)
            for (size_t k = 0; k < files.size(); ++k) (*manifest.entries)[k].sha256 = ContentSecurity::Sha256Hex(Served(files[k].plain));
        patchPath = RelativePath(from, code.RelativeName);
        patchSize = static_cast<int32_t>(patch.size());
        Serve("1.0.0.2", files, manifest);
        testsupport::WriteFile(serverDir + "/" + patchPath, std::string(patch.begin(), patch.end()));
        if (sign) {
            std::string publicHex, signature;
            ASSERT_TRUE(pack::GenerateSigningKey(temp / "keys", publicHex, error)) << error;
            ASSERT_TRUE(pack::SignManifest(temp / "keys/content-private.pem", manifest.ToJson(), signature, error)) << error;
            testsupport::WriteFile(serverDir + "/src.json.sig", signature);
            ContentSecurity::SetContentPublicKey(publicHex);
        }
        StartServer();
        BootEnv();
    }
    int32_t WholeSize(const ContentFile& f) const { return static_cast<int32_t>(Served(f.plain).size()); }
    void ExpectUpdated() {
        EXPECT_FALSE(SRCFixer::downloadErrorHappen);
        EXPECT_EQ(LocalBundle("resources/code"), newCode.plain);
        EXPECT_EQ(LocalBundle("resources/ui"), newUi.plain);
        EXPECT_EQ(testsupport::ReadFile(Local("version.txt")), "1.0.0.2");
    }
};

TEST_F(PatchUpdateTest, PatchedUpdateIsByteIdenticalAndCountsTransferredBytes) {
    Publish();
    auto check = Check();
    ASSERT_TRUE(check.need);
    ASSERT_LT(patchSize * 5, WholeSize(newCode)) << "the patch of one changed line is small";
    EXPECT_EQ(*check.need, patchSize + WholeSize(newUi));
    EXPECT_EQ(Update(), 1);
    ExpectUpdated();
    EXPECT_EQ(SRCFixer::GetCurOffset(), SRCFixer::Size);
    EXPECT_EQ(server->Requests("/" + patchPath), 1);
    EXPECT_EQ(server->Requests("/resources/code.ab"), 0);
    EXPECT_EQ(server->Requests("/resources/ui.ab"), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, fmt::format("1 of 2 files as patches, {0:.1f} KB instead of {1:.1f} KB",
                                                            (patchSize + WholeSize(newUi)) / 1024.0,
                                                            (WholeSize(newCode) + WholeSize(newUi)) / 1024.0)));
    EXPECT_FALSE(Logged("downloading the whole file"));
    // The digest of the patched file is cached beside it for the next revision.
    std::ifstream cache(Marrowby::PatchPlanner::CachePathOf(Local(""), "resources/code").c_str());
    std::string digest;
    std::getline(cache, digest);
    EXPECT_EQ(digest, ContentSecurity::Sha256Hex(reinterpret_cast<const uint8_t*>(newCode.plain.data()), newCode.plain.size()));
}

TEST_F(PatchUpdateTest, SignedContentVerifiesPatchAndResultByTheSignedDigests) {
    Publish(std::nullopt, true);
    auto check = Check();
    ASSERT_TRUE(check.need);
    EXPECT_EQ(*check.need, patchSize + WholeSize(newUi));
    EXPECT_EQ(Update(), 1);
    ExpectUpdated();
    EXPECT_EQ(server->Requests("/" + patchPath), 1);
    EXPECT_FALSE(Logged("downloading the whole file"));
}

TEST_F(PatchUpdateTest, LocalCopyOfAnotherRevisionDownloadsTheWholeFile) {
    Publish();
    testsupport::WriteFile(temp / "install/resources/code.ab", oldCode.plain + "-- edited locally\n");
    auto check = Check();
    ASSERT_TRUE(check.need);
    EXPECT_EQ(*check.need, WholeSize(newCode) + WholeSize(newUi));
    EXPECT_EQ(Update(), 1);
    ExpectUpdated();
    EXPECT_EQ(server->Requests("/" + patchPath), 0);
    EXPECT_FALSE(Logged("files as patches"));
}

// Every way a patch can fail ends with the whole file, fetched once more, and a good result.
struct FallbackCase {
    const char* name;
    std::optional<devserver::ContentServer::Fault> fault;  // on the patch's path
    bool wrongResultDigest = false;                       // the manifest's usha256 does not match
    bool baseChangesAfterCheck = false;
    const char* logged;
};

class PatchFallbackTest : public PatchUpdateTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(PatchFallbackTest, FallsBackToTheWholeFileOnce) {
    const FallbackCase& c = GetParam();
    if (c.wrongResultDigest) {
        Publish(std::string(64, 'a'));
    } else {
        Publish();
    }
    if (c.fault) server->SetFault("/" + patchPath, *c.fault);
    auto check = Check();
    ASSERT_TRUE(check.need);
    EXPECT_EQ(*check.need, patchSize + WholeSize(newUi));
    if (c.baseChangesAfterCheck) testsupport::WriteFile(temp / "install/resources/code.ab", std::string(oldCode.plain.size(), 'x'));
    if (c.fault == devserver::ContentServer::Fault::Stall) {
        // The stall rule runs on game time: big steps let it fire without waiting.
        EXPECT_EQ(Update(1.0), 1);
        server->ReleaseStalls();
    } else {
        EXPECT_EQ(Update(), 1);
    }
    ExpectUpdated();
    EXPECT_EQ(server->Requests("/" + patchPath), 1) << "a failed patch is not tried again";
    // (With one-second frames the whole file may itself count as stalled once and be retried.)
    if (c.fault == devserver::ContentServer::Fault::Stall) {
        EXPECT_GE(server->Requests("/resources/code.ab"), 1);
    } else {
        EXPECT_EQ(server->Requests("/resources/code.ab"), 1);
    }
    EXPECT_EQ(LoggedCount("patch of resources/code failed"), 1u);
    EXPECT_TRUE(Logged(c.logged)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PatchFallbackTest,
    ::testing::Values(FallbackCase{"missing", devserver::ContentServer::Fault::NotFound, false, false, "404"},
                      FallbackCase{"corrupted", devserver::ContentServer::Fault::Corrupt, false, false, "patch sha256 mismatch"},
                      FallbackCase{"cut short", devserver::ContentServer::Fault::Drop, false, false, "downloading the whole file"},
                      FallbackCase{"stalled", devserver::ContentServer::Fault::Stall, false, false, "no progress"},
                      FallbackCase{"result mismatch", std::nullopt, true, false, "does not match its usha256"},
                      FallbackCase{"base changed", std::nullopt, false, true, "downloading the whole file"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
