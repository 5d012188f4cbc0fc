#pragma once
// A regular expression compiled once with PCRE2's 16-bit library and matched against text held
// as 16-bit units, so "." and counted repeats count units the way chat positions do (a
// character outside the basic plane is two units). UTF checking is off: any sequence of units,
// lone surrogates included, is a valid subject.
//
// Every match runs under a match limit. A pattern with nested lazy repeats can take time that
// grows with the square of the text (or worse) on crafted input; when the limit is reached the
// search gives up and reports no further match instead of stalling the frame.
//
// A pattern keeps one match buffer for all its searches: use it from one thread (the main one).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowby {

class TextPattern {
public:
    enum Mode : uint32_t {
        Default = 0,
        SingleLine = 1,  // "." also matches line breaks
    };
    // Backtracking steps allowed per start position of a search.
    static constexpr uint32_t MATCH_LIMIT = 20000;

    struct Match {
        size_t begin = 0;  // unit offsets, end exclusive
        size_t end = 0;
    };

    // Throws std::invalid_argument when the pattern does not compile.
    TextPattern(std::string_view pattern, Mode mode);
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    // The first match starting at or after `from`; none when there is none or the limit was hit.
    std::optional<Match> Find(std::u16string_view text, size_t from = 0) const;
    // The same, also giving the span of every capturing group (groups[i] is group i + 1; a group
    // that took no part in the match is {npos, npos}).
    std::optional<Match> Find(std::u16string_view text, size_t from, std::vector<Match>& groups) const;
    static constexpr size_t npos = std::u16string_view::npos;
    bool IsMatch(std::u16string_view text) const { return Find(text).has_value(); }
    // Every match, left to right, without overlap.
    std::vector<Match> FindAll(std::u16string_view text) const;
    // `text` with every match replaced by `replacement` (taken literally).
    std::u16string Replace(std::u16string_view text, std::u16string_view replacement) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
    std::string source_;
};

}  // namespace Marrowby
