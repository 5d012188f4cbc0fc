#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {
namespace {

struct Watched {
    Handle<Component> component;
    ILayoutController* controller;  // the same object as `component`, valid while it lives
    uint64_t seen;                  // the signature after the last layout
};

// A rectangle marked for layout; its layout root is looked up in the Layout phase, when all
// of a frame's marks share one walk up (a mark of each level of a deep chain would otherwise
// walk the whole chain again). Its parent stands in when the rectangle is gone by then.
struct Mark {
    Handle<RectTransform> rect;
    Handle<RectTransform> parent;
};

struct RebuilderState {
    std::vector<Watched> controllers;
    std::unordered_map<Component*, size_t> index;  // where each component's entry lies
    std::vector<Mark> marks;
    std::vector<Handle<RectTransform>> dirty;
    uint64_t rebuilds = 0;
    bool rebuilding = false;
};

RebuilderState& State() {
    static RebuilderState state;
    return state;
}

void Mix(uint64_t& h, uint64_t v) {
    // A cheap order-sensitive fingerprint (one multiply-xorshift round per value), not a
    // security measure.
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

uint64_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// What a controller's layout depends on beyond the marks: its own rectangle's size and pivot
// and, for a group, its children.
uint64_t Signature(const Watched& w) {
    uint64_t h = 0;
    Component* c = w.component.Get();
    RectTransform* rect = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rect) return h;
    // Its own rectangle by value, not by its change counter: moving a group (a scrolled list's
    // content) changes nothing inside it, resizing it does.
    Rect own = rect->GetRect();
    Mix(h, FloatBits(own.x) | FloatBits(own.y) << 32);
    Mix(h, FloatBits(own.width) | FloatBits(own.height) << 32);
    if (w.controller->ControlsSelf()) return h;
    SceneObject* owner = c->GetSceneObject();
    for (size_t i = 0; i < owner->ChildCount(); ++i) {
        SceneObject* child = owner->GetChild(i);
        Mix(h, static_cast<uint64_t>(child->GetInstanceID()));
        Mix(h, child->ActiveInHierarchy() ? 1 : 0);
        // The counter as it stands: the layout's own writes bring every laid-out child up to
        // date, and a change of this rectangle (which children only see when refreshed) is
        // counted above. Refreshing each child here would walk its parent chain every frame.
        if (RectTransform* r = child->GetComponent<RectTransform>()) Mix(h, r->ChangeCount());
        Mix(h, FloatBits(child->localScale.x) | FloatBits(child->localScale.y) << 32);
    }
    return h;
}

bool HasEnabledGroup(const SceneObject& object) {
    bool found = false;
    LayoutUtility::ForEachEnabled<LayoutGroup>(object, [&found](LayoutGroup&) { found = true; });
    return found;
}

bool HasEnabledController(const RectTransform& rect) {
    if (!rect.GetSceneObject()) return false;
    bool found = false;
    LayoutUtility::ForEachEnabled<ILayoutController>(*rect.GetSceneObject(), [&found](ILayoutController&) { found = true; });
    return found;
}

// The walks below keep their own stacks: a chain of thousands of nested groups would overflow
// the call stack.

// Every active rectangle of the subtree, children before their parent.
template <class Act>
void CalculateInputs(RectTransform& root, const Act& act) {
    struct Frame {
        SceneObject* object;
        size_t next;  // the next child to visit
    };
    std::vector<Frame> stack;
    if (SceneObject* o = root.GetSceneObject(); o && o->ActiveInHierarchy()) stack.push_back({o, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.object->ChildCount()) {
            SceneObject* child = f.object->GetChild(f.next++);
            if (child->GetComponent<RectTransform>() && child->ActiveInHierarchy()) stack.push_back({child, 0});
            continue;
        }
        SceneObject* done = f.object;
        stack.pop_back();
        LayoutUtility::ForEachEnabled<ILayoutElement>(*done, act);
    }
}

// Every active rectangle of the subtree, parents before their children.
template <class Act>
void Control(RectTransform& root, const Act& act) {
    std::vector<SceneObject*> stack;
    if (SceneObject* o = root.GetSceneObject(); o && o->ActiveInHierarchy()) stack.push_back(o);
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        // Controllers of their own rectangle first, so the others lay out in the size it gets.
        // Most objects have no controller: one pass over their components finds that out.
        bool others = false;
        LayoutUtility::ForEachEnabled<ILayoutController>(*object, [&](ILayoutController& c) {
            if (c.ControlsSelf()) act(c);
            else others = true;
        });
        if (others)
            LayoutUtility::ForEachEnabled<ILayoutController>(*object, [&act](ILayoutController& c) {
                if (!c.ControlsSelf()) act(c);
            });
        // Pushed last child first, so the first child is laid out first.
        for (size_t i = object->ChildCount(); i-- > 0;) {
            SceneObject* child = object->GetChild(i);
            if (child->GetComponent<RectTransform>() && child->ActiveInHierarchy()) stack.push_back(child);
        }
    }
}

void Rebuild(RectTransform& root) {
    auto& state = State();
    state.rebuilding = true;
    try {
        CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
        Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
        CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
        Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    } catch (...) {
        state.rebuilding = false;
        throw;
    }
    state.rebuilding = false;
    ++state.rebuilds;
}

// Remembers what every controller sees now, so the next check finds only later changes.
void RememberAll() {
    auto& state = State();
    std::erase_if(state.controllers, [](const Watched& w) { return !w.controller || !w.component.IsAlive(); });
    state.index.clear();
    for (size_t i = 0; i < state.controllers.size(); ++i) state.index[state.controllers[i].component.Get()] = i;
    RectTransform::RefreshPass pass;
    for (auto& w : state.controllers) w.seen = Signature(w);
}

