/*
 * Turns touches into a value and the value into anchors. A press or drag goes through UpdateDrag
 * to a place from 0 to 1, then SetNormalizedValue maps it into the range and Set stores it. Set is
 * where the value changes, the visuals follow and listeners are told, in that order.
 */
#include "engine/ui/Slider.h"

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

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    // Set returns early when the value itself is unchanged, yet its place has moved: 5 in 0..10
    // sits at 0.5, but in 0..20 at 0.25.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // std::clamp would pass NaN through, so it becomes the lower bound. The bounds are sorted
    // because std::clamp needs low before high, while min_ may exceed max_.
    if (std::isnan(v)) v = std::min(min_, max_);
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float now = ClampValue(v);
    if (now == value_) return;
    value_ = now;
    UpdateVisuals();
    if (notify) {
        // The local shared_ptr keeps the event alive if a listener replaces onValueChanged during
        // the call. The value is already stored, so a listener setting it again to the same number
        // ends at the early return.
        auto ev = onValueChanged;
        ev->Invoke(value_);
    }
}

float Slider::GetNormalizedValue() const {
    if (min_ == max_) return 0;
    // Also works for a descending range: min 10, max 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    // Dropped here, since ClampValue would otherwise turn NaN into the lower bound and move the
    // slider.
    if (std::isnan(t)) return;
    t = std::clamp(t, 0.0f, 1.0f);
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

// Writes anchors along the slider's axis only, leaving the other axis as laid out. At t 0.25 a
// reversed slider fills 0.75 to 1 and puts the handle at 0.75.
void Slider::UpdateVisuals() {
    int axis = Axis();
    float t = GetNormalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        Vector2 lo = fill->GetAnchorMin(), hi = fill->GetAnchorMax();
        if (Reversed()) {
            lo = With(lo, axis, 1 - t);
            hi = With(hi, axis, 1);
        } else {
            lo = With(lo, axis, 0);
            hi = With(hi, axis, t);
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        float at = Reversed() ? 1 - t : t;
        handle->SetAnchorMin(With(handle->GetAnchorMin(), axis, at));
        handle->SetAnchorMax(With(handle->GetAnchorMax(), axis, at));
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fill_.Get()) area = f->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    // The canvas of the press comes first, so a drag keeps its reference when the pointer moves
    // over another canvas.
    const Canvas* canvas = e.pointerPressRaycast.canvas.Get();
    if (!canvas) canvas = e.pointerCurrentRaycast.canvas.Get();
    Vector2 local;
    if (!ScreenPointToLocalInCanvas(*area, e.position, canvas, &local)) return;
    Rect r = area->GetRect();
    int axis = Axis();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x -50 and width 200, a local x of 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    float t = (Get(local, axis) - (axis == 0 ? r.x : r.y)) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Tested on each drag event, so switching the slider off in mid-drag stops the value from
    // following.
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
