#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScriptBudget.h"
#include "engine/core/Trace.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {
std::unique_ptr<Engine>& Instance() {
    static std::unique_ptr<Engine> instance;
    return instance;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
std::vector<FrameSystem>& Systems() {
    static std::vector<FrameSystem> systems;
    return systems;
}
}  // namespace

Engine& Engine::Get() {
    auto& inst = Instance();
    if (!inst) {
        static bool registered = (RegisterEngineSystems(), true);
        (void)registered;
        inst = std::make_unique<Engine>();
        // By index: a system's first step may not add systems, but Get() may run again inside.
        for (size_t i = 0; i < Systems().size(); ++i) {
            const FrameSystem& s = Systems()[i];
            inst->AddPhaseHook(s.phase, s.stage, s.step);
        }
    }
    return *inst;
}

void Engine::AddSystem(const FrameSystem& system) {
    Systems().push_back(system);
    if (system.reset) AddResetHook(system.reset);
    if (auto& inst = Instance()) inst->AddPhaseHook(system.phase, system.stage, system.step);
}

void Engine::Reset() {
    Shutdown();
    FrameStats::Get().Reset();
    Get();
}

void Engine::Shutdown() {
    auto& inst = Instance();
    if (!inst) return;
    // A hook may make a subsystem register its own hook for the first time: index, don't iterate.
    auto& hooks = ResetHooks();
    // One hook failing (out of memory at shutdown) is logged; the others still run.
    for (size_t i = 0; i < hooks.size(); ++i) {
        try {
            auto hook = hooks[i];
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("shutdown: a subsystem's reset failed: ") + e.what());
        }
    }
    Workers::Drain();
    inst->Teardown();
    inst.reset();
}

int Engine::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
    return static_cast<int>(ResetHooks().size());
}

Engine::Engine()
    : clock_(std::make_unique<ManualClock>()),
      scheduler_(std::make_unique<Scheduler>()),
      scenes_(nullptr) {
    scenes_ = std::make_unique<SceneManager>();
    SetClock(std::make_unique<ManualClock>());
}

// A program that ends without Shutdown still has its scenes here: tear them down while every
// member is alive (the default order would destroy the component list before the objects
// that leave it).
Engine::~Engine() { Teardown(); }

void Engine::Teardown() {
    // Runs while this engine is still the instance: destructors below reach it through Get().
    // Tasks first (their frames may hold handles), then the scenes and their objects.
    scheduler_->Clear();
    operations_.clear();
    scenes_.reset();
    scheduler_->Clear();
    destroyQueue_.clear();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
    // Real time counts from here; the first frame's delta is the time until it runs.
    time_.startReal = clock_->Now() - time_.realtimeSinceStartup;
    time_.lastReal = clock_->Now();
    time_.started = true;
}

void Engine::StepFrame(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(seconds);
    RunFrame();
}

void Engine::AdvanceClock() {
    double now = clock_->Now();
    double unscaled = std::max(0.0, now - time_.lastReal);
    time_.lastReal = now;
    time_.realtimeSinceStartup = now - time_.startReal;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    double game = std::min(unscaled, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = game;
    time_.time += game;
    time_.fixedAccumulator += game;
}

void Engine::RegisterOperation(std::shared_ptr<AsyncOperation> op) { operations_.push_back(std::move(op)); }

void Engine::PollOperations() {
    // Operations registered while polling are polled from the next frame on.
    auto current = std::move(operations_);
    operations_.clear();
    std::vector<std::shared_ptr<AsyncOperation>> keep;
    for (auto& op : current) {
        if (op->IsDone()) continue;  // completed early through WaitForCompletion
        bool done = false;
        try {
            done = op->Poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("operation failed: ") + e.what());
            done = true;
        }
        if (done) {
            op->Complete();
        } else {
            keep.push_back(op);
        }
    }
    keep.insert(keep.end(), std::make_move_iterator(operations_.begin()), std::make_move_iterator(operations_.end()));
    operations_ = std::move(keep);
}

