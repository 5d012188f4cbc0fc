#pragma once
// The forbidden-word set and what is done with it: each distinct word once, in the order of its
// first occurrence in the list, with an automaton built from it so a text is searched for every
// word in one pass.
//
// The found words of a text are the non-empty words of the set, in set order, that occur in it.
// Masking replaces, for each found word in order, every occurrence of it in the current text by
// "***"; an occurrence that an earlier replacement destroyed is not replaced.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/WordAutomaton.h"

namespace Marrowby {

class WordFilter {
public:
    static constexpr std::u16string_view MASK = u"***";

    explicit WordFilter(const std::vector<std::string>& list);

    // The set, in order.
    const std::vector<std::u16string>& Words() const { return words_; }
    const WordAutomaton& Automaton() const { return automaton_; }

    bool Contains(std::u16string_view text) const { return automaton_.ContainsAny(text); }
    // Indexes into Words() of the found words, ascending.
    std::vector<uint32_t> Found(std::u16string_view text) const;
    std::u16string Mask(std::u16string_view text) const;

    // Masking done literally, one word after the other with a substring search and replace: the
    // path for found words that contain the mask's own character (a replacement can then make
    // new occurrences), and the reference the fast path is checked against.
    static std::u16string MaskOneByOne(std::u16string_view text, const std::vector<std::u16string_view>& found);

private:
    std::vector<std::u16string> words_;
    WordAutomaton automaton_;
};

}  // namespace Marrowby
