#pragma once
// Small operations on text held as 16-bit units, shared by the chat helpers and the filter.
#include <cstdint>
#include <string>
#include <string_view>

namespace Marrowby::TextUnits {

// UTF-8 to 16-bit units and back (engine/core/Text.h), for code that also sees the engine's
// text element, whose class engine::Text hides the namespace of those helpers.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view units);

inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u < 0xDC00; }

// The first `count` units of `text` (all of it when shorter; none for a count of 0 or less), one
// fewer when the cut would separate the halves of a surrogate pair.
inline std::u16string_view First(std::u16string_view text, int64_t count) {
    if (count <= 0) return {};
    if (static_cast<uint64_t>(count) >= text.size()) return text;
    size_t n = static_cast<size_t>(count);
    if (IsHighSurrogate(text[n - 1])) --n;
    return text.substr(0, n);
}

// `text` with every occurrence of `from` (non-empty) replaced by `to`, left to right.
inline std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
    std::u16string out;
    size_t copied = 0;
    for (size_t at = text.find(from); at != std::u16string_view::npos; at = text.find(from, at + from.size())) {
        out.append(text.substr(copied, at - copied));
        out.append(to);
        copied = at + from.size();
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace Marrowby::TextUnits
