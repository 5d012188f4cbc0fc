/*
 * Gives the rest of the program access to the time values and application settings held by the
 * current Engine. The getters read the engine's state on each call and cache nothing. The two time
 * setters check their value before storing it, so a refused value leaves the old one in force.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

double SteadyClock::Now() {
    // Counts from this object's construction, so two clocks made at different moments give
    // different values.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

namespace Time {
static TimeState& T() { return Engine::Get().GetTime(); }
double GameTime() { return T().time; }
// Code that multiplies by the delta works unchanged in a fixed step, where it gets the fixed
// length instead of the frame's.
double DeltaTime() { return T().inFixedTimeStep ? T().fixedDeltaTime : T().deltaTime; }
double UnscaledTime() { return T().unscaledTime; }
double UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double FixedDeltaTime() { return T().fixedDeltaTime; }
void SetFixedDeltaTime(double seconds) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(seconds) || seconds < MIN_FIXED_DELTA_TIME)
        throw std::invalid_argument("engine.Time.fixedDeltaTime must be a finite number of at least 0.0001 seconds");
    T().fixedDeltaTime = seconds;
}
double FixedTime() { return T().fixedTime; }
double TimeScale() { return T().timeScale; }
void SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("engine.Time.timeScale must be a finite number of 0 or more");
    T().timeScale = scale;
}
double RealtimeSinceStartup() { return T().realtimeSinceStartup; }
int64_t FrameCount() { return T().frameCount; }
bool InFixedTimeStep() { return T().inFixedTimeStep; }
}  // namespace Time

namespace Application {
int TargetFrameRate() { return Engine::Get().targetFrameRate; }
void SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
bool NeverSleep() { return Engine::Get().neverSleep; }
void SetNeverSleep(bool neverSleep) { Engine::Get().neverSleep = neverSleep; }
}  // namespace Application

}  // namespace engine