size_t Depth(const SceneObject* object) {
    size_t depth = 0;
    for (; object; object = object->GetParent()) ++depth;
    return depth;
}

// The layout root of each rectangle, remembered along the way: the rectangles of one deep chain
// share their walk up instead of each walking it again.
class RootFinder {
public:
    RectTransform* Find(RectTransform* rect) {
        std::vector<RectTransform*> path;
        RectTransform* root = rect;
        for (;;) {
            if (auto it = known_.find(root); it != known_.end()) {
                root = it->second;
                break;
            }
            path.push_back(root);
            RectTransform* parent = root->ParentRect();
            if (!parent || !parent->GetSceneObject() || !HasEnabledGroup(*parent->GetSceneObject())) break;
            root = parent;
        }
        for (RectTransform* r : path) known_[r] = root;
        return root;
    }

private:
    std::unordered_map<RectTransform*, RectTransform*> known_;
};

void MarkRoot(RectTransform* root) {
    auto& state = State();
    if (!HasEnabledController(*root)) return;
    for (auto& h : state.dirty)
        if (h.Get() == root) return;
    state.dirty.emplace_back(root);
}

// The roots of the marks made since the last Layout phase join the dirty roots.
void ResolveMarks(RootFinder& finder) {
    auto& state = State();
    std::unordered_set<RectTransform*> seen;
    for (const Mark& m : state.marks) {
        RectTransform* rect = m.rect.Get();
        if (!rect || !rect->GetSceneObject()) rect = m.parent.Get();
        if (!rect || !rect->GetSceneObject()) continue;
        RectTransform* root = finder.Find(rect);
        if (seen.insert(root).second) MarkRoot(root);
    }
    state.marks.clear();
}

void Step() {
    auto& state = State();
    // Changes the marks did not report: a child added, moved, removed or (de)activated, a
    // rectangle resized from outside. Nothing changes a rectangle during the check, so each one
    // is refreshed once however many share its parent chain.
    std::vector<RectTransform*> changed;
    {
        RectTransform::RefreshPass pass;
        for (size_t i = 0; i < state.controllers.size(); ++i) {
            Watched& w = state.controllers[i];
            Component* c = w.component.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (Signature(w) != w.seen)
                if (RectTransform* rect = c->GetComponent<RectTransform>(); rect && rect->GetSceneObject())
                    changed.push_back(rect);
        }
    }
    RootFinder finder;
    ResolveMarks(finder);
    for (RectTransform* rect : changed) MarkRoot(finder.Find(rect));
    if (state.dirty.empty()) return;

    std::vector<std::pair<size_t, RectTransform*>> roots;  // (depth, root)
    for (auto& h : state.dirty)
        if (RectTransform* r = h.Get(); r && r->GetSceneObject() && r->GetSceneObject()->ActiveInHierarchy())
            roots.emplace_back(Depth(r->GetSceneObject()), r);
    state.dirty.clear();
    // Outer roots first; a root inside one just laid out was laid out with it.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<SceneObject*> done;
    for (auto& [depth, root] : roots) {
        bool inside = false;
        for (SceneObject* o = root->GetSceneObject(); o && !inside; o = o->GetParent()) inside = done.count(o) > 0;
        if (inside) continue;
        Rebuild(*root);
        done.insert(root->GetSceneObject());
    }
    RememberAll();
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->GetSceneObject()) return;
    auto& state = State();
    // The layout's own writes do not ask for another layout.
    if (state.rebuilding) return;
    state.marks.push_back({Handle<RectTransform>(rect), Handle<RectTransform>(rect->ParentRect())});
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->GetSceneObject()) return;
    auto& state = State();
    if (state.rebuilding) return;
    {
        RootFinder finder;
        ResolveMarks(finder);
    }
    Rebuild(*rect);
    // Marks of roots inside the subtree are used up; marks above it stay.
    std::erase_if(state.dirty, [rect](const Handle<RectTransform>& h) {
        RectTransform* r = h.Get();
        if (!r) return true;
        for (SceneObject* o = r->GetSceneObject(); o; o = o->GetParent())
            if (o == rect->GetSceneObject()) return true;
        return false;
    });
    RememberAll();
}

uint64_t LayoutRebuilder::RebuildCount() { return State().rebuilds; }

void LayoutRebuilder::AddController(Component* component, ILayoutController* controller) {
    auto& state = State();
    // The entry is checked too: a component deleted without its events may have left its
    // address behind for this one.
    if (auto it = state.index.find(component);
        it != state.index.end() && state.controllers[it->second].component.Get() == component)
        return;
    state.index[component] = state.controllers.size();
    // A signature no real one has: the first check marks it.
    state.controllers.push_back({Handle<Component>(component), controller, 0});
}

void LayoutRebuilder::RemoveController(Component* component) {
    auto& state = State();
    auto it = state.index.find(component);
    if (it == state.index.end()) return;
    // Left in place, without its controller, until the next layout compacts the list: a
    // thousand groups disabled together cost one pass, not one each.
    Watched& w = state.controllers[it->second];
    if (w.component.Get() == component) {
        w.component = Handle<Component>();
        w.controller = nullptr;
    }
    state.index.erase(it);
}

FrameSystem LayoutRebuildFrameSystem() {
    return {FramePhase::Layout, PhaseStage::LayoutRebuild, &Step, [] { State() = RebuilderState{}; }};
}

}  // namespace engine
