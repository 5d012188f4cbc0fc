#pragma once
// The engine instance: frame loop, clock, scheduler, scenes, polled operations and the
// end-of-frame destruction list. Tests call Engine::Reset() for a fresh engine.
//
// One frame (RunFrame), in this order:
//   1. clock: real, unscaled and game time advance (game delta capped at maximumDeltaTime)
//   2. input: application focus and pause changes reported since the last frame reach the
//      components (OnApplicationFocus, OnApplicationPause), then the Input phase hooks run
//      (pointer and key events queued by the player)
//   3. polled operations complete (file reads, bundle opens, requests, scene loads)
//   4. fixed steps for the accumulated game time (FixedUpdate), at most maximumDeltaTime's worth
//   5. Start for components that have not started, then Update
//   6. per-frame tasks
//   7. LateUpdate, then the hooks added with AddFrameHook (subsystems that step after the
//      frame's updates: network pumps, loaders)
//   8. Animation phase hooks (timers, tweens, animators, timelines, skeletons, particles)
//   9. UI rebuild: the Layout phase hooks, then the Meshes phase hooks. The UI's mesh step hands
//      each graphic's rebuilt mesh to the mesh-editing components on its object before it is
//      drawn, so a component can change vertices the graphic made.
//  10. Render phase hooks, only when a frame is wanted: a display is attached (a window), or a
//      frame was requested for this one (a screenshot, a capture)
//  11. destruction of what was destroyed during the frame
//
// Inside a phase, hooks run by their stage number (PhaseStage below), lowest first, so the
// order is fixed here and not by which system a program happened to use first:
//   Input:     device input (touches, keys, the pointer), gyroscope, native bridge messages,
//              UI event dispatch, audio pump, microphone feed, frame pacing (due frames)
//   Animation: timers, tweens, animators, timelines, skeletons, particles
//   Layout:    the layout rebuilder, then canvas placement
//   Meshes:    canvas meshes (graphics rebuilt, mesh editors, batches)
//   Render:    drawing
// Hooks of the same stage run in the order they were added.
//
// The phases without a user in engine/core are registration points: the engine folders above
// it (input, animation, UI, rendering) plug their steps in, and engine/core includes none of them.
// A subsystem with process-wide state is a FrameSystem (below), listed once by the engine's top
// (engine/Startup.cpp) and hooked into every engine as it starts; an object with steps of its own
// (the presenter) adds its hooks with AddPhaseHook and removes them when it goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class AsyncOperation;

// The frame's registration points, in the order they run (see the frame above).
enum class FramePhase { Input, Animation, Layout, Meshes, Render };
const char* FramePhaseName(FramePhase phase);

// A hook's place inside its phase (see the stages above); the numbers leave room between them.
enum class PhaseStage : int {
    // Input
    DeviceInput = 100,
    Gyroscope = 110,
    NativeBridge = 120,
    UiEvents = 200,
    AudioPump = 300,
    Microphone = 310,
    FramePacing = 400,
    // Animation
    Timers = 100,
    Tweens = 200,
    Animators = 300,
    Timelines = 400,
    Skeletons = 500,
    Particles = 600,
    // Layout
    LayoutRebuild = 100,
    CanvasPlacement = 200,
    // Meshes
    CanvasMeshes = 100,
    // Render
    Draw = 100,
};

// A subsystem with process-wide state that steps once a frame (timers, tweens, the UI's
// rebuild, the audio pump, ...). Its step is hooked into every engine when the engine starts, at
// its phase and stage, so whether and where it runs never depends on which system a program used
// first; its reset runs on Engine::Reset before anything is deleted (the state belongs to the
// engine being dropped). A step with nothing to do returns at once.
struct FrameSystem {
    FramePhase phase;
    PhaseStage stage;
    void (*step)();
    void (*reset)();  // may be null
};

// Defined by the engine's top (engine/Startup.cpp): adds the engine folders' systems
// (Engine::AddSystem). The first engine of the process calls it before it starts.
void RegisterEngineSystems();

