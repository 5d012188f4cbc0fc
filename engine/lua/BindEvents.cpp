// The event system, UI events and the controls as scripts see them.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/CarouselView.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"

namespace engine::lua {

namespace {

// Whether two listeners are the same script function (a script removes by the function it
// added; each pass of a function from Lua makes a new host wrapper, so compare the Lua values).
template <class... A>
bool SameScriptFunction(const std::function<void(A...)>& a, const std::function<void(A...)>& b) {
    // target() returns null unless the std::function holds exactly this LuaFunction type. A
    // listener added from C++, such as a lambda, therefore never matches, and a script cannot
    // remove it this way.
    auto* fa = a.template target<LuaFunction<void, A...>>();
    auto* fb = b.template target<LuaFunction<void, A...>>();
    if (!fa || !fb) return false;
    // Both functions must belong to the same live main state, because the comparison below needs
    // the two values on one stack.
    lua_State* L = fa->fn.MainState();
    if (!L || L != fb->fn.MainState()) return false;
    // Raw equality compares the function values by identity and runs no metamethod. A script must
    // therefore keep the function it added in order to remove it later; another function with the
    // same text is not a reliable match. The pop removes both pushed values, leaving the stack as
    // it was found.
    fa->fn.Push(L);
    fb->fn.Push(L);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

template <class... A>
void BindEvent(State& lua, const char* name, std::vector<std::string> argNames) {
    using E = UIEvent<A...>;
    using F = std::function<void(A...)>;
    Class<E>(lua, name)
        .Constructor([] { return std::make_shared<E>(); })
        .Doc("An event without listeners.")
        .Method("AddListener", [](E& e, F f) { e.AddListener(std::move(f)); })
        .Doc("Adds a listener (the same function added twice is called twice).", {"listener"})
        .Method("RemoveListener",
                [](E& e, F f) { return e.RemoveListenerIf([&](const F& l) { return SameScriptFunction(l, f); }); })
        .Doc("Removes a listener; false when it was not added.", {"listener"})
        .Method("RemoveAllListeners", [](E& e) { e.RemoveAllListeners(); })
        .Doc("Removes every listener.")
        .Method("Invoke", [](E& e, A... args) { e.Invoke(args...); })
        .Doc("Calls every listener with the arguments.", std::move(argNames))
        .Property("listenerCount", [](const E& e) { return e.ListenerCount(); });
}

// Guards the event setters of the controls. The check throws before the assignment takes place, so
// a refused nil leaves the control with the event it already had, and code that uses the event
// need not expect null from a script.
template <class E>
std::shared_ptr<E> NotNone(std::shared_ptr<E> e) {
    if (!e) throw std::runtime_error("an event cannot be set to nil");
    return e;
}

}  // namespace

void BindEvents(State& lua) {
    BindEvent<>(lua, "engine.UIEvent", {});
    BindEvent<bool>(lua, "engine.UIEventBool", {"value"});
    BindEvent<float>(lua, "engine.UIEventFloat", {"value"});
    BindEvent<int32_t, int32_t>(lua, "engine.UIEventIntInt", {"first", "second"});
    BindEvent<Vector2>(lua, "engine.UIEventVector2", {"value"});
    BindEvent<std::string>(lua, "engine.UIEventString", {"value"});

    Class<PointerEventData>(lua, "engine.PointerEventData")
        .ByValue()
        .Field("pointerId", &PointerEventData::pointerId)
        .Field("button", &PointerEventData::button)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("pointerEnter", &PointerEventData::pointerEnter)
        .Field("pointerPress", &PointerEventData::pointerPress)
        .Field("rawPointerPress", &PointerEventData::rawPointerPress)
        .Field("pointerDrag", &PointerEventData::pointerDrag)
        .Field("dragging", &PointerEventData::dragging)
        .Field("eligibleForClick", &PointerEventData::eligibleForClick)
        .Field("useDragThreshold", &PointerEventData::useDragThreshold)
        .Field("scrollDelta", &PointerEventData::scrollDelta)
        .Property("pointerCurrentRaycastObject",
                  [](const PointerEventData& d) { return d.pointerCurrentRaycast.object.Get(); })
        .Property("pointerPressRaycastObject",
                  [](const PointerEventData& d) { return d.pointerPressRaycast.object.Get(); });

    BindEvent<PointerEventData>(lua, "engine.UIEventPointer", {"eventData"});

    ComponentClass<EventTrigger>(lua)
        .Enum("Type", {{"PointerEnter", 0}, {"PointerExit", 1}, {"PointerDown", 2}, {"PointerUp", 3},
                       {"PointerClick", 4}, {"InitializePotentialDrag", 5}, {"BeginDrag", 6}, {"Drag", 7},
                       {"EndDrag", 8}, {"Drop", 9}, {"Scroll", 10}})
        .Method("Get", [](EventTrigger& t, int type) {
            auto ev = t.Get(static_cast<EventTriggerType>(type));
            if (!ev) throw std::runtime_error("no such event type: " + std::to_string(type));
            return ev;
        })
        .Doc("The event of a trigger type (engine.EventTriggerType); an error for an unknown type.", {"eventType"})
        .Method("AddListener", [](EventTrigger& t, int type, std::function<void(PointerEventData)> f) {
            auto ev = t.Get(static_cast<EventTriggerType>(type));
            if (!ev) throw std::runtime_error("no such event type: " + std::to_string(type));
            ev->AddListener(std::move(f));
        })
        .Doc("Adds a listener to the event of a trigger type.", {"eventType", "listener"});

    ComponentClass<EventSystem>(lua)
        .StaticProperty("current", [] { return EventSystem::Current(); })
        .Constant("REFERENCE_DPI", EventSystem::REFERENCE_DPI)
        .Property("dragThreshold", &EventSystem::DragThreshold)
        .Property("currentSelectedGameObject", &EventSystem::GetSelectedGameObject)
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .Doc("Sends deselect to the old selection and select to the new one (none clears it).", {"object"})
        .Method("IsPointerOverGameObject",
                [](const EventSystem& es, std::optional<int> id) { return es.IsPointerOverGameObject(id.value_or(0)); })
        .Doc("True when the pointer (touch id, 0 by default) is over a UI object.", {"pointerId"})
        .Method("GetPointerData", [](const EventSystem& es, int id) -> std::optional<PointerEventData> {
            if (auto* d = es.GetPointerData(id)) return *d;
            return std::nullopt;
        })
        .Doc("The data of a touch that is down, or none.", {"pointerId"})
        .Method("RaycastAll", [](EventSystem& es, Vector2 p) {
            std::vector<SceneObject*> out;
            for (auto& r : es.RaycastAll(p))
                if (SceneObject* o = r.object.Get()) out.push_back(o);
            return out;
        })
        .Doc("All UI objects under a screen point, topmost first.", {"position"});

    ComponentClass<Selectable>(lua)
        .Enum<SelectableTransition>("Transition")
        .Enum("SelectionState", {{"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4}})
        .Property("currentSelectionState", &Selectable::CurrentState)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Doc("True when interactable and no canvas group above switches it off.")
        .Method("Select", &Selectable::Select)
        .Doc("Makes it the event system's selection.");

    ComponentClass<Button, Selectable>(lua)
        .Property(
            "onClick", [](const Button& b) { return b.onClick; },
            [](Button& b, std::shared_ptr<UIEventVoid> e) { b.onClick = NotNone(std::move(e)); })
        .Method("Press", &Button::Press)
        .Doc("Runs onClick if the button is active and interactable.");

    ComponentClass<ToggleGroup>(lua)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Doc("True when a toggle of the group is on.")
        .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
        .Doc("The toggles of the group that are on.")
        .Method("SetAllTogglesOff", [](ToggleGroup& g, std::optional<bool> send) { g.SetAllTogglesOff(send.value_or(true)); })
        .Doc("Turns every toggle off (allowed whatever allowSwitchOff says), notifying when `send`.", {"send"});

    ComponentClass<Toggle, Selectable>(lua)
        .Property(
            "onValueChanged", [](const Toggle& t) { return t.onValueChanged; },
            [](Toggle& t, std::shared_ptr<UIEventBool> e) { t.onValueChanged = NotNone(std::move(e)); })
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Doc("Sets the toggle without calling its listeners.", {"isOn"});

    ComponentClass<Slider, Selectable>(lua)
        .Enum<SliderDirection>("Direction")
        .Property(
            "onValueChanged", [](const Slider& s) { return s.onValueChanged; },
            [](Slider& s, std::shared_ptr<UIEventFloat> e) { s.onValueChanged = NotNone(std::move(e)); })
        .Property("normalizedValue", &Slider::GetNormalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Doc("Sets the value without calling the listeners.", {"value"});

    ComponentClass<Scrollbar, Selectable>(lua)
        .Enum<ScrollbarDirection>("Direction")
        .Property(
            "onValueChanged", [](const Scrollbar& s) { return s.onValueChanged; },
            [](Scrollbar& s, std::shared_ptr<UIEventFloat> e) { s.onValueChanged = NotNone(std::move(e)); })
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify)
        .Doc("Sets the value without calling the listeners.", {"value"});

    ComponentClass<InputField, Selectable>(lua)
        .Enum<InputContentType>("ContentType")
        .Enum<InputLineType>("LineType")
        .Property(
            "onValueChanged", [](const InputField& f) { return f.onValueChanged; },
            [](InputField& f, std::shared_ptr<UIEventString> e) { f.onValueChanged = NotNone(std::move(e)); })
        .Property(
            "onEndEdit", [](const InputField& f) { return f.onEndEdit; },
            [](InputField& f, std::shared_ptr<UIEventString> e) { f.onEndEdit = NotNone(std::move(e)); })
        .Property(
            "onValidateInput", [](const InputField& f) { return f.onValidateInput; },
            [](InputField& f, InputField::ValidateInput fn) { f.onValidateInput = std::move(fn); })
        .Property("isFocused", &InputField::IsFocused)
        .Property("caretPosition", &InputField::GetCaretPosition, &InputField::SetCaretPosition)
        .Property("selectionAnchorPosition", &InputField::GetSelectionAnchorPosition,
                  &InputField::SetSelectionAnchorPosition)
        .Property("compositionString", [](const InputField& f) { return f.GetCompositionString(); })
        .Property("displayText", &InputField::DisplayText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Doc("Focuses the field for typing.")
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Doc("Ends typing in the field.")
        .Method("SelectAll", &InputField::SelectAll)
        .Doc("Selects the whole text.")
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Doc("Sets the text without calling the listeners.", {"text"});

    ComponentClass<LoopScrollCellSource>(lua);
    ComponentClass<LoopScrollList>(lua)
        .Enum<LoopScrollDirection>("Direction")
        .Property(
            "onFillCell", [](const LoopScrollList& l) { return l.onFillCell; },
            [](LoopScrollList& l, std::function<void(SceneObject*, int)> fn) { l.onFillCell = std::move(fn); })
        .Property(
            "onReturnCell", [](const LoopScrollList& l) { return l.onReturnCell; },
            [](LoopScrollList& l, std::function<void(int)> fn) { l.onReturnCell = std::move(fn); })
        .Property("cellCount", &LoopScrollList::CellCount)
        .Property("shownIndices", &LoopScrollList::ShownIndices)
        .Method("GetCell", &LoopScrollList::GetCell)
        .Doc("The cell showing `index`, or none.", {"index"})
        .Method("RefillCells", [](LoopScrollList& l, std::optional<int> start) { l.RefillCells(start.value_or(0)); })
        .Doc("Fills every cell again (the data changed as a whole), showing `startIndex` first.", {"startIndex"})
        .Method("RefreshCells", &LoopScrollList::RefreshCells)
        .Doc("Fills the cells in view again, where they are.")
        .Method("ScrollToCell", &LoopScrollList::ScrollToCell)
        .Doc("Shows `index` at the top (or left), as far as the content allows.", {"index"});

    ComponentClass<CarouselItem>(lua)
        .Property("view", &CarouselItem::GetView)
        .Property("index", &CarouselItem::GetIndex)
        .Property("depth", &CarouselItem::GetDepth)
        .Method("OnClick", &CarouselItem::OnClick)
        .Doc("Brings this item to the front of its carousel.");
    ComponentClass<CarouselView>(lua)
        .Property(
            "onMoved", [](const CarouselView& v) { return v.onMoved; },
            [](CarouselView& v, std::function<void(int)> fn) { v.onMoved = std::move(fn); })
        .Property("currentIndex", &CarouselView::GetCurrentIndex)
        .Property("itemCount", &CarouselView::ItemCount)
        .Property("isMoving", &CarouselView::IsMoving)
        .Method("GetItem", &CarouselView::GetItem)
        .Doc("The item at an index, or none.", {"index"})
        .Method("MoveTo", &CarouselView::MoveTo)
        .Doc("Turns the ring so item `index` comes to the front.", {"index"})
        .Method("Refresh", &CarouselView::Refresh)
        .Doc("Takes the items again (children added or removed) and places them.");

    ComponentClass<ScrollRect>(lua)
        .Enum<MovementType>("MovementType")
        .Property(
            "onValueChanged", [](const ScrollRect& s) { return s.onValueChanged; },
            [](ScrollRect& s, std::shared_ptr<UIEventVector2> e) { s.onValueChanged = NotNone(std::move(e)); })
        .Property("velocity", &ScrollRect::GetVelocity, &ScrollRect::SetVelocity)
        .Property("normalizedPosition", &ScrollRect::GetNormalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property(
            "horizontalNormalizedPosition", [](const ScrollRect& s) { return s.GetNormalizedPosition().x; },
            [](ScrollRect& s, float x) { s.SetNormalizedPosition({x, s.GetNormalizedPosition().y}); })
        .Property(
            "verticalNormalizedPosition", [](const ScrollRect& s) { return s.GetNormalizedPosition().y; },
            [](ScrollRect& s, float y) { s.SetNormalizedPosition({s.GetNormalizedPosition().x, y}); })
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Doc("Stops the scroll's inertia.");
}

}  // namespace engine::lua
