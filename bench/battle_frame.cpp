// Battle presentation per frame: 200 pooled emitters flying back and forth on 60 Hz fixed steps,
// 300 live HUD numbers driven through their state machines (each number that ends is followed
// by a new one) and 12 units whose sorting orders are refreshed, against the same objects moved
// by the engine's tweens. Every iteration is one whole engine frame. Counted per frame: heap
// allocations and units instanced (steady state: none of either once the HUD pool is warm).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Startup.h"
#include "framework/battle/BattleLayout.h"
#include "framework/battle/EffectDriver.h"
#include "framework/battle/Emiter.h"
#include "framework/battle/HudDriver.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions (both sides malloc and free).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace engine;
using Marrowby::EffectDriver;
using Marrowby::Emiter;
using Marrowby::HudDriver;
using Marrowby::HudUnit;
using Marrowby::ZProject;

namespace {

constexpr int EMITTERS = 200;
constexpr int NUMBERS = 300;
constexpr int UNITS = 12;
constexpr double FRAME = 1.0 / 60.0;
const char* EASE = "[[0,0,0,0],[0.5,0.35,1.3,1.3],[1,1,2.4,0]]";

const char* NUMBER_STATES = R"({
  "parameters": [{"name": "JumpType", "type": "Int", "default": -1}, {"name": "Leave", "type": "Bool"}],
  "clips": [{"name": "pop", "length": 0.25, "curves": [{"property": "localScale.x", "keys": [[0, 0.3, 0, 0], [0.25, 1, 0, 0]]},
                                                       {"property": "localScale.y", "keys": [[0, 0.3, 0, 0], [0.25, 1, 0, 0]]}]},
            {"name": "rise", "length": 0.25, "curves": [{"property": "localPosition.y", "keys": [[0, 0, 0, 0], [0.25, 40, 0, 0]]}]}],
  "layers": [{"name": "Base", "defaultState": "Empty", "states": [
    {"name": "Empty", "transitions": [{"to": "Jump0", "conditions": [{"parameter": "JumpType", "mode": "Equals", "threshold": 0}]}]},
    {"name": "Jump0", "clip": "pop", "transitions": [{"to": "Leave0", "conditions": [{"parameter": "Leave", "mode": "If"}]}]},
    {"name": "Leave0", "clip": "rise", "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1}]}]}]})";

// The battle's objects: emitters (a root with a moving part and a bullet), a HUD number
// template, actors the numbers are shown at, and units with a sprite.
struct Field {
    std::vector<Emiter*> emitters;
    SceneObject* numberTemplate = nullptr;
    std::vector<SceneObject*> actors;
    std::vector<ZProject*> units;
    SceneObject* lt = nullptr;
    SceneObject* driverObject = nullptr;
};

Field MakeField() {
    Log::ClearSinks();
    Engine::Reset();
    Marrowby::InitializeFramework();
    Time::SetFixedDeltaTime(FRAME);
    Field f;
    f.driverObject = SceneObject::Create("Drivers");
    for (int i = 0; i < EMITTERS; ++i) {
        auto* o = SceneObject::Create("bolt");
        o->localPosition = {-300, -200 + 2.0f * static_cast<float>(i), 0};
        auto* e = o->AddComponent<Emiter>();
        e->Root = SceneObject::Create("root", o);
        e->bullet = SceneObject::Create("bullet", e->Root.Get());
        e->duration = 0;  // no life countdown: it stays out
        e->trackTime = 1;
        e->SetCurve(EASE);
        f.emitters.push_back(e);
    }
    f.numberTemplate = SceneObject::Create("number");
    f.numberTemplate->AddComponent<HudUnit>();
    auto* animRoot = SceneObject::Create("anim_root", f.numberTemplate);
    animRoot->AddComponent<Animator>()->SetController(AnimatorController::FromJson(NUMBER_STATES, nullptr));
    SceneObject::Create("red", SceneObject::Create("slot", SceneObject::Create("Normal", animRoot)));
    f.numberTemplate->SetActive(false);
    for (int i = 0; i < 10; ++i) f.actors.push_back(SceneObject::Create("actor"));
    f.lt = SceneObject::Create("LT");
    f.lt->localPosition = {0, 300, 0};
    for (int i = 0; i < UNITS; ++i) {
        auto* u = SceneObject::Create("unit");
        u->localPosition = {static_cast<float>(i) * 50 - 300, -static_cast<float>(i) * 20, 0};
        auto* z = u->AddComponent<ZProject>();
        z->renderers.emplace_back(u->AddComponent<SpriteRenderer>());
        f.units.push_back(z);
    }
    return f;
}

void Report(benchmark::State& state, long allocs, long made) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
    state.counters["instanced/frame"] = static_cast<double>(made) / frames;
}

// Ours: pooled emitters flown by their fixed steps (relaunched on arrival), HUD numbers run by
// the driver and their state machines, sorting orders refreshed by ZProject.
void BM_BattleFrame(benchmark::State& state) {
    Field f = MakeField();
    auto* effects = f.driverObject->AddComponent<EffectDriver>();
    auto* hud = SceneObject::Create("Hud")->AddComponent<HudDriver>();
    for (int i = 0; i < EMITTERS; ++i) {
        const std::string name = "bolt" + std::to_string(i);
        effects->CacheEffect(name, f.emitters[static_cast<size_t>(i)]);
        const Vector3 at = f.emitters[static_cast<size_t>(i)]->GetSceneObject()->localPosition;
        auto unit = effects->ShowEffect(name, nullptr, at);
        Emiter* e = unit->EmiterMB.Get();
        // Back and forth between the two sides: each arrival launches the next flight.
        e->onReachCallBack = [e](Vector3 p) { e->Launch({p.x < 0 ? 300.0f : -300.0f, p.y, 0}, {0, 0, 0}, 0); };
        e->Launch({300, at.y, 0}, {0, 0, 0}, 0);
    }
    hud->Init({"Jump0"}, {"Leave0"}, {"Normal"}, f.numberTemplate, NUMBERS + 20);
    int next = 0;
    auto keepNumbers = [&] {
        while (hud->dicUsing.size() < static_cast<size_t>(NUMBERS)) {
            hud->Jump(0, "red", f.actors[static_cast<size_t>(next % 10)], next % 10, next % 3, 0, 0);
            ++next;
        }
    };
    // Warm: the pool filled, every number through at least one whole run.
    for (int frame = 0; frame < NUMBERS + 200; ++frame) {
        Engine::Get().StepFrame(FRAME);
        keepNumbers();
        for (auto* z : f.units) z->Refresh(f.lt);
    }
    const long before = allocations.load();
    const int32_t madeBefore = hud->hudUnit_additive_flag;
    for (auto _ : state) {
        Engine::Get().StepFrame(FRAME);
        keepNumbers();
        for (auto* z : f.units) z->Refresh(f.lt);
    }
    Report(state, allocations.load() - before, hud->hudUnit_additive_flag - madeBefore);
    Engine::Reset();
}

// The baseline: the same objects moved by tweens (the flights eased by the same curve, the
// numbers popping and rising, the units bobbing), in the same frames.
void BM_BattleFrameByTweens(benchmark::State& state) {
    Field f = MakeField();
    AnimationCurve ease;
    {
        auto probe = SceneObject::Create("probe")->AddComponent<Emiter>();
        probe->SetCurve(EASE);
        ease = probe->trackCurve;
    }
    for (auto* e : f.emitters) {
        const Vector3 at = e->GetSceneObject()->localPosition;
        e->SetEnabled(false);
        TweenMove(e->Root.Get(), {300, at.y, 0}, 1)->SetEase(ease).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < NUMBERS; ++i) {
        SceneObject* n = f.numberTemplate->Clone(f.actors[static_cast<size_t>(i % 10)]);
        n->GetComponent<HudUnit>()->SetEnabled(false);
        n->Find("anim_root")->GetComponent<Animator>()->SetEnabled(false);
        n->SetActive(true);
        SceneObject* root = n->Find("anim_root");
        TweenScale(root, {1, 1, 1}, 0.25f)->SetLoops(-1, LoopType::Restart);
        TweenLocalMove(root, {0, 40, 0}, 1.3f)->SetLoops(-1, LoopType::Restart);
    }
    for (auto* z : f.units) TweenMove(z->GetSceneObject(), z->GetSceneObject()->localPosition + Vector3{0, 10, 0}, 0.5f)
                                ->SetLoops(-1, LoopType::Yoyo);
    for (int frame = 0; frame < 60; ++frame) Engine::Get().StepFrame(FRAME);
    const long before = allocations.load();
    for (auto _ : state) Engine::Get().StepFrame(FRAME);
    Report(state, allocations.load() - before, 0);
    Engine::Reset();
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameByTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
