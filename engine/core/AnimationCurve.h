#pragma once
// Time-to-value curves: keys with tangents, evaluated as cubic Hermite segments; before the
// first key and after the last the curve holds the end values.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Inserts a key in time order; a key at a time already on the curve is refused (-1).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey({time, value, 0, 0}); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    size_t Length() const { return keys_.size(); }
    float Evaluate(float time) const;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
