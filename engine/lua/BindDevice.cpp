// The screen, the device and the application's focus state as scripts see them
// (engine.Screen, engine.Device, engine.Application). See docs/lua-api.md.
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/device/WebView.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Class.h"

namespace engine::lua {

void BindInput(State& lua);  // BindInput.cpp
void BindGestures(State& lua);  // BindGestures.cpp

void BindDevice(State& lua) {
    using O = ScreenOrientation;
    Namespace(lua, "engine").Enum("ScreenOrientation", {{"Portrait", lua_Integer(O::Portrait)},
                                                        {"PortraitUpsideDown", lua_Integer(O::PortraitUpsideDown)},
                                                        {"LandscapeLeft", lua_Integer(O::LandscapeLeft)},
                                                        {"LandscapeRight", lua_Integer(O::LandscapeRight)}});
    Namespace(lua, "engine.Screen")
        .StaticProperty("width", [] { return int64_t(Screen::Width()); })
        .StaticProperty("height", [] { return int64_t(Screen::Height()); })
        .StaticProperty("dpi", [] { return double(Screen::Dpi()); })
        .StaticProperty("orientation", [] { return int64_t(Screen::Orientation()); });

    using R = NetworkReachability;
    Namespace(lua, "engine").Enum(
        "NetworkReachability", {{"NotReachable", lua_Integer(R::NotReachable)},
                                {"ReachableViaCarrierDataNetwork", lua_Integer(R::ReachableViaCarrierDataNetwork)},
                                {"ReachableViaLocalAreaNetwork", lua_Integer(R::ReachableViaLocalAreaNetwork)}});
    Namespace(lua, "engine.Device")
        .StaticProperty("uniqueIdentifier", [] { return Device::UniqueIdentifier(); })
        .StaticProperty("internetReachability", [] { return int64_t(Device::InternetReachability()); })
        .Function("OpenURL", [](const std::string& url) { return Device::OpenURL(url); })
        .Doc("Opens `url` in the system's browser, never through a shell.", {"url"});

    Namespace(lua, "engine.Application")
        .StaticProperty("isFocused", [] { return Engine::Get().IsFocused(); })
        .StaticProperty("isPaused", [] { return Engine::Get().IsPaused(); });

    ComponentClass<WebView>(lua)
        .Property("onLoaded", [](const WebView& w) { return w.onLoaded; },
                  [](WebView& w, std::function<void(const std::string&)> cb) { w.onLoaded = std::move(cb); })
        .Method("LoadURL", &WebView::LoadURL)
        .Doc("Loads an address; false (an error line) for one that is not http or https.", {"address"});

    BindInput(lua);
    BindGestures(lua);
}

}  // namespace engine::lua
