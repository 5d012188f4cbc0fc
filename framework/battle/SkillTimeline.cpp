/*
 * Turns authored timeline clips into run-time behaviours: RegisterSkillTracks ties each track type
 * name to a clip type and, where the track does something, a factory for its behaviour. An action
 * clip passes its JSON text to the one callback on SkillPlayer, which an engine reset hook clears.
 * An effect clip loads its object on first play and keeps a handle to it between engine calls.
 */
#include "framework/battle/SkillTimeline.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/resources/PrefabManager.h"

namespace Marrowby {

void BehaviourSkillPlayer::OnBehaviourPlay(const engine::ClipContext&) {
    // Copied: the callback may replace itself.
    if (auto action = SkillPlayer::Instance().onAction) action(structure);
}

void EffectBehaviour::OnGraphStart(const engine::ClipContext& ctx) { director = &ctx.director; }

void EffectBehaviour::OnBehaviourPlay(const engine::ClipContext&) {
    engine::Log::Info("当前的TimeLine序列帧开始播放。。。。。。");
    if (!effect_go) effect_go = PrefabManager::Load(EFFECT_TEMPLATE, nullptr, true);
    if (engine::SceneObject* o = effect_go.Get()) o->SetActive(true);
}

void EffectBehaviour::OnGraphStop(const engine::ClipContext&) {
    engine::Log::Info("当前的TimeLine序列帧播放完毕。。。。。。");
    // With playOneShot false the object and its handle outlive the stop, so a replay activates the
    // same object.
    if (!playOneShot) return;
    if (engine::SceneObject* o = effect_go.Get(); o && !o->IsDestroyPending()) engine::Destroy(o);
    // An empty handle makes the next play load a fresh object.
    effect_go.Reset();
}

void RegisterSkillTracks() {
    engine::TrackFamily actions;
    actions.behaviour = [](const engine::TimelineTrack&, const engine::TimelineClip& clip) -> std::unique_ptr<engine::ClipBehaviour> {
        const auto& fields = clip.Fields<AssetSkillPlayer>();
        return std::make_unique<BehaviourSkillPlayer>(fields.actionName, fields.datas);
    };
    actions.prepare = [](engine::TimelineTrack& track) {
        // Raised in place: a clip of 0.04 s becomes 0.1 s, one of 0.5 s stays.
        for (auto& clip : track.clips)
            if (clip.duration < AssetSkillPlayer::MIN_DURATION) clip.duration = AssetSkillPlayer::MIN_DURATION;
    };
    engine::TrackTypes::Register<AssetSkillPlayer>("TrackSkill.TrackSkillPlayer", std::move(actions));

    engine::TrackFamily effects;
    effects.behaviour = [](const engine::TimelineTrack&, const engine::TimelineClip& clip) -> std::unique_ptr<engine::ClipBehaviour> {
        return std::make_unique<EffectBehaviour>(clip.Fields<EffectClip>());
    };
    engine::TrackTypes::Register<EffectClip>("Marrowby.EffectTrack", std::move(effects));

    engine::TrackTypes::Register<JudgementClip>("Marrowby.JudgementTrack", engine::TrackFamily{});

    engine::Engine::AddResetHook([] { SkillPlayer::Instance().onAction = nullptr; });
}

}  // namespace Marrowby
