// The content fuzz harnesses as plain tests: real files packed from the demo content by
// marrowby-pack's library, and deterministic mutations of them (bit flips, bytes that make
// sizes and counts extreme, cuts, inserted JSON tokens), so every build runs the harnesses and
// their invariants, not only the clang fuzz build.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>

#include "TestPaths.h"
#include "apps/pack/Pack.h"
#include "fuzz/AssetPayloadHarness.h"
#include "fuzz/BundleHarness.h"
#include "fuzz/ImageHarness.h"
#include "fuzz/ManifestHarness.h"
#include "fuzz/PatchHarness.h"
#include "fuzz/SeedCorpus.h"
#include "fuzz/SoundPlaybackHarness.h"
#include "fuzz/TemplateHarness.h"
#include "support/EngineFixture.h"

namespace {

// One row of the parameter table. seeds is both the key under which CollectSeeds files the inputs
// and the suffix of the test's name, so it must be unique in the table and made of characters
// gtest accepts. Replay ignores the int that run returns.
struct Target {
    const char* seeds;
    int (*run)(const uint8_t*, size_t);
    int mutationsPerSeed;
};

// gtest finds this by argument-dependent lookup; without it a failing parameter would be printed
// as the raw bytes of the struct.
void PrintTo(const Target& target, std::ostream* os) { *os << target.seeds; }

// Takes the bytes by value, so the caller's seed stays intact, and applies one to four edits, each
// to the result of the one before. The input may be empty and may become empty on the way.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& rng) {
    static const uint8_t kExtremes[] = {0x00, 0xff, 0x7f, 0x80, 0x01, 0xfe};
    static const char* const kTokens[] = {"-1", "0", "4294967296", "1e39", "-1e400", "null", "[]", "{}", "\"\"",
                                          "[[[[", "9223372036854775808", "true"};
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        // Read again for each edit, because a cut or an insertion in the previous round changed
        // the length.
        const size_t n = bytes.size();
        // Half of the edits land in the first 256 bytes, where headers and tables are.
        auto at = [&]() -> size_t {
            if (n == 0) return 0;
            // With n = 1000 one half picks 0 to 255 and the other 0 to 999. The result is below n
            // for non-empty input, so it is a valid index.
            return rng() % 2 ? rng() % std::min<size_t>(n, 256) : rng() % n;
        };
        switch (rng() % 5) {
            case 0:
                // The mask has one bit set: a draw of 3 gives 0x08 and turns 0x41 into 0x49.
                if (n) bytes[at()] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                if (n) bytes[at()] = kExtremes[rng() % std::size(kExtremes)];
                break;
            case 2:
                // The new length is below n, so this only shortens. It can reach 0, after which
                // the byte edits are skipped and insertions go in at position 0.
                bytes.resize(at());
                break;
            case 3: {
                size_t pos = at();
                std::vector<uint8_t> extra(1 + rng() % 16);
                for (auto& b : extra) b = static_cast<uint8_t>(rng());
                bytes.insert(bytes.begin() + static_cast<long>(pos), extra.begin(), extra.end());
                break;
            }
            default: {
                std::string token = kTokens[rng() % std::size(kTokens)];
                size_t pos = at();
                bytes.insert(bytes.begin() + static_cast<long>(pos), token.begin(), token.end());
                break;
            }
        }
    }
    return bytes;
}

// Runs each seed unchanged first, then its mutants. Every mutant starts from the seed itself, not
// from the previous mutant, so damage does not pile up beyond four edits.
void Replay(const std::vector<fuzzing::Seed>& seeds, const Target& target) {
    // The fixed start value makes a failure repeatable. The generator runs on across seeds, so
    // adding or reordering one changes the mutants of those after it.
    std::mt19937 rng(20261223);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        target.run(seed.bytes.data(), seed.bytes.size());
        for (int i = 0; i < target.mutationsPerSeed; ++i) {
            auto input = Mutate(seed.bytes, rng);
            target.run(input.data(), input.size());
        }
    }
}

class FuzzHarnessReplayTest : public testsupport::EngineTest, public ::testing::WithParamInterface<Target> {};
class FuzzFixtureReplayTest : public testsupport::EngineTest {};

}  // namespace

TEST_P(FuzzHarnessReplayTest, PackedFilesAndTheirMutationsKeepTheInvariants) {
    const Target& target = GetParam();
    pack::PackOptions options;
    options.content = std::string(MARROWBY_TEST_DATA) + "/../demo/content";
    options.install = temp / "install";
    options.server = temp / "server";
    options.version = "1.0.0.1";
    auto packed = pack::Pack(options);
    ASSERT_TRUE(packed.errors.empty());
    auto seeds = fuzzing::CollectSeeds(options.install, options.server)[target.seeds];
    // An empty list would let Replay loop over nothing and pass.
    ASSERT_FALSE(seeds.empty());
    Replay(seeds, target);
}

// The fuzzers' own fixtures (tests/fuzz/seeds: every timeline track type and the edge cases of
// clip times, eases and fields the tool accepts) pack, decode as they are, and survive mutation.
TEST_F(FuzzFixtureReplayTest, TimelineFixturesPackDecodeAndSurviveMutation) {
    pack::PackOptions options;
    options.content = std::string(MARROWBY_TEST_DATA) + "/fuzz/seeds";
    options.install = temp / "install";
    options.server = temp / "server";
    options.version = "1.0.0.1";
    auto packed = pack::Pack(options);
    ASSERT_TRUE(packed.errors.empty()) << packed.errors[0];
    auto seeds = fuzzing::CollectSeeds(options.install, options.server)["assetpayload"];
    const auto timeline = static_cast<uint8_t>(fuzzing::PayloadKindIndex(engine::AssetKind::Timeline));
    size_t timelines = 0;
    for (const auto& seed : seeds) {
        // The first byte of a seed is its payload kind and the rest is the payload, hence the
        // decode from offset 1. The empty check must come before that byte is read.
        if (seed.bytes.empty() || seed.bytes[0] != timeline) continue;
        ++timelines;
        std::string error;
        auto decoded = engine::AssetKinds::Find(engine::AssetKind::Timeline)
                           ->decode(std::span<const uint8_t>(seed.bytes.data() + 1, seed.bytes.size() - 1), error);
        EXPECT_TRUE(decoded) << seed.name << ": " << error;
    }
    EXPECT_EQ(timelines, 6u) << "one seed per fixture file";
    // Replays the seeds of all asset kinds in this list, not only the timelines counted above.
    Replay(seeds, Target{"assetpayload", &fuzzing::RunAssetPayload, 400});
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzHarnessReplayTest,
                         ::testing::Values(Target{"bundle", &fuzzing::RunBundle, 600},
                                           Target{"template", &fuzzing::RunTemplate, 4000},
                                           Target{"manifest", &fuzzing::RunManifest, 800},
                                           Target{"image", &fuzzing::RunImage, 400},
                                           Target{"assetpayload", &fuzzing::RunAssetPayload, 400},
                                           Target{"patch", &fuzzing::RunPatch, 300}),
                         [](const auto& info) { return std::string(info.param.seeds); });
