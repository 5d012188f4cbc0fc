// Story presentation per frame:
// - 200 dialogue boxes revealing 2,000-character lines, a whole frame each iteration, against the
//   same boxes showing their text statically; from frame 10 and from frame 600 of the reveal.
//   The typewriters' own work is the difference between the two (goal: under 0.3 ms per frame,
//   the same at frame 600 as at frame 10).
// - TransToVerticalText of 20,000 characters against converting the same text to 16-bit units
//   and back (goal: under 2 ms).
// - A TimelinePlayer with 1,000 fired frame events and 20 event tracks of 50 slots, one frame
//   each iteration, against the same director evaluated by hand (goal: under 50 µs per frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Startup.h"
#include "framework/story/EventTrigger.h"
#include "framework/story/StoryText.h"
#include "framework/story/TimelinePlayer.h"
#include "framework/story/TypeWriter.h"
#include "framework/story/VTypeWriter.h"

using namespace engine;
using namespace Marrowby;

namespace {

constexpr int BOXES = 200;
constexpr double FRAME = 1.0 / 60.0;

// 2,000 characters of Chinese and Latin text.
std::string LongLine() {
    std::string line;
    while (StoryText::ToUtf16(line).size() < 2000) line += "旅人你好，Hello traveller! ";
    return StoryText::FromUtf16(StoryText::ToUtf16(line).substr(0, 2000));
}

void Fresh() {
    Log::ClearSinks();
    Engine::Reset();
    InitializeFramework();
}

// A canvas "GUIContainer" with 200 boxes: a line text 600 wide, two masks and, when `typing`, a
// typewriter revealing the line at 100 px/s; otherwise the line is set once. Without `masks` the
// typewriters move no masks: what is left is their own work.
void MakeBoxes(bool typing, bool masks) {
    Fresh();
    SceneObject* root = SceneObject::Create("GUIContainer");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->referenceResolution = {1334, 750};
    const std::string line = LongLine();
    for (int i = 0; i < BOXES; ++i) {
        SceneObject* box = SceneObject::Create("Box", root);
        box->AddComponent<RectTransform>()->SetSizeDelta({640, 200});
        box->AddComponent<Image>();
        box->AddComponent<Button>();
        SceneObject* textObject = SceneObject::Create("Line", box);
        textObject->AddComponent<RectTransform>()->SetSizeDelta({600, 160});
        auto* text = textObject->AddComponent<Text>();
        text->SetFontSize(20);
        SceneObject* v = SceneObject::Create("VMask", box);
        auto* vmask = v->AddComponent<RectTransform>();
        SceneObject* h = SceneObject::Create("HMask", box);
        h->AddComponent<RectTransform>();
        auto* hmask = h->AddComponent<Image>();
        hmask->SetType(Image::Type::Filled);
        hmask->SetFillMethod(Image::FillMethod::Horizontal);
        if (!typing) {
            text->SetText(line);
            continue;
        }
        auto* tw = box->AddComponent<TypeWriter>();
        tw->text = text;
        tw->next = SceneObject::Create("Next", box);
        tw->content = box;
        if (masks) {
            tw->VMask = vmask;
            tw->HMask = hmask;
        }
        tw->showName = text;  // the name shows then the line replaces it
        tw->SetSpeed(100);
        tw->PlayString("", line, 0);
    }
}

// typing 0: static text; 1: typewriters moving their masks; 2: typewriters without masks.
void BM_DialogueBoxes(benchmark::State& state) {
    const bool typing = state.range(0) != 0;
    MakeBoxes(typing, state.range(0) == 1);
    for (int64_t i = 0; i < state.range(1); ++i) Engine::Get().StepFrame(FRAME);
    for (auto _ : state) Engine::Get().StepFrame(FRAME);
    Engine::Reset();
}
BENCHMARK(BM_DialogueBoxes)
    ->ArgsProduct({{0, 1, 2}, {10, 600}})
    ->ArgNames({"typing", "fromFrame"})
    ->Unit(benchmark::kMillisecond);

// 20,000 characters in lines of 40: 500 columns of 40 rows.
std::string PoemText() {
    std::string text;
    const std::string row = "床前明月光疑是地上霜举头望明月低头思故乡abcdefghijklmnopqrst";
    for (int i = 0; i < 500; ++i) {
        if (i) text += "\n";
        text += row;
    }
    return text;
}

void BM_TransToVerticalText(benchmark::State& state) {
    Fresh();
    auto* v = SceneObject::Create("v")->AddComponent<VTypeWriter>();
    const std::string text = PoemText();
    for (auto _ : state) benchmark::DoNotOptimize(v->TransToVerticalText(text, false));
    state.SetItemsProcessed(state.iterations() * 20000);
    Engine::Reset();
}
BENCHMARK(BM_TransToVerticalText)->Unit(benchmark::kMillisecond);

void BM_TextToUnitsAndBack(benchmark::State& state) {
    const std::string text = PoemText();
    for (auto _ : state) benchmark::DoNotOptimize(StoryText::FromUtf16(StoryText::ToUtf16(text)));
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_TextToUnitsAndBack)->Unit(benchmark::kMillisecond);

// 20 event tracks of 50 slots, one a second, on a 60 s timeline.
std::string EventTimeline() {
    std::string json = R"({"duration": 60, "tracks": [)";
    for (int t = 0; t < 20; ++t) {
        if (t) json += ",";
        json += R"({"name": "events)" + std::to_string(t) + R"(", "type": "Marrowby.LuaEventTrack", "clips": [)";
        for (int s = 0; s < 50; ++s) {
            if (s) json += ",";
            json += R"({"start": )" + std::to_string(s) + R"(, "duration": 0.5, "fields": {"eventIds": [1, 2]}})";
        }
        json += "]}";
    }
    return json + "]}";
}

TimelineDirector* MakeStage(bool player) {
    Fresh();
    SceneObject* stage = SceneObject::Create("stage");
    stage->SetActive(false);
    auto* director = stage->AddComponent<TimelineDirector>();
    director->playOnAwake = false;
    director->timeUpdateMode = DirectorUpdateMode::Manual;
    director->SetAsset(TimelineAsset::FromJson(EventTimeline(), nullptr));
    auto* relay = stage->AddComponent<LuaEventRelay>();
    static int heard = 0;
    relay->TriggerEvent->AddListener([](int32_t, int32_t) { ++heard; });
    for (int t = 0; t < 20; ++t) director->SetBinding("events" + std::to_string(t), stage);
    if (player) {
        auto* p = stage->AddComponent<TimelinePlayer>();
        for (int i = 0; i < 1000; ++i) p->AddEvent(0, i);
    }
    stage->SetActive(true);
    Engine::Get().StepFrame(FRAME);  // the frame events fire
    return director;
}

void BM_TimelinePlayerFrame(benchmark::State& state) {
    MakeStage(true);
    for (auto _ : state) Engine::Get().StepFrame(FRAME);
    Engine::Reset();
}
BENCHMARK(BM_TimelinePlayerFrame)->Unit(benchmark::kMicrosecond);

// The same director moved and evaluated by hand in an otherwise equal frame.
void BM_DirectorByHandFrame(benchmark::State& state) {
    TimelineDirector* director = MakeStage(false);
    for (auto _ : state) {
        director->SetTime(director->GetTime() + FRAME);
        director->Evaluate();
        Engine::Get().StepFrame(FRAME);
    }
    Engine::Reset();
}
BENCHMARK(BM_DirectorByHandFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
