#pragma once
// Timelines as assets: tracks of clips laid out in time, played by a TimelineDirector
// (TimelineDirector.h). Packed from JSON ".timeline.json" files by the content tool (format in
// docs/content.md).
//
// Every track has a registered track type. A type names the record (a plain struct with
// kTypeName and DescribeFields, see engine/core/ComponentRegistry.h) that holds one clip's
// authored fields, and says how a playing timeline runs its clips: one ClipBehaviour per clip
// (told when the clip starts and stops playing) and one TrackMixer per track (called every
// evaluated frame with the object bound to the track, the clip weights and the root time).
//
//   struct CueClip {
//       static constexpr const char* kTypeName = "game.CueClip";
//       template <class D> static void DescribeFields(D& d) { d.Field("cue", &CueClip::cue); }
//       std::string cue;
//   };
//   TrackFamily family;
//   family.behaviour = ...;   // one ClipBehaviour per clip
//   family.mixer = ...;       // one TrackMixer per track
//   TrackTypes::Register<CueClip>("game.CueTrack", std::move(family));
//
// Register track types at start-up (main thread), before timelines are loaded; the engine's own
// types (TimelineTracks.h) are registered when the table is first used.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class SceneObject;
class TimelineDirector;
struct TimelineTrack;

// One clip of a track. Its weight is 1 inside, rises linearly over the first `easeIn` seconds
// and falls over the last `easeOut` seconds; the clip's own time at timeline time t is
// clipIn + (t - start) × speed.
struct TimelineClip {
    std::string name;
    double start = 0;
    double duration = 0;
    double easeIn = 0;
    double easeOut = 0;
    double clipIn = 0;
    double speed = 1;
    // The authored field values as given, and the track type's record made from them.
    FieldRecord values;
    std::any fields;

    double End() const { return start + duration; }
    // The record of the track type's clip fields (R must be that record type).
    template <class R>
    const R& Fields() const {
        return std::any_cast<const R&>(fields);
    }
    double Weight(double time) const;
    double LocalTime(double time) const { return clipIn + (time - start) * speed; }
};

struct TimelineTrack {
    std::string name;  // unique in its timeline: bindings name tracks
    std::string type;  // a registered track type
    bool muted = false;  // a muted track runs nothing
    std::vector<TimelineClip> clips;  // in start order
};

struct TimelineData {
    std::vector<TimelineTrack> tracks;
    double duration = 0;  // as authored, or the end of the last clip
};

// What a clip behaviour or a mixer sees of the playing timeline.
struct ClipContext {
    TimelineDirector& director;
    const TimelineTrack& track;
    const TimelineClip& clip;
};

// Why a clip stopped playing.
enum class ClipPause { Left, DirectorPaused, GraphStopped };

// The run-time side of one clip while a timeline is played (made when the director builds its
// graph, dropped when the graph stops).
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    // The graph was built (the director is known from here on).
    virtual void OnGraphStart(const ClipContext&) {}
    // The clip starts playing: the playhead entered it (or the director resumed inside it).
    virtual void OnBehaviourPlay(const ClipContext&) {}
    // The clip stops playing: the playhead left it, the director paused, or the graph stops.
    virtual void OnBehaviourPause(const ClipContext&, ClipPause) {}
    // The graph is dropped (the director stopped, changed timeline or was destroyed).
    virtual void OnGraphStop(const ClipContext&) {}
};

// One clip as a mixer sees it in an evaluated frame.
struct ClipFrame {
    const TimelineClip* clip = nullptr;
    ClipBehaviour* behaviour = nullptr;  // none for a type without behaviours
    double weight = 0;     // 0 outside the clip
    double localTime = 0;  // the clip's own time (clamped to the clip when outside it)
    bool active = false;   // the playhead is inside the clip
};

struct TrackFrame {
    TimelineDirector& director;
    const TimelineTrack& track;
    SceneObject* bound = nullptr;  // the object bound to the track, or none
    double rootTime = 0;           // the timeline time of this frame
    // The timeline time of the previous evaluation in this pass: -1 at the first evaluation of a
    // graph and at the first evaluation after the timeline looped.
    double previousTime = -1;
    std::span<const ClipFrame> clips;  // in the track's order
};

class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    virtual void ProcessFrame(const TrackFrame& frame) = 0;
    // The graph is dropped; `bound` is the object bound to the track, or none.
    virtual void OnGraphStop(TimelineDirector&, const TimelineTrack&, SceneObject* /*bound*/) {}
};

struct TrackFamily {
    // Makes a clip's behaviour; none: the clips of this type have none.
    std::function<std::unique_ptr<ClipBehaviour>(const TimelineTrack&, const TimelineClip&)> behaviour;
    // Makes a track's mixer; none: the track has none.
    std::function<std::unique_ptr<TrackMixer>(const TimelineTrack&)> mixer;
    // Adjusts a track when its timeline is read, before the timeline's duration is computed
    // (a family with a minimum clip length, say).
    std::function<void(TimelineTrack&)> prepare;
};

struct TrackType {
    std::string name;
    std::string clipType;  // the record type of its clips' fields
    std::vector<FieldInfo> clipFields;
    TrackFamily family;
    // The record made from a clip's authored values (fields left out keep their defaults).
    std::function<std::any(const FieldRecord&)> makeFields;
};

namespace TrackTypes {
// Adds (or replaces) a track type whose clips hold the fields of record R.
void Add(TrackType type);
template <RecordType R>
void Register(std::string trackType, TrackFamily family) {
    TrackType t;
    t.name = std::move(trackType);
    t.clipType = R::kTypeName;
    t.clipFields = RecordFieldInfos<R, 0>();
    t.family = std::move(family);
    t.makeFields = [](const FieldRecord& values) {
        R r{};
        FieldCodec<R>::From(FieldValue(values), r);
        return std::any(std::move(r));
    };
    Add(std::move(t));
}
const TrackType* Find(std::string_view name);
std::vector<std::string> Names();
}  // namespace TrackTypes

// Reads and checks the JSON form; none with `error` naming what is wrong (an unknown track
// type, a negative or non-finite time, an unknown clip field ...).
std::optional<TimelineData> ParseTimeline(std::span<const uint8_t> json, std::string* error);

class TimelineAsset : public Asset {
public:
    static constexpr AssetKind KIND = AssetKind::Timeline;
    AssetKind Kind() const override { return KIND; }
    std::string TypeName() const override { return "engine.TimelineAsset"; }

    explicit TimelineAsset(TimelineData data) : data_(std::make_shared<const TimelineData>(std::move(data))) {}
    // A timeline made by code from the JSON form (owned by the asset store); none with `error`
    // (also logged).
    static TimelineAsset* FromJson(std::string_view json, std::string* error);

    const std::vector<TimelineTrack>& Tracks() const { return data_->tracks; }
    const TimelineTrack* FindTrack(std::string_view name) const;
    double Duration() const { return data_->duration; }
    // Shared with the graphs built from it, so a graph outlives a destroyed asset safely.
    std::shared_ptr<const TimelineData> Data() const { return data_; }

private:
    std::shared_ptr<const TimelineData> data_;
};

}  // namespace engine
