/*
 * Rolls a number on the text beside it, from a start value to an end value, shown as a clock.
 * BeginRoll stores the range and timing and sets state to 1. Update then interpolates from game
 * time and prints through Show and FormatClock, until it writes the exact end value and sets state
 * back to 0.
 */
#include "framework/ui/LabelRollAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Marrowby {

std::string LabelRollAnimation::FormatClock(int64_t n) {
    // Minutes are not wrapped into hours: 10000000 gives 166 minutes and 40 seconds, "166:40.0".
    const int64_t minutes = n / 60000;
    const int64_t seconds = n / 1000 - 60 * minutes;
    return fmt::format("{:02}:{:02}.{}", minutes, seconds, (n % 1000) / 10);
}

void LabelRollAnimation::BeginRoll(int32_t _startValue, int32_t _endValue, float _duration, float _interval,
                                   float delay) {
    startValue = _startValue;
    endValue = _endValue;
    duration = _duration;
    interval = _interval;
    beginTimer = static_cast<float>(engine::Time::GameTime()) + delay;
    // The first frame of the roll shows a value at once, whatever the interval.
    timer = std::numeric_limits<float>::lowest();
    state = 1;
}

void LabelRollAnimation::Start() {
    if (auto* label = GetComponent<engine::Text>()) label->SetText("");
    BeginRoll(10, 10000000, 1000, 0.05f, 0);
}

void LabelRollAnimation::Show(int64_t value) {
    if (auto* label = GetComponent<engine::Text>()) label->SetText(FormatClock(value));
}

void LabelRollAnimation::Update() {
    if (state != 1) return;
    const auto now = static_cast<float>(engine::Time::GameTime());
    // With a duration of 0 this test fails and the branch below shows the end value at once.
    if (now >= beginTimer && now - timer >= interval && now - duration < beginTimer) {
        // now - duration < beginTimer with now >= beginTimer means duration > 0: no division by 0.
        double value = startValue + static_cast<double>(now - beginTimer) * (static_cast<double>(endValue) - startValue) / duration;
        // Halfway through 10 to 10000000 over 1000 seconds the value is 5000005. The clamp keeps
        // the conversion to int64_t in range.
        value = std::clamp(std::trunc(value), -9.0e15, 9.0e15);
        Show(static_cast<int64_t>(value));
        timer = now;
        if (auto* o = GetSceneObject()) o->SetActive(true);
    } else if (now - duration >= beginTimer) {
        Show(endValue);
        state = 0;
    }
}

}  // namespace Marrowby
