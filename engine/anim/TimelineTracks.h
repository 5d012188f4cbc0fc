#pragma once
// The engine's own track types (registered when the track-type table is first used):
//
//   engine.ActivationTrack  the bound object is active while the playhead is inside one of the
//                           track's clips and inactive elsewhere (left as it is when the graph stops)
//   engine.AnimationTrack   each clip poses the bound object's Animator as a state of its
//                           controller at the clip's own time; two overlapping clips cross-fade by
//                           their weights; the animator does not advance by itself meanwhile
//   engine.AudioTrack       each clip plays a cue through the bound object's AtomSource (cueName
//                           set), or the bound AudioSource's clip from the clip's own time; a
//                           paused director pauses it, leaving the clip stops it
//   engine.SignalTrack      each clip sends its signal once when the playhead reaches or passes
//                           the clip's start moving forward: to every TimelineSignalReceiver on the
//                           bound object (the director's object when the track is unbound), then
//                           to the director's onSignal
#include <cstdint>
#include <string>

namespace engine {

class TimelineDirector;

struct ActivationClip {
    static constexpr const char* kTypeName = "engine.ActivationClip";
    template <class D>
    static void DescribeFields(D&) {}
};

struct AnimationTrackClip {
    static constexpr const char* kTypeName = "engine.AnimationTrackClip";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("state", &AnimationTrackClip::state);
        d.Field("layer", &AnimationTrackClip::layer);
    }
    std::string state;  // a state of the bound animator's controller
    int32_t layer = 0;
};

struct AudioTrackClip {
    static constexpr const char* kTypeName = "engine.AudioTrackClip";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("cueSheet", &AudioTrackClip::cueSheet);
        d.Field("cueName", &AudioTrackClip::cueName);
    }
    std::string cueSheet;  // empty: the AtomSource's own sheet
    std::string cueName;   // empty: play the bound AudioSource's clip
};

struct SignalClip {
    static constexpr const char* kTypeName = "engine.SignalClip";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("signal", &SignalClip::signal);
    }
    std::string signal;
};

// Components that answer signals implement this.
class TimelineSignalReceiver {
public:
    virtual ~TimelineSignalReceiver() = default;
    virtual void OnSignal(TimelineDirector& director, const std::string& track, const std::string& signal) = 0;
};

}  // namespace engine
