#pragma once
// Two-finger gestures recognised from the frame's touches: a twist (the line between the two
// fingers turns) and a pinch (the gap between them changes).
//
// A recogniser follows the first two fingers that go down (inside its object's area, when it has
// one); a third finger does not disturb it. Once both are down it waits until the twist (degrees)
// or the change of gap (centimetres) passes its threshold, then reports Started, Updated in every
// frame the fingers move, and Ended when a finger is lifted or Cancelled when the system takes a
// touch away. A gesture that never started ends silently.
//
// TwistRecognizer and PinchRecognizer are components: each frame they read engine::Input and tell
// every component on their object that receives their gesture, then their script callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/device/Input.h"

namespace engine {

class SceneObject;

// Values as scripts see them (engine.GesturePhase).
enum class GesturePhase { Started = 0, Updated = 1, Ended = 2, Cancelled = 3 };

struct TwistGesture {
    GesturePhase phase = GesturePhase::Started;
    float deltaRotation = 0;  // degrees since the last report, counter-clockwise positive
    float totalRotation = 0;  // degrees since both fingers went down
    Vector2 focus;            // the fingers' midpoint, screen pixels
};

struct PinchGesture {
    GesturePhase phase = GesturePhase::Started;
    float delta = 0;  // pixels the gap grew since the last report (negative: it shrank)
    float gap = 0;    // pixels between the fingers now
    Vector2 focus;
};

namespace Gestures {
// Pixels at the screen's density to centimetres: px / dpi × 2.54.
float PixelsToCentimetres(float pixels);
// Whether a screen point lies in an object's area, for the fingers going down. The UI layer sets
// it at start-up (rect transforms); unset, every point counts.
using AreaTest = bool (*)(const SceneObject& object, Vector2 screenPoint);
void SetAreaTest(AreaTest test);
AreaTest GetAreaTest();
}  // namespace Gestures

// The two fingers of a gesture, from the touches of one frame.
class TwoFingerTracker {
public:
    enum class Change { None, Moved, Lifted, Cancelled };
    // Takes new fingers (while fewer than two are followed) for which `accept` says yes, and
    // reports what happened to the pair this frame. Positions are read with First()/Second().
    template <class Accept>
    Change Step(const Touch* touches, int count, Accept&& accept);
    bool HasPair() const { return ids_[0] >= 0 && ids_[1] >= 0; }
    Vector2 First() const { return pos_[0]; }
    Vector2 Second() const { return pos_[1]; }
    void Reset();

private:
    int ids_[2] = {-1, -1};
    Vector2 pos_[2];
};

// The gesture state machines, fed once per frame; each returns whether it has a report in `out`.
class TwistTracker {
public:
    float thresholdDegrees = 5;
    bool Step(const Touch* touches, int count, Gestures::AreaTest area, const SceneObject* object, TwistGesture& out);
    bool Active() const { return active_; }

private:
    TwoFingerTracker fingers_;
    bool active_ = false;
    float lastAngle_ = 0, total_ = 0;
};

class PinchTracker {
public:
    float thresholdCentimetres = 0.5f;
    bool Step(const Touch* touches, int count, Gestures::AreaTest area, const SceneObject* object, PinchGesture& out);
    bool Active() const { return active_; }

private:
    TwoFingerTracker fingers_;
    bool active_ = false;
    float startGap_ = 0, lastGap_ = 0;
};

// Components on a recogniser's object that hear its gesture.
class ITwistGestureHandler {
public:
    virtual ~ITwistGestureHandler() = default;
    virtual void OnTwist(const TwistGesture& gesture) = 0;
};
class IPinchGestureHandler {
public:
    virtual ~IPinchGestureHandler() = default;
    virtual void OnPinch(const PinchGesture& gesture) = 0;
};

class TwistRecognizer : public Component {
public:
    static constexpr const char* kTypeName = "engine.TwistRecognizer";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("thresholdDegrees", &TwistRecognizer::GetThreshold, &TwistRecognizer::SetThreshold);
    }
    float GetThreshold() const { return tracker_.thresholdDegrees; }
    // Non-negative and finite; other values are ignored.
    void SetThreshold(float degrees);
    std::function<void(const TwistGesture&)> onTwist;
    bool Active() const { return tracker_.Active(); }

protected:
    void Update() override;

private:
    TwistTracker tracker_;
    std::vector<ITwistGestureHandler*> handlers_;  // reused every report
};

class PinchRecognizer : public Component {
public:
    static constexpr const char* kTypeName = "engine.PinchRecognizer";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("thresholdCentimetres", &PinchRecognizer::GetThreshold, &PinchRecognizer::SetThreshold);
    }
    float GetThreshold() const { return tracker_.thresholdCentimetres; }
    void SetThreshold(float centimetres);
    std::function<void(const PinchGesture&)> onPinch;
    bool Active() const { return tracker_.Active(); }

protected:
    void Update() override;

private:
    PinchTracker tracker_;
    std::vector<IPinchGestureHandler*> handlers_;
};

template <class Accept>
TwoFingerTracker::Change TwoFingerTracker::Step(const Touch* touches, int count, Accept&& accept) {
    Change change = Change::None;
    bool hadPair = HasPair();
    bool seen[2] = {false, false};
    for (int i = 0; i < count; ++i) {
        const Touch& t = touches[i];
        int slot = t.fingerId == ids_[0] ? 0 : t.fingerId == ids_[1] ? 1 : -1;
        if (slot < 0) {
            if (t.phase != TouchPhase::Began) continue;
            int free = ids_[0] < 0 ? 0 : ids_[1] < 0 ? 1 : -1;
            if (free < 0 || !accept(t.position)) continue;
            ids_[free] = t.fingerId;
            pos_[free] = t.position;
            seen[free] = true;
            continue;
        }
        seen[slot] = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (hadPair && change != Change::Cancelled)
                change = t.phase == TouchPhase::Canceled ? Change::Cancelled : Change::Lifted;
            ids_[slot] = -1;
            continue;
        }
        if (t.position.x != pos_[slot].x || t.position.y != pos_[slot].y) {
            pos_[slot] = t.position;
            if (hadPair && change == Change::None) change = Change::Moved;
        }
    }
    // A finger that vanished without an end (a reset input) counts as lifted.
    for (int s = 0; s < 2; ++s)
        if (ids_[s] >= 0 && !seen[s]) {
            if (hadPair && change != Change::Cancelled) change = Change::Lifted;
            ids_[s] = -1;
        }
    return change;
}

}  // namespace engine
