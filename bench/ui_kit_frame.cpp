// The UI kit per frame and per call:
//   ListFlingPrefabSource  a 10,000-row looping list whose cells come from a
//                          LoopScrollPrefabSource and go back to it, flung up and down (a fling
//                          every 5 s of frames, coasting in between); one iteration is one
//                          whole engine frame (scroll, list, canvas rebuild)
//   ListFlingSpareCells    baseline: the same list keeping its own spare cells
//   TapGroupTap50          one tap on a 50-tab TapGroup (select, refresh every tab, OnClick)
//   TapByHand50            baseline: the same 50 colour changes and the call written by hand
//   GuideGetTrans200       GUIDE.GetTrans of a path under the last of 200 roots
//   FindByNameMap200       baseline: a hash map from root name to root, then the same child path
// Counters: allocs/frame (heap allocations per iteration, counted by a replaced operator new),
// cells (distinct cells ever filled: the copies made), fills/frame (rows coming into view), newCells (copies made after the first
// screen and the warm-up flings: none expected). The list's own steps allocate nothing once
// warm; what a frame still allocates is the canvas rebuilding its node list after cells were
// switched on and off, the same on both sides.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Startup.h"
#include "framework/ui/GUIDE.h"
#include "framework/ui/LoopScrollPrefabSource.h"
#include "framework/ui/TapGroup.h"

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

constexpr int ROWS = 10000;
constexpr int FLING_FRAMES = 300;  // 5 s at 60 frames per second

void Fresh() {
    Log::ClearSinks();
    Engine::Reset();
    Screen::SetSize(1334, 750);
    Marrowby::InitializeFramework();
}

RectTransform* Place(SceneObject* o, Rect r) {
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return rt;
}

struct List {
    ScrollRect* scroll = nullptr;
    LoopScrollList* list = nullptr;
    std::unordered_set<SceneObject*> cells;
    long fills = 0;
};

// A 400 x 700 view of ROWS rows of 60 with a label-less image each.
void MakeList(List& l, bool withSource) {
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    auto* view = SceneObject::Create("view", canvas->GetSceneObject());
    Place(view, {400, 25, 400, 700});
    view->AddComponent<Image>();
    l.scroll = view->AddComponent<ScrollRect>();
    l.scroll->horizontal = false;
    l.scroll->decelerationRate = 0.5f;
    auto* content = SceneObject::Create("content", view);
    l.scroll->content = Place(content, {0, 0, 400, 700});
    auto* row = SceneObject::Create("row", content);
    Place(row, {0, 0, 400, 60});
    row->AddComponent<Image>()->SetColor({0.3f, 0.4f, 0.6f, 1});
    l.list = view->AddComponent<LoopScrollList>();
    l.list->cellTemplate = row->GetComponent<RectTransform>();
    l.list->cellSize = 60;
    l.list->spacing = 4;
    if (withSource) {
        auto* source = view->AddComponent<Marrowby::LoopScrollPrefabSource>();
        source->Template = row;
        l.list->cellSource = source;
    }
    // Small captures only: the call itself must not allocate.
    l.list->onFillCell = [&l](SceneObject* cell, int index) {
        ++l.fills;
        if (!l.cells.count(cell)) l.cells.insert(cell);
        cell->GetComponent<Image>()->SetColor({0.3f, 0.4f, (index % 10) / 10.0f, 1});
    };
    l.list->SetTotalCount(ROWS);
    // From the middle: a fling each way in turn never reaches an edge.
    l.list->RefillCells(ROWS / 2);
}

void Fling(benchmark::State& state, bool withSource) {
    Fresh();
    List l;
    MakeList(l, withSource);
    // Warm up: one fling each way, so every pool and list has reached its size.
    int frame = 0;
    auto step = [&] {
        if (frame % FLING_FRAMES == 0) l.scroll->SetVelocity({0, (frame / FLING_FRAMES) % 2 == 0 ? 9000.0f : -9000.0f});
        Engine::Get().StepFrame(1.0 / 60.0);
        ++frame;
    };
    for (int i = 0; i < 2 * FLING_FRAMES; ++i) step();
    size_t cellsBefore = l.cells.size();
    long fillsBefore = l.fills;
    long before = allocations.load();
    for (auto _ : state) step();
    long allocs = allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(l.cells.size());
    state.counters["fills/frame"] = static_cast<double>(l.fills - fillsBefore) / static_cast<double>(state.iterations());
    state.counters["newCells"] = static_cast<double>(l.cells.size() - cellsBefore);
    Engine::Reset();
}

