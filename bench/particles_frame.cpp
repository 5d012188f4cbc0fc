// Particles per frame: 20 systems of 500 live particles each (rate 500 per second, lifetime
// 1 s, a circle shape, gravity, size and colour over lifetime), stepped and turned into a
// camera's draw list, against a hand-written loop that moves the same number of particles and
// writes the same quads. Counted per frame: heap allocations (steady state: none expected from
// the systems; the draw list keeps its capacity) and batches (draw calls).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions. GCC flags free() after an inlined
// replaced operator new as a mismatch; here both sides are malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr int SYSTEMS = 20;
constexpr int PARTICLES = 500;
constexpr double FRAME = 1.0 / 60.0;

void Report(benchmark::State& state, long allocs, size_t batches) {
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["draw calls"] = static_cast<double>(batches);
}

// What a frame does: 0 steps the systems and builds the draw list, 1 only steps, 2 only builds.
void BM_ParticleSystems(benchmark::State& state) {
    const auto part = state.range(0);
    Log::ClearSinks();
    Engine::Reset();
    for (int i = 0; i < SYSTEMS; ++i) {
        SceneObject* o = SceneObject::Create("fx");
        o->localPosition = {static_cast<float>(i * 10), 0, 0};
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = i;
        ps->maxParticles = PARTICLES;
        ps->rateOverTime = ParticleCurve::Between(PARTICLES, PARTICLES * 1.1f);
        ps->startLifetime = ParticleCurve::Of(1);
        ps->startSpeed = ParticleCurve::Between(1, 3);
        ps->shapeType = ParticleShapeType::Circle;
        ps->gravityModifier = 0.2f;
        ps->sizeOverLifetime = ParticleCurve::Over(AnimationCurve::Linear(0, 1, 1, 0));
        ps->colorOverLifetime.mode = ParticleGradientMode::Gradient;
        ps->colorOverLifetime.gradient = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 0.5f, 0, 0}}};
        ps->SetSortingOrder(i % 2);  // two orders: systems of one order still share one batch
        ps->Play();
    }
    Camera camera = Camera::PixelAligned(1280, 720);
    DrawList list;
    // Two seconds of frames: every pool is full and the draw list has grown to its size.
    for (int i = 0; i < 120; ++i) {
        Engine::Get().StepFrame(FRAME);
        list.Clear();
        AppendRenderers(camera, EVERYTHING_MASK, list);
    }
    long before = allocations.load();
    for (auto _ : state) {
        if (part != 2) UpdateParticleSystems();
        if (part != 1) {
            list.Clear();
            AppendRenderers(camera, EVERYTHING_MASK, list);
        }
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    Report(state, allocations.load() - before, list.Batches().size());
    state.counters["particles"] = static_cast<double>(list.Vertices().size() / 4);
    Engine::Reset();
}

// The same work by hand: move 10,000 particles with gravity, age them, and write one quad each.
void BM_ParticlesByHand(benchmark::State& state) {
    struct P {
        Vector3 position, velocity;
        float age, size;
        Color color;
    };
    std::vector<P> particles(SYSTEMS * PARTICLES);
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i] = {{0, 0, 0}, {std::cos(float(i)), std::sin(float(i)), 0}, float(i % 60) / 60, 1, {1, 1, 1, 1}};
    std::vector<UIVertex> vertices(particles.size() * 4);
    std::vector<uint32_t> indices(particles.size() * 6);
    const auto dt = static_cast<float>(FRAME);
    long before = allocations.load();
    for (auto _ : state) {
        for (size_t i = 0; i < particles.size(); ++i) {
            P& p = particles[i];
            p.age += dt;
            if (p.age >= 1) p = {{0, 0, 0}, p.velocity, 0, 1, {1, 1, 1, 1}};
            p.velocity.y -= 9.81f * 0.2f * dt;
            p.position = p.position + p.velocity * dt;
            p.size = 1 - p.age;
            p.color = Color::Lerp({1, 1, 1, 1}, {1, 0.5f, 0, 0}, p.age);
            const float h = p.size * 0.5f;
            UIVertex* v = &vertices[i * 4];
            v[0] = {p.position + Vector3{-h, -h, 0}, p.color, {0, 0}};
            v[1] = {p.position + Vector3{-h, h, 0}, p.color, {0, 1}};
            v[2] = {p.position + Vector3{h, h, 0}, p.color, {1, 1}};
            v[3] = {p.position + Vector3{h, -h, 0}, p.color, {1, 0}};
            uint32_t* t = &indices[i * 6];
            const auto b = static_cast<uint32_t>(i * 4);
            t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b + 2, t[4] = b + 3, t[5] = b;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations.load() - before, 1);
}

}  // namespace

BENCHMARK(BM_ParticleSystems)->ArgName("part")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
