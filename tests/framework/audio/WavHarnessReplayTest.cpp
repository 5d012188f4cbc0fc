// The WAV fuzz harness as a plain test: WAV files of every layout the readers take, and
// deterministic mutations of them (bit flips, extreme bytes in the header, cuts, inserted
// bytes), so every build checks both readers' invariants on hostile input.
#include <gtest/gtest.h>

#include <random>

#include "fuzz/WavHarness.h"
#include "../../engine/audio/AudioTestSupport.h"

namespace {

TEST(WavHarnessReplayTest, MutatedFilesKeepTheInvariants) {
    using audiotest::Wav;
    const std::vector<float> values = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 1.0f, 0.1f, -0.1f};
    const std::vector<std::vector<uint8_t>> seeds = {
        Wav({1, 1, 8000, 16}, values), Wav({1, 2, 44100, 24}, values), Wav({3, 2, 48000, 32}, values),
        Wav({1, 1, 22050, 8}, values), Wav({1, 1, 8000, 32}, values)};
    std::mt19937 rng(20240611);
    const uint8_t extremes[] = {0x00, 0xff, 0x7f, 0x80, 0x01, 0xfe};
    for (const auto& seed : seeds) {
        ASSERT_EQ(fuzzing::RunWav(seed.data(), seed.size()), 0);
        for (int i = 0; i < 2000; ++i) {
            std::vector<uint8_t> bytes = seed;
            for (int edit = 0, edits = 1 + static_cast<int>(rng() % 4); edit < edits && !bytes.empty(); ++edit) {
                // Most edits land in the 44-byte header, where the sizes are.
                size_t at = rng() % 4 ? rng() % std::min<size_t>(bytes.size(), 48) : rng() % bytes.size();
                switch (rng() % 4) {
                    case 0: bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                    case 1: bytes[at] = extremes[rng() % std::size(extremes)]; break;
                    case 2: bytes.resize(at); break;
                    default: bytes.insert(bytes.begin() + static_cast<long>(at), 1 + rng() % 8, static_cast<uint8_t>(rng())); break;
                }
            }
            fuzzing::RunWav(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
