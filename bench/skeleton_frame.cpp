// Skeletons per frame: 50 skeletons of 60 bones and 40 attachments playing two animations and
// mixing between them, updated, posed and turned into triangles for a camera, with the draw
// calls (batches) their list needs; against a hand-written baseline that poses the same bone
// tree with precomputed angles and writes the same quads, without tracks, curves or skins.
//
// The companion figure: a UI skeleton of 60 bones animating on a canvas, whole engine frames,
// alone and with 15 touch areas following its bones (goal: within 1.2x of alone); and the two
// two-finger recognisers fed a pair of moving fingers (goal: under 2 us a frame). Both count
// heap allocations per frame in steady state (goal: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Gestures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/story/TouchAreaControl.h"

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

namespace {

constexpr int SKELETONS = 50;
constexpr int BONES = 60;
constexpr int ATTACHMENTS = 40;
constexpr float DT = 1.0f / 60.0f;

SpriteAtlas* MakeAtlas() {
    Texture2D* page = Texture2D::Create(64, 16);
    std::vector<Handle<Sprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::Create(page, {static_cast<float>(i * 16), 0, 16, 16}, {0.5f, 0.5f});
        s->SetName("part" + std::to_string(i));
        sprites.emplace_back(s);
    }
    return AssetStore::Add(std::make_unique<SpriteAtlas>(page, std::move(sprites)));
}

// A binary tree of bones; attachments on the last 40; two animations rotating every bone with
// bezier keys and moving a third of them.
std::string FigureJson() {
    std::string bones, slots, skin, rotA, rotB;
    for (int i = 0; i < BONES; ++i) {
        bones += std::string(i ? "," : "") + R"({"name": "b)" + std::to_string(i) + "\"" +
                 (i ? R"(, "parent": "b)" + std::to_string((i - 1) / 2) + "\"" : "") + R"(, "x": 12, "length": 12})";
        const std::string k = std::to_string(i % 7);
        rotA += std::string(i ? "," : "") + "\"b" + std::to_string(i) +
                R"(": {"rotate": [{"time": 0, "angle": -)" + k + R"(, "curve": [0.3, 0, 0.7, 1]}, {"time": 0.5, "angle": )" + k +
                R"(}, {"time": 1, "angle": -)" + k + "}]" +
                (i % 3 == 0 ? R"(, "translate": [{"time": 0, "x": 0}, {"time": 1, "x": 2}])" : "") + "}";
        rotB += std::string(i ? "," : "") + "\"b" + std::to_string(i) + R"(": {"rotate": [{"time": 0, "angle": )" + k +
                R"(}, {"time": 0.8, "angle": -)" + k + "}]}";
    }
    for (int i = 0; i < ATTACHMENTS; ++i) {
        const std::string n = std::to_string(i);
        slots += std::string(i ? "," : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + std::to_string(BONES - ATTACHMENTS + i) +
                 R"(", "attachment": "a)" + n + "\"}";
        skin += std::string(i ? "," : "") + R"("s)" + n + R"(": {"a)" + n + R"(": {"sprite": "part)" + std::to_string(i % 4) +
                R"(", "x": 6, "width": 10, "height": 6}})";
    }
    return R"({"atlas": "bench.atlas", "bones": [)" + bones + R"(], "slots": [)" + slots +
           R"(], "skins": [{"name": "default", "attachments": {)" + skin + R"(}}], "animations": {"a": {"bones": {)" + rotA +
           R"(}}, "b": {"bones": {)" + rotB + "}}}}";
}

std::vector<SkeletonAnimation*> MakeSkeletons() {
    Log::ClearSinks();
    Engine::Reset();
    std::string error;
    auto model = ParseSkeletonJson(FigureJson(), error);
    SkeletonData* data = model ? SkeletonData::Create(model, MakeAtlas(), error) : nullptr;
    if (!data) {
        Log::Error("bench skeleton refused: " + error);
        std::abort();
    }
    std::vector<SkeletonAnimation*> out;
    for (int i = 0; i < SKELETONS; ++i) {
        SceneObject* o = SceneObject::Create("skeleton");
        o->localPosition = {static_cast<float>(i % 10) * 2, static_cast<float>(i / 10) * 2, 0};
        auto* s = o->AddComponent<SkeletonAnimation>();
        s->SetSkeletonDataAsset(data);
        s->Initialize(false);
        s->GetAnimationState()->defaultMix = 0.25f;
        s->GetAnimationState()->SetAnimation(0, "a", true);
        // Staggered, so a share of the skeletons is always mixing.
        s->UpdateBy(static_cast<float>(i) * 0.037f);
        out.push_back(s);
    }
    return out;
}

