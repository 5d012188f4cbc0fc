/*
 * Plays timelines: it moves each director's time, works out which clips are under the playhead,
 * and calls their behaviours and the track mixers. UpdateDirectors feeds frame time into Advance,
 * which applies the wrap mode and calls EvaluateAt; that builds the graph if needed, reports clip
 * changes and then runs the mixers. These calls may stop, replay or destroy the director, so the
 * code checks the graph pointer, generation, state or a handle after them before going on. A
 * dropped graph waits in retired_ until the outermost Busy ends, so loops still walking it do not
 * touch freed memory.
 */
#include "engine/anim/TimelineDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Holds handles, not ownership: OnEnable adds a director, and UpdateDirectors removes it once it
// is gone or disabled.
struct DirectorSystem {
    std::vector<Handle<TimelineDirector>> running;
};

DirectorSystem& System() {
    static DirectorSystem system;
    return system;
}

void UpdateDirectors() {
    DirectorSystem& s = System();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // By index: a director's scripts may enable another one.
    for (size_t i = 0; i < s.running.size(); ++i) {
        TimelineDirector* d = s.running[i].Get();
        // Skipped directors stay in the list for now, as removing them here would shift the
        // indexes of those still to come. Manual ones stay for good while enabled, so a later
        // change of update mode takes effect by itself.
        if (!d || !d->IsActiveAndEnabled() || d->IsDestroyPending() || d->timeUpdateMode == DirectorUpdateMode::Manual)
            continue;
        d->Advance(d->timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
    }
    std::erase_if(s.running, [](const Handle<TimelineDirector>& h) { return !h || !h->IsActiveAndEnabled(); });
}

// A clip plays while the playhead is inside it; a clip that reaches the end of the timeline
// also plays at the end itself, so a held last frame still shows it.
bool Inside(const TimelineClip& c, double time, double duration) {
    // The end is excluded so that back-to-back clips never share an instant. With clips 0 to 2 and
    // 2 to 4 in a timeline of 4, time 2 is inside the second only, and time 4 is still inside it
    // because its end reaches the duration.
    return time >= c.start && (time < c.End() || (time == c.End() && c.End() >= duration));
}

}  // namespace

TimelineDirector::TimelineDirector() = default;
TimelineDirector::~TimelineDirector() = default;

void TimelineDirector::SetAsset(TimelineAsset* asset) {
    Busy busy(*this);
    // Setting the same timeline again changes nothing. Clearing after the old timeline was
    // destroyed must still go on, since the graph holds the data itself and would otherwise stay.
    if (asset_.Get() == asset && (asset || !asset_.WasDestroyed())) return;
    bool wasStopped = state_ == PlayState::Stopped;
    // DropGraph calls behaviours and mixers, which may destroy this director; the handle tells
    // whether it may still be changed.
    Handle<TimelineDirector> self(this);
    DropGraph();
    if (!self) return;
    asset_ = asset;
    state_ = PlayState::Stopped;
    time_ = std::max(initialTime, 0.0);
    if (!wasStopped) Notify(onStopped);
}

double TimelineDirector::Duration() const {
    TimelineAsset* a = asset_.Get();
    return a ? a->Duration() : 0;
}

void TimelineDirector::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    // No upper limit here: a time past the end is dealt with by the wrap mode at the next Advance.
    time_ = std::max(seconds, 0.0);
}

void TimelineDirector::Play() {
    Busy busy(*this);
    if (!asset_) {
        Log::Warning("TimelineDirector " + (GetSceneObject() ? GetSceneObject()->GetName() : std::string()) +
                     ": Play without a timeline");
        return;
    }
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    time_ = std::max(initialTime, 0.0);
    // Makes the first frame of this play report previousTime as -1, even if Evaluate ran while the
    // director was stopped. The graph from such an Evaluate is reused below.
    lastEvaluated_ = -1;
    state_ = PlayState::Playing;
    if (!graph_) BuildGraph();
    // Counted from the next Animation phase.
    Notify(onPlayed);
}

void TimelineDirector::Pause() {
    Busy busy(*this);
    if (state_ != PlayState::Playing) return;
    // Set before the behaviours are told, so they already see the new state when they ask the
    // director.
    state_ = PlayState::Paused;
    Handle<TimelineDirector> self(this);
    uint32_t gen = generation_;
    UpdateClipStates(time_, true, false);
    // If a behaviour destroyed the director, dropped the graph or changed the state, this pause is
    // outdated and its notice would be misleading.
    if (!self || gen != generation_ || state_ != PlayState::Paused) return;
    Notify(onPaused);
}

void TimelineDirector::Resume() {
    Busy busy(*this);
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    Handle<TimelineDirector> self(this);
    uint32_t gen = generation_;
    // Uses the current time, so if the playhead was moved during the pause, the clips at the new
    // place start and not those that were paused.
    UpdateClipStates(time_, false, false);
    if (!self || gen != generation_ || state_ != PlayState::Playing) return;
    Notify(onPlayed);
}

