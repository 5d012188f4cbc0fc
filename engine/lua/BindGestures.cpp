// The gyroscope, the two-finger gestures and the camera rig as scripts see them
// (engine.Input.gyro, engine.GesturePhase, engine.Gestures, engine.TwistRecognizer,
// engine.PinchRecognizer, engine.CameraRigView, engine.CameraRigController). See docs/lua-api.md.
#include <functional>

#include "engine/device/Gestures.h"
#include "engine/device/Gyroscope.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/render/CameraRig.h"

namespace engine::lua {

void BindGestures(State& lua) {
    Namespace(lua, "engine.Input.gyro")
        .StaticProperty("enabled", [] { return Gyroscope::Enabled(); }, [](bool on) { Gyroscope::SetEnabled(on); })
        .StaticProperty("rotationRate", [] { return Gyroscope::RotationRate(); })
        .StaticProperty("rotationRateUnbiased", [] { return Gyroscope::RotationRateUnbiased(); })
        .StaticProperty("attitude", [] { return Gyroscope::Attitude(); })
        .StaticProperty("updateInterval", [] { return Gyroscope::UpdateInterval(); },
                        [](float seconds) { Gyroscope::SetUpdateInterval(seconds); });

    using P = GesturePhase;
    Namespace(lua, "engine").Enum("GesturePhase", {{"Started", lua_Integer(P::Started)},
                                                   {"Updated", lua_Integer(P::Updated)},
                                                   {"Ended", lua_Integer(P::Ended)},
                                                   {"Cancelled", lua_Integer(P::Cancelled)}});
    Class<TwistGesture>(lua, "engine.TwistGesture")
        .ByValue()
        .Property("phase", [](TwistGesture& g) { return int64_t(g.phase); })
        .ReadOnlyField("deltaRotation", &TwistGesture::deltaRotation)
        .ReadOnlyField("totalRotation", &TwistGesture::totalRotation)
        .ReadOnlyField("focus", &TwistGesture::focus);
    Class<PinchGesture>(lua, "engine.PinchGesture")
        .ByValue()
        .Property("phase", [](PinchGesture& g) { return int64_t(g.phase); })
        .ReadOnlyField("delta", &PinchGesture::delta)
        .ReadOnlyField("gap", &PinchGesture::gap)
        .ReadOnlyField("focus", &PinchGesture::focus);
    Namespace(lua, "engine.Gestures").Function("PixelsToCentimetres", [](float px) {
        return Gestures::PixelsToCentimetres(px);
    })
        .Doc("Pixels at the screen's density to centimetres.", {"pixels"});
    ComponentClass<TwistRecognizer>(lua)
        .Property("active", [](const TwistRecognizer& r) { return r.Active(); })
        .Property("onTwist", [](const TwistRecognizer& r) { return r.onTwist; },
                  [](TwistRecognizer& r, std::function<void(TwistGesture)> cb) {
                      if (!cb) r.onTwist = nullptr;
                      else r.onTwist = [cb = std::move(cb)](const TwistGesture& g) { cb(g); };
                  });
    ComponentClass<PinchRecognizer>(lua)
        .Property("active", [](const PinchRecognizer& r) { return r.Active(); })
        .Property("onPinch", [](const PinchRecognizer& r) { return r.onPinch; },
                  [](PinchRecognizer& r, std::function<void(PinchGesture)> cb) {
                      if (!cb) r.onPinch = nullptr;
                      else r.onPinch = [cb = std::move(cb)](const PinchGesture& g) { cb(g); };
                  });

    ComponentClass<CameraRigView>(lua);
    ComponentClass<CameraRigController>(lua)
        .Property("ActiveView", [](const CameraRigController& c) { return c.ActiveView(); })
        .Property("IsBlending", [](const CameraRigController& c) { return c.IsBlending(); });
}

}  // namespace engine::lua
