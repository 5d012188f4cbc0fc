/*
 * Keeps debug lines in one static buffer; Log shortens the text first, so the engine log and the
 * buffer receive the same line.
 */
#include "framework/boot/QENDebug.h"

#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"

namespace Marrowby {

std::vector<std::string> QENDebug::words;
std::function<void(const std::string&)> QENDebug::onChange;

std::string QENDebug::Bounded(const std::string& word) {
    if (word.size() <= MAX_WORD_BYTES) return word;
    size_t keep = MAX_WORD_BYTES;
    // Never end inside a UTF-8 sequence: back off over its continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
    return word.substr(0, keep) + " ... [" + std::to_string(word.size() - keep) + " bytes cut]";
}

void QENDebug::Log(const std::string& word) {
    BuilderHelper* helper = BuilderHelper::Instance();
    if (!helper || !helper->openDebug) return;
    std::string line = Bounded(word);
    engine::Log::Info(line);
    // Makes room before the push: with 500 lines held, 500 - 500 + 1 = 1 oldest line goes, and the
    // new one restores 500.
    if (words.size() >= MAX_WORDS) words.erase(words.begin(), words.begin() + static_cast<long>(words.size() - MAX_WORDS + 1));
    words.push_back(std::move(line));
}

void QENDebug::Clean() {
    words.clear();
    // Clearing alone would keep the allocated capacity.
    words.shrink_to_fit();
}

}  // namespace Marrowby
