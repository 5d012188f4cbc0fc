/*
 * Puts timeline frames into effect on scene objects. Activation, animation and signal tracks work
 * through mixers that receive the state of the track's clips at each evaluation, whereas audio
 * works through one behaviour per clip that hears when its clip starts and stops.
 * RegisterEngineTrackTypes ties each track type name to its clip fields and to the factory the
 * director calls when it builds a graph. Animators and audio sources in use are remembered as
 * handles, so they can be released or stopped later even if the binding has changed.
 */
#include "engine/anim/TimelineTracks.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CueSheet.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

class ActivationMixer : public TrackMixer {
public:
    void ProcessFrame(const TrackFrame& frame) override {
        if (!frame.bound) return;
        bool active = std::any_of(frame.clips.begin(), frame.clips.end(), [](const ClipFrame& c) { return c.active; });
        // SetActive is called only on a change, so an object already in the right state is left
        // alone on each frame.
        if (frame.bound->ActiveSelf() != active) frame.bound->SetActive(active);
    }
};

class AnimationMixer : public TrackMixer {
public:
    void ProcessFrame(const TrackFrame& frame) override {
        Animator* animator = frame.bound ? frame.bound->GetComponent<Animator>() : nullptr;
        if (!animator) return;
        // The two heaviest clips inside the playhead; the earlier one wins a tie.
        const ClipFrame* first = nullptr;
        const ClipFrame* second = nullptr;
        for (const auto& c : frame.clips) {
            if (!c.active) continue;
            // With weights 0.3, 0.7 and 0.5, the second clip pushes the first down to second
            // place, and the third then replaces it there, giving 0.7 and 0.5. The strict
            // comparison keeps the earlier clip on a tie.
            if (!first || c.weight > first->weight) {
                second = first;
                first = &c;
            } else if (!second || c.weight > second->weight) {
                second = &c;
            }
        }
        if (!first) {
            // In a gap between clips the animator is handed back, and the next active clip takes
            // hold of it again.
            Release(animator);
            return;
        }
        held_ = animator;
        animator->heldByTimeline = true;
        const auto& a = first->clip->Fields<AnimationTrackClip>();
        if (second && second->weight > 0) {
            const auto& b = second->clip->Fields<AnimationTrackClip>();
            if (b.layer == a.layer) {
                // The share of the second clip in the blend: weights 0.7 and 0.5 give 0.5 / 1.2,
                // about 0.42. The sum is above zero because the second weight is, and the first is
                // not smaller. Clips on different layers are not blended; the heavier one alone is
                // posed.
                double w = second->weight / (first->weight + second->weight);
                animator->Pose(a.layer, a.state, first->localTime, b.state, second->localTime, static_cast<float>(w));
                return;
            }
        }
        animator->Pose(a.layer, a.state, first->localTime, {}, 0, 0);
    }
    void OnGraphStop(TimelineDirector&, const TimelineTrack&, SceneObject*) override { Release(held_.Get()); }

private:
    // Clears the flag on the given animator and on the remembered one if they differ. A null
    // argument is allowed, as when the held animator no longer exists.
    void Release(Animator* animator) {
        if (animator) animator->heldByTimeline = false;
        if (Animator* held = held_.Get(); held && held != animator) held->heldByTimeline = false;
        held_ = nullptr;
    }
    Handle<Animator> held_;
};

class AudioClipBehaviour : public ClipBehaviour {
public:
    explicit AudioClipBehaviour(const AudioTrackClip& fields) : fields_(fields) {}

    void OnBehaviourPlay(const ClipContext& ctx) override {
        SceneObject* bound = ctx.director.GetBinding(ctx.track.name);
        if (!bound) return;
        if (!fields_.cueName.empty()) {
            AtomSource* source = bound->GetComponent<AtomSource>();
            if (!source) return;
            // A playback that has neither stopped nor ended is one the director paused, so it goes
            // on from where it was instead of starting over.
            if (playback_.GetStatus() != AtomStatus::Stop && playback_.GetStatus() != AtomStatus::PlayEnd) {
                playback_.Pause(false);
                return;
            }
            if (!fields_.cueSheet.empty()) source->cueSheet = fields_.cueSheet;
            source->cueName = fields_.cueName;
            playback_ = source->Play();
            return;
        }
        AudioSource* source = bound->GetComponent<AudioSource>();
        if (!source) return;
        // Kept so that the later pause or stop reaches the source that was started, even if the
        // track is bound to another object by then.
        source_ = source;
        if (paused_) {
            paused_ = false;
            source->UnPause();
            return;
        }
        source->Stop();
        // The clamp matters when a loop evaluates the end of the timeline: the director's time is
        // then already past it, for example 10.5 for a clip that ends at 10.
        double local = ctx.clip.LocalTime(std::clamp(ctx.director.GetTime(), ctx.clip.start, ctx.clip.End()));
        source->SetTime(static_cast<float>(local));
        source->Play();
    }

