/*
 * Folds pointer and selection events into one state and shows it as a tint. The handlers change
 * the pointer and selection flags, then call RefreshState, which derives the state afresh and
 * tints the graphic only when it differs from the one last shown. Interactability is looked up
 * through the parents each time and not stored, so a changed CanvasGroup shows here at the next
 * refresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Without this, a control switched off and on again under a held touch would come back as
    // Pressed.
    if (!on) pointerDown_ = false;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // Takes effect only after the object's remaining groups are checked, so another group
            // beside this one can still block the control.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Leaving the control keeps pointerDown_, so a held touch that slides off and back shows
    // Pressed again.
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshState() {
    SelectionState now = CurrentState();
    // Clearing shownOnce_ forces a repaint even in the same state; the property setters and
    // OnEnable rely on it.
    if (shownOnce_ && now == shown_) return;
    shown_ = now;
    shownOnce_ = true;
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = Target();
    if (!g) return;
    Color c = normalColor;
    switch (now) {
        case SelectionState::Normal: c = normalColor; break;
        case SelectionState::Highlighted: c = highlightedColor; break;
        case SelectionState::Pressed: c = pressedColor; break;
        case SelectionState::Selected: c = selectedColor; break;
        case SelectionState::Disabled: c = disabledColor; break;
    }
    // A tint over the graphic's own colour: a coloured button keeps its colour, darkened or
    // lightened by the state, and a script's colour change is never overwritten.
    g->SetTint(Color{c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier});
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // Set before Select, so a refresh during the selection already finds Pressed.
    pointerDown_ = true;
    Select();
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    RefreshState();
}

void Selectable::OnEnable() {
    shownOnce_ = false;
    RefreshState();
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (selected_) {
        selected_ = false;
        // Another object's selection is left alone.
        if (EventSystem* es = EventSystem::Current(); es && es->GetSelectedGameObject() == GetSceneObject())
            es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace engine
