#include "engine/core/SceneObject.h"

#include "engine/core/Layers.h"

#include <algorithm>
#include <deque>
#include <array>
#include <deque>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
uint64_t g_treeEpoch = 1;
}  // namespace

uint64_t SceneObject::TreeEpoch() { return g_treeEpoch; }

void SceneObject::SetSubtreeWatcher(Component* watcher) {
    if (watcher_ == watcher) return;
    watcher_ = watcher;
    ++g_treeEpoch;
}

Component* SceneObject::NearestSubtreeWatcher() const {
    // Up to the first object that has a watcher or a cache still valid, then that answer is
    // written into every object passed on the way: a deep chain is walked once per epoch.
    const SceneObject* stop = this;
    Component* found = nullptr;
    for (; stop; stop = stop->parent_) {
        if (stop->watcher_) {
            found = stop->watcher_;
            break;
        }
        if (stop->nearestWatcherEpoch_ == g_treeEpoch) {
            found = stop->nearestWatcher_;
            break;
        }
    }
    for (const SceneObject* o = this; o != stop; o = o->parent_) {
        o->nearestWatcher_ = found;
        o->nearestWatcherEpoch_ = g_treeEpoch;
    }
    return found;
}

void SceneObject::ReportShapeChange() const {
    if (Component* w = NearestSubtreeWatcher()) w->SubtreeChanged(*const_cast<SceneObject*>(this));
}

void SceneObject::ForgetWhatIsAbove() {
    if (children_.empty()) {
        nearestWatcherEpoch_ = 0;
    } else {
        ++g_treeEpoch;
    }
}

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while their owner still exists. The subtree is taken
    // apart with an explicit stack rather than by each child deleting its own children: a chain
    // of objects may be far deeper than the call stack. Every object is deleted after its
    // descendants and with no children left, so no destructor below this one recurses.
    std::vector<std::unique_ptr<SceneObject>> order;
    std::vector<std::pair<SceneObject*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [o, next] = stack.back();
        if (next < o->children_.size()) {
            SceneObject* child = o->children_[next++].get();
            stack.emplace_back(child, 0);
            continue;
        }
        // The children of `o` are finished: their own children are already in `order`.
        for (auto& child : o->children_) order.push_back(std::move(child));
        o->children_.clear();
        stack.pop_back();
    }
    for (auto& o : order) o.reset();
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

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    if (before == activeInHierarchy_) return;
    ReportShapeChange();
    PropagateActive(activeInHierarchy_);
}

void SceneObject::UpdateActiveInHierarchy() {
    // Nothing below calls out, so one stack kept between calls serves them all: switching
    // objects on and off makes no heap allocation once it has grown. Scene objects live on the
    // main thread; the stack is never destroyed, as objects are still switched off while the
    // process ends.
    static std::vector<SceneObject*>& stack = *new std::vector<SceneObject*>();
    stack.clear();
    stack.push_back(this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        bool now = o->activeSelf_ && (o->parent_ ? o->parent_->activeInHierarchy_ : o->scene_ != nullptr);
        // An unchanged flag leaves the flags of the whole subtree as they were.
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        for (auto& child : o->children_) stack.push_back(child.get());
    }
}

// Index loop and handle: events may add components, or destroy the object.
void SceneObject::RunActivationEvents(SceneObject& object, bool active) {
    Handle<SceneObject> alive(&object);
    for (size_t i = 0; alive && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (active) {
            c->BecameActive();
        } else {
            c->BecameInactive();
        }
    }
}

