#pragma once
// Skill performances authored as timelines. Three track types:
//   TrackSkill.TrackSkillPlayer  each clip hands its action data (`datas`, JSON text) to
//                                SkillPlayer's onAction when the playhead reaches it; clips
//                                shorter than 0.1 s play 0.1 s;
//   Marrowby.EffectTrack         each clip shows the effect template while the timeline plays
//                                and destroys it when the timeline stops (`playOneShot`);
//   Marrowby.JudgementTrack      hit and death marks for the authoring tool: nothing at run time.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

// Where the scripts hear of skill actions. Its callback goes with each fresh engine (the
// scripts' environment goes with it).
class SkillPlayer : public Singleton<SkillPlayer> {
public:
    std::function<void(const std::string&)> onAction;
    void Online() {}
};

// The action clip's authored fields.
struct AssetSkillPlayer {
    static constexpr const char* kTypeName = "Marrowby.AssetSkillPlayer";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("actionName", &AssetSkillPlayer::actionName);
        d.Field("datas", &AssetSkillPlayer::datas);
        d.Field("actionStructure", &AssetSkillPlayer::actionStructure);
    }
    std::string actionName;
    std::string datas;                // the action's data as JSON text
    nlohmann::json actionStructure;  // the same as a tree, for the authoring tool
    // Shortest length an action clip plays, seconds.
    static constexpr double MIN_DURATION = 0.1;
};

class BehaviourSkillPlayer : public engine::ClipBehaviour {
public:
    BehaviourSkillPlayer(std::string _actionName, std::string _structure)
        : actionName(std::move(_actionName)), structure(std::move(_structure)) {}
    void OnBehaviourPlay(const engine::ClipContext&) override;
    std::string actionName;
    std::string structure;
};

// The effect clip's authored fields (the template of its EffectBehaviour).
struct EffectClip {
    static constexpr const char* kTypeName = "Marrowby.EffectClip";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("effect_name", &EffectClip::effect_name);
        d.Field("playOneShot", &EffectClip::playOneShot);
    }
    std::string effect_name;  // authored; every effect clip shows the same template
    bool playOneShot = true;
};

class EffectBehaviour : public engine::ClipBehaviour {
public:
    static constexpr const char* EFFECT_TEMPLATE = "Prefabs/Effects/AGIUP_BEGIN";
    explicit EffectBehaviour(const EffectClip& clip) : effect_name(clip.effect_name), playOneShot(clip.playOneShot) {}
    void OnGraphStart(const engine::ClipContext& ctx) override;
    // Shows the effect; played again (resumed inside the clip, a replay) it shows the same one.
    void OnBehaviourPlay(const engine::ClipContext&) override;
    void OnGraphStop(const engine::ClipContext&) override;

    std::string effect_name;
    engine::Handle<engine::SceneObject> effect_go;
    bool playOneShot = true;
    engine::Handle<engine::TimelineDirector> director;
};

struct JudgementClip {
    static constexpr const char* kTypeName = "Marrowby.JudgementClip";
    template <class D>
    static void DescribeFields(D&) {}
};
// Marks of the judgement track; they do nothing at run time.
class Judge_HitBehaviour : public engine::ClipBehaviour {};
class Judge_DeathBehaviour : public engine::ClipBehaviour {};

// Registers the three track types (start-up) and clears onAction with every fresh engine.
void RegisterSkillTracks();

}  // namespace Marrowby
