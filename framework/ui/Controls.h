#pragma once
// The framework's own pointer controls that screens put on their templates: a click base for
// script-driven controls, an on/off switch, an enter/exit relay, a repeat trigger with
// acceleration for steppers, and four variants of the engine's button (repeat while held, long
// press, slide-on, no press feedback, no hover feedback).
//
// Everything runs on the main thread. Callbacks that are not set are skipped. Controls handle
// pointer events through the engine's handler interfaces, never by adding listeners to other
// components, so enabling one again or setting it up twice never doubles a callback.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Marrowby {

// Base of the framework's clickable controls: OnClick runs for every pointer click on it.
class ControlBase : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.ControlBase";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("id", &ControlBase::id);
    }
    int32_t id = -1;  // free for the scripts

    virtual void OnClick(engine::PointerEventData& eventData) { (void)eventData; }
    void OnPointerClick(engine::PointerEventData& e) override { OnClick(e); }
};

// An on/off switch: a slider as its track (value 1 on, 0 off) and one rectangle shown per state.
// Each click flips it. The state is shown when it starts and whenever SwitchOn is set (also to
// the value it has), and every set calls onSwitchCallBack(result).
class SwitchSlide : public ControlBase {
public:
    static constexpr const char* kTypeName = "Marrowby.SwitchSlide";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("id", static_cast<int32_t SwitchSlide::*>(&ControlBase::id));
        d.Field("rectOn", &SwitchSlide::rectOn);
        d.Field("rectOff", &SwitchSlide::rectOff);
        d.Field("_Slider", &SwitchSlide::_Slider);
        d.Field("result", &SwitchSlide::result);
    }
    engine::Handle<engine::RectTransform> rectOn;
    engine::Handle<engine::RectTransform> rectOff;
    engine::Handle<engine::Slider> _Slider;
    bool result = true;
    std::function<void(bool)> onSwitchCallBack;

    bool GetSwitchOn() const { return result; }
    void SetSwitchOn(bool on);
    void OnClick(engine::PointerEventData& eventData) override;

protected:
    void Start() override { ShowState(); }

private:
    void ShowState();
};

// Calls onEnter and onExit as a pointer comes onto and leaves the object.
class EnterExitEvent : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.EnterExitEvent";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}
    std::function<void()> onEnter;
    std::function<void()> onExit;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
};

// While pressed, calls action at once and then at intervals that shorten with the hold time:
// `delay` up to startFastTime, then maxDelay (isUseMaxSpeed) or fastDelay up to secondFastTime,
// then fastDelay. Frame time, scaled game time. A release calls stopAction (if it was down) and
// upAction; leaving the object changes nothing.
//
// The first call comes on the first frame of a press only: a frame of no time (a paused game)
// repeats nothing. Disabling the control ends a held press (stopAction, no upAction).
class RepeatTriggerButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.RepeatTriggerButton";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("delay", &RepeatTriggerButton::delay);
        d.Field("fastDelay", &RepeatTriggerButton::fastDelay);
        d.Field("maxDelay", &RepeatTriggerButton::maxDelay);
        d.Field("startFastTime", &RepeatTriggerButton::startFastTime);
        d.Field("secondFastTime", &RepeatTriggerButton::secondFastTime);
        d.Field("isUseMaxSpeed", &RepeatTriggerButton::isUseMaxSpeed);
    }
    float delay = 0.2f;
    float fastDelay = 0.1f;
    float maxDelay = 0.05f;
    float startFastTime = 1;
    float secondFastTime = 2;
    bool isUseMaxSpeed = false;
    std::function<void()> action;
    std::function<void()> stopAction;
    std::function<void()> upAction;
    bool isDown = false;
    float duration = 0;
    float lastTriggerTime = 0;

    // Calls stopAction if pressed; the press stays active.
    void Stop();
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    float Interval() const;
    bool firstDone_ = false;
};

// Repeats its click while held: after startRepeatWaitTime, every repeatTime (frame time, scaled
// game time). Release, leaving it, disabling it and StopAutoClick end the repeating; the usual
// click on release over it still comes. Repeats need the button interactable, as clicks do.
class ButtonEx : public engine::Button {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Field("repeatTime", &ButtonEx::repeatTime);
        d.Field("startRepeatWaitTime", &ButtonEx::startRepeatWaitTime);
    }
    float repeatTime = 0.5f;
    float startRepeatWaitTime = 1;
    float startRepeatWaitMark = 0;
    float repeatMark = 0;

    void StopAutoClick();
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;
};

// A long press fires onHold instead of a click. Counted on fixed steps: a press held holdMax
// seconds fires onHold once and, on release, onHoldCancel, and no click; a shorter tap fires the
// click event one fixed step after the click. HoldCancel drops both for the current press.
class ButtonHoldEx : public engine::Button {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonHoldEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Field("holdTime", &ButtonHoldEx::holdTime);
        d.Field("holdMax", &ButtonHoldEx::holdMax);
    }
    float holdTime = 0.4f;
    float holdMax = 0.4f;
    bool canTriggerHold = false;
    bool triggeredHold = false;
    std::shared_ptr<engine::UIEventVoid> CurrentEvn;  // the event the next fixed step fires
    std::shared_ptr<engine::UIEventVoid> onHold = std::make_shared<engine::UIEventVoid>();
    std::shared_ptr<engine::UIEventVoid> onHoldCancel = std::make_shared<engine::UIEventVoid>();

    void HoldCancel();
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void FixedUpdate() override;
};

// Fires onHover each time a pointer comes onto it (a finger sliding onto it); clicks do nothing.
class ButtonSlideEx : public engine::Button {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonSlideEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
    }
    std::shared_ptr<engine::UIEventVoid> onHover = std::make_shared<engine::UIEventVoid>();
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData&) override {}
};

// A button that never shows a pressed state (its press and release handling does nothing).
class ButtonEx2 : public engine::Button {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonEx2";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
    }
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
};

// A button that never shows hover or pressed highlights (its enter and exit handling does
// nothing). onHold is kept for the scripts and not used.
class ButtonClickHoldEx : public engine::Button {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonClickHoldEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
    }
    std::function<void()> onHold;
    void OnPointerEnter(engine::PointerEventData&) override {}
    void OnPointerExit(engine::PointerEventData&) override {}
};

}  // namespace Marrowby
