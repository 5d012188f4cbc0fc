#pragma once
// Drivers that move a timeline director by hand: TimelinePlayer every frame on game time with a
// speed scale, a one-off skip and frame-numbered events (60 frames per second of timeline
// time) raised on the LuaEventRelay beside it; DirectorDriver on the fixed step, DirectorDriver2
// on the fixed step by the unscaled frame time while switched on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelineDirector.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/story/EventTrigger.h"

namespace Marrowby {

class TimelinePlayer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TimelinePlayer";
    std::string TypeName() const override { return kTypeName; }
    struct EventData {
        static constexpr const char* kTypeName = "Marrowby.TimelinePlayer.EventData";
        template <class D>
        static void DescribeFields(D& d) {
            d.Field("frame", &EventData::frame);
            d.Field("eventID", &EventData::eventID);
            d.Field("triggered", &EventData::triggered);
        }
        int32_t frame = 0;
        int32_t eventID = 0;
        bool triggered = false;
    };
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("scale", &TimelinePlayer::GetScale, &TimelinePlayer::SetScale);
        d.Field("director", &TimelinePlayer::director);
        d.Field("luaEventRelay", &TimelinePlayer::luaEventRelay);
        d.Field("eventDatas", &TimelinePlayer::eventDatas);
        d.Field("pause", &TimelinePlayer::pause);
        d.Property("addTime", &TimelinePlayer::GetAddTime, &TimelinePlayer::SetAddTime);
    }
    float scale = 1;
    engine::Handle<engine::TimelineDirector> director;
    engine::Handle<LuaEventRelay> luaEventRelay;
    std::vector<EventData> eventDatas;
    bool pause = false;
    float addTime = 0;

    float GetScale() const { return scale; }
    float GetAddTime() const { return addTime; }
    // Non-finite values are refused with an error line.
    void SetScale(float _scale);
    void SetAddTime(float _addTime);
    void AddEvent(int32_t frame, int32_t eventID);
    void ClearEvent();
    void Pause() { pause = true; }
    void Resume() { pause = false; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool reportedNoDirector_ = false;
    uint32_t eventsGeneration_ = 0;  // changes with ClearEvent, so a walk over the events can stop
};

class DirectorDriver : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DirectorDriver";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("Director", &DirectorDriver::Director);
    }
    engine::Handle<engine::TimelineDirector> Director;

protected:
    void Awake() override;
    void FixedUpdate() override;
};

class DirectorDriver2 : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DirectorDriver2";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("Director", &DirectorDriver2::Director);
        d.Field("Ticker", &DirectorDriver2::Ticker);
        d.Field("evaluate", &DirectorDriver2::evaluate);
    }
    engine::Handle<engine::TimelineDirector> Director;
    float Ticker = 0;
    bool evaluate = false;

    double GetTime() const { return Director ? Director->GetTime() : 0; }
    void SetTime(double seconds);
    engine::TimelineAsset* GetPlayableAsset() const { return Director ? Director->GetAsset() : nullptr; }
    void SetPlayableAsset(engine::TimelineAsset* asset);
    // Either sign; a non-finite value is refused with an error line.
    void AddNormalize(float duration);
    void Play() { evaluate = true; }
    void Resume() { evaluate = true; }
    void Pause() { evaluate = false; }

protected:
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace Marrowby