void TimelineDirector::Stop() {
    Busy busy(*this);
    bool wasStopped = state_ == PlayState::Stopped;
    Handle<TimelineDirector> self(this);
    // Also done when already stopped, because Evaluate can build a graph without playing;
    // onStopped is sent only if the state really changed.
    DropGraph();
    if (!self) return;
    state_ = PlayState::Stopped;
    time_ = std::max(initialTime, 0.0);
    if (!wasStopped) Notify(onStopped);
}

void TimelineDirector::Evaluate() {
    Busy busy(*this);
    EvaluateAt(time_);
}

void TimelineDirector::Advance(double seconds) {
    Busy busy(*this);
    if (state_ != PlayState::Playing || !asset_) return;
    // A zero, negative or non-finite step leaves the time alone, but the frame is still evaluated.
    if (std::isfinite(seconds) && seconds > 0) time_ += seconds;
    double d = Duration();
    if (time_ < d) {
        EvaluateAt(time_);
        return;
    }
    Handle<TimelineDirector> self(this);
    uint32_t gen = generation_;
    switch (wrapMode) {
        case DirectorWrapMode::Hold:
            // The state stays Playing, so every later update evaluates the last frame again.
            time_ = d;
            EvaluateAt(d);
            return;
        case DirectorWrapMode::Loop: {
            // With a duration of 4, a step from 3.5 to 4.5 evaluates 4 and then 0.5. A step to 9.5
            // evaluates 4 and then 1.5, without replaying the whole pass between. An empty
            // timeline uses 0, since fmod by zero gives NaN.
            double next = d > 0 ? std::fmod(time_, d) : 0;
            // The pass ends at the end of the timeline (what lies before it still happens), and
            // the next one starts afresh.
            EvaluateAt(d);
            if (!self || gen != generation_ || state_ != PlayState::Playing) return;
            // Mixers tell a new pass by this -1; otherwise they would see time running backwards
            // from the end.
            lastEvaluated_ = -1;
            time_ = next;
            EvaluateAt(next);
            return;
        }
        case DirectorWrapMode::None:
            time_ = d;
            // The end is shown once before Stop drops the graph and puts the time back.
            EvaluateAt(d);
            if (!self || gen != generation_ || state_ != PlayState::Playing) return;
            Stop();
            return;
    }
}

void TimelineDirector::SetBinding(std::string_view track, SceneObject* object) {
    for (auto& b : bindings)
        if (b.track == track) {
            b.object = object;
            return;
        }
    bindings.push_back({std::string(track), Handle<SceneObject>(object)});
}

SceneObject* TimelineDirector::GetBinding(std::string_view track) const {
    for (const auto& b : bindings)
        if (b.track == track) return b.object.Get();
    return nullptr;
}

void TimelineDirector::ClearBinding(std::string_view track) {
    std::erase_if(bindings, [&](const TrackBinding& b) { return b.track == track; });
}

void TimelineDirector::BuildGraph() {
    TimelineAsset* a = asset_.Get();
    if (!a || graph_) return;
    graph_ = std::make_unique<Graph>();
    // Sharing the data keeps the track and clip pointers taken below valid even if the asset is
    // destroyed while the graph lives.
    graph_->data = a->Data();
    graph_->tracks.reserve(graph_->data->tracks.size());
    for (const auto& track : graph_->data->tracks) {
        TrackRun& run = graph_->tracks.emplace_back();
        run.track = &track;
        run.type = TrackTypes::Find(track.type);
        // Such a track keeps empty clip lists and no mixer, so the later loops pass over it.
        if (!run.type) continue;  // the type went away after the timeline was read
        if (run.type->family.mixer) run.mixer = run.type->family.mixer(track);
        run.clips.resize(track.clips.size());
        run.frames.resize(track.clips.size());
        if (run.type->family.behaviour)
            for (size_t c = 0; c < track.clips.size(); ++c) run.clips[c].behaviour = run.type->family.behaviour(track, track.clips[c]);
    }
    // A second round, so that all behaviours and mixers exist before the first OnGraphStart.
    // Callers hold a Busy, so a graph dropped in a callback is not freed yet and a new one cannot
    // get its address; comparing pointers is therefore reliable.
    Graph* g = graph_.get();
    for (auto& run : g->tracks)
        for (size_t c = 0; c < run.clips.size(); ++c)
            if (ClipBehaviour* b = run.clips[c].behaviour.get()) {
                b->OnGraphStart(ClipContext{*this, *run.track, run.track->clips[c]});
                if (graph_.get() != g) return;
            }
}

