/*
 * Moves timeline directors by setting their time and evaluating them. TimelinePlayer's Update
 * evaluates the timeline first and raises the due frame events afterwards, so clip callbacks run
 * before those events. The two drivers put their director into manual mode in Awake, and their
 * fixed step leaves it alone once it is in another mode.
 */
#include "framework/story/TimelinePlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

namespace {
bool Refused(float value, const char* what) {
    // A NaN or infinity let through would spread into the director's time through the sums that
    // use these values.
    if (std::isfinite(value)) return false;
    engine::Log::Error(std::string(what) + " must be a finite number; left unchanged");
    return true;
}
}  // namespace

void TimelinePlayer::Awake() {
    // A director or relay that is already assigned is kept; the lookup only fills empty ones.
    if (!director) director = GetSceneObject()->GetComponent<engine::TimelineDirector>();
    if (!luaEventRelay) luaEventRelay = GetSceneObject()->GetComponent<LuaEventRelay>();
}

void TimelinePlayer::SetScale(float _scale) {
    if (!Refused(_scale, "TimelinePlayer.scale")) scale = _scale;
}

void TimelinePlayer::SetAddTime(float _addTime) {
    if (!Refused(_addTime, "TimelinePlayer.addTime")) addTime = _addTime;
}

void TimelinePlayer::AddEvent(int32_t frame, int32_t eventID) { eventDatas.push_back({frame, eventID, false}); }

void TimelinePlayer::ClearEvent() {
    eventDatas.clear();
    ++eventsGeneration_;
}

void TimelinePlayer::Update() {
    if (pause) return;
    if (!director) {
        if (!reportedNoDirector_) {
            reportedNoDirector_ = true;
            engine::Log::Error("TimelinePlayer on " + GetSceneObject()->GetName() +
                               ": no timeline director on its object; it drives nothing");
        }
        return;
    }
    // Tested first in gone(), so that no member is read once a callback has destroyed this
    // component.
    engine::Handle<TimelinePlayer> self(this);
    engine::TimelineDirector& d = *director;
    double t = d.GetTime() + engine::Time::DeltaTime() * static_cast<double>(scale);
    // The skip is not scaled and is spent in one frame: at scale 2, a 0.02 s frame with addTime
    // 0.5 moves the playhead by 0.54 s.
    if (addTime > 0) {
        t += addTime;
        addTime = 0;
    }
    d.SetTime(t);
    if (d.GetTime() > d.Duration()) d.SetTime(d.Duration());
    d.Evaluate();
    // A story clip's callback may destroy this object or its director.
    auto gone = [&] {
        return !self || IsDestroyPending() || GetSceneObject()->IsDestroyPending() || !luaEventRelay ||
               luaEventRelay->IsDestroyPending();
    };
    // A missing relay counts as gone: the timeline has still moved, but no event is marked, so the
    // events stay due until a relay is set.
    if (gone() || !director || eventDatas.empty()) return;
    const float time = static_cast<float>(director->GetTime());
    // Whole frames at 60 per second: 1.99 s gives 119.4, so frame 119, and an event at frame 120
    // still waits.
    const float f = std::floor(time * 60.0f);
    // Events added by a listener wait for the next frame; ClearEvent, or the relay or this
    // component going away, ends the walk.
    const uint32_t generation = eventsGeneration_;
    const size_t count = eventDatas.size();
    for (size_t i = 0; i < count && i < eventDatas.size(); ++i) {
        EventData& e = eventDatas[i];
        // Due events go out in list order, not by frame number. A triggered one stays spent even
        // if the playhead moves back.
        if (e.triggered || static_cast<float>(e.frame) > f) continue;
        // Marked before the relay call, because a listener that adds an event can reallocate the
        // vector and leave `e` dangling.
        e.triggered = true;
        luaEventRelay->Relay(e.eventID);
        if (gone() || eventsGeneration_ != generation) return;
    }
}

void DirectorDriver::Awake() {
    if (Director) Director->timeUpdateMode = engine::DirectorUpdateMode::Manual;
}

void DirectorDriver::FixedUpdate() {
    if (!Director || Director->timeUpdateMode != engine::DirectorUpdateMode::Manual) return;
    Director->SetTime(Director->GetTime() + engine::Time::FixedDeltaTime());
    Director->Evaluate();
}

void DirectorDriver2::Awake() {
    if (Director) Director->timeUpdateMode = engine::DirectorUpdateMode::Manual;
}

void DirectorDriver2::SetTime(double seconds) {
    if (Director) Director->SetTime(seconds);
}

void DirectorDriver2::SetPlayableAsset(engine::TimelineAsset* asset) {
    if (Director) Director->SetAsset(asset);
}

void DirectorDriver2::AddNormalize(float duration) {
    if (Refused(duration, "DirectorDriver2.AddNormalize: the duration") || !Director) return;
    Director->SetTime(Director->GetTime() + duration);
}

void DirectorDriver2::FixedUpdate() {
    if (!Director || Director->timeUpdateMode != engine::DirectorUpdateMode::Manual || !evaluate) return;
    // Holds the latest step, not a running total.
    Ticker = static_cast<float>(engine::Time::UnscaledDeltaTime());
    Director->SetTime(Director->GetTime() + Ticker);
    Director->Evaluate();
}

}  // namespace Marrowby