class Engine {
public:
    static Engine& Get();
    // Deletes everything (scenes, tasks, operations, owned assets) and starts a fresh engine.
    static void Reset();
    // Deletes the engine for good (end of the program).
    static void Shutdown();

    Engine();
    ~Engine();

    void SetClock(std::unique_ptr<Clock> clock);
    Clock& GetClock() { return *clock_; }
    // Runs one frame at the clock's current time.
    void RunFrame();
    // Test and --fast helper: advances a manual clock by `seconds` and runs one frame.
    void StepFrame(double seconds);

    TimeState& GetTime() { return time_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    SceneManager& GetScenes() { return *scenes_; }

    void RegisterOperation(std::shared_ptr<AsyncOperation> op);
    size_t PendingOperationCount() const { return operations_.size(); }

    // Subsystem hooks run every frame after LateUpdate; returns an id for RemoveFrameHook.
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Adds a step to a frame phase at `stage`; hooks of one phase run by stage, and in the order
    // they were added within a stage. A hook added while a phase runs joins before the next
    // phase starts, so one added to the running phase first runs in the next frame. Returns an
    // id for RemovePhaseHook.
    int AddPhaseHook(FramePhase phase, PhaseStage stage, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // The Render phase runs while at least one display is attached, and in a frame for which
    // RequestFrame was called (the request is used up by that frame's render).
    void AttachDisplay() { ++displays_; }
    void DetachDisplay() { displays_ = displays_ > 0 ? displays_ - 1 : 0; }
    void RequestFrame() { frameRequested_ = true; }
    bool FrameWanted() const { return displays_ > 0 || frameRequested_; }

    // The player (or a test) reports that the application gained or lost focus, or was paused
    // or resumed. Components hear of each change at the start of the next frame; a report that
    // does not change the state is dropped.
    void ReportFocus(bool focused);
    void ReportPause(bool paused);
    bool IsFocused() const { return focused_; }
    bool IsPaused() const { return paused_; }
    // Called by Reset before anything is deleted (subsystems drop their static state).
    static int AddResetHook(std::function<void()> hook);
    // Hooks `system` into every engine from now on, the current one included.
    static void AddSystem(const FrameSystem& system);

    int targetFrameRate = -1;
    bool neverSleep = false;

    // Marks the component whose life event runs for as long as it lives. DestroyImmediate of
    // that component, or of an object above it, then waits for the end of the frame: the
    // event's code (and what it called, a script callback for one) is still on the stack.
    class EventScope {
    public:
        explicit EventScope(const Component* component);
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;
    };

private:
    friend class Component;
    friend class SceneObject;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    void Teardown();
    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void ProcessDestroyed();
    // True when `object` is, or holds, a component whose life event runs.
    bool RunsAnEvent(const Object* object) const;
    void PollOperations();
    void AdvanceClock();
    template <class Fn>
    void ForEachComponent(Fn&& fn);
    void DeliverApplicationEvents();
    void RunPhase(FramePhase phase);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::shared_ptr<AsyncOperation>> operations_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Component*> components_;  // live components in creation order; null = removed
    std::vector<const Component*> running_;  // components whose life events run, innermost last
    size_t removedComponents_ = 0;
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> frameHooks_;
    struct PhaseHook {
        int id;
        FramePhase phase;
        PhaseStage stage;
        std::function<void()> fn;  // empty once removed; dropped after the frame
    };
    void MergeAddedPhaseHooks();
    std::vector<PhaseHook> phaseHooks_;  // sorted by phase, then stage, then when added
    std::vector<PhaseHook> addedPhaseHooks_;  // added since the last phase started
    bool phaseHooksRemoved_ = false;
    int nextHookId_ = 1;
    int displays_ = 0;
    bool frameRequested_ = false;
    struct ApplicationEvent {
        bool isFocus;  // focus change, else pause change
        bool value;
    };
    std::vector<ApplicationEvent> applicationEvents_;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace engine