void BM_SkeletonsUpdateAndMesh(benchmark::State& state) {
    auto skeletons = MakeSkeletons();
    Camera camera;
    DrawList list;
    long frame = 0;
    size_t batches = 0, vertices = 0;
    for (auto _ : state) {
        list.Clear();
        for (size_t i = 0; i < skeletons.size(); ++i) {
            SkeletonAnimation* s = skeletons[i];
            // Every skeleton changes animation once a second (at its own frame), mixing 0.25 s.
            if ((frame + static_cast<long>(i) * 7) % 60 == 0) {
                AnimationState* st = s->GetAnimationState();
                st->SetAnimation(0, st->GetCurrent(0)->AnimationName() == "a" ? "b" : "a", true);
            }
            s->UpdateBy(DT);
            s->AddToDrawList(camera, list);
        }
        ++frame;
        batches = list.Batches().size();
        vertices = list.Vertices().size();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["drawCalls"] = static_cast<double>(batches);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SkeletonsUpdateAndMesh)->Unit(benchmark::kMicrosecond);

// The floor: the same tree posed from precomputed per-frame angles, quads written straight.
void BM_HandPosedBaseline(benchmark::State& state) {
    struct Pose {
        float a, b, c, d, x, y;
    };
    std::vector<Pose> world(BONES);
    Mesh mesh;
    long frame = 0;
    for (auto _ : state) {
        mesh.Clear();
        const float t = static_cast<float>(frame++) * DT;
        for (int s = 0; s < SKELETONS; ++s) {
            for (int i = 0; i < BONES; ++i) {
                const float r = std::sin(t + static_cast<float>(i)) * 0.1f;
                const float cs = std::cos(r), sn = std::sin(r);
                if (i == 0) {
                    world[0] = {cs, -sn, sn, cs, static_cast<float>(s), 0};
                    continue;
                }
                const Pose& p = world[static_cast<size_t>((i - 1) / 2)];
                world[static_cast<size_t>(i)] = {p.a * cs + p.b * sn, -p.a * sn + p.b * cs, p.c * cs + p.d * sn,
                                                 -p.c * sn + p.d * cs, p.a * 12 + p.x, p.c * 12 + p.y};
            }
            for (int k = 0; k < ATTACHMENTS; ++k) {
                const Pose& b = world[static_cast<size_t>(BONES - ATTACHMENTS + k)];
                const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
                const float corners[4][2] = {{1, -3}, {1, 3}, {11, 3}, {11, -3}};
                for (auto& c : corners)
                    mesh.vertices.push_back({{b.a * c[0] + b.b * c[1] + b.x, b.c * c[0] + b.d * c[1] + b.y, 0}, {1, 1, 1, 1}, {0, 0}});
                for (uint32_t v : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.triangles.push_back(base + v);
            }
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_HandPosedBaseline)->Unit(benchmark::kMicrosecond);

// The companion: a figure of the size this program's other skeletons have (60 bones, 40
// attachments), 15 of its bones carrying the names its touch areas use, and an idle turning
// every bone.
const char* const COMPANION_BONES[] = {"left_arm_1", "left_arm_2", "left_hand_1", "right_arm_1", "right_arm_2",
                                       "right_hand_1", "head", "body_1", "body_2", "left_leg_1",
                                       "right_leg_1", "left_leg_2", "right_leg_2", "left_chest", "right_chest"};
constexpr int NAMED = 15;

std::string CompanionBoneName(int i) {
    return i == 0 ? "root" : i <= NAMED ? COMPANION_BONES[i - 1] : "b" + std::to_string(i);
}

std::string CompanionJson() {
    std::string bones, slots, skin, idle;
    for (int i = 0; i < BONES; ++i) {
        const std::string n = CompanionBoneName(i), k = std::to_string(3 + i % 5);
        bones += std::string(i ? "," : "") + R"({"name": ")" + n + "\"" +
                 (i ? R"(, "parent": ")" + CompanionBoneName(i <= NAMED ? 0 : (i - 1) / 2) + "\"" : "") +
                 R"(, "x": 12, "rotation": )" + std::to_string(i * 24 % 360) + R"(, "length": 1.2})";
        idle += std::string(i ? "," : "") + "\"" + n + R"(": {"rotate": [{"time": 0, "angle": -)" + k +
                R"(, "curve": [0.4, 0, 0.6, 1]}, {"time": 1, "angle": )" + k + R"(}, {"time": 2, "angle": -)" + k + "}]}";
    }
    for (int i = 0; i < ATTACHMENTS; ++i) {
        const std::string n = std::to_string(i);
        slots += std::string(i ? "," : "") + R"({"name": "s)" + n + R"(", "bone": ")" +
                 CompanionBoneName(BONES - ATTACHMENTS + i) + R"(", "attachment": "a"})";
        skin += std::string(i ? "," : "") + R"("s)" + n + R"(": {"a": {"sprite": "part)" + std::to_string(i % 4) +
                R"(", "x": 6, "width": 10, "height": 6}})";
    }
    return R"({"atlas": "bench.atlas", "bones": [)" + bones + R"(], "slots": [)" + slots +
           R"(], "skins": [{"name": "default", "attachments": {)" + skin + R"(}}], "animations": {"idle": {"bones": {)" +
           idle + "}}}}";
}

