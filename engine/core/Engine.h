#pragma once
// The engine instance: frame loop, clock, scheduler, scenes, polled operations and the
// end-of-frame destruction list. Tests call Engine::Reset() for a fresh engine.
//
// One frame (RunFrame):
//   1. clock: real, unscaled and game time advance (game delta capped at maximumDeltaTime)
//   2. polled operations complete (file reads, bundle opens, requests, scene loads)
//   3. fixed steps for the accumulated game time (FixedUpdate), at most maximumDeltaTime's worth
//   4. Start for components that have not started, then Update
//   5. per-frame tasks
//   6. LateUpdate
//   7. per-frame hooks registered by subsystems (after the frame's updates)
//   8. destruction of what was destroyed during the frame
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
    // Called by Reset before anything is deleted (subsystems drop their static state).
    static int AddResetHook(std::function<void()> hook);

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
    int nextHookId_ = 1;
};

}  // namespace engine
