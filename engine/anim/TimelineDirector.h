#pragma once
// The component that plays a timeline asset on scene objects: each track of the timeline is
// bound (by its name) to an object, and every evaluated frame the track's mixer works on that
// object with the clip weights at the director's time.
//
// Playing directors advance in the frame's Animation phase on game or unscaled time; a director
// in manual mode only moves when its time is set, and any director can be evaluated on demand
// (also while paused or stopped). At the end of the timeline the wrap mode holds the last frame,
// loops, or stops the director.
//
// The graph (one behaviour per clip, one mixer per track) is built at the first play or
// evaluation and dropped by Stop, by a change of timeline and when the director goes away; what
// behaviours and mixers keep lives as long as the graph.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The scene object a track of the timeline works on, by the track's name.
struct TrackBinding {
    std::string track;
    Handle<SceneObject> object;
};

// Bindings are stored as named object references (templates author them by object id).
template <>
struct FieldCodec<std::vector<TrackBinding>> {
    static constexpr FieldType type = FieldType::ObjectMap;
    static FieldValue To(const std::vector<TrackBinding>& bindings) {
        ObjectMap named;
        for (const auto& b : bindings) named.emplace_back(b.track, b.object);
        return FieldValue(std::move(named));
    }
    static void From(const FieldValue& v, std::vector<TrackBinding>& bindings) {
        bindings.clear();
        for (const auto& [name, object] : std::get<ObjectMap>(v)) bindings.push_back({name, object});
    }
};

enum class DirectorWrapMode : int32_t { Hold = 0, Loop = 1, None = 2 };
enum class DirectorUpdateMode : int32_t { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };
enum class PlayState : int32_t { Stopped = 0, Playing = 1, Paused = 2 };

template <>
struct EnumFieldNames<DirectorWrapMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Hold", 0}, {"Loop", 1}, {"None", 2}}; }
};
template <>
struct EnumFieldNames<DirectorUpdateMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"GameTime", 0}, {"UnscaledGameTime", 1}, {"Manual", 2}};
    }
};

class TimelineDirector : public Component {
public:
    static constexpr const char* kTypeName = "engine.TimelineDirector";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("playableAsset", &TimelineDirector::GetAsset, &TimelineDirector::SetAsset).Kind(AssetKind::Timeline);
        d.Field("wrapMode", &TimelineDirector::wrapMode);
        d.Field("timeUpdateMode", &TimelineDirector::timeUpdateMode);
        d.Field("playOnAwake", &TimelineDirector::playOnAwake);
        d.Field("initialTime", &TimelineDirector::initialTime);
        d.Field("bindings", &TimelineDirector::bindings);
    }

    TimelineDirector();
    ~TimelineDirector() override;

    DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    // Plays when first enabled, if a timeline is set.
    bool playOnAwake = true;
    // The time Play starts from after Stop (and at the first Play).
    double initialTime = 0;
    // Track bindings by track name (SetBinding keeps one per track).
    std::vector<TrackBinding> bindings;

    TimelineAsset* GetAsset() const { return asset_.Get(); }
    // A new timeline drops the graph (behaviours and mixers are told) and stops the director.
    void SetAsset(TimelineAsset* asset);

    double GetTime() const { return time_; }
    // Moves the playhead (not below 0; a non-finite time is ignored); what it shows is evaluated
    // by the next update or Evaluate.
    void SetTime(double seconds);
    double Duration() const;
    PlayState State() const { return state_; }

    void Play();
    void Pause();
    void Resume();
    // Drops the graph and puts the time back to initialTime.
    void Stop();
    // Runs the timeline at the current time now: builds the graph if there is none, tells clip
    // behaviours which clips start or stop, calls every track's mixer.
    void Evaluate();
    // Advances a playing director by `seconds` as the Animation phase does (wrap mode applied),
    // whatever its update mode.
    void Advance(double seconds);

    // Track bindings by track name.
    void SetBinding(std::string_view track, SceneObject* object);
    SceneObject* GetBinding(std::string_view track) const;
    void ClearBinding(std::string_view track);

    // Notices: the director started playing (Play, Resume), paused, or stopped (Stop, or the end
    // of the timeline with wrap mode None).
    std::function<void(TimelineDirector&)> onPlayed, onPaused, onStopped;
    // Told of every signal a signal track sends (after the track's receivers): the track's
    // name and the signal's name.
    std::function<void(TimelineDirector&, const std::string& track, const std::string& signal)> onSignal;

    // Changes whenever the graph is dropped: a mixer that calls out (a script may stop the
    // director) compares it to see whether its frame still stands.
    uint32_t GraphGeneration() const { return generation_; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct ClipRun {
        std::unique_ptr<ClipBehaviour> behaviour;
        bool playing = false;  // told OnBehaviourPlay and not yet OnBehaviourPause
    };
    struct TrackRun {
        const TimelineTrack* track = nullptr;
        const TrackType* type = nullptr;
        std::unique_ptr<TrackMixer> mixer;
        std::vector<ClipRun> clips;
        std::vector<ClipFrame> frames;  // per-evaluation scratch, one per clip
    };
    struct Graph {
        std::shared_ptr<const TimelineData> data;  // what the graph was built from
        std::vector<TrackRun> tracks;
    };
    // Held by every call that runs behaviours, mixers or notices: keeps the director alive
    // meanwhile, and frees dropped graphs once nothing of theirs is on the stack.
    class Busy {
    public:
        explicit Busy(TimelineDirector& d) : d_(d), scope_(&d) { ++d_.depth_; }
        ~Busy() {
            if (--d_.depth_ == 0) d_.retired_.clear();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TimelineDirector& d_;
        Engine::EventScope scope_;
    };
    void BuildGraph();
    void DropGraph();
    // Tells behaviours whose clip starts or stops playing at `time` with the director `paused`.
    void UpdateClipStates(double time, bool paused, bool graphStops);
    void EvaluateAt(double time);
    void Notify(const std::function<void(TimelineDirector&)>& notice);

    Handle<TimelineAsset> asset_;
    std::unique_ptr<Graph> graph_;  // none until built
    std::vector<std::unique_ptr<Graph>> retired_;  // dropped graphs, freed when no call runs
    int depth_ = 0;
    double time_ = 0;
    double lastEvaluated_ = -1;  // the previous evaluation's time in this pass, -1 before any
    PlayState state_ = PlayState::Stopped;
    bool playedOnAwake_ = false;
    uint32_t generation_ = 0;  // changes whenever the graph is dropped
};

}  // namespace engine
