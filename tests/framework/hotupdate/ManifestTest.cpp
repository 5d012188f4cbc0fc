/*
 * Checks how manifests and revision records are written to JSON, read back, compared and merged.
 * Manifest builds the inputs, GameUtility's functions turn them into differences, revisions and
 * copies, and Names cuts a result down to its file names so that content and order are compared in
 * one step. The tests share one piece of state, the static flag
 * SRCFixer::extraPackageDownloadedOver, which decides where changed extras are reported.
 */
#include <gtest/gtest.h>

#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/SRCMain.h"

using namespace Marrowby;

namespace {
// Writes through the pointers a new SRCMain already holds, so a default-constructed manifest must
// own its lists and its version from the start.
SRCMain Manifest(std::vector<SRCEntry> entries, std::vector<SRCEntry> extras = {}, ::Version v = ::Version(1, 0, 0, 2)) {
    SRCMain m;
    *m.entries = std::move(entries);
    *m.extras = std::move(extras);
    *m.version = v;
    return m;
}
std::vector<std::string> Names(const std::vector<SRCEntry>& list) {
    std::vector<std::string> out;
    for (auto& e : list) out.push_back(e.RelativeName);
    return out;
}

class ManifestTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a flag set to true cannot leak into the next
    // test.
    void TearDown() override { SRCFixer::extraPackageDownloadedOver = false; }
};
}  // namespace

TEST_F(ManifestTest, StoredFormKeepsMemberOrderAndUnsignedCrc) {
    // 4294967295 is the largest unsigned 32-bit value; a CRC kept or printed as signed would come
    // out as -1.
    SRCMain m = Manifest({{"resources/code", 10, "abc", 4294967295u}}, {{"resources/ext", 5, "d", 7}}, ::Version(1, 2, 3, 4));
    m.description = "desc";
    const std::string text = m.ToJson();
    EXPECT_EQ(text,
              R"({"assetType":-2,"version":{"m_Series":[1,2,3,4]},"description":"desc","tag":"",)"
              R"("entries":[{"RelativeName":"resources/code","Size":10,"MD5":"abc","crc":4294967295}],)"
              R"("extras":[{"RelativeName":"resources/ext","Size":5,"MD5":"d","crc":7}]})");
    SRCMain back = SRCMain::FromJson(text);
    EXPECT_EQ(back.ToJson(), text);

    // The revision record spells its members differently, Name and Crc where the manifest has
    // RelativeName and crc, so its text is pinned separately.
    SRCRevision r;
    r.version = ::Version(1, 0, 0, 2);
    r.entries.push_back({"resources/a", 3, "m", 9, 1});
    r.overCount = 1;
    EXPECT_EQ(r.ToJson(),
              R"({"version":{"m_Series":[1,0,0,2]},"overCount":1,"entries":[{"Name":"resources/a","Size":3,"MD5":"m","Crc":9,"Over":1}]})");
    EXPECT_EQ(SRCRevision::FromJson(r.ToJson()).ToJson(), r.ToJson());
    EXPECT_EQ(PKG().ToJson(), R"({"type":0,"name":"","TDID":"","host":"","channel":0})");
}

TEST_F(ManifestTest, ReadingKeepsDefaultsIgnoresUnknownAndRejectsMalformed) {
    // Size is left out on purpose and has to read back as 0, while unknown members are skipped
    // both in an entry and at the top level.
    SRCMain m = SRCMain::FromJson(R"({"entries":[{"RelativeName":"x","extra":1,"sha256":"ab"}],"future":true})");
    EXPECT_EQ(m.assetType, -2);
    EXPECT_EQ(m.version->Name(), "0.0.0.0");
    ASSERT_EQ(m.entries->size(), 1u);
    EXPECT_EQ((*m.entries)[0].Size, 0);
    // Wrong types and numbers out of range must fail rather than be converted: 4294967296 is 2^32
    // and would wrap to 0, and a crc of -1 would turn into 4294967295.
    for (const char* bad : {"", "[1]", "{", R"({"entries":{}})", R"({"entries":[{"Size":"big"}]})",
                            R"({"entries":[{"Size":4294967296}]})", R"({"entries":[{"crc":-1}]})"})
        EXPECT_ANY_THROW(SRCMain::FromJson(bad)) << bad;
    // Version numbers beyond 32 bits neither wrap nor convert, in both records.
    for (const char* bad : {R"({"version":{"m_Series":[1,0,1.85e22,1]}})", R"({"version":{"m_Series":[4294967296,0,0,0]}})",
                            R"({"version":{"m_Series":[0,0,0,-2147483649]}})"}) {
        EXPECT_ANY_THROW(SRCMain::FromJson(bad)) << bad;
        EXPECT_ANY_THROW(SRCRevision::FromJson(bad)) << bad;
    }
    // Both ends of the signed 32-bit range are still accepted, so the range check must not be off
    // by one.
    EXPECT_EQ(SRCMain::FromJson(R"({"version":{"m_Series":[1,-2147483648,2147483647,3]}})").version->Name(),
              "1.-2147483648.2147483647.3");
}

