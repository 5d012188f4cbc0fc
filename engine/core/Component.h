#pragma once
// Components: behaviour attached to a scene object, called by the frame loop.
//
// Life events, in order: Awake (created; deferred until the object is first active in the
// hierarchy), OnEnable (each time it becomes enabled and active), Start (once, before its first
// Update), Update (every frame), LateUpdate (after every frame's updates), FixedUpdate (every
// fixed step), OnDisable (each time it stops being enabled and active), OnDestroy (when deleted,
// at the end of the frame in which Destroy was called). An exception thrown by a life event is
// logged and does not stop the frame.
//
// Application events reach every enabled component of an active object at the start of the
// frame after the change was reported: OnApplicationFocus(focused) when the application gains
// or loses focus, OnApplicationPause(paused) when it is sent to the background or comes back.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class SceneObject;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* GetSceneObject() const { return owner_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a per-frame task that stops when this component is deleted.
    TaskId StartTask(Task task);
    void StopAllTasks();

    // Copy for SceneObject copies. The default copies a type registered in the ComponentRegistry
    // field by field; components that cannot be copied return none (the copy then lacks them
    // and a warning is logged).
    virtual std::unique_ptr<Component> CloneComponent() const;

    std::string TypeName() const override { return "engine.Component"; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // For a component registered as its object's subtree watcher (SceneObject::SetSubtreeWatcher):
    // the shape changed at `where`, its object or one below it. Called from inside the change;
    // it must only take note, never call out.
    virtual void SubtreeChanged(SceneObject& /*where*/) {}

    void ReleaseFromOwner() override;

private:
    friend class SceneObject;
    friend class Engine;
    // Life-event drivers used by SceneObject and the frame loop.
    void BecameActive();
    void BecameInactive();
    void RunStart();
    void RunDestroyEvents();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable called and OnDisable not yet
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace engine
