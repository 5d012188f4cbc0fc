#pragma once
// A shake of a UI element: `Play` records where the element stands (`anchor`), waits `delay`
// seconds, then for `duration` seconds replays two curves every `space` seconds: within each
// period of phase q (0..1) the local position is (xCurve(q), yCurve(q)) x `offset` around the
// anchor, with local depth 0. It steps after every frame's updates on scaled frame time and
// leaves the element where the last shaken frame put it (it does not move it back).
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class SceneObject;
}

namespace Marrowby {

class IMGShaker : public engine::Component {
public:
    static constexpr const char* kTypeName = "IMGShaker";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("execute", &IMGShaker::execute);
        d.Field("duration", &IMGShaker::duration);
        d.Field("scaler", &IMGShaker::scaler);
        d.Field("delay", &IMGShaker::delay);
        d.Field("space", &IMGShaker::space);
        d.Field("spaceMax", &IMGShaker::spaceMax);
        d.Field("offset", &IMGShaker::offset);
        d.Field("anchor", &IMGShaker::anchor);
        d.Field("xCurve", &IMGShaker::xCurve);
        d.Field("yCurve", &IMGShaker::yCurve);
    }

    bool execute = false;
    float duration = 0;
    float scaler = 1;
    float delay = 0;
    float space = 0;
    float spaceMax = 0;
    float offset = 0;
    engine::Vector3 anchor;
    engine::AnimationCurve xCurve;
    engine::AnimationCurve yCurve;

    // Starts a shake of the IMGShaker on `obj`, replacing one under way. The period must be a
    // positive number and every time finite (a period of 0 would make the phase infinite) and
    // both curve texts curve JSON: otherwise the call is refused with an error log and returns
    // false. An object without the component returns false too.
    static bool Play(engine::SceneObject* obj, float _duration, float _delay, float _space, float _offset,
                     const std::string& jsonCurveX, const std::string& jsonCurveY);

protected:
    void LateUpdate() override;
};

}  // namespace Marrowby
