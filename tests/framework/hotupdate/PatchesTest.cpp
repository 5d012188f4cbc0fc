// Patches between revisions: made and applied with zstd's patch mode, and hostile patches
// refused before they cost memory.
#include <gtest/gtest.h>

#include <random>

#include "framework/hotupdate/Patches.h"
#include "framework/hotupdate/SRCMain.h"

using Marrowby::Patches::Apply;
using Marrowby::Patches::Make;
using Bytes = std::vector<uint8_t>;

namespace {

// A fixed seed makes each run see the same bytes. They barely compress, so a small patch can only
// come from reusing the base.
Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

struct Pair {
    Bytes base, revised, patch;
};
Pair MakePair() {
    Pair p;
    p.base = RandomBytes(300000, 1);
    p.revised = p.base;
    // XOR with 0xff changes each of the 64 bytes from 150000 to 150063 and keeps the length, so
    // base and revision differ in one short run.
    for (size_t k = 0; k < 64; ++k) p.revised[150000 + k] ^= 0xff;
    std::string error;
    EXPECT_TRUE(Make(p.base, p.revised, p.patch, error)) << error;
    return p;
}

TEST(Patches, SmallChangeInIncompressibleDataGivesASmallPatchThatRebuildsIt) {
    Pair p = MakePair();
    EXPECT_LT(p.patch.size(), 1000u) << "the unchanged bytes come from the base";
    Bytes out;
    std::string error;
    ASSERT_TRUE(Apply(p.base.data(), p.base.size(), p.patch.data(), p.patch.size(), p.revised.size(), out, error)) << error;
    EXPECT_EQ(out, p.revised);
    Bytes again;
    ASSERT_TRUE(Make(p.base, p.revised, again, error));
    EXPECT_EQ(again, p.patch) << "deterministic";
    // An empty base and an empty result work too.
    ASSERT_TRUE(Make({}, p.revised, again, error));
    // A null base is accepted with length 0. The result buffer still holds the previous output,
    // which must be replaced and not appended to.
    ASSERT_TRUE(Apply(nullptr, 0, again.data(), again.size(), p.revised.size(), out, error)) << error;
    EXPECT_EQ(out, p.revised);
    ASSERT_TRUE(Make(p.base, {}, again, error));
    ASSERT_TRUE(Apply(p.base.data(), p.base.size(), again.data(), again.size(), 0, out, error)) << error;
    EXPECT_TRUE(out.empty());
}

// A frame header claiming a window of 2^31 bytes, stating `content` bytes, with one raw block.
Bytes HugeWindowFrame(uint32_t content) {
    // The last byte holds the window's exponent in its upper five bits; zstd adds 10 to it, so 21
    // gives 2^31.
    Bytes f = {0x28, 0xb5, 0x2f, 0xfd, 0x80, static_cast<uint8_t>(21 << 3)};
    // The size is written low byte first: 1000 (0x3e8) becomes e8 03 00 00.
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(content >> (8 * k)));
    // The block size sits above three flag bits, so 1000 gives 8000 + 1 = 8001, stored below as 41
    // 1f 00.
    uint32_t block = (content << 3) | 1;  // last block, raw
    for (int k = 0; k < 3; ++k) f.push_back(static_cast<uint8_t>(block >> (8 * k)));
    // The stated bytes are really there, so the window is the only reason left to refuse the
    // frame.
    f.resize(f.size() + content, 'x');
    return f;
}

TEST(Patches, HostilePatchesAreRefusedWithoutAResult) {
    Pair p = MakePair();
    Bytes flipped = p.patch;
    // Flips a single bit in the middle and keeps the length, so only the content is damaged.
    flipped[flipped.size() / 2] ^= 0x10;
    Bytes trailing = p.patch;
    trailing.push_back(0);
    // Two cases pass an intact patch and change only the size asked for, 299999 or 2^40 instead of
    // 300000, so the size must be checked against what the patch states.
    struct Case {
        const char* name;
        Bytes patch;
        size_t resultSize;
        const char* why;
    } cases[] = {
        {"empty", {}, p.revised.size(), "not a patch"},
        {"not zstd", Bytes(100, 7), p.revised.size(), "not a patch"},
        {"truncated", Bytes(p.patch.begin(), p.patch.begin() + static_cast<long>(p.patch.size() / 2)), p.revised.size(),
         "corrupt patch"},
        {"expands past the stated size", p.patch, p.revised.size() - 1, "another result size"},
        {"states a huge size", p.patch, size_t{1} << 40, "another result size"},
        {"bytes flipped", flipped, p.revised.size(), "corrupt patch"},
        {"bytes after the frame", trailing, p.revised.size(), "bytes after the frame"},
        {"huge window", HugeWindowFrame(1000), 1000, "too large a window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with old content so that the empty check below proves a failed Apply clears the
        // buffer.
        Bytes out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(Apply(p.base.data(), p.base.size(), c.patch.data(), c.patch.size(), c.resultSize, out, error));
        EXPECT_TRUE(out.empty());
        // Looks for the reason inside the message, so a case that fails for some other cause does
        // not pass.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(Patches, ManifestMembersReadBackAndBadOnesAreRefused) {
    Marrowby::SRCEntry e("resources/a", 10, "m", 1);
    // 64 characters is the length of a SHA-256 in hex, and the letters used are valid lower-case
    // hex digits.
    e.patches.push_back({std::string(64, 'a'), 5, std::string(64, 'b')});
    e.usize = 20;
    e.usha256 = std::string(64, 'c');
    Marrowby::SRCMain m;
    m.entries->push_back(e);
    auto back = Marrowby::SRCMain::FromJson(m.ToJson());
    ASSERT_EQ(back.entries->size(), 1u);
    EXPECT_EQ((*back.entries)[0].patches, e.patches);
    EXPECT_EQ((*back.entries)[0].usize, 20);
    EXPECT_EQ((*back.entries)[0].usha256, e.usha256);
    EXPECT_EQ(back.ToJson(), m.ToJson());

    // Ends inside an open entry. Each text below adds one bad member and closes the entry, the
    // list and the object, so the JSON is well formed and only that member can cause the
    // exception.
    const std::string head = R"({"entries":[{"RelativeName":"a","Size":1,"MD5":"m","crc":0,)";
    for (const char* bad : {R"("patches":{}}]})", R"("patches":[1]}]})", R"("patches":[{"from":"x","size":1,"sha256":"x"}]}]})",
                            R"("usize":-1}]})", R"("usha256":"ABC"}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Marrowby::SRCMain::FromJson(head + bad), std::exception);
    }
}

}  // namespace
