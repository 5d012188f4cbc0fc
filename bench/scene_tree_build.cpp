// Building a tree costs the same per object however deep it grows: a chain of N objects (each
// the child of the one before) against the baseline of N children of one object, in one run.
// Per-object time that stays flat as N doubles shows linear building.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace {
template <bool kChain>
void BM_Build(benchmark::State& state) {
    engine::Log::ClearSinks();
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Reset();
        state.ResumeTiming();
        engine::SceneObject* root = engine::SceneObject::Create("root");
        engine::SceneObject* last = root;
        for (int i = 0; i < n; ++i) {
            engine::SceneObject* o = engine::SceneObject::Create("o", kChain ? last : root);
            o->AddComponent<engine::Image>();
            last = o;
        }
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
}  // namespace

BENCHMARK(BM_Build<true>)->Name("BuildChain")->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build<false>)->Name("BuildFlat")->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
