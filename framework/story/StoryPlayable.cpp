/*
 * Hands a story clip's fields to the script callback when the clip starts to play. Register
 * installs a factory that builds one behaviour per clip from the clip's asset fields.
 */
#include "framework/story/StoryPlayable.h"

namespace Marrowby {

StoryPlayableBehaviour::Callback StoryPlayableBehaviour::PlayLuaEvent;

StoryPlayableBehaviour::StoryPlayableBehaviour(const StoryPlayableAsset& asset)
    : actionName(asset.actionName), ctx(asset.ctx), duration(asset.duration) {
    if (asset.curve.Length() > 0) curve = asset.curve;
}

void StoryPlayableBehaviour::OnBehaviourPlay(const engine::ClipContext&) {
    if (excuted) return;
    // Set before the call, so a start raised from inside the callback does nothing. It is set even
    // with no callback installed, so one installed later does not receive this clip.
    excuted = true;
    if (auto call = PlayLuaEvent) call(actionName, duration, ctx, curve);  // a copy: the call may replace it
}

void StoryPlayableTrack::Register() {
    engine::TrackFamily family;
    family.behaviour = [](const engine::TimelineTrack&, const engine::TimelineClip& clip) -> std::unique_ptr<engine::ClipBehaviour> {
        return std::make_unique<StoryPlayableBehaviour>(clip.Fields<StoryPlayableAsset>());
    };
    engine::TrackTypes::Register<StoryPlayableAsset>(kTypeName, std::move(family));
}

}  // namespace Marrowby
