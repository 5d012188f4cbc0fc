#pragma once
// Easing functions: progress 0..1 in, shaped progress out (0 at 0 and 1 at 1; Back and Elastic
// overshoot in between).
#include <cstdint>

namespace engine {

// Linear, then In/Out/InOut of each family. OutQuad is the default ease of tweens; sequences
// run linearly unless given an ease.
enum class Ease : int32_t {
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased value of `t`, clamped to 0..1 first. An unknown value eases linearly.
float EaseValue(Ease ease, float t);

// Names as scripts and templates use them ("OutQuad"), in enum order.
struct EaseName {
    const char* name;
    Ease ease;
};
const EaseName* EaseNames(int& count);

}  // namespace engine
