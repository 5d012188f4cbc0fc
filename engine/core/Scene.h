#pragma once
// Scenes: containers of root scene objects. One scene is active (new objects go there);
// objects marked to survive scene changes live in a scene of their own that never unloads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Component;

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
    // The first active object with this tag (depth first, scene by scene, the survivor scene
    // last), or none; every active object with it, in the same order.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Every component whose type name is `typeName` (full, "engine.Image", or the part after the
    // last dot, "Image") in the loaded scenes and the survivor scene, in the same order: only
    // enabled ones of active objects unless `includeInactive`; none that are being destroyed.
    std::vector<Component*> FindObjectsOfType(std::string_view typeName, bool includeInactive = false) const;
    // The same for a C++ class and the classes derived from it.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(true, [&](SceneObject& o) {
            ForEachComponentOf(o, includeInactive, [&](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            });
        });
        return out;
    }
    // Visits the objects of every loaded scene and the survivor scene, depth first in
    // hierarchy order; `includeInactive` false skips inactive subtrees.
    void ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& fn) const;

private:
    friend class SceneLoadOperation;
    friend class Scene;
    static void ForEachComponentOf(SceneObject& object, bool includeInactive, const std::function<void(Component&)>& fn);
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