// A fresh engine with the figure idling on an overlay canvas; with `areas`, a touch area for each
// of its 15 bones.
void MakeCompanion(bool areas) {
    Log::ClearSinks();
    Engine::Reset();
    std::string error;
    auto model = ParseSkeletonJson(CompanionJson(), error);
    SkeletonData* data = model ? SkeletonData::Create(model, MakeAtlas(), error) : nullptr;
    if (!data) {
        Log::Error("bench companion refused: " + error);
        std::abort();
    }
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* figure = SceneObject::Create("figure", canvas);
    figure->AddComponent<RectTransform>()->SetSizeDelta({300, 400});
    auto* graphic = figure->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(data);
    graphic->SetStartingAnimation("idle");
    graphic->SetStartingLoop(true);
    graphic->Initialize(false);
    if (areas) {
        auto* control = figure->AddComponent<Marrowby::TouchAreaControl>();
        for (const char* bone : COMPANION_BONES)
            if (!control->CreateTouchArea(bone, 40, 100)) std::abort();
    }
    // Warm: every mesh built, every buffer at its size.
    for (int frame = 0; frame < 120; ++frame) Engine::Get().StepFrame(DT);
}

void CompanionFrames(benchmark::State& state, bool areas) {
    MakeCompanion(areas);
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        Engine::Get().StepFrame(DT);
        ++frames;
    }
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocations.load() - before) / frames : 0;
    Engine::Reset();
}

void BM_CompanionFigureAlone(benchmark::State& state) { CompanionFrames(state, false); }
BENCHMARK(BM_CompanionFigureAlone)->Unit(benchmark::kMicrosecond);

void BM_CompanionWith15TouchAreas(benchmark::State& state) { CompanionFrames(state, true); }
BENCHMARK(BM_CompanionWith15TouchAreas)->Unit(benchmark::kMicrosecond);

// Both recognisers fed the same two fingers, moving apart and turning every frame (the gestures
// restart every 240 frames when the fingers lift).
void BM_TwoFingerGestures(benchmark::State& state) {
    TwistTracker twist;
    PinchTracker pinch;
    Touch touches[2];
    touches[0].fingerId = 1;
    touches[1].fingerId = 2;
    long frame = 0, reports = 0;
    long before = -1;
    for (auto _ : state) {
        const int phaseFrame = static_cast<int>(frame % 240);
        const float t = static_cast<float>(phaseFrame) * 0.01f;
        const float r = 100 + static_cast<float>(phaseFrame);
        const TouchPhase phase = phaseFrame == 0 ? TouchPhase::Began : phaseFrame == 239 ? TouchPhase::Ended : TouchPhase::Moved;
        for (int f = 0; f < 2; ++f) {
            const float side = f == 0 ? -1.0f : 1.0f;
            touches[f].phase = phase;
            touches[f].position = {500 + side * r * std::cos(t), 400 + side * r * std::sin(t)};
        }
        TwistGesture tg;
        PinchGesture pg;
        reports += twist.Step(touches, 2, nullptr, nullptr, tg);
        reports += pinch.Step(touches, 2, nullptr, nullptr, pg);
        benchmark::DoNotOptimize(tg);
        benchmark::DoNotOptimize(pg);
        if (++frame == 240) before = allocations.load();  // counted after the first gesture
    }
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["allocsPerFrame"] = before >= 0 && frame > 240 ? static_cast<double>(allocations.load() - before) / (frame - 240) : 0;
}
BENCHMARK(BM_TwoFingerGestures)->Unit(benchmark::kNanosecond);

}  // namespace

// The engine goes down before the program's statics do (its scenes still hold the skeletons).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Shutdown();
    return 0;
}
