#include "framework/resources/QENScenes.h"

#include "engine/core/Log.h"

namespace Marrowby {

engine::Handle<engine::Scene> QENScenes::Current;

void QENScenes::Online() { Current = engine::Scenes().GetActiveScene(); }

void QENScenes::Active(const std::string& name) {
    auto& scenes = engine::Scenes();
    engine::Scene* current = Current.Get();
    if (current && current->IsLoaded()) {
        if (current->GetName() == name) return;
        // The engine keeps at least one scene: create the new one first, then unload.
    }
    engine::Scene* next = scenes.GetSceneByName(name);
    if (next) {
        // A scene of that name exists already (not the current container): use it. It may be
        // the container an earlier switch of this frame is unloading: keep it after all.
        scenes.CancelUnload(next);
    } else {
        next = scenes.CreateScene(name);
        if (!next) return;
    }
    if (current && current->IsLoaded() && current != next) scenes.UnloadSceneAsync(current);
    Current = next;
    scenes.SetActiveScene(next);
    engine::Log::Info("Current Scene: " + next->GetName());
}

void QENScenes::Delete(const std::string& name) {
    if (engine::Scene* scene = engine::Scenes().GetSceneByName(name)) engine::Scenes().UnloadSceneAsync(scene);
}

float SceneLoader::GetProgress() const {
    float p = progress * 0.7f;
    if (async) p += async->Progress() * 0.3f;
    return p;
}

}  // namespace Marrowby
