/*
 * Moves a content rectangle inside a view from three inputs: drags, wheel steps and scroll bars.
 * The drag and wheel handlers place the content at once through SetContentPosition, while
 * LateUpdate does what takes time: spring, glide, measuring the drag's speed, bars and the change
 * event. Offset, built on ContentBounds, is the shared test for an edge. LateUpdate reads the bars
 * before it writes them, since UpdateBars overwrites what a touch did to them. velocity_ passes
 * from the drag to the glide and from there to the spring.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The share of a pull `over` past the edge that shows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Nears viewSize without reaching it: in a view of 200, a pull of 100 shows 200 x (1 - 1 /
    // 1.275), about 43.
    float shown = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -shown : shown;
}

// A critically damped spring towards `target` (reaches it in about `smoothTime`), never
// overshooting it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Stands in for exp(-x). It shrinks towards 0 as dt grows, so a long frame cannot throw the
    // spring outwards.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed the target, from either side; landing there without speed is what
    // ends the spring.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewRect() const {
    RectTransform* v = View();
    return v ? v->GetRect() : Rect{};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vector3 w : c->GetWorldCorners()) {
        // Going through world space brings the content's own scale and rotation into the bounds.
        Vector3 p = v->GetSceneObject()->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if as large, grown around its pivot.
    Rect view = ViewRect();
    Vector2 pivot = c->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        float size = At(b.max, axis) - At(b.min, axis);
        float viewSize = axis == 0 ? view.width : view.height;
        if (size < viewSize) {
            float excess = viewSize - size;
            // The pivot shares out the excess: content 60 high in a view of 100 with pivot y = 1
            // gets all 40 below it, so its top edge is the one that lines up with the view.
            At(b.min, axis) -= excess * At(pivot, axis);
            At(b.max, axis) += excess * (1 - At(pivot, axis));
        }
    }
    return b;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds b = ContentBounds();
    Rect view = ViewRect();
    Vector2 viewMin{view.x, view.y}, viewMax{view.x + view.width, view.y + view.height};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = At(b.min, axis) + At(delta, axis), hi = At(b.max, axis) + At(delta, axis);
        // Content from -50 to 250 in a view from 0 to 100, moved by 80, would start at 30 and gets
        // -30. One branch is enough: ContentBounds widens small content to the view, so gaps do
        // not open on both sides.
        if (lo > At(viewMin, axis)) At(offset, axis) = At(viewMin, axis) - lo;
        else if (hi < At(viewMax, axis)) At(offset, axis) = At(viewMax, axis) - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->GetAnchoredPosition();
    // An axis that does not scroll keeps its place whatever the caller asked for.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    c->SetAnchoredPosition(p);
}

bool ScrollRect::LocalPoint(const PointerEventData& e, Vector2* out) const {
    RectTransform* v = View();
    if (!v) return false;
    // The canvas of the press, not of what lies under the pointer now, so a drag that leaves the
    // view is still measured the same way.
    const Canvas* canvas = e.pointerPressRaycast.canvas.Get();
    return ScreenPointToLocalInCanvas(*v, e.position, canvas, out);
}

// Stops a glide before any drag has begun. Elastic content past its edge still springs back until
// OnBeginDrag sets dragging_.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled() || !LocalPoint(e, &pointerStart_)) return;
    contentStart_ = c->GetAnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    Vector2 local;
    if (!dragging_ || !c || !LocalPoint(e, &local)) return;
    // Measured from the start of the drag rather than from the last event, so the rubber's
    // shortening does not add up.
    Vector2 target = contentStart_ + (local - pointerStart_);
    // Offset works from where the content is now, so it takes the move from there. Adding its
    // result puts the target on the edge; as it points inwards, subtracting its rubber share lets
    // the target out again: -100 in a view of 200 ends about 43 past the edge.
    Vector2 offset = Offset(target - c->GetAnchoredPosition());
    target = target + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewRect();
        if (offset.x != 0) target.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) target.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(target);
}

// velocity_ is left as LateUpdate last measured it and becomes the speed of the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    Vector2 steps = e.scrollDelta;
    // A sideways-only view takes the common vertical wheel sideways.
    if (horizontal && !vertical && steps.x == 0) steps.x = -steps.y;
    if (!std::isfinite(steps.x) || !std::isfinite(steps.y)) return;
    // A step away from the user (y > 0) shows what lies above: the content moves down.
    Vector2 p = c->GetAnchoredPosition() + Vector2{-steps.x * scrollSensitivity, -steps.y * scrollSensitivity};
    // With 15 units left to the edge, a step of 20 is cut to 15. Elastic content may pass the edge
    // here, and LateUpdate springs it back.
    if (movementType == MovementType::Clamped) p = p + Offset(p - c->GetAnchoredPosition());
    velocity_ = {};
    SetContentPosition(p);
}

Scrollbar* ScrollRect::Bar(int axis) const {
    if (!(axis == 0 ? horizontal : vertical)) return nullptr;
    return axis == 0 ? horizontalScrollbar.Get() : verticalScrollbar.Get();
}

void ScrollRect::FollowBars() {
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = Bar(axis);
        // barValue_ is -1 until UpdateBars first fills it, so a bar's initial value does not move
        // the content.
        if (!bar || barValue_[axis] < 0 || bar->GetValue() == barValue_[axis]) continue;
        SetAxis(bar->GetValue(), axis);
        At(velocity_, axis) = 0;
    }
}

void ScrollRect::UpdateBars() {
    Bounds b = ContentBounds();
    Rect view = ViewRect();
    Vector2 normalized = GetNormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = Bar(axis);
        if (!bar) continue;
        float contentSize = At(b.max, axis) - At(b.min, axis);
        float viewSize = axis == 0 ? view.width : view.height;
        bar->SetSize(contentSize > 0 ? std::clamp(viewSize / contentSize, 0.0f, 1.0f) : 1.0f);
        bar->SetValueWithoutNotify(At(normalized, axis));
        // Read back because the bar may snap: 0.37 on a bar of 5 steps becomes 0.25, and storing
        // 0.37 would look like a touch in the next FollowBars.
        barValue_[axis] = bar->GetValue();
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // The first LateUpdate after enabling then starts from the content's place at that time, so a
    // move made meanwhile raises no event.
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    FollowBars();
    Vector2 pos = c->GetAnchoredPosition();
    if (!hasPrevious_) {
        previous_ = pos;
        hasPrevious_ = true;
    }
    if (dt > 0 && !dragging_) {
        Vector2 offset = Offset({});
        if (offset != Vector2{} || velocity_ != Vector2{}) {
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                // Chosen per axis, so one can spring back while the other glides. The spring takes
                // over the glide's speed through v.
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float p = At(pos, axis);
                    // The spring keeps its own speed until it lands (SmoothDamp stops it there):
                    // cutting slow speeds would leave it creeping towards the edge.
                    At(pos, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                } else if (inertia) {
                    // The power makes the slowing independent of the frame rate: at 0.135, half a
                    // second leaves about 0.37 of the speed in one frame or in thirty.
                    v *= std::pow(decelerationRate, dt);
                    // The power alone would never bring the speed to 0.
                    if (std::fabs(v) < 1) v = 0;
                    At(pos, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            // pos is not applied yet, so Offset gets its distance from the content's present
            // place.
            if (movementType == MovementType::Clamped) pos = pos + Offset(pos - c->GetAnchoredPosition());
            SetContentPosition(pos);
        }
    }
    Vector2 now = c->GetAnchoredPosition();
    if (dragging_ && inertia && dt > 0) {
        Vector2 fresh = (now - previous_) / dt;
        // Blends over several frames to even out jerky input: a frame of 0.02 s takes a fifth of
        // the new speed, one of 0.1 s or more takes it whole. A finger held still before lifting
        // lets the speed die away.
        float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (fresh - velocity_) * k;
    }
    // Runs even when nothing moved, as the sizes may have changed, and before the event, so
    // listeners find the bars up to date.
    UpdateBars();
    if (now != previous_) {
        previous_ = now;
        // The copy keeps the event alive if a listener destroys this object or replaces
        // onValueChanged; no member is touched after the call.
        auto ev = onValueChanged;
        ev->Invoke(GetNormalizedPosition());
    }
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    Bounds b = ContentBounds();
    Rect view = ViewRect();
    Vector2 viewMin{view.x, view.y}, viewSize{view.width, view.height};
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(b.max, axis) - At(b.min, axis) - At(viewSize, axis);
        float lo = At(b.min, axis);
        // With nothing hidden there is no range to divide by, so the answer is one end or the
        // other. Otherwise, 50 of 200 hidden units below the view give 0.25, and content pulled
        // past an edge gives values outside 0 to 1.
        if (hidden <= 0) At(out, axis) = At(viewMin, axis) > lo ? 1.0f : 0.0f;
        else At(out, axis) = (At(viewMin, axis) - lo) / hidden;
    }
    return out;
}

void ScrollRect::SetAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || std::isnan(value)) return;
    Bounds b = ContentBounds();
    Rect view = ViewRect();
    float viewMin = axis == 0 ? view.x : view.y;
    float hidden = At(b.max, axis) - At(b.min, axis) - (axis == 0 ? view.width : view.height);
    // The inverse of GetNormalizedPosition: 0.25 of 200 hidden units puts the content's lower edge
    // 50 below the view's.
    float wantMin = viewMin - value * hidden;
    Vector2 p = c->GetAnchoredPosition();
    At(p, axis) += wantMin - At(b.min, axis);
    // Bypasses SetContentPosition, so SetNormalizedPosition also moves an axis whose scrolling is
    // off.
    if (std::isfinite(At(p, axis))) c->SetAnchoredPosition(p);
}

// Raises no event itself: the next LateUpdate sees the move and does. A NaN leaves its axis where
// it is.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetAxis(p.x, 0);
    SetAxis(p.y, 1);
    velocity_ = {};
}

}  // namespace engine
