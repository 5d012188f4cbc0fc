#pragma once
// Story clips on timelines: when the playhead enters a clip of a "Marrowby.StoryPlayableTrack",
// its action (name, duration, context text and optional curve) goes once to the scripts'
// class-wide callback StoryPlayableBehaviour::PlayLuaEvent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/anim/Timeline.h"

namespace Marrowby {

// The authored fields of a story clip.
struct StoryPlayableAsset {
    static constexpr const char* kTypeName = "Marrowby.StoryPlayableAsset";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("DataID", &StoryPlayableAsset::DataID);
        d.Field("actionName", &StoryPlayableAsset::actionName);
        d.Field("ctx", &StoryPlayableAsset::ctx);
        d.Field("duration", &StoryPlayableAsset::duration);
        d.Field("curve", &StoryPlayableAsset::curve);
    }
    int32_t DataID = 10000;  // for authoring tools only
    std::string actionName;
    std::string ctx;
    float duration = 0;
    engine::AnimationCurve curve;
};

// One story clip of a playing timeline.
class StoryPlayableBehaviour : public engine::ClipBehaviour {
public:
    using Callback = std::function<void(const std::string& actionName, float duration, const std::string& ctx,
                                        const std::optional<engine::AnimationCurve>& curve)>;
    // Installed by the scripts; cleared when the engine is reset.
    static Callback PlayLuaEvent;

    explicit StoryPlayableBehaviour(const StoryPlayableAsset& asset);

    std::string actionName;
    std::string ctx;
    float duration = 0;
    // None when the asset's curve has no keys.
    std::optional<engine::AnimationCurve> curve;
    // Set at the first start: a clip calls back at most once per built graph.
    bool excuted = false;

    void OnBehaviourPlay(const engine::ClipContext&) override;
};

struct StoryPlayableTrack {
    static constexpr const char* kTypeName = "Marrowby.StoryPlayableTrack";
    // Adds the track type (start-up, before timelines are read).
    static void Register();
};

}  // namespace Marrowby
