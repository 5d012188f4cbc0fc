#include "framework/input/BindInput.h"

#include <functional>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/input/CameraScaler.h"
#include "framework/input/GestureHelper.h"
#include "framework/input/GyroCamera.h"
#include "framework/input/GyroScope.h"
#include "framework/input/MainCamera.h"
#include "framework/input/testanimations.h"

namespace Marrowby {

void BindInput(engine::lua::State& lua) {
    using FloatFn = std::function<void(float)>;
    engine::lua::ComponentClass<GestureHelper>(lua)
        .Property("twistAction", [](const GestureHelper& g) { return g.twistAction; },
                  [](GestureHelper& g, FloatFn f) { g.twistAction = std::move(f); })
        .Property("pinchAction", [](const GestureHelper& g) { return g.pinchAction; },
                  [](GestureHelper& g, FloatFn f) { g.pinchAction = std::move(f); });
    engine::lua::ComponentClass<GyroCamera>(lua)
        .Method("Switch", &GyroCamera::Switch)
        .Doc("Turns the gyroscope on or off.", {"enabled"})
        .Method("SetDefaultAix", &GyroCamera::SetDefaultAix)
        .Doc("The rest position and angle.", {"offset", "angle"})
        .Method("SetOffsetMax", &GyroCamera::SetOffsetMax)
        .Doc("The largest offset.", {"range"})
        .Method("SetDefaultSurface", &GyroCamera::SetDefaultSurface)
        .Doc("The object the camera rests on.", {"surface"})
        .Method("SetYawMax", &GyroCamera::SetYawMax)
        .Doc("The largest yaw, in degrees.", {"yawMax"})
        .Method("FloatCut", [](GyroCamera&, float target, float partten) { return GyroCamera::FloatCut(target, partten); })
        .Doc("`target` truncated toward zero to a multiple of `pattern`.", {"target", "pattern"});
    engine::lua::ComponentClass<GyroScope>(lua);
    engine::lua::ComponentClass<CameraScaler>(lua)
        .Enum("Mode", {{"baseOnWidth", 0}, {"baseOnHeight", 1}, {"Auto", 2}})
        .Method("Fit", &CameraScaler::Fit)
        .Doc("Fits the camera now (the late update does the same).");
    engine::lua::ComponentClass<MainCamera>(lua).StaticProperty("mainCamera", [] { return MainCamera::mainCamera(); });
    engine::lua::Namespace(lua, "Marrowby.CameraRigFinder")
        .StaticProperty("FindBrain", [] { return CameraRigFinder::FindBrain(); }, [](engine::Component*) {});
    engine::lua::ComponentClass<testanimations>(lua);
}

}  // namespace Marrowby
