/*
 * Starts looped animations through two replaceable functions and runs one countdown per layer.
 * Play and Idle find the component on the given object, check the layer and go through Loop; only
 * Play then fills the layer's State. LateUpdate counts those states down and calls onComplete,
 * leaving the animation running.
 */
#include "framework/ui/IMGAnime.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/SkeletonGraphic.h"

namespace Marrowby {

// By default the UI skeleton on the object, its animation looped on the layer's track.
std::function<engine::Component*(engine::SceneObject&)> IMGAnime::findGraphic =
    [](engine::SceneObject& o) -> engine::Component* { return o.GetComponent<engine::SkeletonGraphic>(); };
std::function<std::shared_ptr<engine::TrackEntry>(engine::Component&, int, const std::string&)> IMGAnime::loopAnimation =
    [](engine::Component& graphic, int track, const std::string& animeName) -> std::shared_ptr<engine::TrackEntry> {
        // A replaced findGraphic may supply another kind of component; the cast then gives null
        // and nothing is looped.
        auto* skeleton = dynamic_cast<engine::SkeletonGraphic*>(&graphic);
        auto* state = skeleton ? skeleton->GetAnimationState() : nullptr;
        return state ? state->SetAnimation(track, animeName, true) : nullptr;
    };

bool IMGAnime::ValidLayer(int layer) {
    if (layer >= 0 && layer < LAYERS) return true;
    engine::Log::Error(fmt::format("layer {0} is out of range...", layer));
    return false;
}

void IMGAnime::Awake() {
    if (!graphicAnime.Get() && findGraphic) {
        if (auto* o = GetSceneObject()) graphicAnime = findGraphic(*o);
    }
}

std::shared_ptr<engine::TrackEntry> IMGAnime::Loop(int layer, const std::string& animeName) {
    // Searched again here because Loop can run before Awake, or after the graphic held has been
    // destroyed.
    if (!graphicAnime.Get() && findGraphic) {
        if (auto* o = GetSceneObject()) graphicAnime = findGraphic(*o);
    }
    engine::Component* g = graphicAnime.Get();
    return g && loopAnimation ? loopAnimation(*g, layer, animeName) : nullptr;
}

void IMGAnime::Idle(engine::SceneObject* obj, const std::string& animeName, int layer) {
    auto* self = obj ? obj->GetComponent<IMGAnime>() : nullptr;
    if (!self || !ValidLayer(layer)) return;
    self->Loop(layer, animeName);
}

void IMGAnime::Play(engine::SceneObject* obj, const std::string& animeName, int layer, float duration,
                    std::function<void()> onComplete) {
    auto* self = obj ? obj->GetComponent<IMGAnime>() : nullptr;
    if (!self || !ValidLayer(layer)) return;
    engine::Handle<IMGAnime> alive(self);
    auto entry = self->Loop(layer, animeName);  // the skeleton's handlers may destroy the object
    if (!alive) return;
    // There is one State per layer: a new Play overwrites a running timer, whose onComplete is
    // then never called.
    State& s = self->states[static_cast<size_t>(layer)];
    s.entry = std::move(entry);
    s.loop = true;
    s.duration = duration;
    s.onComplete = std::move(onComplete);
}

void IMGAnime::LateUpdate() {
    const auto dt = static_cast<float>(engine::Time::DeltaTime());
    for (State& s : states) {
        if (!(s.duration > 0) || !s.loop) continue;
        // With 0.5 seconds and frames of 0.2 the value goes 0.3, 0.1, -0.1, so the callback comes
        // in the third frame.
        s.duration -= dt;
        if (s.duration <= 0) {
            // Zeroed before the callback, so that it fires once and a duration set by a Play
            // inside it is not wiped.
            s.duration = 0;
            if (s.onComplete) {
                auto callback = s.onComplete;  // the callback may start a new timer on this layer
                callback();
            }
        }
    }
}

}  // namespace Marrowby
