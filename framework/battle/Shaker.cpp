/*
 * Moves an object along two looping curves for a limited time. Play checks its input and stores
 * the whole shake; LateUpdate then counts delay, duration and period down in place, so those
 * fields hold what is left, not what was asked for.
 */
#include "framework/battle/Shaker.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/CurveField.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

bool Shaker::Play(float _duration, float _delay, float _space, float _offset, const engine::AnimationCurve& curveX,
                  const engine::AnimationCurve& curveY) {
    // Written as a negated test so that a NaN period, which compares false, is refused as well.
    if (!(_space > 0) || !std::isfinite(_space) || !std::isfinite(_duration) || !std::isfinite(_delay) ||
        !std::isfinite(_offset)) {
        engine::Log::Error("shake refused: the period must be a positive number and every time finite");
        return false;
    }
    duration = _duration;
    delay = _delay;
    space = _space;
    spaceMax = _space;
    offset = _offset;
    scaler = 1.0f / _space;
    xCurve = curveX;
    yCurve = curveY;
    execute = true;
    return true;
}

bool Shaker::Play(float _duration, float _delay, float _space, float _offset, const std::string& jsonCurveX,
                  const std::string& jsonCurveY) {
    // Both texts are parsed into locals first, so a bad second curve leaves a running shake
    // untouched.
    engine::AnimationCurve curveX, curveY;
    try {
        curveX = engine::CurveFromJsonText(jsonCurveX);
        curveY = engine::CurveFromJsonText(jsonCurveY);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("shake refused: ") + e.what());
        return false;
    }
    return Play(_duration, _delay, _space, _offset, curveX, curveY);
}

void Shaker::Show() {
    if (auto* owner = GetSceneObject()) owner->SetActive(true);
}

void Shaker::Hide() {
    if (auto* owner = GetSceneObject()) owner->SetActive(false);
}

void Shaker::LateUpdate() {
    if (!execute) return;
    const auto dt = static_cast<float>(engine::Time::DeltaTime());
    if (delay > 0) {
        delay -= dt;  // the shake starts on the frame after the delay has run out
        return;
    }
    if (duration <= 0) return;
    duration -= dt;
    if (duration <= 0) execute = false;  // this frame still moves the object
    space -= dt;
    // The overshoot is dropped, so each new period starts at phase 0.
    if (space <= 0) space = spaceMax;
    // With a period of 0.5, scaler is 2; when 0.4 is left the phase is 1 - 0.4 * 2 = 0.2.
    const float t = 1.0f - space * scaler;
    const float a = xCurve.Evaluate(t);
    const float b = yCurve.Evaluate(t);
    // The position is set, not added to, so local z becomes 0.
    if (auto* owner = GetSceneObject()) owner->localPosition = engine::Vector3(b * offset, a * offset, 0);
}

void CameraShaker::Awake() {
    if (!mainCamera.Get()) mainCamera = GetComponent<engine::CameraComponent>();
}

}  // namespace Marrowby
