/*
 * Poses a skeleton from timed keys and plays animations on numbered tracks with queueing,
 * cross-fades and events. A Skeleton holds local bone values, slots and draw order, and
 * UpdateWorldTransform turns the local values into world matrices. AnimationState::Update moves
 * the tracks on and gathers events; Apply then lays the tracks over the setup pose of a skeleton
 * and refreshes its matrices. Events go into one queue, which Drain hands to listeners, the
 * entry's before the state's, after the track changes that caused them.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
// The most loops of one animation a single update reports (a huge step must not spin).
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

// (a, c) is the bone's x axis in world space and (b, d) its y axis; the scales below are lengths,
// so a mirrored bone still reports positive ones.
float SkeletonBone::WorldRotation() const { return std::atan2(c, a) * kRadToDeg; }
float SkeletonBone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float SkeletonBone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

// Needs a non-null `data`. The vectors must have their size before the pose is set, and the
// matrices are computed at once so that they match it.
Skeleton::Skeleton(SkeletonData* data) : data_(data), model_(data->Model()) {
    bones.resize(model_->bones.size());
    slots.resize(model_->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Resets local values only; the world matrices keep the old pose until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const SkeletonBoneData& s = model_->bones[i];
        SkeletonBone& b = bones[i];
        b.x = s.x, b.y = s.y, b.rotation = s.rotation, b.scaleX = s.scaleX, b.scaleY = s.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].color = model_->slots[i].color;
        SetSlotAttachment(static_cast<int>(i), model_->slots[i].attachment);
        drawOrder[i] = static_cast<int>(i);
    }
}

// One pass in index order that reads the parent's matrix from the same pass, so a parent must
// stand before its children. A bone listed earlier than its parent would use the parent's previous
// matrix.
void Skeleton::UpdateWorldTransform() {
    for (size_t i = 0; i < bones.size(); ++i) {
        SkeletonBone& b = bones[i];
        const float r = b.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        const int parent = model_->bones[i].parent;
        if (parent < 0) {
            const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
            b.a = fx * la, b.b = fx * lb, b.c = fy * lc, b.d = fy * ld;
            b.worldX = fx * (b.x + x), b.worldY = fy * (b.y + y);
            continue;
        }
        const SkeletonBone& p = bones[static_cast<size_t>(parent)];
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    }
}

// Slots keep their attachment names and look the indices up again, so a name the old skin lacked
// can appear with the new one. An unknown skin returns false and leaves only the default skin in
// use.
bool Skeleton::SetSkin(std::string_view name) {
    skin_ = name.empty() ? -1 : model_->FindSkin(name);
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].attachment = slots[i].attachmentName.empty() ? -1 : FindAttachment(static_cast<int>(i), slots[i].attachmentName);
    return name.empty() || skin_ >= 0;
}

const std::string& Skeleton::SkinName() const {
    static const std::string kNone;
    return skin_ < 0 ? kNone : model_->skins[static_cast<size_t>(skin_)].name;
}

int Skeleton::FindAttachment(int slot, std::string_view name) const {
    if (skin_ >= 0)
        if (int a = model_->skins[static_cast<size_t>(skin_)].Find(slot, name); a >= 0) return a;
    if (model_->defaultSkin >= 0) return model_->skins[static_cast<size_t>(model_->defaultSkin)].Find(slot, name);
    return -1;
}

void Skeleton::SetSlotAttachment(int slot, std::string_view attachment) {
    SkeletonSlot& s = slots[static_cast<size_t>(slot)];
    // A name that found nothing is looked up again even when unchanged; the shortcut covers only
    // settled cases, among them clearing an empty slot.
    if (s.attachmentName == attachment && (s.attachment >= 0 || attachment.empty())) return;
    s.attachmentName = std::string(attachment);
    s.attachment = attachment.empty() ? -1 : FindAttachment(slot, attachment);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    int i = model_->FindSlot(slot);
    if (i < 0) return false;
    SetSlotAttachment(i, attachment);
    return true;
}

SkeletonBone* Skeleton::FindBone(std::string_view name) {
    int i = model_->FindBone(name);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

// ---- timelines --------------------------------------------------------------------------------

namespace {
// The index of the last key at or before `time` (0 when `time` is before every key).
template <class K>
size_t KeyAt(const std::vector<K>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1 and 2, time 1 finds the key at 2 as the first
    // later one and gives index 1; of keys sharing a time the last counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// The eased fraction between key i and key i + 1 at `time`; 0 at or past the last key.
template <class K>
float Fraction(const std::vector<K>& keys, size_t i, float time) {
    if (i + 1 >= keys.size() || time <= keys[i].time) return 0;
    const float span = keys[i + 1].time - keys[i].time;
    if (!(span > 0)) return 1;
    // The left key's curve shapes the stretch: keys at 1 and 3 with time 1.5 pass 0.25 to it.
    return keys[i].curve.Apply((time - keys[i].time) / span);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The way from `from` to `to` in degrees, the short way round.
float AngleDelta(float from, float to) {
    // From 350 to 10 the remainder is -340, which becomes +20. An exact half turn keeps its sign.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

// Blends each animated bone value and colour from what the skeleton holds now towards the
// animation's, so alpha 1 replaces it and calls can be layered. Bone keys are relative to the
// setup pose, colours are absolute. Bone, colour and attachment timelines need at least one key,
// and the world matrices are left for the caller to update.
void ApplyAnimation(const SkeletonAnimationData& animation, float time, float alpha, bool attachments, Skeleton& skeleton) {
    const SkeletonModel& model = skeleton.Model();
    for (const SkeletonBoneTimeline& t : animation.bones) {
        const size_t i = KeyAt(t.keys, time);
        const float f = Fraction(t.keys, i, time);
        const SkeletonFloatKey& k = t.keys[i];
        const SkeletonFloatKey& n = t.keys[std::min(i + 1, t.keys.size() - 1)];
        const float v0 = Lerp(k.v[0], n.v[0], f), v1 = Lerp(k.v[1], n.v[1], f);
        SkeletonBone& bone = skeleton.bones[static_cast<size_t>(t.bone)];
        const SkeletonBoneData& setup = model.bones[static_cast<size_t>(t.bone)];
        switch (t.kind) {
            case SkeletonBoneTimeline::Kind::Rotate:
                // Only the blend takes the short way: a bone at 350 with target 10 and alpha 0.5
                // goes to 360. The key values above are interpolated plainly, so keys 0 and 360
                // make a full turn.
                bone.rotation += AngleDelta(bone.rotation, setup.rotation + v0) * alpha;
                break;
            case SkeletonBoneTimeline::Kind::Translate:
                bone.x = Lerp(bone.x, setup.x + v0, alpha);
                bone.y = Lerp(bone.y, setup.y + v1, alpha);
                break;
            case SkeletonBoneTimeline::Kind::Scale:
                bone.scaleX = Lerp(bone.scaleX, setup.scaleX * v0, alpha);
                bone.scaleY = Lerp(bone.scaleY, setup.scaleY * v1, alpha);
                break;
        }
    }
    for (const SkeletonColorTimeline& t : animation.colors) {
        const size_t i = KeyAt(t.keys, time);
        const float f = Fraction(t.keys, i, time);
        const Color a = t.keys[i].color, b = t.keys[std::min(i + 1, t.keys.size() - 1)].color;
        const Color target{Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
        Color& c = skeleton.slots[static_cast<size_t>(t.slot)].color;
        c = {Lerp(c.r, target.r, alpha), Lerp(c.g, target.g, alpha), Lerp(c.b, target.b, alpha), Lerp(c.a, target.a, alpha)};
    }
    // Attachments and draw order switch in steps and ignore alpha; Apply passes false for an
    // animation that is fading out, so it no longer sets them.
    if (!attachments) return;
    for (const SkeletonAttachmentTimeline& t : animation.attachments) {
        if (time < t.keys.front().time) continue;
        skeleton.SetSlotAttachment(t.slot, t.keys[KeyAt(t.keys, time)].name);
    }
    if (!animation.drawOrder.empty() && time >= animation.drawOrder.front().time) {
        const SkeletonDrawOrderKey& k = animation.drawOrder[KeyAt(animation.drawOrder, time)];
        if (k.order.empty()) {
            for (size_t i = 0; i < skeleton.drawOrder.size(); ++i) skeleton.drawOrder[i] = static_cast<int>(i);
        } else {
            skeleton.drawOrder = k.order;
        }
    }
}

// ---- track entries ----------------------------------------------------------------------------

float TrackEntry::AnimationTime() const {
    // A plain entry holds its last moment; a looping one wraps, so duration 2 and track time 5
    // give 1. A zero duration returns early because fmod by 0 is NaN.
    const float d = animation_->duration;
    if (!loop) return std::min(trackTime, d);
    if (!(d > 0)) return 0;
    return std::fmod(trackTime, d);
}

int TrackEntry::On(EventType type, TrackEntryHandler handler) {
    int id = nextId_++;
    listeners_.push_back({id, type, std::move(handler), {}});
    return id;
}

int TrackEntry::OnEvent(TrackEventHandler handler) {
    int id = nextId_++;
    listeners_.push_back({id, EventType::Event, {}, std::move(handler)});
    return id;
}

void TrackEntry::Remove(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// ---- animation state --------------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonModel> model) : model_(std::move(model)) {}

AnimationState::~AnimationState() { *alive_ = false; }

// Pairs have a direction, and an explicit 0 is kept as a hard cut instead of falling back to
// `defaultMix`.
void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    for (auto& [key, d] : mixes_)
        if (key.first == from && key.second == to) {
            d = duration;
            return;
        }
    mixes_.push_back({{std::string(from), std::string(to)}, duration});
}

float AnimationState::GetMix(std::string_view from, std::string_view to) const {
    for (auto& [key, d] : mixes_)
        if (key.first == from && key.second == to) return d;
    return defaultMix;
}

bool AnimationState::CheckTrack(int track, std::string_view animation, const SkeletonAnimationData*& found) const {
    if (track < 0 || track >= MAX_TRACKS) {
        Log::Error("skeleton: track " + std::to_string(track) + " is outside 0.." + std::to_string(MAX_TRACKS - 1));
        return false;
    }
    found = model_->FindAnimation(animation);
    if (!found) Log::Error("skeleton: animation not found: " + std::string(animation));
    return found != nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const SkeletonAnimationData& animation, bool loop,
                                                     const TrackEntry* last) {
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = &animation;
    e->model_ = model_;
    e->track_ = track;
    e->loop = loop;
    e->mixDuration = last ? GetMix(last->AnimationName(), animation.name) : 0;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// Needs a track number already checked. It only queues the events; callers run Drain once the
// track is in its new state.
void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    std::shared_ptr<TrackEntry> old = tracks_[static_cast<size_t>(track)];
    tracks_[static_cast<size_t>(track)] = entry;
    if (old) {
        // What the old entry still mixed from ends now; the old entry itself is mixed out
        // over the new one's mix duration, or ends at once without one.
        if (std::shared_ptr<TrackEntry> from = old->mixingFrom_) {
            old->mixingFrom_.reset();
            Queue(from, TrackEntry::EventType::End);
        }
        old->next_.reset();
        // An old entry still at time 0 is cut, even with a mix duration set.
        if (entry->mixDuration > 0 && old->trackTime > 0) {
            entry->mixingFrom_ = old;
        } else {
            Queue(old, TrackEntry::EventType::End);
        }
    }
    entry->mixTime = 0;
    Queue(entry, TrackEntry::EventType::Start);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    const SkeletonAnimationData* found = nullptr;
    if (!CheckTrack(track, animation, found)) return nullptr;
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    auto entry = NewEntry(track, *found, loop, current.get());
    SetCurrent(track, entry);
    // Start and End handlers run before this returns, unless a handler made the call; then the
    // outer Drain delivers them.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    const SkeletonAnimationData* found = nullptr;
    if (!CheckTrack(track, animation, found)) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    std::shared_ptr<TrackEntry> last = GetCurrent(track);
    while (last && last->next_) last = last->next_;
    auto entry = NewEntry(track, *found, loop, last.get());
    if (!last) {
        // An empty track takes the entry as current now and Update counts the delay down before
        // playing it; Start is sent right away all the same.
        entry->delay = std::max(delay, 0.0f);
        SetCurrent(track, entry);
        Drain();
        return entry;
    }
    entry->delay = delay;
    // A positive delay counts from the previous entry's start; otherwise the point is its end less
    // the mix, so with delay 0 the fade finishes as it ends. With AnimationEnd() 2, mix 0.25 and
    // delay -0.5 that is 1.25.
    entry->startAt_ = delay > 0 ? delay : std::max(0.0f, last->AnimationEnd() + delay - entry->mixDuration);
    last->next_ = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    if (!current) return;
    // The track is emptied before the events go out, so handlers already find it free.
    tracks_[static_cast<size_t>(track)].reset();
    if (std::shared_ptr<TrackEntry> from = current->mixingFrom_) {
        current->mixingFrom_.reset();
        Queue(from, TrackEntry::EventType::End);
    }
    current->next_.reset();
    Queue(current, TrackEntry::EventType::End);
    Drain();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

// Moves the entry on and queues the events after `before` up to and including `after`, so one on
// the border of two steps fires once. The first step also includes its starting time, which lets
// an event at 0 fire.
void AnimationState::Advance(TrackEntry& e, const std::shared_ptr<TrackEntry>& self, float delta) {
    const float before = e.trackTime;
    e.trackTime += delta;
    const float after = e.trackTime;
    const float d = e.animation_->duration;
    const auto& events = e.animation_->events;
    const bool fresh = e.fresh_;
    e.fresh_ = false;
    auto fire = [&](float lo, bool loInclusive, float hi) {
        for (const SkeletonEventData& ev : events) {
            if (ev.time > hi) break;
            if (ev.time > lo || (loInclusive && ev.time == lo)) Queue(self, TrackEntry::EventType::Event, &ev);
        }
    };
    if (!e.loop || !(d > 0)) {
        if (before < d || fresh) fire(std::min(before, d), fresh, std::min(after, d));
        // Completes once, on the step that reaches the end; a zero-length animation completes on
        // its first step.
        if (after >= d && (before < d || (fresh && d <= 0))) Queue(self, TrackEntry::EventType::Complete);
        return;
    }
    // Looping: the events of every cycle the step passed through, one completion per step.
    const double c0 = std::floor(before / d), c1 = std::floor(after / d);
    // With duration 1, a step from 0.8 to 2.3 gives c0 = 0, c1 = 2 and three passes: 0.8 to 1, 0
    // to 1, and 0 to 0.3.
    const double cycles = std::min(c1 - c0, static_cast<double>(kMaxLoopsPerUpdate));
    for (double k = 0; k <= cycles; ++k) {
        const bool first = k == 0;
        const bool lastCycle = k == cycles;
        const float lo = first ? before - static_cast<float>(c0) * d : 0;
        const float hi = lastCycle ? after - static_cast<float>(c0 + k) * d : d;
        fire(lo, fresh || !first, hi);
    }
    if (c1 > c0) Queue(self, TrackEntry::EventType::Complete);
}

void AnimationState::Update(float seconds) {
    // A bad step becomes 0 but still runs, so a new entry without delay fires its events at time
    // 0.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const float scaled = seconds * timeScale;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        std::shared_ptr<TrackEntry> e = tracks_[t];
        if (!e) continue;
        float delta = scaled * e->timeScale;
        if (e->delay > 0) {
            e->delay -= delta;
            if (e->delay > 0) continue;
            // The part of the step beyond the delay is played: delay 0.3 and delta 0.5 leave 0.2.
            delta = -e->delay;
            e->delay = 0;
        }
        if (std::shared_ptr<TrackEntry> from = e->mixingFrom_) {
            // The outgoing entry's time moves without Advance, so it fires no more events or
            // completions while fading.
            from->trackTime += scaled * from->timeScale;
            e->mixTime += delta;
            if (e->mixTime >= e->mixDuration) {
                e->mixingFrom_.reset();
                Queue(from, TrackEntry::EventType::End);
            }
        }
        Advance(*e, e, delta);
        // Queued entries start exactly at their time; the rest of the step plays on them.
        while (std::shared_ptr<TrackEntry> next = e->next_) {
            if (e->trackTime < next->startAt_) break;
            // The overshoot goes back to state time and then into the next entry's own scale: 0.1
            // over at time scale 2 is 0.05, which a next entry at scale 1 plays.
            const float over = (e->trackTime - next->startAt_) / (e->timeScale != 0 ? e->timeScale : 1) * next->timeScale;
            // `startAt_` already covered the wait; a delay left here would be counted a second
            // time.
            next->delay = 0;
            SetCurrent(static_cast<int>(t), next);
            Advance(*next, next, over);
            if (next->mixingFrom_) next->mixTime += over;
            e = next;
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Timelines index the bones and slots of their own model only.
    if (skeleton.SharedModel() != model_) {
        Log::Error("skeleton: an animation state poses only skeletons of its own data");
        return;
    }
    // Starting from the setup pose makes bones, colours and draw order depend on the tracks rather
    // than on the last frame. Attachments are not reset, so one set earlier stays until something
    // changes it.
    skeleton.SetBonesToSetupPose();
    for (size_t i = 0; i < skeleton.slots.size(); ++i) skeleton.slots[i].color = skeleton.Model().slots[i].color;
    for (size_t i = 0; i < skeleton.drawOrder.size(); ++i) skeleton.drawOrder[i] = static_cast<int>(i);
    for (size_t t = 0; t < tracks_.size(); ++t) {
        const TrackEntry* e = tracks_[t].get();
        if (!e || e->delay > 0) continue;
        float alpha = e->alpha;
        if (const TrackEntry* from = e->mixingFrom_.get()) {
            // The old animation goes on with the full alpha and the new one over it with a growing
            // share: mix time 0.1 of 0.4 gives a quarter.
            ApplyAnimation(*from->animation_, from->AnimationTime(), alpha, false, skeleton);
            alpha *= e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1.0f;
        }
        ApplyAnimation(*e->animation_, e->AnimationTime(), alpha, true, skeleton);
    }
    skeleton.UpdateWorldTransform();
}

int AnimationState::On(TrackEntry::EventType type, TrackEntryHandler handler) {
    // `stateListeners_` is a TrackEntry serving as a listener list; its ids are counted apart from
    // those of the playing entries.
    return stateListeners_.On(type, std::move(handler));
}
int AnimationState::OnEvent(TrackEventHandler handler) { return stateListeners_.OnEvent(std::move(handler)); }
void AnimationState::Remove(int id) { stateListeners_.Remove(id); }

void AnimationState::Queue(const std::shared_ptr<TrackEntry>& entry, TrackEntry::EventType type,
                           const SkeletonEventData* event) {
    if (type == TrackEntry::EventType::End) {
        // An entry can reach its end by more than one path, and `ended_` makes End go out once.
        if (entry->ended_) return;
        entry->ended_ = true;
    }
    queue_.push_back({entry, type, event});
}

void AnimationState::Dispatch(TrackEntry& owner, std::vector<TrackEntry::Listener>& listeners, TrackEntry& entry,
                              TrackEntry::EventType type, const SkeletonEventData* event) {
    // A snapshot: handlers may add or remove listeners; a removed one is skipped.
    std::vector<int> ids;
    for (auto& l : listeners)
        if (l.type == type) ids.push_back(l.id);
    for (int id : ids) {
        // Looked up again for each id because a handler may have changed the vector.
        auto it = std::find_if(owner.listeners_.begin(), owner.listeners_.end(),
                               [id](const TrackEntry::Listener& l) { return l.id == id; });
        if (it == owner.listeners_.end()) continue;
        if (type == TrackEntry::EventType::Event) {
            // The function is copied because a handler that removes itself destroys the stored one
            // while running.
            TrackEventHandler fn = it->eventFn;
            if (fn) fn(entry, *event);
        } else {
            TrackEntryHandler fn = it->fn;
            if (fn) fn(entry);
        }
    }
}

void AnimationState::Drain() {
    // A handler that changes tracks lands here; the running loop below rereads the queue size and
    // delivers the new events in order.
    if (draining_) return;
    draining_ = true;
    std::shared_ptr<bool> alive = alive_;
    try {
        for (size_t i = 0; i < queue_.size(); ++i) {
            // Copied because the queue may grow and move; the copy also keeps the entry alive
            // during its handlers.
            Queued q = queue_[i];
            Dispatch(*q.entry, q.entry->listeners_, *q.entry, q.type, q.event);
            if (!*alive) return;
            Dispatch(stateListeners_, stateListeners_.listeners_, *q.entry, q.type, q.event);
            if (!*alive) return;
        }
    } catch (...) {
        // A throwing handler drops the rest of this update's events; the state stays usable.
        queue_.clear();
        draining_ = false;
        throw;
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace engine