TEST_F(ManifestTest, DifferenceComparesNameSizeAndMd5Only) {
    SRCMain local = Manifest({{"a", 1, "m1", 10}, {"b", 2, "m2", 20}, {"c", 3, "m3", 30}});
    SRCMain target = Manifest({{"a", 1, "m1", 99},     // CRC differs only: same file
                               {"b", 2, "changed", 20},  // MD5 differs: new
                               {"c", 4, "m3", 30},       // size differs: new
                               {"d", 1, "m4", 40}},      // new file
                              {}, ::Version(1, 0, 0, 9));
    auto diff = GameUtility::MakeDifference(local, target);
    EXPECT_EQ(Names(*diff->entries), (std::vector<std::string>{"b", "c", "d"}));
    // Compares the pointers, not the numbers: the difference shares the target's version, and a
    // change made through one is seen through the other.
    EXPECT_EQ(diff->version, target.version) << "the very version object";
    auto same = GameUtility::MakeDifference(local, local);
    EXPECT_TRUE(same->entries->empty());
    EXPECT_TRUE(same->extras->empty());
}

// Large lists with names listed twice and files that differ only in size or MD5 give what the
// entry-by-entry comparison gives, in the target's order.
TEST_F(ManifestTest, DifferenceOfLargeListsMatchesTheEntryByEntryComparison) {
    std::vector<SRCEntry> local, target;
    for (int i = 0; i < 3000; ++i) {
        // The repeats carry different sizes: res/1 has size 1 from i = 1 and size 2 from i = 2501,
        // and the target lists both. A lookup that kept one entry per name would wrongly report
        // the other as changed.
        std::string name = "res/" + std::to_string(i % 2500);  // 500 names twice
        local.push_back({name, i % 7, "m" + std::to_string(i % 5), 0});
        target.push_back({name, (i % 11 == 0) ? 99 : i % 7, (i % 13 == 0) ? "changed" : "m" + std::to_string(i % 5), 0});
    }
    target.push_back({"res/new", 1, "m", 0});
    std::vector<std::string> expected;
    for (const auto& t : target) {
        bool found = false;
        // The plain quadratic search is the reference: a target entry counts as present if one
        // local entry of the same name, size and MD5 exists, wherever it stands.
        for (const auto& l : local) found = found || l.SameFile(t);
        if (!found) expected.push_back(t.RelativeName);
    }
    // Guards against a comparison of nearly empty lists. Of the 3000 entries 273 get size 99 and
    // 231 get the changed MD5, 21 of them both, which with res/new makes 484.
    ASSERT_GT(expected.size(), 400u);
    EXPECT_EQ(Names(*GameUtility::MakeDifference(Manifest(local), Manifest(target))->entries), expected);
}

TEST_F(ManifestTest, DifferenceRoutesExtrasByTheMarker) {
    SRCMain local = Manifest({{"shared", 1, "s", 0}}, {{"x1", 1, "old", 0}});
    // The extra called shared equals a local main entry, so it is reported in neither case; only
    // x1, whose MD5 changed, has to be routed.
    SRCMain target = Manifest({{"shared", 1, "s", 0}}, {{"x1", 1, "new", 0}, {"shared", 1, "s", 0}});
    struct Case {
        bool present;
        std::vector<std::string> entries, extras;
    } cases[] = {
        {false, {}, {"x1"}},
        {true, {"x1"}, {}},
    };
    for (auto& c : cases) {
        // With the flag set the changed extra is fetched along with the main entries; with it
        // clear it stays in the extras list.
        SRCFixer::extraPackageDownloadedOver = c.present;
        auto diff = GameUtility::MakeDifference(local, target);
        EXPECT_EQ(Names(*diff->entries), c.entries) << c.present;
        EXPECT_EQ(Names(*diff->extras), c.extras) << c.present;
    }
    // A main entry already present as a local extra is skipped while the packs are present.
    SRCMain target2 = Manifest({{"x1", 1, "old", 0}});
    SRCFixer::extraPackageDownloadedOver = true;
    EXPECT_TRUE(GameUtility::MakeDifference(local, target2)->entries->empty());
}

