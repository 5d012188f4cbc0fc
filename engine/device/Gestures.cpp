/*
 * Turns the touches of a frame into twist and pinch events for a pair of fingers. Each Update
 * reads the touches, passes them to its tracker's Step, and when Step returns true hands the
 * gesture to the object's handlers and then to the callback. A tracker takes its base angle or gap
 * when a pair forms, stays silent until the change reaches the threshold, then reports Started,
 * Updated and at last Ended or Cancelled. Both recognisers share one optional area test for
 * accepting points.
 */
#include "engine/device/Gestures.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

namespace engine {

namespace {
Gestures::AreaTest areaTest = nullptr;

// At most this many touches are looked at in a frame; fingers past it cannot join a gesture.
constexpr int MAX_TOUCHES = 10;

float AngleDegrees(Vector2 a, Vector2 b) {
    return std::atan2(b.y - a.y, b.x - a.x) * (180.0f / std::numbers::pi_v<float>);
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The turn from one angle to the next, the short way round (-180, 180].
float Turn(float from, float to) {
    // From 170 to -170 the difference is -340, which becomes 20; from -170 to 170 it is 340, which
    // becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

Vector2 Mid(Vector2 a, Vector2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// The array must have room for MAX_TOUCHES entries.
int ReadTouches(Touch* out) {
    int count = std::min(Input::TouchCount(), MAX_TOUCHES);
    for (int i = 0; i < count; ++i) out[i] = Input::GetTouch(i);
    return count;
}

auto Acceptor(Gestures::AreaTest area, const SceneObject* object) {
    // Without an area test or an object, every point is accepted.
    return [area, object](Vector2 p) { return !area || !object || area(*object, p); };
}
}  // namespace

namespace Gestures {
// At 254 dots per inch, 100 pixels are 1 cm.
float PixelsToCentimetres(float pixels) { return pixels / Screen::Dpi() * 2.54f; }
void SetAreaTest(AreaTest test) { areaTest = test; }
AreaTest GetAreaTest() { return areaTest; }
}  // namespace Gestures

void TwoFingerTracker::Reset() {
    ids_[0] = ids_[1] = -1;
}

bool TwistTracker::Step(const Touch* touches, int count, Gestures::AreaTest area, const SceneObject* object,
                        TwistGesture& out) {
    // Read before Step, which may change the pair, to tell a new pair from one that carries on.
    bool hadPair = fingers_.HasPair();
    auto change = fingers_.Step(touches, count, Acceptor(area, object));
    out.focus = Mid(fingers_.First(), fingers_.Second());
    if (change == TwoFingerTracker::Change::Lifted || change == TwoFingerTracker::Change::Cancelled) {
        bool wasActive = active_;
        active_ = false;
        // A pair that never reached the threshold ends unreported, since no Started went out for
        // it.
        if (!wasActive) return false;
        out.phase = change == TwoFingerTracker::Change::Lifted ? GesturePhase::Ended : GesturePhase::Cancelled;
        out.deltaRotation = 0;
        out.totalRotation = total_;
        return true;
    }
    if (!fingers_.HasPair()) return false;
    float angle = AngleDegrees(fingers_.First(), fingers_.Second());
    if (!hadPair) {
        lastAngle_ = angle;
        total_ = 0;
        return false;
    }
    if (change != TwoFingerTracker::Change::Moved) return false;
    float delta = Turn(lastAngle_, angle);
    lastAngle_ = angle;
    // Sums the short turns, so the total can pass 180: three turns of 90 give 270.
    total_ += delta;
    out.totalRotation = total_;
    if (!active_) {
        // With a threshold of 10, turns of 6 and 5 reach 11 and give Started with total 11 and
        // delta 0; a further turn of 3 gives Updated with delta 3 and total 14.
        if (std::fabs(total_) < thresholdDegrees) return false;
        active_ = true;
        out.phase = GesturePhase::Started;
        out.deltaRotation = 0;
        return true;
    }
    out.phase = GesturePhase::Updated;
    out.deltaRotation = delta;
    return true;
}

bool PinchTracker::Step(const Touch* touches, int count, Gestures::AreaTest area, const SceneObject* object,
                        PinchGesture& out) {
    bool hadPair = fingers_.HasPair();
    auto change = fingers_.Step(touches, count, Acceptor(area, object));
    out.focus = Mid(fingers_.First(), fingers_.Second());
    if (change == TwoFingerTracker::Change::Lifted || change == TwoFingerTracker::Change::Cancelled) {
        bool wasActive = active_;
        active_ = false;
        if (!wasActive) return false;
        out.phase = change == TwoFingerTracker::Change::Lifted ? GesturePhase::Ended : GesturePhase::Cancelled;
        out.delta = 0;
        out.gap = lastGap_;
        return true;
    }
    if (!fingers_.HasPair()) return false;
    float gap = Distance(fingers_.First(), fingers_.Second());
    if (!hadPair) {
        startGap_ = lastGap_ = gap;
        return false;
    }
    if (change != TwoFingerTracker::Change::Moved) return false;
    out.gap = gap;
    if (!active_) {
        // Measured from the gap at the pair's start, not from the last frame, so slow movement
        // adds up. At 254 dots per inch and a threshold of 0.5, a gap growing from 200 to 260
        // pixels is 0.6 cm and starts the pinch; 275 next gives delta 15.
        if (std::fabs(Gestures::PixelsToCentimetres(gap - startGap_)) < thresholdCentimetres) return false;
        active_ = true;
        lastGap_ = gap;
        out.phase = GesturePhase::Started;
        out.delta = 0;
        return true;
    }
    out.phase = GesturePhase::Updated;
    out.delta = gap - lastGap_;
    lastGap_ = gap;
    return true;
}

namespace {
// Tells the object's handlers, then the callback. A handler or the callback may destroy the
// recogniser or its object (destruction waits for the frame's end) or add components (the list
// was taken first).
template <class Handler, class Gesture, class Call>
void Tell(Component& self, std::vector<Handler*>& handlers, const Gesture& gesture, Call&& call,
          const std::function<void(const Gesture&)>& callback) {
    handlers.clear();
    SceneObject* object = self.GetSceneObject();
    for (auto& c : object->Components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->IsActiveAndEnabled()) handlers.push_back(h);
    Handle<Component> alive(&self);
    for (size_t i = 0; i < handlers.size(); ++i) {
        auto* component = dynamic_cast<Component*>(handlers[i]);
        // An earlier handler may have destroyed this one, so each is checked right before its
        // call.
        if (!component || component->IsDestroyPending()) continue;
        call(*handlers[i], gesture);
        // When a handler destroys the recogniser, the remaining handlers and the callback are not
        // told.
        if (!alive || self.IsDestroyPending()) return;
    }
    if (callback) {
        auto keep = callback;  // the callback may replace itself
        keep(gesture);
    }
}
}  // namespace

void TwistRecognizer::SetThreshold(float degrees) {
    // NaN, infinite or negative values are ignored and the old threshold stays. With 0, the first
    // move of a pair starts the gesture.
    if (std::isfinite(degrees) && degrees >= 0) tracker_.thresholdDegrees = degrees;
}

void TwistRecognizer::Update() {
    Touch touches[MAX_TOUCHES];
    int count = ReadTouches(touches);
    TwistGesture g;
    if (!tracker_.Step(touches, count, Gestures::GetAreaTest(), GetSceneObject(), g)) return;
    Tell(*this, handlers_, g, [](ITwistGestureHandler& h, const TwistGesture& x) { h.OnTwist(x); }, onTwist);
}

void PinchRecognizer::SetThreshold(float centimetres) {
    if (std::isfinite(centimetres) && centimetres >= 0) tracker_.thresholdCentimetres = centimetres;
}

void PinchRecognizer::Update() {
    Touch touches[MAX_TOUCHES];
    int count = ReadTouches(touches);
    PinchGesture g;
    if (!tracker_.Step(touches, count, Gestures::GetAreaTest(), GetSceneObject(), g)) return;
    Tell(*this, handlers_, g, [](IPinchGestureHandler& h, const PinchGesture& x) { h.OnPinch(x); }, onPinch);
}

}  // namespace engine
