#include "engine/core/Component.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// A life event that throws is logged; the frame goes on. Only our own (standard) exceptions
// end here: the Lua interpreter unwinds with an exception of its own on its way to a script's
// protected call further up, and swallowing it would make that call report a bogus outcome.
template <class Fn>
void Guarded(Component& c, const char* event, Fn&& fn) {
    Engine::EventScope running(&c);
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(event) + " of " + c.TypeName() + " failed: " + e.what());
    }
}
}  // namespace

Component::~Component() {
    if (registryIndex_ != SIZE_MAX) Engine::Get().UnregisterComponent(this);
    Tasks().StopAllOwnedBy(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->ReportShapeChange();
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        BecameActive();
    } else {
        BecameInactive();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

std::unique_ptr<Component> Component::CloneComponent() const { return ComponentRegistry::Get().Clone(*this); }

TaskId Component::StartTask(Task task) { return Tasks().Start(std::move(task), this); }

void Component::StopAllTasks() { Tasks().StopAllOwnedBy(this); }

void Component::ReleaseFromOwner() {
    if (owner_) owner_->RemoveComponent(this);
}

void Component::BecameActive() {
    if (IsDestroyPending() && awoken_) return;
    if (!awoken_) {
        awoken_ = true;
        Guarded(*this, "Awake", [&] { Awake(); });
    }
    if (enabled_ && !enabledState_ && owner_ && owner_->ActiveInHierarchy()) {
        enabledState_ = true;
        Guarded(*this, "OnEnable", [&] { OnEnable(); });
    }
}

void Component::BecameInactive() {
    if (!enabledState_) return;
    enabledState_ = false;
    Guarded(*this, "OnDisable", [&] { OnDisable(); });
}

void Component::RunStart() {
    started_ = true;
    Guarded(*this, "Start", [&] { Start(); });
}

void Component::RunDestroyEvents() {
    BecameInactive();
    if (awoken_) {
        awoken_ = false;
        Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
    }
    Tasks().StopAllOwnedBy(this);
}

}  // namespace engine
