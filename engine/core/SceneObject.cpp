#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while their owner still exists.
    children_.clear();
    components_.clear();
    Tasks().StopAllOwnedBy(this);
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = owned.get();
    if (parent) {
        raw->AttachTo(parent, nullptr, std::move(owned));
    } else {
        Scene* scene = Scenes().GetActiveScene();
        if (!scene) scene = Scenes().CreateScene("Untitled");
        raw->AttachTo(nullptr, scene, std::move(owned));
    }
    return raw;
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject* SceneObject::AttachDetached(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (!object || object->parent_ || object->scene_) return nullptr;
    SceneObject* raw = object.get();
    Scene* scene = parent ? nullptr : Scenes().GetActiveScene();
    if (!parent && !scene) scene = Scenes().CreateScene("Untitled");
    raw->AttachTo(parent, scene, std::move(object));
    return raw;
}

bool SceneObject::ActiveInHierarchy() const {
    const SceneObject* o = this;
    while (o) {
        if (!o->activeSelf_) return false;
        if (!o->parent_) return o->scene_ != nullptr;
        o = o->parent_;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    if (before != after) PropagateActive(after);
}

void SceneObject::PropagateActive(bool active) {
    // Index loops: events may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (active) {
            c->BecameActive();
        } else {
            c->BecameInactive();
        }
    }
    // Only children whose own flag is set change state with their parent.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActive(active);
}

SceneObject* SceneObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    int last = static_cast<int>(list->size()) - 1;
    index = std::clamp(index, 0, last);
    int current = GetSiblingIndex();
    if (current == index) return;
    auto self = std::move((*list)[current]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(self));
}

SceneObject* SceneObject::GetRoot() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    size_t start = 0;
    while (o && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) o = o->FindChild(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return o == this ? nullptr : const_cast<SceneObject*>(o);
}

void SceneObject::ForEachChild(const std::function<void(SceneObject&)>& fn) const {
    for (size_t i = 0; i < children_.size(); ++i) fn(*children_[i]);
}

Vector3 SceneObject::GetLossyScale() const {
    Vector3 s = localScale;
    for (const SceneObject* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale);
    return s;
}

Quaternion SceneObject::GetRotation() const {
    Quaternion q = localRotation;
    for (const SceneObject* p = parent_; p; p = p->parent_) q = p->localRotation * q;
    return q;
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
    Vector3 v = local;
    for (const SceneObject* o = this; o; o = o->parent_) v = o->localRotation * Vector3::Scale(v, o->localScale) + o->localPosition;
    return v;
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 v = localRotation.Inverse() * (inParent - localPosition);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale.x), safeDiv(v.y, localScale.y), safeDiv(v.z, localScale.z)};
}

Vector3 SceneObject::GetPosition() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void SceneObject::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void SceneObject::SetRotation(Quaternion world) {
    localRotation = parent_ ? parent_->GetRotation().Inverse() * world : world;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent || scene_)) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // no cycles
    Vector3 pos = GetPosition();
    Quaternion rot = GetRotation();
    Vector3 scale = GetLossyScale();
    Scene* scene = GetScene();
    bool before = ActiveInHierarchy();
    auto self = Detach();
    if (!self) return;
    AttachTo(parent, parent ? nullptr : (scene ? scene : Scenes().GetActiveScene()), std::move(self));
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent ? parent->GetLossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    bool after = ActiveInHierarchy();
    if (before != after) PropagateActive(after);
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (scene_) {
        list = &scene_->roots_;
    }
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    auto self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void SceneObject::AttachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self) {
    parent_ = parent;
    scene_ = parent ? nullptr : scene;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else if (scene) {
        scene->roots_.push_back(std::move(self));
    }
    // A newly attached tree that is active runs its pending Awake/OnEnable now.
    if (ActiveInHierarchy()) PropagateActive(true);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    Engine::Get().RegisterComponent(raw);
    if (ActiveInHierarchy()) raw->BecameActive();
    return raw;
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [component](auto& p) { return p.get() == component; });
    if (it == components_.end()) return;
    auto owned = std::move(*it);
    components_.erase(it);
    owned->RunDestroyEvents();
    owned->owner_ = nullptr;
}

void SceneObject::RunDestroyEvents() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->BecameInactive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyEvents();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroyEvents();
    Tasks().StopAllOwnedBy(this);
}

void SceneObject::ReleaseFromOwner() {
    RunDestroyEvents();
    auto self = Detach();
    // `self` deletes this object and its subtree here.
}

std::unique_ptr<SceneObject> SceneObject::CloneTree(bool top) const {
    auto copy = CreateDetached(top ? GetName() + std::string(CLONE_SUFFIX) : GetName());
    copy->activeSelf_ = activeSelf_;
    copy->localPosition = localPosition;
    copy->localRotation = localRotation;
    copy->localScale = localScale;
    for (auto& c : components_) {
        auto cc = c->CloneComponent();
        if (!cc) {
            Log::Warning("copy of " + GetName() + " lacks a component that cannot be copied: " + c->TypeName());
            continue;
        }
        cc->enabled_ = c->enabled_;
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : children_) {
        auto cc = child->CloneTree(false);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

SceneObject* SceneObject::Clone(SceneObject* parent) const {
    auto copy = CloneTree(true);
    // Object fields that pointed inside the original tree point inside the copy.
    ComponentRegistry::Get().RemapObjectReferences(*this, *copy);
    // Register the copied components, then attach: activation runs their Awake/OnEnable.
    std::function<void(SceneObject&)> reg = [&](SceneObject& o) {
        for (auto& c : o.components_) Engine::Get().RegisterComponent(c.get());
        for (auto& ch : o.children_) reg(*ch);
    };
    reg(*copy);
    SceneObject* raw = copy.get();
    Scene* scene = parent ? nullptr : Scenes().GetActiveScene();
    if (!parent && !scene) scene = Scenes().CreateScene("Untitled");
    raw->AttachTo(parent, scene, std::move(copy));
    return raw;
}

}  // namespace engine
