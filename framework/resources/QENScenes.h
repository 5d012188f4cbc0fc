#pragma once
// Scenes as named containers: switch to a new empty scene, unload the previous one; and a
// progress reporter for loading screens.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Marrowby {

struct QENScenes {
    // Takes the engine's active scene as the current container.
    static void Online();
    // Switches the container to a new empty scene `name` (nothing when it is current already).
    static void Active(const std::string& name);
    // Starts unloading the scene called `name` in the background.
    static void Delete(const std::string& name);

private:
    static engine::Handle<engine::Scene> Current;
};

class LoadingProgress {
public:
    virtual ~LoadingProgress() = default;
    virtual float GetProgress() const { return progress; }
    virtual void SetProgress(float value) { progress = value; }

    float progress = 0;
    std::chrono::system_clock::time_point lastUpdateTime = std::chrono::system_clock::now();
};

class SceneLoader : public LoadingProgress {
public:
    SceneLoader() = default;
    explicit SceneLoader(std::shared_ptr<engine::AsyncOperation> operation) : async(std::move(operation)) {}
    void SetAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) { async = std::move(operation); }
    // Script progress counts 70 %, the scene load 30 %.
    float GetProgress() const override;
    bool IsDone() const { return async && async->IsDone(); }

    std::shared_ptr<engine::AsyncOperation> async;
};

}  // namespace Marrowby
