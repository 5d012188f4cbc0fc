#include "framework/text/WordFilter.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Text.h"
#include "framework/text/TextUnits.h"

namespace Marrowby {

namespace {
std::vector<std::u16string> DistinctInOrder(const std::vector<std::string>& list) {
    std::vector<std::u16string> words;
    std::unordered_set<std::u16string> seen;
    for (const std::string& item : list) {
        std::u16string word = engine::Text::ToUtf16(item);
        if (seen.insert(word).second) words.push_back(std::move(word));
    }
    return words;
}
}  // namespace

WordFilter::WordFilter(const std::vector<std::string>& list) : words_(DistinctInOrder(list)), automaton_(words_) {}

std::vector<uint32_t> WordFilter::Found(std::u16string_view text) const {
    std::vector<WordAutomaton::Hit> hits;
    automaton_.FindAll(text, hits);
    std::vector<uint32_t> found;
    found.reserve(hits.size());
    for (const auto& hit : hits) found.push_back(hit.word);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::u16string WordFilter::MaskOneByOne(std::u16string_view text, const std::vector<std::u16string_view>& found) {
    std::u16string current(text);
    for (std::u16string_view word : found) {
        if (!word.empty()) current = TextUnits::ReplaceAll(current, word, MASK);
    }
    return current;
}

// When no found word contains '*', a replacement can never create an occurrence of a later
// word: every later occurrence lies inside a run of original text that no replacement touched.
// So the replacements can be worked out on the original positions: take each found word's
// occurrences left to right, skip those overlapping the previous one taken or a destroyed unit,
// and mark the rest destroyed, with a mask written where each begins.
std::u16string WordFilter::Mask(std::u16string_view text) const {
    std::vector<WordAutomaton::Hit> hits;
    automaton_.FindAll(text, hits);
    if (hits.empty()) return std::u16string(text);
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.word != b.word ? a.word < b.word : a.start < b.start; });

    bool literal = false;
    for (size_t i = 0; i < hits.size() && !literal; ++i) {
        if (i == 0 || hits[i].word != hits[i - 1].word)
            literal = words_[hits[i].word].find(u'*') != std::u16string::npos;
    }
    if (literal) {
        std::vector<std::u16string_view> found;
        for (size_t i = 0; i < hits.size(); ++i) {
            if (i == 0 || hits[i].word != hits[i - 1].word) found.push_back(words_[hits[i].word]);
        }
        return MaskOneByOne(text, found);
    }

    enum : uint8_t { KEPT, DESTROYED, MASK_HERE };  // MASK_HERE: destroyed, a mask written before it
    std::vector<uint8_t> unit(text.size(), KEPT);
    size_t takenEnd = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i == 0 || hits[i].word != hits[i - 1].word) takenEnd = 0;
        size_t start = hits[i].start;
        size_t end = start + words_[hits[i].word].size();
        if (start < takenEnd) continue;
        bool intact = true;
        for (size_t u = start; u < end && intact; ++u) intact = unit[u] == KEPT;
        if (!intact) continue;
        unit[start] = MASK_HERE;
        for (size_t u = start + 1; u < end; ++u) unit[u] = DESTROYED;
        takenEnd = end;
    }
    std::u16string out;
    out.reserve(text.size() + MASK.size());
    for (size_t u = 0; u < text.size(); ++u) {
        if (unit[u] == MASK_HERE) out.append(MASK);
        else if (unit[u] == KEPT) out += text[u];
    }
    return out;
}

}  // namespace Marrowby
