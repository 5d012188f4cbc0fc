#include "framework/story/EventTrigger.h"

#include "engine/anim/TimelineDirector.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

void EventTriggerBehaviour::TryTrigger(double time, EventTriggerTrackRelay* relay) {
    double start = triggerSlot && triggerSlot->clip ? triggerSlot->clip->start : 0;
    bool fire = time >= start && lastTime < start;
    lastTime = time;
    if (fire && triggerSlot) triggerSlot->TriggerEvent(relay);
}

void EventTriggerMixerBehaviour::ProcessFrame(const engine::TrackFrame& frame) {
    auto* relay = frame.bound ? frame.bound->GetComponent<EventTriggerTrackRelay>() : nullptr;
    if (!relay) return;
    engine::Handle<EventTriggerTrackRelay> alive(relay);
    engine::TimelineDirector& director = frame.director;
    engine::Handle<engine::TimelineDirector> directorAlive(&director);
    const uint32_t generation = director.GraphGeneration();
    for (const auto& c : frame.clips) {
        auto* behaviour = dynamic_cast<EventTriggerBehaviour*>(c.behaviour);
        if (!behaviour) continue;
        behaviour->TryTrigger(frame.rootTime, relay);
        // A relay's listener may destroy the relay or the director, or stop the director (which
        // drops this graph): the rest of the walk would work on what is gone.
        if (!alive || alive->IsDestroyPending() || alive->GetSceneObject()->IsDestroyPending() || !directorAlive ||
            director.GraphGeneration() != generation)
            return;
    }
}

void LuaEventRelay::Relay(int32_t eId) {
    if (TriggerEvent && TriggerEvent->ListenerCount() > 0) {
        auto event = TriggerEvent;  // a listener may replace the event or destroy the relay
        event->Invoke(eId, index);
    }
}

void LuaEventSlot::TriggerEvent(EventTriggerTrackRelay* relay) {
    auto* lua = dynamic_cast<LuaEventRelay*>(relay);
    if (!lua) return;
    engine::Handle<LuaEventRelay> alive(lua);
    const std::vector<int32_t> ids = eventIds;  // a listener may drop the graph holding this slot
    for (int32_t id : ids) {
        if (!alive || alive->IsDestroyPending() || alive->GetSceneObject()->IsDestroyPending()) return;
        alive->Relay(id);
    }
}

}  // namespace Marrowby