TEST_F(ManifestTest, RevisionSizesAndMarks) {
    SRCMain patch = Manifest({{"a", 100, "m", 1}, {"b", 50, "m", 2}}, {{"e", 7, "m", 3}});
    auto rev = GameUtility::MakeRevision(patch, false);
    ASSERT_EQ(rev->entries.size(), 2u);
    EXPECT_EQ(rev->version.Name(), "1.0.0.2");
    EXPECT_EQ(GameUtility::MakeSize(*rev), 150);
    rev->DownloadOver(rev->entries[0]);
    // MakeSize counts only what is still to be fetched, 150 - 100 = 50, whereas MakeAllSize below
    // ignores the marks.
    EXPECT_EQ(GameUtility::MakeSize(*rev), 50);
    EXPECT_FALSE(rev->AllDownloadOver());
    rev->DownloadOver(rev->entries[1]);
    EXPECT_EQ(GameUtility::MakeSize(*rev), 0);
    EXPECT_EQ(GameUtility::MakeAllSize(*rev), 150);
    EXPECT_TRUE(rev->AllDownloadOver());
    // The second mark on the same item still raises the count, past the number of entries, and the
    // completion check then fails. Mark an item once only.
    rev->DownloadOver(rev->entries[1]);
    EXPECT_FALSE(rev->AllDownloadOver()) << "marking twice over-counts";
    // With true the revision is built from the extras alone, hence one entry and not three.
    EXPECT_EQ(GameUtility::MakeRevision(patch, true)->entries.size(), 1u);

    // Sums do not overflow 32 bits and negative sizes do not subtract.
    SRCRevision big;
    big.entries = {{"x", 2000000000, "", 0, 0}, {"y", 2000000000, "", 0, 0}, {"z", -5, "", 0, 0}};
    // The two large sizes add up to 4000000000, beyond INT32_MAX (2147483647), so the result stops
    // at that limit instead of wrapping to a negative number.
    EXPECT_EQ(GameUtility::MakeSize(big), INT32_MAX);
    EXPECT_EQ(GameUtility::MakeAllSize(big), INT32_MAX);
}

TEST_F(ManifestTest, CombineRevisionReArmsChangedAndDroppedItems) {
    SRCMain local = Manifest({{"dropped", 11, "local", 111}});
    SRCRevision rev;
    rev.entries = {{"kept", 1, "m", 5, 1}, {"changed", 2, "m", 6, 1}, {"dropped", 3, "m", 7, 1}, {"unknown", 4, "m", 8, 1}};
    rev.overCount = 4;
    SRCMain patch = Manifest({{"kept", 1, "m", 5}, {"changed", 20, "m2", 60}, {"new", 9, "m", 90}}, {}, ::Version(1, 0, 0, 3));
    // Updates rev in place. Items are matched to the patch by name; those the patch no longer
    // lists are looked up in the local manifest.
    GameUtility::CombineRevision(local, rev, patch, false);
    EXPECT_EQ(rev.version.Name(), "1.0.0.3");
    ASSERT_EQ(rev.entries.size(), 5u);
    EXPECT_EQ(rev.entries[0].Over, 1) << "same CRC: unchanged";
    EXPECT_EQ(rev.entries[1].Over, 0);
    EXPECT_EQ(rev.entries[1].Size, 20);
    EXPECT_EQ(rev.entries[1].Crc, 60u);
    EXPECT_EQ(rev.entries[2].Over, 0) << "dropped by the patch: fetched back as the local manifest says";
    EXPECT_EQ(rev.entries[2].MD5, "local");
    EXPECT_EQ(rev.entries[2].Size, 11);
    EXPECT_EQ(rev.entries[3].Over, 1) << "in neither list: left alone";
    // New files go to the end, so the items already in the record keep their positions.
    EXPECT_EQ(rev.entries[4].Name, "new");
    EXPECT_EQ(rev.entries[4].Over, 0);
    // The count must follow the marks: changed and dropped lost theirs, kept and unknown still
    // have them, so 4 becomes 2.
    EXPECT_EQ(rev.overCount, 2);

    // The two entries differ in size, but the name alone makes them duplicates, and a patch like
    // this is refused with an exception.
    SRCMain duplicate = Manifest({{"a", 1, "", 0}, {"a", 2, "", 0}});
    EXPECT_THROW(GameUtility::CombineRevision(local, rev, duplicate, false), std::invalid_argument);
}

TEST_F(ManifestTest, CopySharesListsButNotTheirReplacement) {
    SRCMain source = Manifest({{"a", 1, "", 0}});
    auto copy = GameUtility::CopySRCMain(source);
    // Adding through the copy reaches the source, because both hold the same list object.
    copy->entries->push_back({"b", 1, "", 0});
    EXPECT_EQ(source.entries->size(), 2u);
    // Assigning a new list only redirects the copy's own pointer, so what is added from here on
    // stays out of the source.
    copy->extras = std::make_shared<std::vector<SRCEntry>>();
    copy->extras->push_back({"c", 1, "", 0});
    EXPECT_TRUE(source.extras->empty());
}

// KB is the smallest unit and GB the largest, so 0 bytes give "0 KB" and 5 × 1024 GB stay "5120
// GB". The unit changes exactly at the power of 1024: 1048575 is still KB, 1048576 is 1 MB. Seven
// significant digits are kept: 1023 / 1024 = 0.9990234375 is shown as 0.9990234.
TEST_F(ManifestTest, B2UnitTexts) {
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {1536, "1.5 KB"}, {0, "0 KB"}, {1048576, "1 MB"}, {1024LL * 1024 * 1024, "1 GB"}, {1023, "0.9990234 KB"},
        {1048575, "1023.999 KB"}, {5LL * 1024 * 1024 * 1024 * 1024, "5120 GB"},
    };
    for (auto& c : cases) EXPECT_EQ(GameUtility::B2Unit(c.bytes), c.text) << c.bytes;
}
