#pragma once
// Fuzz harness of the chat text rules: arbitrary bytes as chat text and as a word list.
// Input: one byte for the clipping count (as a signed number), then the word list (words
// separated by "\n") up to the first 0xFF byte, then the text. Besides running clean under the
// sanitizers, the results must hold: the one-pass word search and masking agree with the
// word-by-word way, clipping a text without tags gives a prefix no longer than the count, and the
// inserted line break is the only change ChatAutoBr makes, and the linear link scan finds the
// link pattern's matches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Text.h"
#include "framework/text/CSTool.h"
#include "framework/text/WordFilter.h"
#include "framework/text/WordsBlockHelper.h"

namespace fuzzing {

inline int RunChatText(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t number = static_cast<int8_t>(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t split = rest.find('\xFF');
    std::string_view listBytes = split == std::string_view::npos ? std::string_view() : rest.substr(0, split);
    std::string text(split == std::string_view::npos ? rest : rest.substr(split + 1));

    std::vector<std::string> list;
    for (size_t from = 0; from <= listBytes.size() && !listBytes.empty();) {
        size_t end = listBytes.find('\n', from);
        if (end == std::string_view::npos) end = listBytes.size();
        list.emplace_back(listBytes.substr(from, end - from));
        from = end + 1;
    }

    // The filter.
    Marrowby::WordFilter filter(list);
    std::u16string units = engine::Text::ToUtf16(text);
    std::vector<std::u16string_view> expectedFound;
    for (const auto& w : filter.Words())
        if (!w.empty() && units.find(w) != std::u16string::npos) expectedFound.push_back(w);
    std::vector<std::u16string_view> found;
    for (uint32_t i : filter.Found(units)) found.push_back(filter.Words()[i]);
    if (found != expectedFound) __builtin_trap();
    if (filter.Contains(units) != !expectedFound.empty()) __builtin_trap();
    if (filter.Mask(units) != Marrowby::WordFilter::MaskOneByOne(units, expectedFound)) __builtin_trap();

    // Clipping and line breaks. Results come back as UTF-8, where a lone surrogate becomes
    // U+FFFD: compare with the text passed through the same conversion.
    auto normal = [](std::u16string_view u) { return engine::Text::ToUtf16(engine::Text::FromUtf16(u)); };
    std::string clipped = Marrowby::CSTool::GetValidChatContent(text, number);
    std::u16string clippedUnits = engine::Text::ToUtf16(clipped);
    std::u16string bounded = normal(units);
    if (bounded.find(u'<') == std::u16string::npos) {
        if (clippedUnits.size() > static_cast<size_t>(number < 0 ? 0 : number)) __builtin_trap();
        if (bounded.compare(0, clippedUnits.size(), clippedUnits) != 0) __builtin_trap();
    }
    std::string broken = Marrowby::CSTool::ChatAutoBr(text, number);
    if (broken != text) {
        std::u16string brokenUnits = engine::Text::ToUtf16(broken);
        std::u16string original = normal(units);
        if (brokenUnits.size() != original.size() + 1) __builtin_trap();
        size_t at = brokenUnits.find(u'\n');
        while (at != std::u16string::npos && brokenUnits.substr(0, at) + brokenUnits.substr(at + 1) != original)
            at = brokenUnits.find(u'\n', at + 1);
        if (at == std::u16string::npos) __builtin_trap();
    }
    Marrowby::CSTool::IsEmoji(text);

    // The link scan finds what the link pattern finds (on texts short enough for the pattern).
    if (units.size() <= 4096) {
        auto scanned = Marrowby::WordsBlockHelper::FindHrefTags(units);
        auto matched = Marrowby::WordsBlockHelper::_inputTagRegex().FindAll(units);
        if (scanned.size() != matched.size()) __builtin_trap();
        for (size_t i = 0; i < scanned.size(); ++i)
            if (scanned[i].begin != matched[i].begin || scanned[i].end != matched[i].end) __builtin_trap();
    }
    return 0;
}

}  // namespace fuzzing
