/*
 * Moves aix around a rest position from the gyroscope's rotation rate. Awake sets the rest
 * position, and Update does nothing until Action is set, which Switch does, and aix exists. Each
 * update reduces the rate to a direction, takes one step that way and pulls the result back within
 * range.
 */
#include "framework/input/GyroCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Gyroscope.h"

namespace Marrowby {

void GyroCamera::Awake() { SetDefaultAix({100, -100, 0}, {0, 0, 0}); }

void GyroCamera::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        engine::Log::Error("GyroCamera: speed must be a finite number; it stays " + std::to_string(speed_));
        return;
    }
    speed_ = speed;
}

void GyroCamera::SetOffsetMax(float range) {
    if (!std::isfinite(range)) {
        engine::Log::Error("GyroCamera: offsetMax must be a finite number; it stays " + std::to_string(offsetMax_));
        return;
    }
    offsetMax_ = range;
}

void GyroCamera::Switch(bool result) {
    engine::Gyroscope::SetEnabled(result);
    Action = true;
}

void GyroCamera::SetDefaultAix(engine::Vector3 offset, engine::Vector3) {
    defaultPosition = offset;
    if (aix) aix->localPosition = offset;
}

float GyroCamera::FloatCut(float target, float partten) {
    // A zero pattern would make fmod return NaN. Otherwise 0.27 with pattern 0.1 gives about 0.2,
    // and -0.27 gives about -0.2.
    if (partten == 0 || !std::isfinite(partten)) return target;
    return target - std::fmod(target, partten);
}

void GyroCamera::Update() {
    if (!Action || !aix) return;
    engine::Vector3 r = engine::Gyroscope::RotationRate();
    delta = {FloatCut(r.y, 0.1f), FloatCut(-r.x, 0.1f), 0};
    float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // Normalised so that the pace depends on speed_ and not on the turning rate; a zero vector
    // stays zero instead of being divided by zero.
    engine::Vector3 d = length > 0 ? delta * (1 / length) : engine::Vector3();
    float step = speed_ * static_cast<float>(engine::Time::DeltaTime());
    engine::Vector3 candidate = aix->localPosition + d * step;
    engine::Vector3 offset = candidate - defaultPosition;
    float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // Shortens the offset but keeps its direction: 120 units with a limit of 100 is scaled by
    // 100/120. A negative limit acts as 0.
    if (distance > offsetMax_ && distance > 0) offset = offset * (std::max(offsetMax_, 0.0f) / distance);
    aix->localPosition = defaultPosition + offset;
}

}  // namespace Marrowby
