/*
 * Runs a positional shake in two stages: Play checks its arguments and loads the state, then
 * LateUpdate uses it up frame by frame, first the delay, then the duration. Within the duration a
 * period counter runs down and gives the phase at which both curves are read.
 */
#include "framework/ui/IMGShaker.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/CurveField.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

bool IMGShaker::Play(engine::SceneObject* obj, float _duration, float _delay, float _space, float _offset,
                     const std::string& jsonCurveX, const std::string& jsonCurveY) {
    auto* self = obj ? obj->GetComponent<IMGShaker>() : nullptr;
    if (!self) return false;
    if (!(_space > 0) || !std::isfinite(_space) || !std::isfinite(_duration) || !std::isfinite(_delay) ||
        !std::isfinite(_offset)) {
        engine::Log::Error("IMGShaker.Play refused: the period must be a positive number and every time finite");
        return false;
    }
    // Both texts are parsed into locals first, so a malformed one leaves a shake already under way
    // untouched.
    engine::AnimationCurve curveX, curveY;
    try {
        curveX = engine::CurveFromJsonText(jsonCurveX);
        curveY = engine::CurveFromJsonText(jsonCurveY);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IMGShaker.Play refused: ") + e.what());
        return false;
    }
    self->anchor = obj->localPosition;
    self->duration = _duration;
    self->delay = _delay;
    self->space = _space;
    self->spaceMax = _space;
    self->offset = _offset;
    self->scaler = 1.0f / _space;
    self->xCurve = std::move(curveX);
    self->yCurve = std::move(curveY);
    self->execute = true;
    return true;
}

void IMGShaker::LateUpdate() {
    if (!execute) return;
    const auto dt = static_cast<float>(engine::Time::DeltaTime());
    // The frame that uses up the delay moves nothing, and its overshoot is not taken off the
    // duration.
    if (delay > 0) {
        delay -= dt;
        return;
    }
    if (duration <= 0) return;
    duration -= dt;
    if (duration <= 0) execute = false;  // this frame is still applied
    space -= dt;
    // A wrap drops the remainder and restarts at phase 0. With a period of 0.5, scaler is 2, so
    // 0.2 left gives q = 0.6.
    if (space <= 0) space = spaceMax;
    const float q = 1 - space * scaler;
    if (auto* o = GetSceneObject())
        o->localPosition = {xCurve.Evaluate(q) * offset + anchor.x, yCurve.Evaluate(q) * offset + anchor.y, 0};
}

}  // namespace Marrowby
