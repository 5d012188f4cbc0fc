/*
 * Keeps the loaded scenes in a list, with one of them active and a survivor scene held outside
 * that list. Load and unload requests change nothing at once: they register an operation, whose
 * Poll counts down and then has FinishLoad alter the list. A scene that leaves has its destroy
 * events run first, and only then are its objects cut loose and deleted. Searches walk the listed
 * scenes in order and the survivor scene last.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
int nextSceneHandle = 1;
}

Scene::Scene(std::string name) : Object(std::move(name)), handle_(nextSceneHandle++) {}

// Deletes leftover roots without running their destroy events; the manager calls DestroyAllObjects
// before it drops a scene.
Scene::~Scene() { roots_.clear(); }

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->GetName() == name) return r.get();
    return nullptr;
}

// RemoveScene deletes this scene, so nothing may use it afterwards. The survivor scene is not in
// the manager's list, so for it the call does nothing.
void Scene::ReleaseFromOwner() { Scenes().RemoveScene(this); }

void Scene::DestroyAllObjects() {
    // The size is read again on each pass because events may add roots; one appended here still
    // gets its destroy events.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunDestroyEvents();
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& r : roots) {
        // A root with neither parent nor scene counts as inactive, so the update clears the active
        // flags of its tree before deletion.
        r->scene_ = nullptr;
        r->UpdateActiveInHierarchy();
    }
    roots.clear();
    loaded_ = false;
}

bool SceneLoadOperation::Poll() {
    // A load starts at 2: the first poll leaves 1 and reports 0.9, the second reaches 0 and
    // finishes. An unload starts at 1 and finishes on its first poll.
    if (--framesLeft_ > 0) {
        SetProgress(0.9f);
        return false;
    }
    Scenes().FinishLoad(*this);
    return true;
}

SceneManager::SceneManager() : survivor_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() {
    // Done here rather than left to the members' destructors, so that destroy events run while the
    // manager's lists still exist.
    for (auto& s : scenes_) s->DestroyAllObjects();
    survivor_->DestroyAllObjects();
}

void SceneManager::RegisterBuilder(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded() || scene == survivor_.get()) return false;
    active_ = scene;
    return true;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    if (GetSceneByName(name)) {
        Log::Error("a scene named " + name + " is already loaded");
        return nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* s = scenes_.back().get();
    if (!active_) active_ = s;
    return s;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation());
    op->name_ = name;
    op->mode_ = mode;
    op->Register();
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->IsLoaded() || scene == survivor_.get() || scenes_.size() < 2) return nullptr;
    auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation());
    op->name_ = scene->GetName();
    op->unload_ = true;
    op->target_ = scene;
    op->framesLeft_ = 1;
    op->Register();
    // The list holds weak pointers and so keeps no operation alive; dropping the expired ones
    // stops it growing with every unload.
    std::erase_if(pendingUnloads_, [](const auto& weak) { return weak.expired(); });
    pendingUnloads_.push_back(op);
    return op;
}

// Marks every pending unload of the scene, since several may have been requested. A marked
// operation still runs to its end, but FinishLoad then leaves the scene alone.
bool SceneManager::CancelUnload(Scene* scene) {
    bool cancelled = false;
    for (auto& weak : pendingUnloads_) {
        auto op = weak.lock();
        if (!op || op->IsDone() || op->cancelled_ || op->target_.Get() != scene) continue;
        op->cancelled_ = true;
        cancelled = true;
    }
    return cancelled;
}

void SceneManager::RemoveScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    // Taken off the list before its events run, so an event that removes the same scene again
    // finds nothing. `owned` keeps the scene alive until the active scene has been replaced below.
    auto owned = std::move(*it);
    scenes_.erase(it);
    owned->DestroyAllObjects();
    if (active_.Get() == scene || !active_) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::FinishLoad(SceneLoadOperation& op) {
    if (op.unload_) {
        // Empty when the scene went away before this operation ran, for instance through a Single
        // load; the unload then just completes.
        Scene* s = op.target_.Get();
        if (s && !op.cancelled_) RemoveScene(s);
        return;
    }
    if (op.mode_ == LoadSceneMode::Single) {
        // The old scenes leave the list before their destroy events run, so lookups from those
        // events no longer find them. `old` holds them all until the last one's events are done.
        // The survivor scene is untouched.
        auto old = std::move(scenes_);
        scenes_.clear();
        active_ = nullptr;
        for (auto& s : old) s->DestroyAllObjects();
    }
    scenes_.push_back(std::make_unique<Scene>(op.name_));
    Scene* scene = scenes_.back().get();
    if (op.mode_ == LoadSceneMode::Single || !active_) active_ = scene;
    auto it = builders_.find(op.name_);
    if (it != builders_.end()) {
        // Objects are built into the new scene, which is active while it is built.
        Handle<Scene> previous = active_;
        active_ = scene;
        it->second(*scene);
        // An additive load gives the active role back, unless the builder removed the previous
        // scene. If none was active before the load, `previous` is already the new scene.
        if (op.mode_ == LoadSceneMode::Additive && previous) active_ = previous;
    }
    for (auto& cb : sceneLoaded) cb(*scene);
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object->GetRoot();
    if (root->scene_ == survivor_.get()) return;
    // Detach clears the active flags without events and AttachTo then runs the activation pass, so
    // the early return above also spares a surviving tree a second pass.
    auto self = root->Detach();
    if (!self) return;
    root->AttachTo(nullptr, survivor_.get(), std::move(self));
}

SceneObject* SceneManager::Find(const std::string& nameOrPath) const {
    auto search = [&](const Scene& scene) -> SceneObject* {
        if (!nameOrPath.empty() && nameOrPath[0] == '/') {
            std::string rest = nameOrPath.substr(1);
            size_t slash = rest.find('/');
            // For "/root/child", `rest` is "root/child" and `slash` is 4, so the root is "root"
            // and the remaining path "child". "/root" has no second slash and gives the root
            // itself.
            SceneObject* root = scene.FindRoot(rest.substr(0, slash));
            if (!root) return nullptr;
            SceneObject* o = slash == std::string::npos ? root : root->Find(rest.substr(slash + 1));
            return o && o->ActiveInHierarchy() ? o : nullptr;
        }
        // Depth first, skipping inactive subtrees.
        std::vector<SceneObject*> stack;
        // Pushed in reverse so that the first root is popped first; children are pushed the same
        // way.
        for (size_t i = scene.Roots().size(); i-- > 0;) stack.push_back(scene.Roots()[i].get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->ActiveSelf()) continue;
            if (o->GetName() == nameOrPath) return o;
            for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->GetChild(i));
        }
        return nullptr;
    };
    for (auto& s : scenes_)
        if (auto* f = search(*s)) return f;
    return search(*survivor_);
}

void SceneManager::ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& fn) const {
    // Stacks kept between calls, one per nesting level (`fn` may walk again): a walk each frame
    // (the renderers a camera draws) makes no heap allocation once they have grown. A deque
    // keeps the outer levels' stacks in place while an inner level adds its own; scenes live on
    // the main thread, and the stacks are never destroyed, as walks may run while the process ends.
    static std::deque<std::vector<SceneObject*>>& stacks = *new std::deque<std::vector<SceneObject*>>();
    // The outermost walk uses stacks[0] and raises this to 1, so a walk started inside `fn` takes
    // stacks[1]. Level lowers it again, even when `fn` throws.
    static size_t depth = 0;
    if (stacks.size() <= depth) stacks.emplace_back();
    std::vector<SceneObject*>& stack = stacks[depth];
    struct Level {
        std::vector<SceneObject*>& stack;
        size_t& depth;
        ~Level() {
            stack.clear();
            --depth;
        }
    } level{stack, ++depth};
    auto visit = [&](const Scene& scene) {
        stack.clear();
        for (size_t i = scene.Roots().size(); i-- > 0;) stack.push_back(scene.Roots()[i].get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!includeInactive && !o->ActiveSelf()) continue;
            // The stack holds plain pointers, so `fn` must not destroy objects still waiting on
            // it. Children are read after the call, so those `fn` adds to this object are visited
            // too.
            fn(*o);
            for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->GetChild(i));
        }
    };
    for (auto& s : scenes_) visit(*s);
    if (survivor_) visit(*survivor_);
}

void SceneManager::ForEachComponentOf(SceneObject& object, bool includeInactive, const std::function<void(Component&)>& fn) {
    for (auto& c : object.Components()) {
        if (c->IsDestroyPending()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        fn(*c);
    }
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject(false, [&](SceneObject& o) {
        // The walk cannot be stopped early, so later matches are ignored to keep the first.
        if (!found && o.CompareTag(tag)) found = &o;
    });
    return found;
}

std::vector<SceneObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObject(false, [&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
    });
    return out;
}

std::vector<Component*> SceneManager::FindObjectsOfType(std::string_view typeName, bool includeInactive) const {
    auto matches = [&](const Component& c) {
        std::string full = c.TypeName();
        if (full == typeName) return true;
        // For "engine.Image" the dot is at 6 and the rest is "Image". Only the last dot counts, so
        // "a.b.Image" matches "Image" but not "b.Image".
        auto dot = full.rfind('.');
        return dot != std::string::npos && std::string_view(full).substr(dot + 1) == typeName;
    };
    std::vector<Component*> out;
    // Inactive objects are always walked; `includeInactive` is applied to each component instead.
    ForEachObject(true, [&](SceneObject& o) {
        ForEachComponentOf(o, includeInactive, [&](Component& c) {
            if (matches(c)) out.push_back(&c);
        });
    });
    return out;
}

SceneManager& Scenes() { return Engine::Get().GetScenes(); }

}  // namespace engine
