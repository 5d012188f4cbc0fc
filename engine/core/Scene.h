#pragma once
// Scenes: containers of root scene objects. One scene is active (new objects go there);
// objects marked to survive scene changes live in a scene of their own that never unloads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

class Scene : public Object {
public:
    explicit Scene(std::string name);
    ~Scene() override;
    std::string TypeName() const override { return "engine.Scene"; }
    bool IsLoaded() const { return loaded_; }
    int Handle() const { return handle_; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    std::vector<SceneObject*> GetRootObjects() const;
    // Root object with this name, or none.
    SceneObject* FindRoot(const std::string& name) const;

protected:
    void ReleaseFromOwner() override;

private:
    friend class SceneObject;
    friend class SceneManager;
    // OnDisable/OnDestroy for every object, then deletes them.
    void DestroyAllObjects();
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool loaded_ = true;
    int handle_;
};

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
public:
    const std::string& SceneName() const { return name_; }

protected:
    bool Poll() override;

private:
    friend class SceneManager;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int framesLeft_ = 2;
    bool unload_ = false;
    bool cancelled_ = false;  // an unload called off before it ran
    Handle<Scene> target_;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Builds the content of a named scene when it is loaded; other names load empty.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterBuilder(const std::string& name, SceneBuilder builder);

    Scene* GetActiveScene() const { return active_.Get(); }
    bool SetActiveScene(Scene* scene);
    Scene* CreateScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes, the survivor scene excluded.
    size_t SceneCount() const { return scenes_.size(); }
    Scene* GetSceneAt(size_t index) const { return index < scenes_.size() ? scenes_[index].get() : nullptr; }
    // Loads `name` over two frames; Single mode replaces every loaded scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a scene on the next frame; none when the scene is not loaded or is the last one.
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(Scene* scene);
    // Calls off the pending unloads of `scene` (it is wanted again before they ran): the scene
    // and its objects stay. True when one was pending.
    bool CancelUnload(Scene* scene);
    // Moves a root object (or the root of its tree) to the survivor scene.
    void DontDestroyOnLoad(SceneObject* object);
    Scene* SurvivorScene() const { return survivor_.get(); }
    // Called after a scene has been loaded and built.
    std::vector<std::function<void(Scene&)>> sceneLoaded;

    // Finds an active object by name, or by "/root/child" path, in every loaded scene.
    SceneObject* Find(const std::string& nameOrPath) const;

private:
    friend class SceneLoadOperation;
    friend class Scene;
    void FinishLoad(SceneLoadOperation& op);
    void RemoveScene(Scene* scene);
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::weak_ptr<SceneLoadOperation>> pendingUnloads_;
    std::unique_ptr<Scene> survivor_;
    Handle<Scene> active_;
    std::map<std::string, SceneBuilder> builders_;
};

SceneManager& Scenes();

}  // namespace engine
