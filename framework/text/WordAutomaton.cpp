/*
 * Builds the word automaton and runs texts through it. The constructor grows a temporary trie,
 * renumbers it breadth-first, flattens it into arrays and then fills in the fail and output links.
 * Step makes each state change, both in the searches and while the constructor computes fail links
 * from those of shallower nodes. The tables do not change after construction, so a search keeps
 * its state in local variables.
 */
#include "framework/text/WordAutomaton.h"

#include <algorithm>
#include <utility>

namespace Marrowby {

WordAutomaton::WordAutomaton(const std::vector<std::u16string>& words) {
    // The trie, with unsorted child lists while it grows.
    struct Node {
        std::vector<std::pair<char16_t, uint32_t>> children;
        uint32_t output = NONE;
    };
    std::vector<Node> trie(1);
    // Sized for the full list, skipped words included, so that word indexes match the caller's.
    wordLength_.resize(words.size(), 0);
    for (uint32_t w = 0; w < words.size(); ++w) {
        const std::u16string& word = words[w];
        wordLength_[w] = static_cast<uint32_t>(word.size());
        if (word.empty()) continue;
        uint32_t node = 0;
        for (char16_t unit : word) {
            auto& children = trie[node].children;
            auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.first == unit; });
            if (it != children.end()) {
                node = it->second;
            } else {
                uint32_t next = static_cast<uint32_t>(trie.size());
                // The edge is stored before the trie grows, because emplace_back may move the
                // nodes and leave `children` dangling.
                children.emplace_back(unit, next);
                trie.emplace_back();
                node = next;
            }
        }
        if (trie[node].output == NONE) trie[node].output = w;
    }

    // Renumber breadth-first, so a node's fail target (shallower) is always numbered before it.
    std::vector<uint32_t> order{0};
    std::vector<uint32_t> number(trie.size(), 0);
    // `order` is also the queue: it grows while the loop walks it.
    for (size_t i = 0; i < order.size(); ++i) {
        auto& children = trie[order[i]].children;
        // Sorting by unit is what allows the binary search in Child.
        std::sort(children.begin(), children.end());
        for (auto& [unit, child] : children) {
            number[child] = static_cast<uint32_t>(order.size());
            order.push_back(child);
        }
    }
    const size_t count = order.size();
    // Running totals of child counts: nodes with 2, 1 and 0 children give 0, 2, 3, 3, so node 1
    // owns edge 2 only.
    edgeBegin_.assign(count + 1, 0);
    output_.assign(count, NONE);
    for (size_t i = 0; i < count; ++i) {
        const Node& n = trie[order[i]];
        output_[i] = n.output;
        edgeBegin_[i + 1] = edgeBegin_[i] + static_cast<uint32_t>(n.children.size());
        for (auto& [unit, child] : n.children) {
            edgeUnit_.push_back(unit);
            edgeTarget_.push_back(number[child]);
        }
    }
    // Releases the temporary trie before the large root table is allocated.
    trie.clear();
    trie.shrink_to_fit();

    // An entry of 0 means no word starts with that unit, and the search stays at the root.
    root_.assign(65536, 0);
    for (uint32_t e = edgeBegin_[0]; e < edgeBegin_[1]; ++e) root_[edgeUnit_[e]] = edgeTarget_[e];

    fail_.assign(count, 0);
    nextOutput_.assign(count, NONE);
    // For "he" and "she" the nodes are h=1, s=2, he=3, sh=4, she=5. "sh" fails to 1, so "she" gets
    // Step(1, 'e') = 3, the node of "he". Going in ascending order means the links Step follows
    // are already final.
    for (uint32_t node = 0; node < count; ++node) {
        for (uint32_t e = edgeBegin_[node]; e < edgeBegin_[node + 1]; ++e) {
            uint32_t child = edgeTarget_[e];
            // The root's children fail to the root; deeper ones to the longest suffix's child.
            uint32_t f = node == 0 ? 0 : Step(fail_[node], edgeUnit_[e]);
            fail_[child] = f;
            // Skips fail nodes without a word, so a search visits only nodes that yield a hit.
            nextOutput_[child] = output_[f] != NONE ? f : nextOutput_[f];
        }
    }
}

uint32_t WordAutomaton::Child(uint32_t node, char16_t unit) const {
    auto first = edgeUnit_.begin() + edgeBegin_[node];
    auto last = edgeUnit_.begin() + edgeBegin_[node + 1];
    auto it = std::lower_bound(first, last, unit);
    return it != last && *it == unit ? edgeTarget_[it - edgeUnit_.begin()] : NONE;
}

// Tries ever shorter suffixes until one has a child for the unit. Fail links lead to shallower
// nodes, so the loop ends at the root at the latest.
uint32_t WordAutomaton::Step(uint32_t state, char16_t unit) const {
    while (state != 0) {
        uint32_t next = Child(state, unit);
        if (next != NONE) return next;
        state = fail_[state];
    }
    return root_[unit];
}

bool WordAutomaton::ContainsAny(std::u16string_view text) const {
    // A default-constructed automaton has no root table to index, so it must return here.
    if (fail_.empty()) return false;
    uint32_t state = 0;
    for (char16_t unit : text) {
        state = Step(state, unit);
        // The second test catches a word that ends here as a suffix of the current path without
        // being the whole path.
        if (output_[state] != NONE || nextOutput_[state] != NONE) return true;
    }
    return false;
}

void WordAutomaton::FindAll(std::u16string_view text, std::vector<Hit>& hits) const {
    if (fail_.empty()) return;
    uint32_t state = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        state = Step(state, text[i]);
        // For "she" with the words above, state 5 reports "she" at 3 - 3 = 0, then follows its
        // link to node 3 and reports "he" at 3 - 2 = 1.
        for (uint32_t n = output_[state] != NONE ? state : nextOutput_[state]; n != NONE; n = nextOutput_[n]) {
            uint32_t word = output_[n];
            hits.push_back(Hit{word, static_cast<uint32_t>(i + 1 - wordLength_[word])});
        }
    }
}

// Counts capacity, not size, so spare room left by vector growth is included.
size_t WordAutomaton::MemoryBytes() const {
    return root_.capacity() * sizeof(uint32_t) + edgeBegin_.capacity() * sizeof(uint32_t) +
           edgeUnit_.capacity() * sizeof(char16_t) + edgeTarget_.capacity() * sizeof(uint32_t) +
           (fail_.capacity() + output_.capacity() + nextOutput_.capacity() + wordLength_.capacity()) * sizeof(uint32_t);
}

}  // namespace Marrowby
