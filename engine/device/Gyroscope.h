#pragma once
// The device's gyroscope as the game sees it (engine.Input.gyro).
//
// The rates are radians per second about the device's x, y and z axes. A source feeds them:
// tests and the player's input file set them (SetRates, held until the next change), a window
// where the platform reports a gyroscope sensor feeds its readings. While the gyroscope is
// disabled it reports zero rates (the last fed rates are kept for when it is enabled again).
// The attitude integrates the rates once per frame (in the Input phase) while enabled.
#include "engine/core/Math.h"

namespace engine::Gyroscope {

// Seconds between readings on a phone; reported, not used to pace anything.
inline constexpr float DEFAULT_UPDATE_INTERVAL = 1.0f / 60.0f;

bool Enabled();
void SetEnabled(bool enabled);
// The rates as the sensor reports them (bias included) and with the bias taken out. Our sources
// report no bias, so both are the same; zero while disabled.
Vector3 RotationRate();
Vector3 RotationRateUnbiased();
Quaternion Attitude();
float UpdateInterval();
// Positive and finite; other values are ignored.
void SetUpdateInterval(float seconds);

// The source's readings. A reading with a non-finite rate is dropped (the last rates stay).
void SetRates(Vector3 radiansPerSecond);

}  // namespace engine::Gyroscope
