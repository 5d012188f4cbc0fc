// The platform bridge's hot paths, each beside its baseline:
//   - QR: a 200-character address made into a 512 x 512 code and read back (goal: under 20 ms),
//     against the QR libraries alone on the same text (encode, then read an already drawn image);
//   - capture: a 1334 x 750 capture of a scene camera (render into a new target, read back, an
//     RGB texture and sprite), against the frame's own render of the same scene with its pixels
//     read back as a screenshot does (goal: at most 1.5 times the frame);
//   - answers: 10,000 native answers routed through the bridge to their callbacks (goal: under
//     20 ms), against parsing the same 10,000 texts alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/QRCode.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/NativeBridge.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Presenter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RenderPasses.h"
#include "framework/Startup.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/ShareHelper.h"

using namespace engine;
using Marrowby::SDKCommand;
using Marrowby::SDKManager;
using Marrowby::ShareHelper;

namespace {

const std::string ADDRESS = [] {
    std::string a = "https://play.marrowby.example/invite?from=share&code=";
    while (a.size() < 200) a += char('a' + a.size() % 26);
    return a;
}();

void Fresh() {
    Log::ClearSinks();
    Engine::Reset();
    Marrowby::InitializeFramework();
}

void BM_QR_EncodeAndRead_512(benchmark::State& state) {
    Fresh();
    for (auto _ : state) {
        Sprite* code = ShareHelper::GenQRCode(ADDRESS, 512, 512);
        auto text = ShareHelper::FromQR(code->GetTexture());
        if (!text || *text != ADDRESS) state.SkipWithError("the code did not read back");
        Texture2D* tex = code->GetTexture();
        DestroyImmediate(code);
        DestroyImmediate(tex);
    }
}
BENCHMARK(BM_QR_EncodeAndRead_512)->Unit(benchmark::kMillisecond);

// The libraries alone: encode the matrix, read a code image drawn once beforehand.
void BM_QR_LibrariesOnly(benchmark::State& state) {
    Fresh();
    Sprite* code = ShareHelper::GenQRCode(ADDRESS, 512, 512);
    const std::vector<uint8_t> pixels = code->GetTexture()->Pixels();
    for (auto _ : state) {
        QRCode::Matrix m;
        QRCode::Encode(ADDRESS, {QRCode::ErrorCorrection::L, 4}, m);
        std::string text;
        QRCode::Read(pixels, 512, 512, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_QR_LibrariesOnly)->Unit(benchmark::kMillisecond);

// A scene of 300 sprites under one camera on a 1334 x 750 screen, drawn by an off-screen presenter.
struct Scene {
    std::unique_ptr<Presenter> presenter;
    CameraComponent* camera = nullptr;
    bool Build() {
        Fresh();
        Screen::SetSize(1334, 750);
        presenter = Presenter::Create();
        if (!presenter) return false;
        // What the player's presenter draws: the scene's passes.
        presenter->AddPassProvider([](std::vector<RenderPass>& passes, int w, int h) { CollectRenderPasses(passes, w, h); });
        auto* cam = SceneObject::Create("Camera");
        cam->localPosition = {667, 375, -10};
        camera = cam->AddComponent<CameraComponent>();
        camera->orthographicSize = 375;
        Texture2D* tex = Texture2D::Create(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, {x / 31.0f, y / 31.0f, 0.5f, 1});
        Sprite* sprite = Sprite::Create(tex, {0, 0, 32, 32}, {0.5f, 0.5f});
        for (int i = 0; i < 300; ++i) {
            auto* o = SceneObject::Create("s");
            o->localPosition = {float((i * 37) % 1334), float((i * 53) % 750), 0};
            o->localScale = {3, 3, 1};
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->pixelsPerUnit = 1;
        }
        Engine::Get().StepFrame(1.0 / 60);
        return true;
    }
    ~Scene() {
        presenter.reset();  // before the engine it registered with
        Engine::Reset();
    }
};

void BM_Frame_RenderAndReadBack_1334x750(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no off-screen drawing here");
        return;
    }
    for (auto _ : state) {
        size_t bytes = 0;
        scene.presenter->CaptureNextFrame([&](const CapturedFrame& f) { bytes = f.rgba.size(); });
        Engine::Get().StepFrame(1.0 / 60);
        if (bytes != size_t(1334) * 750 * 4) state.SkipWithError("no frame drawn");
    }
}
BENCHMARK(BM_Frame_RenderAndReadBack_1334x750)->Unit(benchmark::kMillisecond);

void BM_Capture_1334x750(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no off-screen drawing here");
        return;
    }
    for (auto _ : state) {
        Sprite* shot = ShareHelper::Capture(scene.camera, 1334, 750);
        if (!shot) {
            state.SkipWithError("capture failed");
            break;
        }
        Texture2D* tex = shot->GetTexture();
        DestroyImmediate(shot);
        DestroyImmediate(tex);
        Engine::Get().StepFrame(1.0 / 60);  // the same frame around it, without a render
    }
}
BENCHMARK(BM_Capture_1334x750)->Unit(benchmark::kMillisecond);

constexpr int ANSWERS = 10000;

std::vector<std::string> Answers(int firstOpid) {
    std::vector<std::string> texts;
    texts.reserve(ANSWERS);
    for (int i = 0; i < ANSWERS; ++i)
        texts.push_back(R"({"opid":")" + std::to_string(firstOpid + i) +
                        R"(","lifetime":"keep","result":"ok","uid":"10001","name":"player)" + std::to_string(i) + "\"}");
    return texts;
}

void BM_Answers_Routed_10000(benchmark::State& state) {
    Fresh();
    auto* manager = SceneObject::Create("SDK")->AddComponent<SDKManager>();
    long calls = 0;
    for (int i = 0; i < ANSWERS; ++i) {
        SDKCommand cmd;
        cmd.Set("type", "Listen");
        manager->CallNative(cmd, [&calls](const std::string&) { ++calls; });
    }
    const std::vector<std::string> texts = Answers(2);
    for (auto _ : state) {
        for (const std::string& t : texts) NativeBridge::Post(t);
        NativeBridge::DeliverPending();
    }
    if (calls != long(ANSWERS) * long(state.iterations())) state.SkipWithError("answers were lost");
    Engine::Reset();
}
BENCHMARK(BM_Answers_Routed_10000)->Unit(benchmark::kMillisecond);

void BM_Answers_ParseOnly_10000(benchmark::State& state) {
    const std::vector<std::string> texts = Answers(2);
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& t : texts) sum += long(nlohmann::json::parse(t).size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Answers_ParseOnly_10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