template <class Fn>
void Engine::ForEachComponent(Fn&& fn) {
    // Components added during the pass are appended and wait for the next pass.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || c->IsDestroyPending() || !c->enabledState_) continue;
        EventScope running(c);
        fn(*c);
    }
}

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "Input";
        case FramePhase::Animation: return "Animation";
        case FramePhase::Layout: return "Layout";
        case FramePhase::Meshes: return "Meshes";
        case FramePhase::Render: return "Render";
    }
    return "?";
}

int Engine::AddPhaseHook(FramePhase phase, PhaseStage stage, std::function<void()> hook) {
    addedPhaseHooks_.push_back({nextHookId_, phase, stage, std::move(hook)});
    return nextHookId_++;
}

void Engine::MergeAddedPhaseHooks() {
    if (addedPhaseHooks_.empty()) return;
    auto before = [](const PhaseHook& a, const PhaseHook& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.stage < b.stage;
    };
    for (auto& added : addedPhaseHooks_) {
        if (!added.fn) continue;  // removed before it ever ran
        // After every hook of the same place: equal stages keep the order they were added in.
        auto at = std::upper_bound(phaseHooks_.begin(), phaseHooks_.end(), added, before);
        phaseHooks_.insert(at, std::move(added));
    }
    addedPhaseHooks_.clear();
}

void Engine::RemovePhaseHook(int id) {
    // Only emptied here: a phase may be running over the list right now.
    for (auto& h : addedPhaseHooks_)
        if (h.id == id) h.fn = nullptr;
    for (auto& h : phaseHooks_)
        if (h.id == id) {
            h.fn = nullptr;
            phaseHooksRemoved_ = true;
        }
}

void Engine::RunPhase(FramePhase phase) {
    // Hooks added by a hook wait in addedPhaseHooks_ until the next phase starts.
    MergeAddedPhaseHooks();
    size_t count = phaseHooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (phaseHooks_[i].phase != phase || !phaseHooks_[i].fn) continue;
        auto hook = phaseHooks_[i].fn;  // the hook may remove itself while it runs
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string(FramePhaseName(phase)) + " step failed: " + e.what());
        }
    }
}

void Engine::ReportFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    applicationEvents_.push_back({true, focused});
}

void Engine::ReportPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    applicationEvents_.push_back({false, paused});
}

void Engine::DeliverApplicationEvents() {
    auto events = std::move(applicationEvents_);
    applicationEvents_.clear();
    for (const auto& event : events) {
        ForEachComponent([&event](Component& c) {
            try {
                if (event.isFocus)
                    c.OnApplicationFocus(event.value);
                else
                    c.OnApplicationPause(event.value);
            } catch (const std::exception& e) {
                Log::Error(std::string(event.isFocus ? "OnApplicationFocus" : "OnApplicationPause") + " of " +
                           c.TypeName() + " failed: " + e.what());
            }
        });
    }
}

