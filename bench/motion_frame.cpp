// Motion per frame: 10,000 position tweens, 1,000 two-layer animators and 1,000 timeline
// directors, each against a
// hand-written loop that moves the same objects the same way, with the heap allocations per
// frame counted (steady state: none expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {
// Counts calls to the operator new below for the whole program, setup included, so its absolute
// value means little. Each benchmark reads it just before and just after its timed loop and uses
// the difference.
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions. GCC flags free() after an inlined
// replaced operator new as a mismatch; here both sides are malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    // Relaxed order is enough because only the total matters; no other memory is published through
    // this counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte: malloc(0) may return null, which would be
    // taken for a failure here and throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// free needs no size, so it is ignored. The standard array forms forward to these replacements, so
// arrays are counted too; over-aligned new has its own functions and is not.
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// One benchmark iteration is one frame over all the objects, so the printed time is per frame: 1
// ms with 10,000 tweens means 100 ns for each.
constexpr int TWEENS = 10000;
constexpr int ANIMATORS = 1000;

// The engine is reset before the objects are created, so every benchmark starts from a fresh one.
// The library may call a benchmark function several times with different iteration counts, which
// is why setup and the closing reset are inside each function.
std::vector<SceneObject*> MakeObjects(int n) {
    Log::ClearSinks();
    Engine::Reset();
    std::vector<SceneObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) objects.push_back(SceneObject::Create("o"));
    return objects;
}

// Call it after the timed loop, when the iteration count is final. The result covers all objects
// together: 600 allocations over 300 iterations give 2 per frame.
void Report(benchmark::State& state, long allocs) {
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// Tweens: each object moves to (10, 5, 0) and back over a second, for ever, linearly.
void BM_Tweens(benchmark::State& state) {
    auto objects = MakeObjects(TWEENS);
    // Endless loops keep every tween running however many iterations the library chooses.
    for (auto* o : objects) TweenLocalMove(o, Vector3(10, 5, 0), 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Engine::Get().StepFrame(1.0 / 60.0);  // starts them; the frame time stays 1/60 s
    // Read after the first frame, so that creating and starting the tweens is not charged to the
    // steady state.
    long before = allocations.load();
    for (auto _ : state) TweenManager::Update();
    Report(state, allocations.load() - before);
    Engine::Reset();
}

// The same motion written by hand.
void BM_TweensByHand(benchmark::State& state) {
    auto objects = MakeObjects(TWEENS);
    struct Move {
        SceneObject* o;
        Vector3 from, to;
        double elapsed;
    };
    std::vector<Move> moves;
    for (auto* o : objects) moves.push_back({o, o->localPosition, Vector3(10, 5, 0), 0});
    long before = allocations.load();
    for (auto _ : state) {
        // No frame is stepped in this benchmark, so a zero frame time is replaced by 1/60 s;
        // otherwise the objects would stand still.
        double dt = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0 / 60.0;
        for (auto& m : moves) {
            m.elapsed += dt;
            // The whole part of the elapsed time numbers the pass, the fraction is the progress in
            // it, and odd passes run backwards. At 1.25 s the pass is 1 and p becomes 0.75, giving
            // (7.5, 3.75, 0); at 2.25 s p is 0.25, giving (2.5, 1.25, 0).
            double loop = std::floor(m.elapsed);
            double p = m.elapsed - loop;
            if (static_cast<long>(loop) % 2 == 1) p = 1 - p;
            m.o->localPosition = Vector3::Lerp(m.from, m.to, static_cast<float>(p));
        }
        // Makes the compiler treat the positions as read each frame, so it cannot drop or merge
        // the writes.
        benchmark::ClobberMemory();
    }
    Report(state, allocations.load() - before);
    Engine::Reset();
}

const char* TWO_LAYERS = R"({
  "clips": [{"name": "bob", "length": 1, "loop": true,
             "curves": [{"property": "localPosition.y", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}]},
            {"name": "sway", "length": 2, "loop": true,
             "curves": [{"property": "localPosition.x", "keys": [[0, -1, 0, 0], [1, 1, 0, 0], [2, -1, 0, 0]]}]}],
  "layers": [{"name": "Base", "states": [{"name": "Bob", "clip": "bob"}]},
             {"name": "Upper", "weight": 0.5, "states": [{"name": "Sway", "clip": "sway"}]}]})";

void BM_Animators(benchmark::State& state) {
    auto objects = MakeObjects(ANIMATORS);
    // Parsed once, and the one controller is given to all the animators.
    AnimatorController* c = AnimatorController::FromJson(TWO_LAYERS, nullptr);
    std::vector<Animator*> animators;
    for (auto* o : objects) {
        auto* a = o->AddComponent<Animator>();
        a->SetController(c);
        animators.push_back(a);
    }
    Engine::Get().StepFrame(1.0 / 60.0);
    long before = allocations.load();
    for (auto _ : state)
        for (auto* a : animators) a->Update(1.0f / 60.0f);
    Report(state, allocations.load() - before);
    Engine::Reset();
}

