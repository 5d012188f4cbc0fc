// Touches, the mouse and typed text as scripts read them (engine.Input, engine.Touch,
// engine.TouchPhase). See docs/lua-api.md.
#include "engine/device/Input.h"
#include "engine/lua/Class.h"

namespace engine::lua {

void BindInput(State& lua) {
    using P = TouchPhase;
    Namespace(lua, "engine").Enum("TouchPhase", {{"Began", lua_Integer(P::Began)},
                                                 {"Moved", lua_Integer(P::Moved)},
                                                 {"Stationary", lua_Integer(P::Stationary)},
                                                 {"Ended", lua_Integer(P::Ended)},
                                                 {"Canceled", lua_Integer(P::Canceled)}});
    Class<Touch>(lua, "engine.Touch")
        .ByValue()
        .ReadOnlyField("fingerId", &Touch::fingerId)
        .ReadOnlyField("position", &Touch::position)
        .ReadOnlyField("deltaPosition", &Touch::deltaPosition)
        .ReadOnlyField("tapCount", &Touch::tapCount)
        .Property("phase", [](Touch& t) { return int64_t(t.phase); });
    Namespace(lua, "engine.Input")
        .StaticProperty("touchCount", [] { return int64_t(Input::TouchCount()); })
        .Function("GetTouch", [](int index) { return Input::GetTouch(index); })
        .Doc("The touch at an index of this frame (0 <= index < touchCount), in the order the fingers went down.", {"index"})
        .StaticProperty("mousePosition", [] { return Input::MousePosition(); })
        .Function("GetMouseButton", [](int button) { return Input::GetMouseButton(button); })
        .Doc("True while a mouse button is held (false for an unknown button number).", {"button"})
        .Function("GetMouseButtonDown", [](int button) { return Input::GetMouseButtonDown(button); })
        .Doc("True in the frame a mouse button went down.", {"button"})
        .Function("GetMouseButtonUp", [](int button) { return Input::GetMouseButtonUp(button); })
        .Doc("True in the frame a mouse button went up.", {"button"})
        .StaticProperty("mousePresent", [] { return Input::MousePresent(); })
        .StaticProperty("mouseScrollDelta", [] { return Input::MouseScrollDelta(); })
        .StaticProperty("keyboardOpen", [] { return Input::KeyboardOpen(); })
        .StaticProperty("inputString", [] { return Input::InputString(); })
        .StaticProperty("compositionString", [] { return Input::CompositionString(); });
}

}  // namespace engine::lua
