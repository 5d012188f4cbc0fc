// Building a tree costs the same per object however deep it grows: a chain of N objects (each
// the child of the one before) against the baseline of N children of one object, in one run.
// Per-object time that stays flat as N doubles shows linear building.
//   BuildChain / BuildFlat    N objects with an image each
//   LayoutChain / LayoutFlat  N rectangles with a vertical layout group each, built and laid out
//                             once (the first layout), nested in one chain or side by side
//                             under one group
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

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

engine::SceneObject* AddGroup(engine::SceneObject* parent) {
    engine::SceneObject* o = engine::SceneObject::Create("level", parent);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({10, 10});
    auto* group = o->AddComponent<engine::VerticalLayoutGroup>();
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(true);
    return o;
}

template <bool kChain>
void BM_Layout(benchmark::State& state) {
    engine::Log::ClearSinks();
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Reset();
        state.ResumeTiming();
        engine::SceneObject* root = AddGroup(nullptr);
        root->GetComponent<engine::RectTransform>()->SetSizeDelta({400, 300});
        engine::SceneObject* last = root;
        for (int i = 0; i < n; ++i) last = AddGroup(kChain ? last : root);
        engine::Engine::Get().RunFrame();
        benchmark::DoNotOptimize(last->GetComponent<engine::RectTransform>()->LastRect());
    }
    state.SetItemsProcessed(state.iterations() * n);
    engine::Engine::Reset();
}
}  // namespace

BENCHMARK(BM_Build<true>)->Name("BuildChain")->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build<false>)->Name("BuildFlat")->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout<true>)->Name("LayoutChain")->RangeMultiplier(2)->Range(2000, 16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout<false>)->Name("LayoutFlat")->RangeMultiplier(2)->Range(2000, 16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