void BM_ListFlingPrefabSource(benchmark::State& state) { Fling(state, true); }
void BM_ListFlingSpareCells(benchmark::State& state) { Fling(state, false); }

constexpr int TABS = 50;

void BM_TapGroupTap50(benchmark::State& state) {
    Fresh();
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    auto* row = SceneObject::Create("row", canvas->GetSceneObject());
    auto* group = row->AddComponent<Marrowby::TapGroup>();
    std::vector<Button*> buttons;
    for (int i = 0; i < TABS; ++i) {
        auto* tab = SceneObject::Create("tab", row);
        Place(tab, {float(i) * 20, 0, 20, 20});
        auto* item = tab->AddComponent<Marrowby::TapGroupItemNormal>();
        item->img = tab->AddComponent<Image>();
        item->ImgColor_Selected = {1, 0.5f, 0, 1};
        buttons.push_back(tab->AddComponent<Button>());
        group->Add(item);
    }
    int calls = 0;
    group->OnClick = [&calls](int32_t) { ++calls; };
    group->Restart();
    Engine::Get().StepFrame(1.0 / 60.0);
    int i = 0;
    long before = allocations.load();
    for (auto _ : state) {
        buttons[static_cast<size_t>(i)]->Press();
        i = (i + 7) % TABS;
    }
    state.counters["allocs/tap"] = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(calls);
    Engine::Reset();
}

void BM_TapByHand50(benchmark::State& state) {
    Fresh();
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    std::vector<Image*> images;
    for (int i = 0; i < TABS; ++i) {
        auto* tab = SceneObject::Create("tab", canvas->GetSceneObject());
        images.push_back(tab->AddComponent<Image>());
    }
    int selected = 0, calls = 0;
    std::function<void(int)> onClick = [&calls](int) { ++calls; };
    int i = 0;
    for (auto _ : state) {
        selected = i;
        for (int k = 0; k < TABS; ++k)
            images[static_cast<size_t>(k)]->SetColor(k == selected ? Color{1, 0.5f, 0, 1} : Color{1, 1, 1, 1});
        onClick(selected);
        i = (i + 7) % TABS;
    }
    benchmark::DoNotOptimize(calls);
    Engine::Reset();
}

constexpr int ROOTS = 200;

std::string RootName(int i) { return "Panel" + std::to_string(1000 + i); }

std::vector<SceneObject*> MakeRoots(bool guide) {
    Fresh();
    std::vector<SceneObject*> roots;
    for (int i = 0; i < ROOTS; ++i) {
        auto* root = SceneObject::Create(RootName(i));
        auto* list = SceneObject::Create("List", root);
        for (int k = 0; k < 10; ++k) SceneObject::Create("Item" + std::to_string(k), list);
        if (guide) root->AddComponent<Marrowby::GUIDE>();
        roots.push_back(root);
    }
    Engine::Get().StepFrame(1.0 / 60.0);
    return roots;
}

void BM_GuideGetTrans200(benchmark::State& state) {
    MakeRoots(true);
    const std::string path = RootName(ROOTS - 1) + "/List/Item9";
    for (auto _ : state) benchmark::DoNotOptimize(Marrowby::GUIDE::GetTrans(path));
    if (!Marrowby::GUIDE::GetTrans(path)) state.SkipWithError("not found");
    Engine::Reset();
}

void BM_FindByNameMap200(benchmark::State& state) {
    auto roots = MakeRoots(false);
    std::unordered_map<std::string, SceneObject*> byName;
    for (auto* r : roots) byName[r->GetName()] = r;
    const std::string path = RootName(ROOTS - 1) + "/List/Item9";
    for (auto _ : state) {
        size_t slash = path.find('/');
        auto it = byName.find(path.substr(0, slash));
        benchmark::DoNotOptimize(it == byName.end() ? nullptr : it->second->Find(std::string_view(path).substr(slash + 1)));
    }
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_ListFlingPrefabSource)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_ListFlingSpareCells)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_TapGroupTap50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapByHand50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuideGetTrans200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByNameMap200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
