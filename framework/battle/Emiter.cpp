/*
 * Places an effect, flies its Root and counts its life down. SetTime and SetCurve prepare a
 * flight, Launch fixes its origin, direction and distance and clears stay_idle, and Step then
 * advances flight and life until the life runs out. Launch reads trackTime to choose between
 * flying and placing at once, so the times must be set before it. Vectors with a NaN or infinite
 * component that would be used are logged and ignored, leaving the transform as it was.
 */
#include "framework/battle/Emiter.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/CurveField.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Marrowby {

using engine::Quaternion;
using engine::Vector3;

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The curve's input clamped to 0..1.
float Correct(float t) { return t <= 0 ? 0 : (t > 1 ? 1 : t); }
}  // namespace

void Emiter::Show() {
    if (auto* o = GetSceneObject()) o->SetActive(true);
}

void Emiter::Hide() {
    if (auto* o = GetSceneObject()) o->SetActive(false);
}

void Emiter::SetTime(float _duration, float _trackTime) {
    if (!std::isfinite(_duration) || !std::isfinite(_trackTime)) {
        engine::Log::Error("Emiter.SetTime: the times must be finite numbers");
        return;
    }
    duration = _duration;
    trackTime = _trackTime;
}

void Emiter::SetParent(engine::SceneObject* parent) {
    engine::SceneObject* o = GetSceneObject();
    if (!o) return;
    // The reparenting keeps the world pose, then position and rotation are reset to the parent's;
    // the local scale is not reset here.
    o->SetParent(parent, true);
    o->localPosition = {0, 0, 0};
    o->localRotation = Quaternion::Identity();
}

void Emiter::SetParent2(engine::SceneObject* root) {
    if (engine::SceneObject* o = GetSceneObject()) o->SetParent(root, true);
}

void Emiter::SetLocation(Vector3 location) {
    if (!Finite(location)) {
        engine::Log::Error("Emiter.SetLocation: the position must be finite");
        return;
    }
    if (engine::SceneObject* o = GetSceneObject()) o->SetPosition(location);
}

void Emiter::SetCurve(const std::string& curveJson) {
    try {
        // A text that fails to parse throws before the assignment, so the previous curve stays in
        // place.
        trackCurve = engine::CurveFromJsonText(curveJson);
    } catch (const std::exception& e) {
        throw std::invalid_argument(std::string("Emiter.SetCurve: not curve text: ") + e.what());
    }
}

void Emiter::SetBullet(engine::SceneObject* _bullet) {
    // Null only clears the handle; the earlier bullet keeps its place in the hierarchy.
    bullet = _bullet;
    if (!_bullet) return;
    engine::SceneObject* under = Root ? Root.Get() : GetSceneObject();
    _bullet->SetParent(under, true);
    // Set in world space, so the bullet starts unrotated even when the object above it is turned.
    _bullet->SetRotation(Quaternion::Identity());
    _bullet->localPosition = {0, 0, 0};
}

void Emiter::Rotate(Vector3 angle) {
    if (!Finite(angle)) {
        engine::Log::Error("Emiter.Rotate: the angles must be finite");
        return;
    }
    // Multiplying on the right turns about the object's own axes, and calls add up: two turns of
    // 45 degrees about one axis make 90.
    if (engine::SceneObject* o = GetSceneObject()) o->localRotation = o->localRotation * Quaternion::Euler(angle);
}

void Emiter::SyncPosition() {
    if (engine::SceneObject* o = GetSceneObject()) o->localPosition = {0, 0, 0};
}

void Emiter::SyncRotation() {
    if (engine::SceneObject* o = GetSceneObject()) o->localRotation = Quaternion::Identity();
}

void Emiter::SyncScale() {
    // Removes mirroring but keeps size: (-2, 1, 1) becomes (2, 1, 1).
    if (engine::SceneObject* o = GetSceneObject())
        o->localScale = {std::fabs(o->localScale.x), std::fabs(o->localScale.y), std::fabs(o->localScale.z)};
}

void Emiter::SetDirection(Vector3 _forward) {
    if (!Finite(_forward)) {
        engine::Log::Error("Emiter.SetDirection: the scale must be finite");
        return;
    }
    if (engine::SceneObject* r = Root.Get()) r->localScale = _forward;
}

void Emiter::SetForward(Vector3 front) {
    if (!std::isfinite(front.x)) {
        engine::Log::Error("Emiter.SetForward: the scale must be finite");
        return;
    }
    if (engine::SceneObject* r = Root.Get()) r->localScale = {front.x, 1, 1};
}

