// The forbidden-word filter: one pass of the automaton over each message against the
// word-by-word way (a substring search for every word of the list, then the replacements),
// with 20,000 CJK and Latin words of 1 to 8 characters on 10,000 chat messages of 5 to 200
// characters. Before timing, both must give the same text for every message. Also the time
// to build the automaton from the list, and its size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Text.h"
#include "framework/text/WordFilter.h"

using Marrowby::WordFilter;

namespace {
constexpr int WORDS = 20000;
constexpr int MESSAGES = 10000;
// Ideographs drawn from the 3,000 most common code points of the block, so words and messages
// share characters the way real chat does.
constexpr char16_t CJK_FIRST = 0x4E00;
constexpr int CJK_COUNT = 3000;

std::mt19937& Rng() {
    static std::mt19937 rng(20240601);
    return rng;
}
char16_t Ideograph() { return static_cast<char16_t>(CJK_FIRST + Rng()() % CJK_COUNT); }
char16_t Lower() { return static_cast<char16_t>(u'a' + Rng()() % 26); }

std::vector<std::string> MakeWords() {
    std::unordered_set<std::u16string> seen;
    std::vector<std::string> words;
    while (words.size() < WORDS) {
        size_t length = 1 + Rng()() % 8;
        bool cjk = Rng()() % 2 == 0;
        std::u16string w;
        for (size_t i = 0; i < length; ++i) w += cjk ? Ideograph() : Lower();
        if (seen.insert(w).second) words.push_back(engine::Text::FromUtf16(w));
    }
    return words;
}

// Messages of ideographs, Latin words in mixed case, digits, spaces and punctuation, now and
// then with a listed word planted in them.
std::vector<std::u16string> MakeMessages(const std::vector<std::string>& words) {
    static const std::u16string punctuation = u" ,.!?，。！？";
    std::vector<std::u16string> messages;
    for (int m = 0; m < MESSAGES; ++m) {
        size_t length = 5 + Rng()() % 196;
        std::u16string text;
        while (text.size() < length) {
            switch (Rng()() % 6) {
                case 0: text += engine::Text::ToUtf16(words[Rng()() % words.size()]); break;
                case 1:
                case 2: text += Ideograph(); break;
                case 3: text += static_cast<char16_t>(Rng()() % 4 ? u'A' + Rng()() % 26 : Lower()); break;
                case 4: text += static_cast<char16_t>(u'0' + Rng()() % 10); break;
                default: text += punctuation[Rng()() % punctuation.size()]; break;
            }
        }
        text.resize(length);
        messages.push_back(std::move(text));
    }
    return messages;
}

struct Data {
    std::vector<std::string> words = MakeWords();
    std::vector<std::u16string> messages = MakeMessages(words);
    WordFilter filter{words};
};
const Data& TheData() {
    static Data data;
    return data;
}

std::u16string WordByWord(const WordFilter& filter, const std::u16string& text) {
    std::vector<std::u16string_view> found;
    for (const auto& w : filter.Words())
        if (!w.empty() && text.find(w) != std::u16string::npos) found.push_back(w);
    return WordFilter::MaskOneByOne(text, found);
}

void BM_FilterOnePass(benchmark::State& state) {
    const Data& d = TheData();
    for (auto _ : state)
        for (const auto& m : d.messages) benchmark::DoNotOptimize(d.filter.Mask(m));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES);
}

void BM_FilterWordByWord(benchmark::State& state) {
    const Data& d = TheData();
    for (auto _ : state)
        for (const auto& m : d.messages) benchmark::DoNotOptimize(WordByWord(d.filter, m));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES);
}

void BM_BuildAutomaton(benchmark::State& state) {
    const Data& d = TheData();
    for (auto _ : state) benchmark::DoNotOptimize(WordFilter(d.words));
    state.counters["nodes"] = static_cast<double>(d.filter.Automaton().NodeCount());
    state.counters["automatonBytes"] = static_cast<double>(d.filter.Automaton().MemoryBytes());
}
}  // namespace

BENCHMARK(BM_FilterOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWordByWord)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildAutomaton)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const Data& d = TheData();
    size_t masked = 0;
    for (const auto& m : d.messages) {
        std::u16string ours = d.filter.Mask(m);
        if (ours != WordByWord(d.filter, m)) {
            std::fprintf(stderr, "different output for the message \"%s\"\n", engine::Text::FromUtf16(m).c_str());
            return EXIT_FAILURE;
        }
        masked += ours != m;
    }
    std::printf("identical output on all %d messages (%zu of them masked)\n", MESSAGES, masked);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
