// The asset loader's per-frame step costs what is in flight, not what is loaded: a frame with
// 10,000 idle loaded assets against a frame with none, in one run.
#include <benchmark/benchmark.h>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

using namespace Marrowby;

namespace {
void SetUpLoader(int assets) {
    engine::Log::ClearSinks();
    engine::Engine::Reset();
    ResourceManager::Clean();
    SRC::Clean();
    ResourceManager* rm = ResourceManager::Instance();
    for (int i = 0; i < assets; ++i) rm->AddAsset("Generated/asset" + std::to_string(i), engine::Texture2D::Create(1, 1));
}

void BM_FrameStep(benchmark::State& state) {
    SetUpLoader(static_cast<int>(state.range(0)));
    auto& eng = engine::Engine::Get();
    for (auto _ : state) eng.StepFrame(1.0 / 60.0);
    state.counters["loaded"] = static_cast<double>(ResourceManager::LoadedCount());
    engine::Engine::Reset();
    ResourceManager::Clean();
}
}  // namespace

BENCHMARK(BM_FrameStep)->Arg(0)->Arg(10000);

BENCHMARK_MAIN();
