#pragma once
// One-shot and repeating timers on game time for the voice scripts. The single instance lives
// on an object "VoiceTimer" kept across scenes, made on first use; its timers end with it.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace Marrowby {

class VoiceTimer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.VoiceTimer";
    static constexpr const char* OBJECT_NAME = "VoiceTimer";
    std::string TypeName() const override { return kTypeName; }

    static VoiceTimer* GetInstance();

    // Calls `endFunction` once after `time` seconds of game time (a negative or NaN time counts
    // as 0: the next frame).
    void StartTimer(double time, std::function<void()> endFunction);
    // `timerid` 0: the one-shot timer above. Otherwise a repeating timer (wait, call, wait,
    // call, ...) kept under the id; a second timer under the same id takes the entry over and
    // the first keeps running untracked.
    void StartTimer(int timerid, double time, std::function<void()> endFunction);
    // Stops the timer kept under `timerid` (nothing when none is).
    void StopTimer(int timerid);

    std::map<int, engine::TaskId> mTimerMap;
};

}  // namespace Marrowby
