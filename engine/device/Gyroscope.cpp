/*
 * Turns angular rates into a running attitude, with all functions sharing one static state.
 * SetRates stores a reading, and Integrate, which the frame system runs once per frame, turns the
 * attitude by the stored rates times the frame's length.
 */
#include "engine/device/Gyroscope.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::Gyroscope {

namespace {
struct GyroState {
    bool enabled = false;
    Vector3 rates;
    Quaternion attitude;
    float updateInterval = DEFAULT_UPDATE_INTERVAL;
};

void Integrate();

GyroState& State() {
    static GyroState state;
    return state;
}

void Integrate() {
    GyroState& s = State();
    if (!s.enabled) return;
    float seconds = static_cast<float>(Time::DeltaTime());
    constexpr float toDegrees = 180.0f / std::numbers::pi_v<float>;
    // Radians per second become degrees for this frame: 1 rad/s over 0.02 s gives 0.02 × 57.3,
    // about 1.15 degrees.
    Vector3 turn{s.rates.x * seconds * toDegrees, s.rates.y * seconds * toDegrees, s.rates.z * seconds * toDegrees};
    s.attitude = s.attitude * Quaternion::Euler(turn);
}
}  // namespace

bool Enabled() { return State().enabled; }
// The attitude is left as it is, so enabling again continues from the last one.
void SetEnabled(bool enabled) { State().enabled = enabled; }
Vector3 RotationRate() { return State().enabled ? State().rates : Vector3{}; }
Vector3 RotationRateUnbiased() { return RotationRate(); }
Quaternion Attitude() { return State().attitude; }
float UpdateInterval() { return State().updateInterval; }

void SetUpdateInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) State().updateInterval = seconds;
}

void SetRates(Vector3 r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) return;
    State().rates = r;
}

}  // namespace engine::Gyroscope

namespace engine {

FrameSystem GyroscopeFrameSystem() {
    return {FramePhase::Input, PhaseStage::Gyroscope, &Gyroscope::Integrate, [] { Gyroscope::State() = Gyroscope::GyroState{}; }};
}

}  // namespace engine
