// marrowby-pack --previous: patches between published revisions of the sample content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "PackTestSupport.h"
#include "engine/core/Compression.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/Patches.h"
#include "framework/hotupdate/SRCMain.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes ReadBytes(const fs::path& p) {
    std::string s = testsupport::ReadFile(p.string());
    return {s.begin(), s.end()};
}

// Publishes version 1 of the sample content into v1 and then edits the same content folder, so a
// later Pack call publishes version 2 and can be given v1 as an earlier version.
class PackPatchesTest : public testsupport::EngineTest {
protected:
    // Version 1 has to be packed before the two edits below, or both versions would hold the same
    // scripts and no patch would be made. Both edits fall under Assets/EmmyLua/src, so only the
    // code bundle differs.
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        // Version 1: the sample content. Version 2: one script line changed, one file added.
        content = temp.Path() / "content";
        fs::copy(packtest::kDemo, content, fs::copy_options::recursive);
        packtest::PackContent(content, "1.0.0.1", (temp.Path() / "i1").string(), v1.string());
        std::ofstream(content / "Assets/EmmyLua/src/APP.lua", std::ios::app) << "\n-- revision 2\n";
        std::ofstream(content / "Assets/EmmyLua/src/Extra.lua") << "return { added = true }\n";
    }
    int Pack(const fs::path& server, std::vector<std::string> previous) {
        std::vector<std::string> args = {content.string(), "--install", (temp.Path() / "i2").string(), "--server",
                                          server.string(), "--version", "1.0.0.2", "--quiet"};
        for (auto& p : previous) args.insert(args.end(), {"--previous", p});
        return packtest::RunPackCommand(args, out, err);
    }
    fs::path content;
    // Initialised from the base class's temp, which is constructed before this member, so the path
    // is ready when SetUp runs.
    fs::path v1 = temp.Path() / "v1";
    std::ostringstream out, err;
};

TEST_F(PackPatchesTest, ChangedBundleGetsAPatchThatRebuildsItAndOldReadersKeepTheirMembers) {
    ASSERT_EQ(Pack(temp.Path() / "v2", {v1.string()}), 0) << err.str();
    const std::string text = testsupport::ReadFile((temp.Path() / "v2/src.json").string());
    auto manifest = Marrowby::SRCMain::FromJson(text);
    auto old = Marrowby::SRCMain::FromJson(testsupport::ReadFile((v1 / "src.json").string()));
    int patched = 0;
    for (const auto& e : *manifest.entries) {
        // Stays null for a bundle that version 1 did not have; otherwise it points into
        // old.entries, which must therefore outlive the loop body.
        const Marrowby::SRCEntry* before = nullptr;
        for (const auto& o : *old.entries)
            if (o.RelativeName == e.RelativeName) before = &o;
        if (!before || before->SameFile(e)) {
            EXPECT_TRUE(e.patches.empty()) << e.RelativeName << ": unchanged or new files have no patch";
            continue;
        }
        ASSERT_EQ(e.patches.size(), 1u) << e.RelativeName;
        ++patched;
        const auto& p = e.patches[0];
        Bytes oldPlain, newPlain;
        std::string error;
        // Patches work on uncompressed bundles while the server tree stores compressed ones, so
        // both versions are inflated before any hash or patch is checked.
        ASSERT_TRUE(engine::Compression::Inflate(ReadBytes(v1 / (e.RelativeName + ".ab")), 1 << 30, oldPlain, error));
        ASSERT_TRUE(engine::Compression::Inflate(ReadBytes(temp.Path() / "v2" / (e.RelativeName + ".ab")), 1 << 30, newPlain, error));
        // The base is named by the hash of its uncompressed bytes, and the same hash helps to form
        // the path of the patch file.
        EXPECT_EQ(p.from, Marrowby::ContentSecurity::Sha256Hex(oldPlain));
        Bytes patch = ReadBytes(temp.Path() / "v2" / Marrowby::Patches::RelativePath(p.from, e.RelativeName));
        EXPECT_EQ(static_cast<int32_t>(patch.size()), p.size);
        EXPECT_EQ(Marrowby::ContentSecurity::Sha256Hex(patch), p.sha256);
        // A patch has to be smaller than half the served file to be worth fetching: for a Size of
        // 1000, 499 bytes pass and 500 fail.
        EXPECT_LT(patch.size() * 2, static_cast<size_t>(e.Size));
        EXPECT_EQ(e.usize, static_cast<int32_t>(newPlain.size()));
        EXPECT_EQ(e.usha256, Marrowby::ContentSecurity::Sha256Hex(newPlain));
        Bytes rebuilt;
        // The real proof: the old bundle plus the patch must give the new bundle byte for byte,
        // not merely matching metadata.
        ASSERT_TRUE(Marrowby::Patches::Apply(oldPlain.data(), oldPlain.size(), patch.data(), patch.size(), newPlain.size(),
                                             rebuilt, error))
            << error;
        EXPECT_EQ(rebuilt, newPlain);
    }
    // Without this count the loop would also pass if no bundle had changed and every entry took
    // the early continue.
    EXPECT_EQ(patched, 1) << "only the code bundle changed";

    // The members a reader of the plain manifest knows come first and unchanged in every entry.
    auto j = nlohmann::ordered_json::parse(text);
    // ordered_json keeps the members as they stand in the file. Plain json would sort them and put
    // MD5 ahead of RelativeName, so the check on the first four keys would say nothing about the
    // text.
    for (const auto& e : j["entries"]) {
        std::vector<std::string> keys;
        for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
        ASSERT_GE(keys.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
                  (std::vector<std::string>{"RelativeName", "Size", "MD5", "crc"}));
    }
    // The install copy of the manifest lists no patches.
    EXPECT_EQ(testsupport::ReadFile((temp.Path() / "i2/src.json").string()).find("patches"), std::string::npos);
}

