#pragma once
// The on-screen debug log buffer, filled only while BuilderHelper.openDebug is set.
//
// Both the lines and the buffer are bounded, so a huge server text or a long run cannot grow the
// log without end: a text longer than MAX_WORD_BYTES is cut (at a character boundary) and ends
// with a marker that says how much was cut; the buffer keeps the last MAX_WORDS lines.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Marrowby {

struct QENDebug {
    static constexpr size_t MAX_WORD_BYTES = 2048;
    static constexpr size_t MAX_WORDS = 500;

    static std::vector<std::string> words;
    // Slot for scripts; the host never raises it.
    static std::function<void(const std::string&)> onChange;
    static void Log(const std::string& word);
    static void Clean();
    // `word` cut to MAX_WORD_BYTES with the cut marker, or unchanged when it fits.
    static std::string Bounded(const std::string& word);
};

}  // namespace Marrowby
