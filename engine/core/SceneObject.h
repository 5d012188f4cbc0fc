#pragma once
// Scene objects: named, activatable nodes of a scene with a transform, ordered children and
// components. A root object is owned by its scene, a child by its parent.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

// Suffix the engine appends to the name of a copied object.
inline constexpr std::string_view CLONE_SUFFIX = "(Clone)";
// The tag of an object that has not been given one.
inline constexpr std::string_view UNTAGGED = "Untagged";

class SceneObject : public Object {
public:
    // Creates a root object in the active scene, or a child of `parent`.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Creates an object attached to nothing (inactive in the hierarchy until parented).
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);
    // Attaches a detached object (and its subtree) under `parent`, or as a root of the active
    // scene; activation then runs the pending Awake/OnEnable.
    static SceneObject* AttachDetached(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    ~SceneObject() override;

    std::string TypeName() const override { return "engine.SceneObject"; }

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    // Kept up to date on every change of activation or place, so asking costs nothing however
    // deep the object lies.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Layer (0..31): cameras draw the objects whose layer is in their culling mask
    // (engine/core/Layers.h). False, with the layer unchanged, for another number.
    int GetLayer() const { return layer_; }
    bool SetLayer(int layer);
    // Tag: one word that FindWithTag looks objects up by; "Untagged" unless set.
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Hierarchy.
    SceneObject* GetParent() const { return parent_; }
    // Moves this object under `parent` (none: root of its scene), last among the children.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    SceneObject* GetRoot();
    Scene* GetScene() const;
    // First direct child with this name.
    SceneObject* FindChild(std::string_view name) const;
    // Path of child names separated by "/", relative to this object.
    SceneObject* Find(std::string_view path) const;
    void ForEachChild(const std::function<void(SceneObject&)>& fn) const;

    // Transform.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion world);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { localRotation = Quaternion::Euler(deg); }
    Vector3 GetLossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of type T on this object or below, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<const SceneObject*> stack{this};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (auto* t = o->GetComponent<T>(); t && (includeInactive || o->ActiveInHierarchy())) return t;
            for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Subtree watchers. A component that keeps a flattened view of the subtree below its object
    // (a UI canvas keeps the list of what it draws) registers as that object's watcher. Every
    // change of shape (an object attached, detached, reordered, activated or deactivated; a
    // component added, removed, enabled or disabled) is reported to the nearest watcher at or
    // above the object it happened on (Component::SubtreeChanged), so only the view that holds
    // the object rebuilds; a change outside every watched subtree reports nothing.
    void SetSubtreeWatcher(Component* watcher);  // none clears it
    Component* GetSubtreeWatcher() const { return watcher_; }
    // The watcher of this object or of its nearest ancestor that has one (none: no watcher
    // above). Found once and cached per object until TreeEpoch moves, so asking is cheap however
    // deep the object lies.
    Component* NearestSubtreeWatcher() const;
    // Grows whenever what lies above an existing object may have changed for values cached per
    // object from its ancestors: an object with children attached or detached, a component added
    // to or removed from an object with children, a watcher set or cleared. (An object without
    // children moved elsewhere only invalidates its own cache.)
    static uint64_t TreeEpoch();

    // Copies this object and its subtree (transform, activation, copyable components); the copy's
    // name carries CLONE_SUFFIX. The copy goes under `parent`, or becomes a root of the active scene.
    SceneObject* Clone(SceneObject* parent = nullptr) const;

protected:
    void ReleaseFromOwner() override;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class Engine;
    explicit SceneObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void RemoveComponent(Component* component);
    // Detaches this object from its parent or scene and returns ownership.
    std::unique_ptr<SceneObject> Detach();
    void AttachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self);
    // Recomputes the cached hierarchy flag of this object and, where it changed, of its subtree.
    void UpdateActiveInHierarchy();
    // Tells the nearest watcher that the shape changed at this object.
    void ReportShapeChange() const;
    // After this object moved: the caches of what lies above it are out of date.
    void ForgetWhatIsAbove();
    // Runs the activation or deactivation events for the subtree.
    void PropagateActive(bool active);
    // The events of one object's components.
    static void RunActivationEvents(SceneObject& object, bool active);
    // OnDisable/OnDestroy for the whole subtree, before deletion.
    void RunDestroyEvents();
    // The detached copy of the subtree, before its references are remapped.
    std::unique_ptr<SceneObject> CloneTree() const;

    int layer_ = 0;
    std::string tag_ = std::string(UNTAGGED);
    bool activeSelf_ = true;
    // activeSelf_ of this object and every ancestor, and the top one is a root of a scene.
    bool activeInHierarchy_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Component* watcher_ = nullptr;
    mutable Component* nearestWatcher_ = nullptr;
    mutable uint64_t nearestWatcherEpoch_ = 0;  // the TreeEpoch nearestWatcher_ holds for
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
