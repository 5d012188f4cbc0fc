/*
 * Keeps a toggle's on state, its graphic and its group in step. A change enters through Set, which
 * checks the group's rule, stores the state, updates the graphic, has the group turn the others
 * off, and last calls the toggle's own listeners. A group knows its members by handles, added when
 * an active toggle joins or is enabled and removed when it is disabled, regrouped or destroyed.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->GetIsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Set refuses to turn off a toggle whose group must keep one on, so the rule is lifted for the
    // loop and put back after it.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    auto others = toggles_;  // a callback may change the group
    for (auto& h : others)
        if (Toggle* t = h.Get(); t && t != on && t->GetIsOn() && t->GetGroup() == this) {
            // Written directly because Set(false) would be refused while the group must keep one
            // on.
            t->isOn_ = false;
            t->ShowGraphic();
            if (sendCallback) {
                // This copy of the shared_ptr keeps the event alive if a listener destroys the
                // toggle.
                auto ev = t->onValueChanged;
                ev->Invoke(false);
            }
        }
}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    // An inactive toggle only stores the group; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    bool inGroup = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The one toggle on in a group that must keep one on stays on.
    if (!on && inGroup && !group->allowSwitchOff) return;
    isOn_ = on;
    ShowGraphic();
    // Listeners of the toggles turned off below may destroy this one, so the handle is tested
    // before any member is used again.
    Handle<Toggle> self(this);
    if (on && inGroup) group->NotifyToggleOn(this, notify);
    if (notify && self) {
        auto ev = onValueChanged;
        ev->Invoke(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

}  // namespace engine