void Engine::RunFrame() {
    FrameStats& stats = FrameStats::Get();
    stats.BeginFrame(time_.frameCount + 1);
    // Each stage's script calls share one watchdog budget (ScriptBudget.h); none after the frame.
    struct WindowGuard {
        ~WindowGuard() { EndScriptBudgetWindow(); }
    } windowGuard;
    auto BeginStage = [&stats](FrameStage stage) {
        stats.Stage(stage);
        BeginScriptBudgetWindow();
    };
    BeginStage(FrameStage::Input);
    AdvanceClock();
    ++time_.frameCount;
    DeliverApplicationEvents();
    RunPhase(FramePhase::Input);
    BeginStage(FrameStage::Operations);
    PollOperations();
    BeginStage(FrameStage::FixedSteps);

    // A frame runs at most the fixed steps that fit in maximumDeltaTime (at least one): after a
    // long stall, or under a large time scale, physics drops the excess instead of running
    // steps without end.
    int64_t maxSteps = std::max<int64_t>(1, static_cast<int64_t>(time_.maximumDeltaTime / time_.fixedDeltaTime + 1e-9));
    for (int64_t steps = 0; time_.fixedAccumulator + 1e-9 >= time_.fixedDeltaTime; ++steps) {
        if (steps == maxSteps) {
            time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, time_.fixedDeltaTime);
            break;
        }
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedTimeStep = true;
        ForEachComponent([](Component& c) {
            try {
                c.FixedUpdate();
            } catch (const std::exception& e) {
                Log::Error("FixedUpdate of " + c.TypeName() + " failed: " + e.what());
            }
        });
        time_.inFixedTimeStep = false;
    }

    BeginStage(FrameStage::Updates);
    ForEachComponent([](Component& c) {
        if (!c.started_) c.RunStart();
    });
    ForEachComponent([](Component& c) {
        if (!c.started_) return;
        try {
            c.Update();
        } catch (const std::exception& e) {
            Log::Error("Update of " + c.TypeName() + " failed: " + e.what());
        }
    });
    BeginStage(FrameStage::Tasks);
    scheduler_->Step();
    BeginStage(FrameStage::AfterUpdates);
    ForEachComponent([](Component& c) {
        if (!c.started_) return;
        try {
            c.LateUpdate();
        } catch (const std::exception& e) {
            Log::Error("LateUpdate of " + c.TypeName() + " failed: " + e.what());
        }
    });
    for (size_t i = 0; i < frameHooks_.size(); ++i) {
        auto hook = frameHooks_[i].fn;
        if (hook) hook();
    }
    BeginStage(FrameStage::Animation);
    RunPhase(FramePhase::Animation);
    BeginStage(FrameStage::Layout);
    RunPhase(FramePhase::Layout);
    BeginStage(FrameStage::Meshes);
    RunPhase(FramePhase::Meshes);
    if (FrameWanted()) {
        BeginStage(FrameStage::Render);
        RunPhase(FramePhase::Render);
        frameRequested_ = false;
    }
    if (phaseHooksRemoved_) {
        std::erase_if(phaseHooks_, [](const PhaseHook& h) { return !h.fn; });
        phaseHooksRemoved_ = false;
    }
    BeginStage(FrameStage::Destroy);
    ProcessDestroyed();
    stats.EndFrame();
    Trace::FrameDone();
}

int Engine::AddFrameHook(std::function<void()> hook) {
    frameHooks_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(frameHooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::QueueDestroy(Object* object) { destroyQueue_.push_back(Handle<Object>(object)); }

void Engine::DestroyNow(Object* object) {
    if (!object) return;
    if (RunsAnEvent(object)) {
        QueueDestroy(object);
        return;
    }
    object->ReleaseFromOwner();
}

bool Engine::RunsAnEvent(const Object* object) const {
    for (const Component* c : running_) {
        if (c == object) return true;
        for (const SceneObject* o = c->GetSceneObject(); o; o = o->GetParent())
            if (o == object) return true;
    }
    return false;
}

Engine::EventScope::EventScope(const Component* component) { Get().running_.push_back(component); }

Engine::EventScope::~EventScope() { Get().running_.pop_back(); }

void Engine::ProcessDestroyed() {
    // Destruction may destroy more (OnDestroy of a component); loop until the queue is empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue)
            if (Object* o = h.Get()) o->ReleaseFromOwner();
    }
    if (removedComponents_ > 64 && removedComponents_ * 2 > components_.size()) {
        size_t out = 0;
        for (Component* c : components_) {
            if (!c) continue;
            c->registryIndex_ = out;
            components_[out++] = c;
        }
        components_.resize(out);
        removedComponents_ = 0;
    }
}

void Engine::RegisterComponent(Component* component) {
    if (component->registryIndex_ != SIZE_MAX) return;
    component->registryIndex_ = components_.size();
    components_.push_back(component);
}

void Engine::UnregisterComponent(Component* component) {
    size_t i = component->registryIndex_;
    if (i < components_.size() && components_[i] == component) {
        components_[i] = nullptr;
        ++removedComponents_;
    }
    component->registryIndex_ = SIZE_MAX;
}

}  // namespace engine
