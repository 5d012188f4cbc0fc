// The cost of the frame statistics: the frame step of a small game screen (a canvas of 200
// images, one of them moving each frame, so layout and meshes run) with the statistics collected
// against the same step with collection off, in one run. Goal: at most 1% more with collection
// on (no overlay drawn).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::RectTransform* BuildScreen() {
    engine::Log::ClearSinks();
    engine::Engine::Reset();
    engine::Screen::SetSize(1334, 750);
    auto* root = engine::SceneObject::Create("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::Texture2D* texture = engine::Texture2D::Create(64, 64);
    engine::Sprite* sprite = engine::Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f});
    engine::RectTransform* moving = nullptr;
    for (int i = 0; i < 200; ++i) {
        auto* o = engine::SceneObject::Create("image", root);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({32, 32});
        rt->SetAnchoredPosition({static_cast<float>(i % 20) * 40, static_cast<float>(i / 20) * 40});
        o->AddComponent<engine::Image>()->SetSprite(sprite);
        moving = rt;
    }
    return moving;
}

void FrameStep(benchmark::State& state, bool collecting) {
    engine::RectTransform* moving = BuildScreen();
    engine::FrameStats::Get().SetCollecting(collecting);
    auto& eng = engine::Engine::Get();
    int64_t frame = 0;
    for (auto _ : state) {
        moving->SetAnchoredPosition({static_cast<float>(frame++ % 100), 0});
        eng.StepFrame(1.0 / 60.0);
    }
    engine::FrameStats::Get().SetCollecting(true);
    engine::Engine::Reset();
}

void BM_FrameStepStatisticsOff(benchmark::State& state) { FrameStep(state, false); }
void BM_FrameStepStatisticsOn(benchmark::State& state) { FrameStep(state, true); }

}  // namespace

BENCHMARK(BM_FrameStepStatisticsOff)->MinTime(1.0);
BENCHMARK(BM_FrameStepStatisticsOn)->MinTime(1.0);
BENCHMARK(BM_FrameStepStatisticsOff)->MinTime(1.0);
BENCHMARK(BM_FrameStepStatisticsOn)->MinTime(1.0);

BENCHMARK_MAIN();
