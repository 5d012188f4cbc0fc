// The chat text fuzz harness as a plain test on random inputs, so it runs in every build.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz/ChatTextHarness.h"

TEST(ChatTextFuzzTest, RandomListsAndTextsKeepTheInvariants) {
    std::mt19937 rng(777);
    // Bytes biased toward what matters: tag characters, separators, the mask, parts of
    // multi-byte characters (a CJK ideograph, a character outside the plane) and stray bytes.
    static const std::vector<std::string> pieces = {"<", ">", "[", "]", "#", ":", "|", "-", "1", "*", "a", "b",
                                                    "color=", "</color>", "\n", "\xE4\xBD\xA0", "\xF0\x9F\x98\x80",
                                                    "\xF0\x9F", "\x80", std::string(1, '\0')};
    for (int i = 0; i < 3000; ++i) {
        std::string input(1, static_cast<char>(rng()));
        int words = static_cast<int>(rng() % 6);
        for (int w = 0; w < words; ++w) {
            int len = static_cast<int>(rng() % 3);
            for (int k = 0; k < len; ++k) input += pieces[rng() % pieces.size()];
            input += '\n';
        }
        input += '\xFF';
        int len = static_cast<int>(rng() % 60);
        for (int k = 0; k < len; ++k) input += pieces[rng() % pieces.size()];
        fuzzing::RunChatText(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}