TEST_F(PackPatchesTest, SameInputsGiveIdenticalPatchesAndManifests) {
    ASSERT_EQ(Pack(temp.Path() / "a", {v1.string()}), 0) << err.str();
    ASSERT_EQ(Pack(temp.Path() / "b", {v1.string()}), 0) << err.str();
    // Walks the first tree and compares each file with the one at the same relative path in the
    // second, which covers src.json and the patch files as well as the bundles.
    for (auto& p : fs::recursive_directory_iterator(temp.Path() / "a")) {
        if (!p.is_regular_file()) continue;
        fs::path rel = fs::relative(p.path(), temp.Path() / "a");
        EXPECT_EQ(ReadBytes(p.path()), ReadBytes(temp.Path() / "b" / rel)) << rel;
    }
    // Shows that the comparison above really included patches.
    EXPECT_TRUE(fs::exists(temp.Path() / "a/patches"));
}

TEST_F(PackPatchesTest, FolderOfVersionsGivesOnePatchPerDistinctBase) {
    // A folder of earlier versions: 1.0.0.1, and the same content published again (same base).
    fs::create_directories(temp.Path() / "all");
    // The parent folder is what gets passed to --previous, so the tool has to find the versions in
    // its subfolders. Both copies hold the same code bundle and therefore the same base hash,
    // which must give one patch, not two.
    fs::copy(v1, temp.Path() / "all/1.0.0.1", fs::copy_options::recursive);
    fs::copy(v1, temp.Path() / "all/1.0.0.1-again", fs::copy_options::recursive);
    ASSERT_EQ(Pack(temp.Path() / "v2", {(temp.Path() / "all").string()}), 0) << err.str();
    auto manifest = Marrowby::SRCMain::FromJson(testsupport::ReadFile((temp.Path() / "v2/src.json").string()));
    size_t patches = 0;
    for (const auto& e : *manifest.entries) patches += e.patches.size();
    EXPECT_EQ(patches, 1u);

    // Publishing into the previous tree itself reads the old files before replacing them; a
    // missing previous folder is an error.
    ASSERT_EQ(Pack(v1, {v1.string()}), 0) << err.str();
    // Here the output folder is also the previous version. Had the old code bundle been replaced
    // before it was read, there would be no difference left to make a patch from.
    EXPECT_TRUE(fs::exists(v1 / "patches"));
    EXPECT_EQ(Pack(temp.Path() / "v3", {(temp.Path() / "nowhere").string()}), 1);
    EXPECT_NE(err.str().find("no src.json"), std::string::npos) << err.str();
}

}  // namespace
