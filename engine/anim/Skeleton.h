#pragma once
// A skeleton instance (the pose of one figure made from SkeletonData) and the animation state
// that plays animations on it in tracks.
//
// Pose: each Apply starts the bones and slot colours from the setup pose and the draw order
// from the setup order, then applies the tracks in index order (a higher track overrides what
// a lower one keyed). Rotations and translations of timelines are offsets from the setup pose,
// scales multiply it. Slot attachments change only where an attachment timeline keys them (or
// a caller sets them), and hold otherwise.
//
// Tracks: SetAnimation replaces what a track plays (mixing from it over the mix duration);
// AddAnimation queues after the last entry of the track. A queued entry's delay counts in the
// previous entry's track time from that entry's start; a delay of 0 or less means "when the
// previous entry completes its animation", plus the delay, less the mix duration. On an empty
// track the delay counts down from now. Events are queued while the state updates and handed
// out after it, so a handler may set, add or clear animations.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"

namespace engine {

struct SkeletonBone {
    // Local pose (parent space).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform (skeleton space): point' = (a x + b y + worldX, c x + d y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    // Degrees of the bone's x axis in skeleton space, and its lengths of the x and y axes.
    float WorldRotation() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
};

struct SkeletonSlot {
    std::string attachmentName;  // empty: none
    int attachment = -1;         // the name resolved through the skins; -1: none or not found
    Color color{1, 1, 1, 1};
};

class Skeleton {
public:
    explicit Skeleton(SkeletonData* data);

    SkeletonData* GetData() const { return data_.Get(); }
    const SkeletonModel& Model() const { return *model_; }
    const std::shared_ptr<const SkeletonModel>& SharedModel() const { return model_; }

    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<int> drawOrder;  // slot indices, first drawn first
    float x = 0, y = 0;          // the root's place in the skeleton's space
    bool flipX = false, flipY = false;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup colours and attachments, setup draw order.
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // The skin by name ("" or an unknown name: none, only the default skin). Slots keep their
    // attachment names and take the new skin's attachments of those names.
    bool SetSkin(std::string_view name);
    const std::string& SkinName() const;
    // An attachment index for a slot by name, from the current skin, then the default skin.
    int FindAttachment(int slot, std::string_view name) const;
    // Shows the named attachment in the slot ("" hides it); false for an unknown slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    void SetSlotAttachment(int slot, std::string_view attachment);

    int FindBoneIndex(std::string_view name) const { return model_->FindBone(name); }
    SkeletonBone* FindBone(std::string_view name);

private:
    Handle<SkeletonData> data_;
    std::shared_ptr<const SkeletonModel> model_;
    int skin_ = -1;
};

class TrackEntry;
using TrackEntryHandler = std::function<void(TrackEntry&)>;
using TrackEventHandler = std::function<void(TrackEntry&, const SkeletonEventData&)>;

// What a track plays: one animation, its times and its listeners. Shared: the state and the
// scripts both hold it; a cleared or replaced entry stays readable.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    enum class EventType { Start, End, Complete, Event };

    const SkeletonAnimationData& Animation() const { return *animation_; }
    const std::string& AnimationName() const { return animation_->name; }
    int TrackIndex() const { return track_; }
    float AnimationEnd() const { return animation_->duration; }
    // The animation's time at the entry's track time (wrapped when looping, held at the end).
    float AnimationTime() const;
    bool IsComplete() const { return trackTime >= animation_->duration; }
    std::shared_ptr<TrackEntry> Next() const { return next_; }
    std::shared_ptr<TrackEntry> MixingFrom() const { return mixingFrom_; }

    bool loop = false;
    float delay = 0;      // seconds still to wait before it plays (see Skeleton.h's notes)
    float trackTime = 0;  // seconds played, times its time scale
    float timeScale = 1;
    float mixDuration = 0;
    float mixTime = 0;
    float alpha = 1;  // how much this entry's pose counts over the tracks below

    // Listeners; the id removes one (also from inside a handler). Handlers added during a call
    // first hear the next event.
    int On(EventType type, TrackEntryHandler handler);
    int OnEvent(TrackEventHandler handler);
    void Remove(int id);

private:
    friend class AnimationState;
    struct Listener {
        int id;
        EventType type;
        TrackEntryHandler fn;
        TrackEventHandler eventFn;
    };
    const SkeletonAnimationData* animation_ = nullptr;
    std::shared_ptr<const SkeletonModel> model_;  // keeps `animation_` alive
    int track_ = 0;
    std::shared_ptr<TrackEntry> next_;
    std::shared_ptr<TrackEntry> mixingFrom_;
    float startAt_ = 0;  // queued: the previous entry's track time at which this one starts
    bool fresh_ = true;  // events at the animation's first instant still to fire
    bool ended_ = false;
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

class AnimationState {
public:
    // The most tracks a state keeps; a higher index is refused.
    static constexpr int MAX_TRACKS = 32;

    explicit AnimationState(std::shared_ptr<const SkeletonModel> model);
    ~AnimationState();

    float timeScale = 1;
    float defaultMix = 0;
    // The mix duration from one animation to another (both by name).
    void SetMix(std::string_view from, std::string_view to, float duration);
    float GetMix(std::string_view from, std::string_view to) const;

    // None (with an error log) for an unknown animation or a track outside 0..MAX_TRACKS-1.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animation, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `seconds` × timeScale and then hands out the queued events.
    void Update(float seconds);
    // Poses the skeleton from the tracks (see Skeleton.h's notes); then UpdateWorldTransform.
    // A skeleton made from other data is left alone (an error log).
    void Apply(Skeleton& skeleton) const;

    // Listeners of every entry of this state, called after the entry's own.
    int On(TrackEntry::EventType type, TrackEntryHandler handler);
    int OnEvent(TrackEventHandler handler);
    void Remove(int id);

private:
    struct Queued {
        std::shared_ptr<TrackEntry> entry;
        TrackEntry::EventType type;
        const SkeletonEventData* event;
    };
    std::shared_ptr<TrackEntry> NewEntry(int track, const SkeletonAnimationData& animation, bool loop,
                                         const TrackEntry* last);
    // Makes `entry` current; the old entry mixes out under it or ends, its queue is dropped.
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    // Moves an entry's time forward by `delta`, queueing its events and completions.
    void Advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& self, float delta);
    void Queue(const std::shared_ptr<TrackEntry>& entry, TrackEntry::EventType type, const SkeletonEventData* event = nullptr);
    void Drain();
    void Dispatch(TrackEntry& owner, std::vector<TrackEntry::Listener>& listeners, TrackEntry& entry,
                  TrackEntry::EventType type, const SkeletonEventData* event);
    bool CheckTrack(int track, std::string_view animation, const SkeletonAnimationData*& found) const;

    std::shared_ptr<const SkeletonModel> model_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::pair<std::pair<std::string, std::string>, float>> mixes_;
    std::vector<Queued> queue_;
    bool draining_ = false;
    TrackEntry stateListeners_;  // holds the state-wide listeners only
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Applies one animation at `time` onto the skeleton, blending by `alpha` from the current pose.
void ApplyAnimation(const SkeletonAnimationData& animation, float time, float alpha, bool attachments, Skeleton& skeleton);

}  // namespace engine
