#pragma once
// Time of the frame loop. One Clock object gives real time; the frame loop derives everything
// else from it, so tests use a ManualClock and step frames with exact times, without sleeping.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, never decreasing.
    virtual double Now() = 0;
};

class SteadyClock : public Clock {
public:
    double Now() override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that only moves when told; used by tests and the player's --fast mode.
class ManualClock : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

// The values the frame loop keeps; read through the Time functions below.
struct TimeState {
    double time = 0;               // game time (scaled)
    double deltaTime = 0;          // game delta of this frame (fixedDeltaTime inside a fixed step)
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;
    double realtimeSinceStartup = 0;
    double startReal = 0;
    double lastReal = 0;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    bool started = false;
};

namespace Time {
double GameTime();
double DeltaTime();
double UnscaledTime();
double UnscaledDeltaTime();
double FixedDeltaTime();
// Shortest fixed step accepted (a tenth of a millisecond); shorter ones, and values that are
// not finite, throw std::invalid_argument.
inline constexpr double MIN_FIXED_DELTA_TIME = 0.0001;
void SetFixedDeltaTime(double seconds);
double FixedTime();
double TimeScale();
// 0 pauses game time; negative or non-finite scales throw std::invalid_argument.
void SetTimeScale(double scale);
double RealtimeSinceStartup();
int64_t FrameCount();
bool InFixedTimeStep();
}  // namespace Time

// Application-wide settings the player honours.
namespace Application {
int TargetFrameRate();   // -1: unlimited
void SetTargetFrameRate(int fps);
bool NeverSleep();       // the screen never dims or sleeps
void SetNeverSleep(bool neverSleep);
}  // namespace Application

}  // namespace engine