void SceneObject::PropagateActive(bool active) {
    // Depth first with an explicit stack (trees may be deeper than the call stack). Events may
    // add, move or destroy objects, so the walk re-reads the child lists and holds handles.
    struct Frame {
        Handle<SceneObject> object;
        size_t next;
    };
    RunActivationEvents(*this, active);
    // Stacks kept between calls, one per nesting level (an activation event may switch other
    // objects): no heap allocation once they have grown. A deque keeps the outer levels' stacks
    // in place while an inner level adds its own.
    static std::deque<std::vector<Frame>>& stacks = *new std::deque<std::vector<Frame>>();  // as above
    static size_t depth = 0;
    if (stacks.size() <= depth) stacks.emplace_back();
    std::vector<Frame>& stack = stacks[depth];
    struct Level {
        std::vector<Frame>& stack;
        size_t& depth;
        ~Level() {
            stack.clear();  // lets go of the handles
            --depth;
        }
    } level{stack, ++depth};
    stack.push_back({Handle<SceneObject>(this), 0});
    while (!stack.empty()) {
        SceneObject* o = stack.back().object.Get();
        if (!o || stack.back().next >= o->children_.size()) {
            stack.pop_back();
            continue;
        }
        SceneObject* child = o->children_[stack.back().next++].get();
        // Only children whose own flag is set change state with their parent; one whose state
        // an event has changed back meanwhile has had its own events.
        if (!child->activeSelf_ || child->activeInHierarchy_ != active) continue;
        RunActivationEvents(*child, active);
        stack.push_back({Handle<SceneObject>(child), 0});
    }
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
    ReportShapeChange();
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
    // From the root down to this object, each step into the next object's local space. The
    // chain of ancestors lives on the stack for ordinary depths.
    size_t depth = 0;
    for (const SceneObject* o = this; o; o = o->parent_) ++depth;
    std::array<const SceneObject*, 32> near;
    std::vector<const SceneObject*> far;
    const SceneObject** chain = near.data();
    if (depth > near.size()) {
        far.resize(depth);
        chain = far.data();
    }
    size_t n = 0;
    for (const SceneObject* o = this; o; o = o->parent_) chain[n++] = o;
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vector3 v = world;
    for (size_t i = depth; i-- > 0;) {
        const SceneObject* o = chain[i];
        Vector3 r = o->localRotation.Inverse() * (v - o->localPosition);
        v = {safeDiv(r.x, o->localScale.x), safeDiv(r.y, o->localScale.y), safeDiv(r.z, o->localScale.z)};
    }
    return v;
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
    // No cycles. Only an object with children can be an ancestor of another, so moving a leaf
    // needs no walk up the new parent's ancestors.
    if (parent == this) return;
    if (!children_.empty())
        for (SceneObject* p = parent; p; p = p->parent_)
            if (p == this) return;
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
    if (worldPositionStays) {
        pos = GetPosition();
        rot = GetRotation();
        scale = GetLossyScale();
    }
    Scene* scene = GetScene();
    bool before = activeInHierarchy_;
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
    // AttachTo has run the activation events; only a move out of the active hierarchy is left.
    if (before && !activeInHierarchy_) PropagateActive(false);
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
    ReportShapeChange();
    auto self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    ForgetWhatIsAbove();
    UpdateActiveInHierarchy();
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
    ForgetWhatIsAbove();
    UpdateActiveInHierarchy();
    ReportShapeChange();
    // A newly attached tree that is active runs its pending Awake/OnEnable now.
    if (activeInHierarchy_) PropagateActive(true);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (!children_.empty()) ++g_treeEpoch;
    ReportShapeChange();
    Engine::Get().RegisterComponent(raw);
    if (activeInHierarchy_) raw->BecameActive();
    return raw;
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [component](auto& p) { return p.get() == component; });
    if (it == components_.end()) return;
    auto owned = std::move(*it);
    components_.erase(it);
    if (!children_.empty()) ++g_treeEpoch;
    ReportShapeChange();
    owned->RunDestroyEvents();
    owned->owner_ = nullptr;
}

void SceneObject::RunDestroyEvents() {
    // OnDisable of an object's components before its children's events, OnDestroy after them;
    // depth first with an explicit stack, holding handles because events may destroy objects.
    struct Frame {
        Handle<SceneObject> object;
        size_t next;
    };
    auto enter = [](SceneObject& o) {
        Handle<SceneObject> alive(&o);
        for (size_t i = 0; alive && i < o.components_.size(); ++i) o.components_[i]->BecameInactive();
    };
    auto leave = [](SceneObject& o) {
        Handle<SceneObject> alive(&o);
        for (size_t i = 0; alive && i < o.components_.size(); ++i) o.components_[i]->RunDestroyEvents();
        if (alive) Tasks().StopAllOwnedBy(&o);
    };
    enter(*this);
    std::vector<Frame> stack;
    stack.push_back({Handle<SceneObject>(this), 0});
    while (!stack.empty()) {
        SceneObject* o = stack.back().object.Get();
        if (!o) {
            stack.pop_back();
            continue;
        }
        if (stack.back().next < o->children_.size()) {
            SceneObject* child = o->children_[stack.back().next++].get();
            enter(*child);
            stack.push_back({Handle<SceneObject>(child), 0});
            continue;
        }
        stack.pop_back();
        leave(*o);
    }
}

void SceneObject::ReleaseFromOwner() {
    RunDestroyEvents();
    auto self = Detach();
    // `self` deletes this object and its subtree here.
}

bool SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return false;
    layer_ = layer;
    return true;
}

std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
    auto copyOne = [](const SceneObject& from, std::string name) {
        auto copy = CreateDetached(std::move(name));
        copy->activeSelf_ = from.activeSelf_;
        copy->layer_ = from.layer_;
        copy->tag_ = from.tag_;
        copy->localPosition = from.localPosition;
        copy->localRotation = from.localRotation;
        copy->localScale = from.localScale;
        for (auto& c : from.components_) {
            auto cc = c->CloneComponent();
            if (!cc) {
                Log::Warning("copy of " + from.GetName() + " lacks a component that cannot be copied: " + c->TypeName());
                continue;
            }
            cc->enabled_ = c->enabled_;
            cc->owner_ = copy.get();
            copy->components_.push_back(std::move(cc));
        }
        return copy;
    };
    auto top = copyOne(*this, GetName() + std::string(CLONE_SUFFIX));
    // (original, its copy) pairs whose children are still to be copied.
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{this, top.get()}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        for (auto& child : from->children_) {
            auto cc = copyOne(*child, child->GetName());
            cc->parent_ = to;
            stack.emplace_back(child.get(), cc.get());
            to->children_.push_back(std::move(cc));
        }
    }
    return top;
}

SceneObject* SceneObject::Clone(SceneObject* parent) const {
    auto copy = CloneTree();
    // Object fields that pointed inside the original tree point inside the copy.
    ComponentRegistry::Get().RemapObjectReferences(*this, *copy);
    // Register the copied components depth first (their update order), then attach:
    // activation runs their Awake/OnEnable.
    std::vector<SceneObject*> stack{copy.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) Engine::Get().RegisterComponent(c.get());
        for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
    }
    SceneObject* raw = copy.get();
    Scene* scene = parent ? nullptr : Scenes().GetActiveScene();
    if (!parent && !scene) scene = Scenes().CreateScene("Untitled");
    raw->AttachTo(parent, scene, std::move(copy));
    return raw;
}

}  // namespace engine
