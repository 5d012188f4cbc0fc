/*
 * Compiles a pattern into PCRE2 objects and searches 16-bit text with them, giving results as unit
 * offsets. Every search goes through the two-argument Find, which overwrites the pattern's single
 * match buffer. The overload with groups reads that buffer straight after, before another search
 * can change it. FindAll repeats Find from a moving offset, and Replace rebuilds the text around
 * the spans FindAll returns.
 */
#include "framework/text/TextPattern.h"

// Must be defined before pcre2.h is included: it makes the generic pcre2_ names stand for the
// 16-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Marrowby {

namespace {
// PCRE2 writes its message as zero-terminated 16-bit units, converted here for the log. If it has
// no text for the code, the bare number is used.
std::string ErrorText(int error) {
    PCRE2_UCHAR message[256];
    if (pcre2_get_error_message(error, message, 256) < 0) return fmt::format("error {0}", error);
    std::u16string text;
    for (const PCRE2_UCHAR* p = message; *p; ++p) text += static_cast<char16_t>(*p);
    return engine::Text::FromUtf16(text);
}
}  // namespace

// Owns the three PCRE2 objects. The free functions accept null, so this also cleans up when the
// constructor throws before all of them exist.
struct TextPattern::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_match_data* data = nullptr;
    ~Compiled() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

TextPattern::TextPattern(std::string_view pattern, Mode mode) : compiled_(std::make_unique<Compiled>()), source_(pattern) {
    std::u16string units = engine::Text::ToUtf16(pattern);
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    // Only "\n" is a line break for "." in the default mode, whatever the library was built with.
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
    uint32_t options = (mode & SingleLine) ? PCRE2_DOTALL : 0;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(units.data()), units.size(), options, &error,
                                    &errorOffset, compileContext);
    // Needed only while compiling, and freed before the check below so that the throwing path
    // releases it too.
    pcre2_compile_context_free(compileContext);
    if (!compiled_->code) {
        throw std::invalid_argument(
            fmt::format("pattern {0} does not compile at {1}: {2}", source_, errorOffset, ErrorText(error)));
    }
    // Machine code where the platform has the JIT; the interpreter otherwise (same results).
    pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);
    compiled_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(compiled_->context, MATCH_LIMIT);
    // Sized from the pattern: one offset pair for the whole match and one for each group, so two
    // groups give three pairs.
    compiled_->data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
}

// Defined here because unique_ptr needs the complete Compiled type to delete it.
TextPattern::~TextPattern() = default;

std::optional<TextPattern::Match> TextPattern::Find(std::u16string_view text, size_t from) const {
    // An offset equal to the size is still searched, since a pattern may match the empty end: for
    // a text of 2 units, 2 is tried and 3 is not.
    if (from > text.size()) return std::nullopt;
    int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0,
                         compiled_->data, compiled_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    // Other errors, the match limit among them, are logged, but the caller sees the same result as
    // for no match.
    if (rc < 0) {
        engine::Log::Warning(
            fmt::format("text pattern {0} gave up on a text of {1} units: {2}", source_, text.size(), ErrorText(rc)));
        return std::nullopt;
    }
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->data);
    return Match{ovector[0], ovector[1]};
}

std::optional<TextPattern::Match> TextPattern::Find(std::u16string_view text, size_t from,
                                                    std::vector<Match>& groups) const {
    auto m = Find(text, from);
    // Cleared before the test, so a failed search leaves no groups from an earlier one.
    groups.clear();
    if (!m) return m;
    uint32_t count = pcre2_get_ovector_count(compiled_->data);
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->data);
    // Pair 0 is the whole match, so the groups start at 1.
    for (uint32_t i = 1; i < count; ++i) {
        if (ovector[2 * i] == PCRE2_UNSET) groups.push_back({npos, npos});
        else groups.push_back({ovector[2 * i], ovector[2 * i + 1]});
    }
    // Groups past the last one that took part are not reported by the library: fill them.
    uint32_t total = 0;
    pcre2_pattern_info(compiled_->code, PCRE2_INFO_CAPTURECOUNT, &total);
    while (groups.size() < total) groups.push_back({npos, npos});
    return m;
}

std::vector<TextPattern::Match> TextPattern::FindAll(std::u16string_view text) const {
    std::vector<Match> matches;
    size_t from = 0;
    // Passes the whole text with an offset, not a shortened view, so lookbehind still sees the
    // units before `from`. After an empty match at the end, `from` exceeds the size and Find stops
    // the loop.
    while (auto m = Find(text, from)) {
        matches.push_back(*m);
        // An empty match moves on by one unit so the search always ends.
        from = m->end > m->begin ? m->end : m->end + 1;
    }
    return matches;
}

std::u16string TextPattern::Replace(std::u16string_view text, std::u16string_view replacement) const {
    std::u16string out;
    size_t copied = 0;
    for (const Match& m : FindAll(text)) {
        out.append(text.substr(copied, m.begin - copied));
        out.append(replacement);
        copied = m.end;
    }
    // Copies what follows the last match, or the whole text when nothing matched.
    out.append(text.substr(copied));
    return out;
}

}  // namespace Marrowby
