// The UI rebuild of one frame for a canvas of 2,000 images whose sprites come from 20 textures
// (standing in for atlases), laid out in 20 groups of 100 so that each texture's images are
// consecutive and batch together. Measured: the CPU time of the Layout and Meshes steps (rect
// refresh, mesh rebuild, placing in canvas space, batching into the draw list), without
// submitting to the GPU:
//   MovingFrame  every image moves each frame
//   IdleFrame    the same canvas with nothing changed
//   UnrelatedObjectFrame  the same canvas while an object outside it is created (and the one
//                before destroyed) every frame: nothing the canvas shows changed, so the goal
//                is the idle frame's cost
//   DrawListOnly baseline: appending 2,000 ready quads to a draw list (the batching alone)
// Counters: drawCalls (batches of the canvas's draw list, one draw call each), rebatched lists.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kTextures = 20;
constexpr int kPerTexture = 100;

struct Scene {
    engine::Canvas* canvas = nullptr;
    std::vector<engine::SceneObject*> images;
};

Scene Build() {
    engine::Log::ClearSinks();
    engine::Engine::Reset();
    engine::Screen::SetSize(1334, 750);
    Scene s;
    auto* root = engine::SceneObject::Create("Canvas");
    s.canvas = root->AddComponent<engine::Canvas>();
    for (int t = 0; t < kTextures; ++t) {
        engine::Texture2D* tex = engine::Texture2D::Create(64, 64);
        engine::Sprite* sprite = engine::Sprite::Create(tex, {0, 0, 32, 32}, {0.5f, 0.5f});
        auto* group = engine::SceneObject::Create("group", root);
        auto* groupRect = group->AddComponent<engine::RectTransform>();
        groupRect->SetAnchorMin({0, 0});
        groupRect->SetAnchorMax({1, 1});
        groupRect->SetSizeDelta({0, 0});
        for (int i = 0; i < kPerTexture; ++i) {
            auto* o = engine::SceneObject::Create("image", group);
            auto* rt = o->AddComponent<engine::RectTransform>();
            rt->SetSizeDelta({32, 32});
            rt->SetAnchoredPosition({static_cast<float>((i * 13) % 1200 - 600), static_cast<float>((t * 31 + i * 7) % 700 - 350)});
            o->AddComponent<engine::Image>()->SetSprite(sprite);
            s.images.push_back(o);
        }
    }
    engine::Canvas::ForceUpdateCanvases();
    return s;
}

void Report(benchmark::State& state, const Scene& s) {
    state.counters["drawCalls"] = static_cast<double>(s.canvas->GetDrawList().Batches().size());
    state.counters["rebatched"] = engine::Canvas::LastRebatchCount();
    state.counters["images"] = static_cast<double>(s.images.size());
}

void BM_MovingFrame(benchmark::State& state) {
    Scene s = Build();
    float step = 1;
    for (auto _ : state) {
        step = -step;
        for (auto* o : s.images) o->localPosition.x += step;
        engine::Canvas::ForceUpdateCanvases();
    }
    Report(state, s);
    engine::Engine::Reset();
}

void BM_IdleFrame(benchmark::State& state) {
    Scene s = Build();
    for (auto _ : state) engine::Canvas::ForceUpdateCanvases();
    Report(state, s);
    engine::Engine::Reset();
}

void BM_UnrelatedObjectFrame(benchmark::State& state) {
    Scene s = Build();
    engine::SceneObject* other = nullptr;
    for (auto _ : state) {
        if (other) engine::DestroyImmediate(other);
        other = engine::SceneObject::Create("elsewhere");
        engine::Canvas::ForceUpdateCanvases();
    }
    Report(state, s);
    engine::Engine::Reset();
}

void BM_DrawListOnly(benchmark::State& state) {
    engine::Log::ClearSinks();
    engine::Engine::Reset();
    std::vector<engine::Texture2D*> textures;
    for (int t = 0; t < kTextures; ++t) textures.push_back(engine::Texture2D::Create(64, 64));
    engine::Mesh quad;
    quad.AddQuad({0, 0, 32, 32}, {1, 1, 1, 1});
    engine::DrawList list;
    for (auto _ : state) {
        list.Clear();
        for (int t = 0; t < kTextures; ++t)
            for (int i = 0; i < kPerTexture; ++i) list.AddMesh(quad, {textures[static_cast<size_t>(t)]});
        benchmark::DoNotOptimize(list.Batches().data());
    }
    state.counters["drawCalls"] = static_cast<double>(list.Batches().size());
    engine::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_MovingFrame)->Name("MovingFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Name("IdleFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnrelatedObjectFrame)->Name("UnrelatedObjectFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListOnly)->Name("DrawListOnly")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
