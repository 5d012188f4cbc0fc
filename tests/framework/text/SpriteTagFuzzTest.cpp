// The sprite tag fuzz harness as a plain test on random inputs, so it runs in every build.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/SpriteTagHarness.h"

TEST(SpriteTagFuzzTest, RandomTextsScanLikeThePattern) {
    std::mt19937 rng(913);
    // Pieces biased toward the tag's own characters, runs of them, line breaks and characters
    // of two, three and four bytes.
    static const std::vector<std::string> pieces = {"[", "<", ">", "]", ">]", "[<", "-", ":", "0", "7", "a", "b",
                                                    "\n", "\xE4\xBD\xA0", "\xF0\x9F\x98\x80", "[-1<", "[<x>]"};
    for (int i = 0; i < 5000; ++i) {
        std::string input;
        int len = static_cast<int>(rng() % 40);
        for (int k = 0; k < len; ++k) input += pieces[rng() % pieces.size()];
        fuzzing::RunSpriteTags(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}