void Emiter::SetFront(Vector3 front) {
    engine::SceneObject* r = Root.Get();
    if (!r) return;
    if (!Finite(front)) {
        engine::Log::Error("Emiter.SetFront: the direction must be finite");
        return;
    }
    const float length = front.Magnitude();
    if (!(length > 1e-6f)) return;  // no way to point along
    const Vector3 to = front * (1 / length);
    const Vector3 from = r->GetRotation() * Vector3{1, 0, 0};
    // The shortest turn that brings the current x axis onto `to`.
    const float dot = Vector3::Dot(from, to);
    Quaternion turn;
    // For opposite directions the cross product is almost zero and gives no axis, so any axis
    // perpendicular to `from` serves for the half turn. Up × from is tried first; it vanishes when
    // `from` lies along y, and then z is used in place of up.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross({0, 1, 0}, from);
        if (axis.Magnitude() < 1e-6f) axis = Vector3::Cross({0, 0, 1}, from);
        turn = Quaternion::AngleAxis(180, axis.Normalized());
    } else {
        const Vector3 axis = Vector3::Cross(from, to);
        const float axisLength = axis.Magnitude();
        if (axisLength < 1e-7f) return;  // already along it
        // From (1,0,0) to (0,1,0) the cross length is 1 and the dot 0, giving 90 degrees about z.
        const float degrees = std::atan2(axisLength, dot) * 57.29577951308232f;
        turn = Quaternion::AngleAxis(degrees, axis * (1 / axisLength));
    }
    // Multiplying on the left applies the turn in world space, where `from` and `to` were
    // measured.
    r->SetRotation(turn * r->GetRotation());
}

void Emiter::SetAngle(Vector3 angle) {
    engine::SceneObject* r = Root.Get();
    if (!r) return;
    if (!Finite(angle)) {
        engine::Log::Error("Emiter.SetAngle: the angles must be finite");
        return;
    }
    r->localRotation = r->localRotation * Quaternion::Euler(angle);
}

void Emiter::Launch(Vector3 target, Vector3 offset, float /*delay*/) {
    engine::SceneObject* self = GetSceneObject();
    if (!self) return;
    if (!Finite(target) || !Finite(offset)) {
        engine::Log::Error("Emiter.Launch: the target and offset must be finite");
        return;
    }
    if (engine::SceneObject* b = bullet.Get()) b->SetActive(true);
    else engine::Log::Warning("Emiter.Launch: " + self->GetName() + " has no bullet to show");
    if (!(trackTime > 0)) {
        if (engine::SceneObject* r = Root.Get()) {
            // The target is a world position, while the offset is then added in the parent's
            // space. Only this branch uses the offset.
            r->SetPosition(target);
            r->localPosition = r->localPosition + offset;
        }
    } else {
        if (trackCurve.Length() == 0) {
            engine::Log::Warning("Emiter.Launch: " + self->GetName() + " has no flight curve; flying in a straight line");
            trackCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        }
        // The flight starts from the emitter's own position, not from where Root stands. From
        // (0,0,0) to (3,4,0) the distance is 5 and the direction (0.6, 0.8, 0).
        origin = self->GetPosition();
        destination = target;
        const Vector3 v = target - origin;
        const float length = v.Magnitude();
        direction = length > 1e-5f ? v * (1 / length) : Vector3{0, 0, 0};
        distance = length > 1e-5f ? length : 0;
        sum = 0;
        ticker = 0;
    }
    stay_idle = false;
}

void Emiter::FixedUpdate() { Step(static_cast<float>(engine::Time::FixedDeltaTime())); }

void Emiter::Step(float step) {
    if (stay_idle) return;
    if (distance > 0 && trackTime > 0) {
        // With a step of 0.02 and a trackTime of 0.5, progress grows by 0.04, so a flight takes
        // about 25 steps.
        ticker += step / trackTime;
        const float f = trackCurve.Evaluate(Correct(ticker));
        sum = distance * f;
        engine::SceneObject* r = Root.Get();
        if (r) r->SetPosition(origin + direction * sum);
        // The equality holds when the curve gives exactly 1, which may come before the progress
        // reaches 1.
        if (distance == sum || ticker >= 1) {
            // Cleared first: the callback may launch the next flight.
            distance = 0;
            if (onReachCallBack) {
                auto callback = onReachCallBack;
                callback(r ? r->GetPosition() : origin + direction * sum);
                // The callback may have destroyed the emitter or left it idle; the life countdown
                // is then skipped for this step.
                if (IsDestroyPending() || !GetSceneObject() || stay_idle) return;
            }
        }
    }
    // A duration of 0 or less at the start never runs out, so such an effect has no time limit.
    if (duration > 0) {
        duration -= step;
        if (duration <= 0) {
            // Set before the handler runs, so a handler that launches again is not made idle
            // afterwards.
            stay_idle = true;
            if (onLifeTimeOver) {
                auto over = onLifeTimeOver;
                over();
            } else if (engine::SceneObject* o = GetSceneObject()) {
                engine::Destroy(o);
            }
        }
    }
}

}  // namespace Marrowby