void TimelineDirector::DropGraph() {
    if (!graph_) return;
    Busy busy(*this);
    Graph* g = graph_.get();
    // Playing clips get their OnBehaviourPause first, so that it comes before any OnGraphStop.
    UpdateClipStates(time_, false, true);
    if (graph_.get() != g) return;  // a notice dropped it already
    // Taken out first: a notice may play the director again and build a new graph. The old one
    // is freed once no call of it is on the stack.
    retired_.push_back(std::move(graph_));
    lastEvaluated_ = -1;
    // Raised before the stop calls, so code further up the stack can tell that its graph is gone.
    ++generation_;
    for (auto& run : g->tracks) {
        for (size_t c = 0; c < run.clips.size(); ++c)
            if (ClipBehaviour* b = run.clips[c].behaviour.get()) b->OnGraphStop(ClipContext{*this, *run.track, run.track->clips[c]});
        if (run.mixer) run.mixer->OnGraphStop(*this, *run.track, GetBinding(run.track->name));
    }
}

void TimelineDirector::UpdateClipStates(double time, bool paused, bool graphStops) {
    if (!graph_) return;
    Graph* g = graph_.get();
    double d = g->data->duration;
    ClipPause why = graphStops ? ClipPause::GraphStopped : paused ? ClipPause::DirectorPaused : ClipPause::Left;
    // Clips that stop are told before clips that start, so back-to-back clips hand over in order.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& run : g->tracks) {
            if (!run.type || !run.type->family.behaviour) continue;  // nobody to tell
            for (size_t c = 0; c < run.clips.size(); ++c) {
                ClipRun& clip = run.clips[c];
                const TimelineClip& data = run.track->clips[c];
                bool play = !graphStops && !paused && !run.track->muted && Inside(data, time, d);
                // Skips clips whose state is unchanged and those that belong to the other pass:
                // pass 0 handles only stops, pass 1 only starts. At a cut from A to B, A is paused
                // in pass 0 and B played in pass 1.
                if (play == clip.playing || (pass == 0) == play) continue;
                // Recorded before the call, so a nested evaluation from the behaviour does not
                // tell it the same change again.
                clip.playing = play;
                if (ClipBehaviour* b = clip.behaviour.get()) {
                    ClipContext ctx{*this, *run.track, data};
                    if (play) b->OnBehaviourPlay(ctx);
                    else b->OnBehaviourPause(ctx, why);
                    if (graph_.get() != g) return;
                }
            }
        }
}

void TimelineDirector::EvaluateAt(double time) {
    if (!asset_) return;
    Busy busy(*this);
    if (!graph_) BuildGraph();
    Graph* g = graph_.get();
    if (!g) return;
    // Only the Paused state holds clips back: evaluating a stopped director still starts the clips
    // under the playhead. Mixers run in either case.
    UpdateClipStates(time, state_ == PlayState::Paused, false);
    if (graph_.get() != g) return;
    double d = g->data->duration;
    for (auto& run : g->tracks) {
        if (run.track->muted || !run.mixer) continue;
        for (size_t c = 0; c < run.clips.size(); ++c) {
            const TimelineClip& clip = run.track->clips[c];
            ClipFrame& f = run.frames[c];
            f.clip = &clip;
            f.behaviour = run.clips[c].behaviour.get();
            f.active = Inside(clip, time, d);
            f.weight = f.active ? clip.Weight(time) : 0;
            // Outside the clip the time is pinned to its nearer edge. With start 2, duration 3,
            // clipIn 1 and speed 2, time 9 becomes 5 and gives 1 + 3 × 2 = 7, and time 0 gives 1.
            f.localTime = clip.LocalTime(std::clamp(time, clip.start, clip.End()));
        }
        TrackFrame frame{*this, *run.track, GetBinding(run.track->name), time, lastEvaluated_, run.frames};
        run.mixer->ProcessFrame(frame);
        if (graph_.get() != g) return;
    }
    // Set after the last mixer, so all mixers of a frame see the same previousTime. The early
    // return above skips it and keeps the -1 that DropGraph left.
    lastEvaluated_ = time;
}

void TimelineDirector::Notify(const std::function<void(TimelineDirector&)>& notice) {
    if (!notice) return;
    auto call = notice;  // the listener may replace itself
    call(*this);
}

void TimelineDirector::OnEnable() {
    DirectorSystem& s = System();
    // A director disabled and enabled again before the next sweep is still listed; a second entry
    // would advance it twice per frame.
    if (std::none_of(s.running.begin(), s.running.end(), [&](const auto& h) { return h.Get() == this; }))
        s.running.push_back(Handle<TimelineDirector>(this));
    // The one automatic start is used up only when a timeline is set, so a director first enabled
    // without one can still start at a later enable.
    if (playOnAwake && !playedOnAwake_ && asset_) {
        playedOnAwake_ = true;
        Play();
    }
}

void TimelineDirector::OnDestroy() {
    // The destructor makes no such calls, so this is where behaviours and mixers learn that a
    // destroyed director's graph ends.
    DropGraph();
    retired_.clear();
}


FrameSystem TimelineFrameSystem() {
    // The list is static and keeps its handles between updates; the last function empties it.
    return {FramePhase::Animation, PhaseStage::Timelines, &UpdateDirectors, [] { System().running.clear(); }};
}

}  // namespace engine
