#pragma once
// A number that rolls from a start value to an end value on the text of its own object, shown
// as a clock: the value is milliseconds, written "mm:ss.h" (see FormatClock). The roll starts
// `delay` seconds after BeginRoll and shows a new value at most every `interval` seconds until
// `duration` seconds have passed; then it shows the end value and stops. Times are game time
// since the start (scaled).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Marrowby {

class LabelRollAnimation : public engine::Component {
public:
    static constexpr const char* kTypeName = "LabelRollAnimation";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &LabelRollAnimation::duration);
        d.Field("interval", &LabelRollAnimation::interval);
        d.Field("startValue", &LabelRollAnimation::startValue);
        d.Field("endValue", &LabelRollAnimation::endValue);
        d.Field("timer", &LabelRollAnimation::timer);
        d.Field("beginTimer", &LabelRollAnimation::beginTimer);
        d.Field("state", &LabelRollAnimation::state);
    }

    float duration = 0;
    float interval = 0;
    int32_t startValue = 0;
    int32_t endValue = 0;
    float timer = 0;
    float beginTimer = 0;
    int32_t state = 0;  // 1 rolling, 0 stopped

    void BeginRoll(int32_t _startValue, int32_t _endValue, float _duration, float _interval, float delay);

    // Milliseconds as minutes (two digits), ":", seconds (two digits), ".", hundredths without
    // leading zeros: 61234 is "01:01.23", 61050 is "01:01.5".
    static std::string FormatClock(int64_t milliseconds);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(int64_t value);
};

}  // namespace Marrowby
