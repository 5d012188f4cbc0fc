#pragma once
// An Aho-Corasick automaton over 16-bit text units: built once from a list of words, it finds
// every occurrence of every word in one pass over a text, whatever the number of words.
//
// Layout: the trie's nodes are numbered in breadth-first order; each node's children sit in one
// shared edge array, sorted by unit, for binary search. The root, which has a child for nearly
// every first character of the list (thousands of CJK ideographs), has a full table instead so
// the most frequent step costs one lookup.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowby {

class WordAutomaton {
public:
    static constexpr uint32_t NONE = UINT32_MAX;

    struct Hit {
        uint32_t word;   // index in the list given to the constructor
        uint32_t start;  // unit offset of the occurrence
    };

    WordAutomaton() = default;
    // `words`: distinct, non-empty words; empty ones are skipped, a repeated word keeps its first
    // index.
    explicit WordAutomaton(const std::vector<std::u16string>& words);

    // Whether any word occurs in `text`.
    bool ContainsAny(std::u16string_view text) const;
    // Appends every occurrence, in order of its end position.
    void FindAll(std::u16string_view text, std::vector<Hit>& hits) const;

    size_t NodeCount() const { return fail_.size(); }
    // Bytes held by the automaton's tables.
    size_t MemoryBytes() const;

private:
    uint32_t Step(uint32_t state, char16_t unit) const;
    uint32_t Child(uint32_t node, char16_t unit) const;  // NONE when absent

    std::vector<uint32_t> root_;        // 65536 entries: the root's transition for every unit
    std::vector<uint32_t> edgeBegin_;   // per node, plus one: range in edgeUnit_/edgeTarget_
    std::vector<char16_t> edgeUnit_;
    std::vector<uint32_t> edgeTarget_;
    std::vector<uint32_t> fail_;        // longest proper suffix that is a trie node
    std::vector<uint32_t> output_;      // word ending at the node, or NONE
    std::vector<uint32_t> nextOutput_;  // nearest node on the fail chain with a word, or NONE
    std::vector<uint32_t> wordLength_;
};

}  // namespace Marrowby
