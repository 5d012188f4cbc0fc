#pragma once
// Event-trigger tracks: each clip (a slot) fires its event once every time the playhead reaches
// or passes the clip's start moving forward, delivering it to the relay component on the
// object bound to the track. The script-event members: LuaEventSlot clips on a
// "Marrowby.LuaEventTrack" raise their numbered events on a LuaEventRelay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"

namespace Marrowby {

// What an event-trigger track is bound to; receives the slots' events.
class EventTriggerTrackRelay : public engine::Component {
protected:
    EventTriggerTrackRelay() = default;
};

// One event at its clip's start. A concrete slot is also the record of its clips' fields.
class EventTriggerTrackSlot {
public:
    virtual ~EventTriggerTrackSlot() = default;
    // The clip holding this slot; set when the track builds its graph.
    const engine::TimelineClip* clip = nullptr;
    // For editing tools only.
    bool executeInEditMode = false;
    virtual void TriggerEvent(EventTriggerTrackRelay* relay) = 0;
};

// Decides when its slot fires.
class EventTriggerBehaviour : public engine::ClipBehaviour {
public:
    explicit EventTriggerBehaviour(std::unique_ptr<EventTriggerTrackSlot> slot) : triggerSlot(std::move(slot)) {}
    std::unique_ptr<EventTriggerTrackSlot> triggerSlot;
    double lastTime = -1;
    // Fires the slot when `time` reached its clip's start since the last call; remembers `time`.
    void TryTrigger(double time, EventTriggerTrackRelay* relay);
};

// Runs every clip's trigger test in every evaluated frame, in the track's order.
class EventTriggerMixerBehaviour : public engine::TrackMixer {
public:
    void ProcessFrame(const engine::TrackFrame& frame) override;
};

// The track side: registers a track type whose clips hold slot S (a record deriving from
// EventTriggerTrackSlot), with one EventTriggerBehaviour per clip and the mixer above.
struct EventTriggerTrack {
    template <class S>
    static void Register(std::string trackType) {
        engine::TrackFamily family;
        family.behaviour = [](const engine::TimelineTrack&, const engine::TimelineClip& clip) -> std::unique_ptr<engine::ClipBehaviour> {
            auto slot = std::make_unique<S>(clip.Fields<S>());
            slot->clip = &clip;
            return std::make_unique<EventTriggerBehaviour>(std::move(slot));
        };
        family.mixer = [](const engine::TimelineTrack&) -> std::unique_ptr<engine::TrackMixer> {
            return std::make_unique<EventTriggerMixerBehaviour>();
        };
        engine::TrackTypes::Register<S>(std::move(trackType), std::move(family));
    }
};

class LuaEventRelay : public EventTriggerTrackRelay {
public:
    static constexpr const char* kTypeName = "Marrowby.LuaEventRelay";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("index", &LuaEventRelay::index);
    }
    int32_t index = 0;
    // (event id, relay index); never none.
    std::shared_ptr<engine::UIEventIntInt> TriggerEvent = std::make_shared<engine::UIEventIntInt>();
    // Raises TriggerEvent with (eId, index) when it has listeners.
    void Relay(int32_t eId);
};

struct LuaEventSlot : EventTriggerTrackSlot {
    struct LuaEventParams {
        static constexpr const char* kTypeName = "Marrowby.LuaEventSlot.LuaEventParams";
        template <class D>
        static void DescribeFields(D& d) {
            d.Field("param1", &LuaEventParams::param1);
            d.Field("param2", &LuaEventParams::param2);
        }
        std::string param1;
        std::string param2;
    };
    static constexpr const char* kTypeName = "Marrowby.LuaEventSlot";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("eventIds", &LuaEventSlot::eventIds);
        d.Field("eventParams", &LuaEventSlot::eventParams);
        d.Field("executeInEditMode", static_cast<bool LuaEventSlot::*>(&EventTriggerTrackSlot::executeInEditMode));
    }
    std::vector<int32_t> eventIds;  // in firing order
    std::vector<LuaEventParams> eventParams;  // carried with the clip, not read here
    // On a LuaEventRelay: Relay(id) for every id in order; on any other relay nothing.
    void TriggerEvent(EventTriggerTrackRelay* relay) override;
};

struct LuaEventTrack : EventTriggerTrack {
    static constexpr const char* kTypeName = "Marrowby.LuaEventTrack";
    static void Register() { EventTriggerTrack::Register<LuaEventSlot>(kTypeName); }
};

}  // namespace Marrowby