// The same two curves sampled and blended by hand.
void BM_AnimatorsByHand(benchmark::State& state) {
    auto objects = MakeObjects(ANIMATORS);
    // These keys repeat those in TWO_LAYERS; change both together, or the two benchmarks no longer
    // do the same work.
    AnimationCurve bob({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    AnimationCurve sway({{0, -1, 0, 0}, {1, 1, 0, 0}, {2, -1, 0, 0}});
    std::vector<double> times(objects.size(), 0);
    long before = allocations.load();
    for (auto _ : state) {
        for (size_t i = 0; i < objects.size(); ++i) {
            times[i] += 1.0 / 60.0;
            SceneObject* o = objects[i];
            // The remainder folds the running time into the clip's length, 1 s here and 2 s for
            // the sway: at 3.25 s they are sampled at 0.25 and 1.25.
            o->localPosition.y = bob.Evaluate(static_cast<float>(std::fmod(times[i], 1.0)));
            float x = sway.Evaluate(static_cast<float>(std::fmod(times[i], 2.0)));
            o->localPosition.x = x * 0.5f;  // half weight over the bound value 0
        }
        benchmark::ClobberMemory();
    }
    Report(state, allocations.load() - before);
    Engine::Reset();
}

constexpr int DIRECTORS = 1000;

// Timelines: each director loops a 2 s timeline that shows its object over 0.5..1.5 s, with a
// second track switching a child on and off four times a pass.
const char* BLINK = R"({"duration": 2, "tracks": [
  {"name": "body", "type": "engine.ActivationTrack", "clips": [{"start": 0.5, "duration": 1}]},
  {"name": "lamp", "type": "engine.ActivationTrack", "clips": [
    {"start": 0, "duration": 0.25}, {"start": 0.5, "duration": 0.25}, {"start": 1, "duration": 0.25},
    {"start": 1.5, "duration": 0.25}]}]})";

void BM_Timelines(benchmark::State& state) {
    auto objects = MakeObjects(DIRECTORS);
    TimelineAsset* blink = TimelineAsset::FromJson(BLINK, nullptr);
    std::vector<TimelineDirector*> directors;
    for (auto* o : objects) {
        SceneObject* lamp = SceneObject::Create("lamp", o);
        auto* d = o->AddComponent<TimelineDirector>();
        d->wrapMode = DirectorWrapMode::Loop;
        // Time moves only through the Advance calls below.
        d->timeUpdateMode = DirectorUpdateMode::Manual;
        d->SetAsset(blink);
        // The names must match the track names in BLINK. The body is the object that carries the
        // director, the lamp its child.
        d->SetBinding("body", o);
        d->SetBinding("lamp", lamp);
        d->Play();
        directors.push_back(d);
    }
    Engine::Get().StepFrame(1.0 / 60.0);
    for (auto* d : directors) d->Advance(1.0 / 60.0);  // builds the graphs
    long before = allocations.load();
    for (auto _ : state)
        for (auto* d : directors) d->Advance(1.0 / 60.0);
    Report(state, allocations.load() - before);
    Engine::Reset();
}

// The same switching written by hand.
void BM_TimelinesByHand(benchmark::State& state) {
    auto objects = MakeObjects(DIRECTORS);
    struct Blink {
        SceneObject* body;
        SceneObject* lamp;
        double time;
    };
    std::vector<Blink> blinks;
    for (auto* o : objects) blinks.push_back({o, SceneObject::Create("lamp", o), 0});
    long before = allocations.load();
    for (auto _ : state) {
        for (auto& b : blinks) {
            b.time = std::fmod(b.time + 1.0 / 60.0, 2.0);
            bool body = b.time >= 0.5 && b.time < 1.5;
            // One test covers the four lamp clips, since they start every 0.5 s and last 0.25 s:
            // at 1.6 s the remainder is 0.1 and the lamp is on, at 1.8 s it is 0.3 and off.
            bool lamp = std::fmod(b.time, 0.5) < 0.25;
            // SetActive is called only on a change: about ten calls per object in a pass of 120
            // frames, instead of 240.
            if (b.body->ActiveSelf() != body) b.body->SetActive(body);
            if (b.lamp->ActiveSelf() != lamp) b.lamp->SetActive(lamp);
        }
        benchmark::ClobberMemory();
    }
    Report(state, allocations.load() - before);
    Engine::Reset();
}

}  // namespace

// Benchmarks run in the order registered, so each one prints directly above its hand-written
// counterpart.
BENCHMARK(BM_Tweens);
BENCHMARK(BM_TweensByHand);
BENCHMARK(BM_Animators);
BENCHMARK(BM_AnimatorsByHand);
BENCHMARK(BM_Timelines);
BENCHMARK(BM_TimelinesByHand);

BENCHMARK_MAIN();
