// The framework's pointer controls as scripts see them.
#include <optional>
#include <stdexcept>

#include "engine/lua/ComponentClass.h"
#include "engine/ui/Graphic.h"
#include "engine/lua/Lua.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/Controls.h"

namespace Marrowby {

namespace {
using engine::UIEventVoid;

// Returns a non-null event unchanged and throws on null. Setters call it on the right of the
// assignment, so a refused nil leaves the control's previous event in place.
std::shared_ptr<UIEventVoid> NotNone(std::shared_ptr<UIEventVoid> e) {
    if (!e) throw std::runtime_error("an event cannot be set to nil");
    return e;
}

// An event property of a control; nil is refused.
template <class C, class Cls>
void EventProperty(Cls& cls, const char* name, std::shared_ptr<UIEventVoid> C::*member) {
    // Both lambdas copy the member pointer, so they stay valid after this call returns. The getter
    // returns the shared pointer itself: whoever reads the property holds the control's own event
    // object, not a duplicate.
    cls.Property(
        name, [member](const C& c) { return c.*member; },
        [member](C& c, std::shared_ptr<UIEventVoid> e) { c.*member = NotNone(std::move(e)); });
}
}  // namespace

void BindControls(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    using engine::PointerEventData;

    // The argument may be left out, so a script can run a click that no pointer caused.
    ComponentClass<ControlBase>(lua).Method(
        "OnClick", [](ControlBase& c, std::optional<PointerEventData> e) {
            // Without an argument the click gets a default-constructed event. In both cases
            // OnClick works on this local copy.
            PointerEventData data = e.value_or(PointerEventData{});
            c.OnClick(data);
        })
    .Doc("Runs the control's click (with pointer data when given).", {"eventData"});

    // SwitchOn goes through GetSwitchOn and SetSwitchOn, so an assignment from a script runs the
    // setter's code instead of just storing a value.
    ComponentClass<SwitchSlide, ControlBase>(lua)
        .Field("onSwitchCallBack", &SwitchSlide::onSwitchCallBack)
        .Property("SwitchOn", &SwitchSlide::GetSwitchOn, &SwitchSlide::SetSwitchOn);

    ComponentClass<EnterExitEvent>(lua)
        .Field("onEnter", &EnterExitEvent::onEnter)
        .Field("onExit", &EnterExitEvent::onExit);

    ComponentClass<RepeatTriggerButton>(lua)
        .Field("action", &RepeatTriggerButton::action)
        .Field("stopAction", &RepeatTriggerButton::stopAction)
        .Field("upAction", &RepeatTriggerButton::upAction)
        .Field("isDown", &RepeatTriggerButton::isDown)
        .Field("duration", &RepeatTriggerButton::duration)
        .Field("lastTriggerTime", &RepeatTriggerButton::lastTriggerTime)
        .Method("Stop", &RepeatTriggerButton::Stop)
        .Doc("Stops repeating (calls stopAction if pressed).");

    ComponentClass<ButtonEx, engine::Button>(lua)
        .Field("startRepeatWaitMark", &ButtonEx::startRepeatWaitMark)
        .Field("repeatMark", &ButtonEx::repeatMark)
        .Method("StopAutoClick", &ButtonEx::StopAutoClick)
        .Doc("Stops the automatic clicks.");

    // Held in a variable because EventProperty takes the class object by reference; the chain then
    // continues on the same object.
    auto hold = ComponentClass<ButtonHoldEx, engine::Button>(lua);
    EventProperty(hold, "onHold", &ButtonHoldEx::onHold);
    EventProperty(hold, "onHoldCancel", &ButtonHoldEx::onHoldCancel);
    // CurrentEvn has a setter without NotNone: unlike onHold and onHoldCancel it accepts nil,
    // which stores a null pointer.
    hold.Field("canTriggerHold", &ButtonHoldEx::canTriggerHold)
        .Field("triggeredHold", &ButtonHoldEx::triggeredHold)
        .Property(
            "CurrentEvn", [](const ButtonHoldEx& b) { return b.CurrentEvn; },
            [](ButtonHoldEx& b, std::shared_ptr<UIEventVoid> e) { b.CurrentEvn = std::move(e); })
        .Method("HoldCancel", &ButtonHoldEx::HoldCancel)
        .Doc("Cancels the hold.");

    auto slide = ComponentClass<ButtonSlideEx, engine::Button>(lua);
    EventProperty(slide, "onHover", &ButtonSlideEx::onHover);

    ComponentClass<ButtonEx2, engine::Button>(lua);
    ComponentClass<ButtonClickHoldEx, engine::Button>(lua).Field("onHold", &ButtonClickHoldEx::onHold);
}

}  // namespace Marrowby
