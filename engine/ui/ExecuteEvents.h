#pragma once
// Sending one pointer or selection event to the components that handle it, as the event system
// does (controls use it to pass events on, tests to send them by hand).
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::ExecuteEvents {

// The active, enabled components of `object` implementing H.
template <class H>
std::vector<Handle<Component>> Handlers(SceneObject* object) {
    std::vector<Handle<Component>> out;
    if (!object || !object->ActiveInHierarchy()) return out;
    for (Component* c : object->GetComponents<Component>())
        if (!c->IsDestroyPending() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) out.emplace_back(c);
    return out;
}

// `object` or its nearest parent with a handler for H; none when there is none.
template <class H>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->GetParent())
        if (!Handlers<H>(o).empty()) return o;
    return nullptr;
}

// Calls `call(handler&)` on every handler of `object` for H (only that object); a handler may
// destroy others or the object: each is looked up again by handle before its call. An exception
// from a handler is logged and the next one still runs. Returns whether any handler ran.
template <class H, class F>
bool Execute(SceneObject* object, F&& call) {
    auto handlers = Handlers<H>(object);
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        any = true;
        Engine::EventScope scope(c);
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Log::Error(std::string("UI event handler of ") + c->TypeName() + " failed: " + e.what());
        }
    }
    return any;
}

// Execute on `object`'s nearest handler for H; returns the object that handled it, or none.
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* object, F&& call) {
    SceneObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace engine::ExecuteEvents
