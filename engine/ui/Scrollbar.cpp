/*
 * Turns a value, a size and a direction into the anchors of a handle, and touches on the sliding
 * area back into a value. Value changes go through Set, which clamps, snaps, redraws and, if
 * asked, notifies. OnPointerDown leaves in grab_ the hold that OnDrag subtracts, so it has to come
 * first. Without a handle under a parent rectangle the bar keeps its value but touches do not move
 * it.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 With(Vector2 v, int axis, float value) {
    if (axis == 0) v.x = value;
    else v.y = value;
    return v;
}
}  // namespace

void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    // std::clamp lets a NaN through, and it would end up in the handle's anchors.
    if (std::isnan(s)) return;
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = std::clamp(n, 0, 11);
    // The present value may lie between the new places; if it has to snap, listeners are told.
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    // Compared after snapping, so a drag within one step raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) {
        auto ev = onValueChanged;
        ev->Invoke(value_);
    }
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handle_.Get();
    if (!handle) return;
    int axis = Axis();
    float start = value_ * (1 - size_);
    // Value 0.25 with size 0.2 starts at 0.2; reversed, the handle spans 0.6 to 0.8 instead.
    float lo = Reversed() ? 1 - start - size_ : start;
    handle->SetAnchorMin(With(handle->GetAnchorMin(), axis, lo));
    handle->SetAnchorMax(With(handle->GetAnchorMax(), axis, lo + size_));
}

bool Scrollbar::AreaPoint(const PointerEventData& e, Vector2* local) const {
    RectTransform* handle = handle_.Get();
    RectTransform* area = handle ? handle->ParentRect() : nullptr;
    if (!area) return false;
    const Canvas* canvas = e.pointerPressRaycast.canvas.Get();
    if (!canvas) canvas = e.pointerCurrentRaycast.canvas.Get();
    return ScreenPointToLocalInCanvas(*area, e.position, canvas, local);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    dragging_ = false;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = handle_.Get();
    Vector2 local;
    if (!handle || !AreaPoint(e, &local)) return;
    RectTransform* area = handle->ParentRect();
    Rect r = area->GetRect();
    int axis = Axis();
    float length = axis == 0 ? r.width : r.height;
    float at = (Get(local, axis) - (axis == 0 ? r.x : r.y)) / (length > 0 ? length : 1);
    float lo = Get(handle->GetAnchorMin(), axis), hi = Get(handle->GetAnchorMax(), axis);
    if (at >= lo && at <= hi) {
        // Kept in the area's units: on an area of 200 with the handle from 0.4 to 0.6, a touch at
        // 0.5 holds it 20 from its lower edge.
        grab_ = (at - lo) * length;
        return;
    }
    // Beside the handle: one page towards the touch (a listener may destroy the bar: last).
    bool towardsEnd = (at > hi) != Reversed();
    // After the page, a drag holds the handle by its middle.
    grab_ = size_ * length / 2;
    Set(value_ + (towardsEnd ? size_ : -size_), true);
}

// Lets the handle follow from the first movement.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData&) { dragging_ = IsActiveAndEnabled() && IsInteractable(); }

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = handle_.Get();
    Vector2 local;
    if (!handle || !AreaPoint(e, &local)) return;
    Rect r = handle->ParentRect()->GetRect();
    int axis = Axis();
    float length = axis == 0 ? r.width : r.height;
    float free = length * (1 - size_);
    // A handle that fills the area has no travel, and the division below needs some.
    if (free <= 0) return;
    // The handle's lower edge follows the touch, minus where the touch holds it.
    float lower = Get(local, axis) - (axis == 0 ? r.x : r.y) - grab_;
    // Area 200, size 0.2: the travel is 160, so a lower edge at 112 gives 0.7.
    float t = std::clamp(lower / free, 0.0f, 1.0f);
    Set(Reversed() ? 1 - t : t, true);
}

void Scrollbar::OnEnable() {
    // Rewriting the anchors after the base class undoes changes made to them while the bar was
    // off.
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
