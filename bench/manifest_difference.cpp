// Difference of two 100,000-entry manifests: the indexed MakeDifference against the
// list-against-list scan its rules describe literally, in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCMain.h"

using namespace Marrowby;

namespace {
SRCMain MakeManifest(int count, int changedEvery) {
    SRCMain m;
    m.entries->reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string md5 = "md5-" + std::to_string(i);
        if (changedEvery > 0 && i % changedEvery == 0) md5 += "-new";
        m.entries->push_back({"resources/bundle_" + std::to_string(i), 1000 + i, md5, static_cast<uint32_t>(i)});
    }
    return m;
}

// The literal reading: every target entry against every current entry.
std::shared_ptr<SRCMain> ScanDifference(const SRCMain& current, const SRCMain& target) {
    auto result = std::make_shared<SRCMain>();
    result->version = target.version;
    for (const auto& t : *target.entries) {
        bool found = false;
        for (const auto& c : *current.entries)
            if (c.SameFile(t)) {
                found = true;
                break;
            }
        if (!found) result->entries->push_back(t);
    }
    return result;
}

void BM_IndexedDifference(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    SRCMain current = MakeManifest(n, 0);
    SRCMain target = MakeManifest(n, 10);
    for (auto _ : state) benchmark::DoNotOptimize(GameUtility::MakeDifference(current, target));
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScanDifference(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    SRCMain current = MakeManifest(n, 0);
    SRCMain target = MakeManifest(n, 10);
    for (auto _ : state) benchmark::DoNotOptimize(ScanDifference(current, target));
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(BM_IndexedDifference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The scan is quadratic: 100,000 entries take minutes, so it is measured on smaller lists and
// its growth shows what 100,000 would cost.
BENCHMARK(BM_ScanDifference)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
