/*
 * Checks the process-wide table of asset kinds: entries that clash with existing ones are refused
 * and logged, the table in docs/content.md agrees with the engine's own entries, and an entry
 * holding just a number and a name can later be replaced by a full one. The tests take no entry
 * out again, so what they register must not collide with numbers or names used elsewhere. The last
 * test carries one kind from registration through a bundle on disk to a loaded asset.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPaths.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/BundleTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets both callbacks, so a refusal can't come from a missing reader. They ignore their input and
// return empty objects, which lets a load succeed whatever the payload holds.
AssetKindInfo Entry(uint32_t kind, const char* name) {
    AssetKindInfo k;
    k.kind = static_cast<AssetKind>(kind);
    k.name = name;
    k.decode = [](std::span<const uint8_t>, std::string&) { return std::make_unique<DecodedAsset>(); };
    k.materialize = [](DecodedAsset&, const MaterializeContext&, std::string&) { return std::make_unique<Asset>(); };
    return k;
}

TEST(AssetKindRegistry, ClashingEntriesAreRefused) {
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        AssetKindInfo entry;
    };
    const std::vector<Case> cases = {
        {"taken number", Entry(static_cast<uint32_t>(AssetKind::Text), "Notes")},
        {"taken name", Entry(101, "Sprite")},
        {"the filter's number", Entry(0, "Nothing")},
        {"the filter's name", Entry(102, "Any")},
        {"no name", Entry(103, "")},
        {"reserved number under another name", Entry(static_cast<uint32_t>(AssetKind::Timeline), "Clip")},
    };
    for (auto& c : cases) {
        // Cleared for every case, so a line logged by an earlier refusal can't satisfy the check
        // for this one.
        log.Clear();
        EXPECT_FALSE(AssetKinds::Register(c.entry)) << c.what;
        EXPECT_FALSE(log.Lines().empty()) << c.what;
    }
    // A refusal must leave no trace: Text keeps its name though Notes asked for its number, and
    // 101 stays unregistered though only its name clashed.
    EXPECT_EQ(AssetKinds::Find(AssetKind::Text)->name, "Text");
    EXPECT_EQ(AssetKinds::Find(static_cast<AssetKind>(101)), nullptr);
    EXPECT_FALSE(IsStoredKind(101));
    EXPECT_EQ(AssetKindName(static_cast<AssetKind>(101)), "Unknown");
}

// docs/content.md carries one row per engine kind, made from its entry; a kind added or changed
// without its documentation line shows here with the row to write.
TEST(AssetKindRegistry, DocumentedKindTableMatchesTheEntries) {
    std::string docs = testsupport::ReadFile((std::filesystem::path(MARROWBY_TEST_DATA) / ".." / "docs" / "content.md").string());
    for (const AssetKindInfo& k : EngineAssetKinds()) {
        std::string extensions;
        for (auto& e : k.extensions) extensions += (extensions.empty() ? "" : " ") + e;
        // Listed extensions win over a folder extension, and a kind with neither shows none; .a
        // and .b are joined as ".a .b". The row is searched for as a whole, newline included, so
        // spacing and column order count too.
        std::string row = "| " + std::to_string(static_cast<uint32_t>(k.kind)) + " | " + k.name + " | " + k.description +
                          " | " +
                          (!extensions.empty()              ? extensions
                           : !k.folderExtension.empty() ? "folder " + k.folderExtension
                                                        : std::string("none")) +
                          " |\n";
        EXPECT_NE(docs.find(row), std::string::npos) << "missing row:\n" << row;
    }
}

class ReservedKindTest : public testsupport::EngineTest {};

// A reserved kind (registered by number and name only) gets its reader later; bundles listing it
// then load it.
TEST_F(ReservedKindTest, FullEntryReplacesTheReservedOne) {
    // Entries live as long as the program: a test run again in the same process takes a new
    // kind from the tests' range.
    static uint32_t nextKind = 950;
    const uint32_t kFuture = nextKind++;
    const std::string name = "Future" + std::to_string(kFuture);
    AssetKindInfo reserved;
    reserved.kind = static_cast<AssetKind>(kFuture);
    reserved.name = name;
    ASSERT_TRUE(AssetKinds::Register(reserved));
    // Written while the kind has no reader: adding an entry needs just the number, and the same
    // file then serves both loads below.
    bundletest::WriteBytes(temp / "future.ab", "", [kFuture] {
        BundleWriter w("future");
        w.Add("ui", static_cast<AssetKind>(kFuture), std::string_view("{}"));
        return bundletest::Bytes(w);
    }());
    AssetBundle* before = AssetBundle::LoadFromFile(temp / "future.ab");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->LoadAsset("ui", static_cast<AssetKind>(kFuture)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundle future: cannot load ui: no reader for asset kind " + name));
    before->Unload(true);

    ASSERT_TRUE(AssetKinds::Register(Entry(kFuture, name.c_str())));
    EXPECT_FALSE(AssetKinds::Register(Entry(kFuture, name.c_str()))) << "only a reserved entry is replaced";
    AssetBundle* after = AssetBundle::LoadFromFile(temp / "future.ab");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->LoadAsset("ui", static_cast<AssetKind>(kFuture)), nullptr);
}

}  // namespace