    void OnBehaviourPause(const ClipContext&, ClipPause why) override {
        // A director pause keeps the playback and source for resuming; leaving the clip or
        // dropping the graph stops them and forgets them, so the next play starts afresh.
        bool pause = why == ClipPause::DirectorPaused;
        if (playback_.id != 0) {
            if (pause) playback_.Pause(true);
            else {
                playback_.Stop();
                playback_ = {};
            }
        }
        if (AudioSource* source = source_.Get()) {
            if (pause) {
                source->Pause();
                paused_ = true;
            } else {
                source->Stop();
                paused_ = false;
                source_ = nullptr;
            }
        }
    }

private:
    AudioTrackClip fields_;
    AtomPlayback playback_;
    Handle<AudioSource> source_;
    bool paused_ = false;
};

class SignalMixer : public TrackMixer {
public:
    void ProcessFrame(const TrackFrame& frame) override {
        TimelineDirector& director = frame.director;
        uint32_t generation = director.GraphGeneration();
        for (const auto& c : frame.clips) {
            double at = c.clip->start;
            // The window leaves out the previous time and includes the current one. Going from 1.0
            // to 1.5 sends a signal at 1.5 now, and the next frame, starting from 1.5, does not
            // repeat it. Moving backward gives an empty window.
            if (!(frame.previousTime < at && at <= frame.rootTime)) continue;
            const std::string& signal = c.clip->Fields<SignalClip>().signal;
            Handle<SceneObject> target(frame.bound ? frame.bound : director.GetSceneObject());
            // By index and by handle: a receiver may add components or destroy the object.
            for (size_t i = 0; target && i < target->Components().size(); ++i) {
                Component* component = target->Components()[i].get();
                if (component->IsDestroyPending()) continue;
                // The receiver interface is not derived from Component, so this casts across to it
                // and gives null for components that do not implement it.
                if (auto* r = dynamic_cast<TimelineSignalReceiver*>(component)) {
                    r->OnSignal(director, frame.track.name, signal);
                    // The receiver dropped the graph this frame belongs to, so the remaining
                    // signals are abandoned.
                    if (director.GraphGeneration() != generation) return;
                }
            }
            if (director.onSignal) {
                auto listener = director.onSignal;  // the listener may replace itself
                listener(director, frame.track.name, signal);
                if (director.GraphGeneration() != generation) return;
            }
        }
    }
};

// Builds a family with a mixer and no behaviour, so the director sends no clip notices for such
// tracks. Each track gets a mixer of its own, which lets AnimationMixer keep state.
template <class M>
TrackFamily MixedBy() {
    TrackFamily family;
    family.mixer = [](const TimelineTrack&) -> std::unique_ptr<TrackMixer> { return std::make_unique<M>(); };
    return family;
}

}  // namespace

void RegisterEngineTrackTypes() {
    TrackTypes::Register<ActivationClip>("engine.ActivationTrack", MixedBy<ActivationMixer>());
    TrackTypes::Register<AnimationTrackClip>("engine.AnimationTrack", MixedBy<AnimationMixer>());
    TrackFamily audio;
    // Audio has a behaviour and no mixer, so the evaluation's mixer step skips it and sound
    // changes only on clip notices.
    audio.behaviour = [](const TimelineTrack&, const TimelineClip& clip) -> std::unique_ptr<ClipBehaviour> {
        return std::make_unique<AudioClipBehaviour>(clip.Fields<AudioTrackClip>());
    };
    TrackTypes::Register<AudioTrackClip>("engine.AudioTrack", std::move(audio));
    TrackTypes::Register<SignalClip>("engine.SignalTrack", MixedBy<SignalMixer>());
}

}  // namespace engine
