#pragma once
// An authored tween: a template configures what to animate and how, and the tween plays when the
// component is enabled (autoPlay), pauses while it is disabled, and dies with the component.
#include <memory>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine {

class TweenAnimation : public Component {
public:
    // What it animates: the object's transform, or the colour / alpha of its image.
    enum class Type : int32_t { Move = 0, LocalMove = 1, Rotate = 2, LocalRotate = 3, Scale = 4, Color = 5, Fade = 6 };

    static constexpr const char* kTypeName = "engine.TweenAnimation";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("animationType", &TweenAnimation::animationType);
        d.Field("duration", &TweenAnimation::duration);
        d.Field("delay", &TweenAnimation::delay);
        d.Field("easeType", &TweenAnimation::easeType);
        d.Field("loops", &TweenAnimation::loops);
        d.Field("loopType", &TweenAnimation::loopType);
        d.Field("endValueV3", &TweenAnimation::endValueV3);
        d.Field("endValueFloat", &TweenAnimation::endValueFloat);
        d.Field("endValueColor", &TweenAnimation::endValueColor);
        d.Field("isRelative", &TweenAnimation::isRelative);
        d.Field("isFrom", &TweenAnimation::isFrom);
        d.Field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate);
        d.Field("autoPlay", &TweenAnimation::autoPlay);
        d.Field("autoKill", &TweenAnimation::autoKill);
        d.Field("id", &TweenAnimation::id);
    }

    Type animationType = Type::Move;
    float duration = 1;
    float delay = 0;
    Ease easeType = DEFAULT_EASE;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Vector3 endValueV3;    // Move, LocalMove, Rotate, LocalRotate (Euler degrees), Scale
    float endValueFloat = 0;  // Fade
    engine::Color endValueColor;  // Color
    bool isRelative = false;
    bool isFrom = false;
    bool isIndependentUpdate = false;  // unscaled time
    bool autoPlay = true;
    bool autoKill = true;
    std::string id;

    // The tween made from the fields (none before the first enable or RestartTweens).
    const std::shared_ptr<Tween>& GetTween() const { return tween_; }
    void PlayTweens();
    void PauseTweens();
    // Plays again from the start (made anew if it was killed, so changed fields take effect).
    void RestartTweens();
    void RewindTweens();
    void CompleteTweens();
    void KillTweens();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Makes the tween from the fields; false when there is nothing to animate (no image).
    bool CreateTween();
    std::shared_ptr<Tween> tween_;
};

template <>
struct EnumFieldNames<TweenAnimation::Type> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Move", 0}, {"LocalMove", 1}, {"Rotate", 2}, {"LocalRotate", 3}, {"Scale", 4}, {"Color", 5}, {"Fade", 6}};
    }
};
template <>
struct EnumFieldNames<LoopType> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}}; }
};
template <>
struct EnumFieldNames<Ease> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        std::vector<std::pair<std::string, int64_t>> out;
        int n = 0;
        const EaseName* names = EaseNames(n);
        for (int i = 0; i < n; ++i) out.emplace_back(names[i].name, static_cast<int64_t>(names[i].ease));
        return out;
    }
};

}  // namespace engine
