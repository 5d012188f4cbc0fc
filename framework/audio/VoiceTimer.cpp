/*
 * Runs script callbacks from coroutines started on a single component. One-shot timers are not
 * tracked, while repeating ones leave their task id in mTimerMap, which is how StopTimer finds
 * them.
 */
#include "framework/audio/VoiceTimer.h"

#include <cmath>
#include <mutex>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
// NaN needs its own test because it compares false with everything, so `time < 0` would let it
// through.
double Seconds(double time) { return std::isnan(time) || time < 0 ? 0.0 : time; }

engine::Task Once(double time, std::function<void()> endFunction) {
    co_await engine::WaitForSeconds{time};
    if (endFunction) endFunction();
}

// Has no end of its own; it runs until its task is stopped. The wait comes first, so the first
// call happens after one full interval.
engine::Task Repeat(double time, std::function<void()> endFunction) {
    for (;;) {
        co_await engine::WaitForSeconds{time};
        if (endFunction) endFunction();
    }
}

engine::Handle<VoiceTimer>& Instance() {
    static engine::Handle<VoiceTimer> instance;
    return instance;
}
}  // namespace

VoiceTimer* VoiceTimer::GetInstance() {
    static std::mutex lock;
    std::lock_guard guard(lock);
    // The handle is empty on first use and again once the instance has been destroyed, in which
    // case a new object is made.
    if (!Instance()) {
        auto* object = engine::SceneObject::Create(OBJECT_NAME);
        engine::Scenes().DontDestroyOnLoad(object);
        Instance() = object->AddComponent<VoiceTimer>();
    }
    return Instance().Get();
}

void VoiceTimer::StartTimer(double time, std::function<void()> endFunction) {
    engine::Tasks().Start(Once(Seconds(time), std::move(endFunction)), this);
}

void VoiceTimer::StartTimer(int timerid, double time, std::function<void()> endFunction) {
    if (timerid == 0) return StartTimer(time, std::move(endFunction));
    mTimerMap[timerid] = engine::Tasks().Start(Repeat(Seconds(time), std::move(endFunction)), this);
}

void VoiceTimer::StopTimer(int timerid) {
    auto it = mTimerMap.find(timerid);
    if (it == mTimerMap.end()) return;
    // The id in the map is the only means of stopping the task, so the entry goes after the stop.
    engine::Tasks().Stop(it->second);
    mTimerMap.erase(it);
}

}  // namespace Marrowby
