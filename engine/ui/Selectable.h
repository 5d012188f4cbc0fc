#pragma once
// The base of the touchable controls: whether it takes input, and the colour its target graphic
// shows in each state.
//
// States, first that applies: Disabled (not interactable, or under a CanvasGroup that is not
// interactable), Pressed (a touch that went down on it is held over it), Selected (the event
// system's selection), Highlighted (a touch is over it), Normal. With the ColorTint transition
// the target graphic's colour is set to the state's colour times colorMultiplier at once
// whenever the state changes (no fade). The pointer handlers are virtual: controls built on it
// call them first to keep the states right.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None = 0, ColorTint = 1 };
template <>
struct EnumFieldNames<SelectableTransition> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"None", 0}, {"ColorTint", 1}}; }
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    static constexpr const char* kTypeName = "engine.Selectable";
    std::string TypeName() const override { return kTypeName; }
    // Fields as properties, so that the controls built on it list them as their own.
    template <class V>
    static auto Getter(V Selectable::*m) {
        return [m](const Selectable& s) { return s.*m; };
    }
    template <class V>
    static auto Setter(V Selectable::*m) {
        return [m](Selectable& s, V v) {
            s.*m = std::move(v);
            s.shownOnce_ = false;
            s.RefreshState();
        };
    }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable);
        d.Property("transition", Getter(&Selectable::transition), Setter(&Selectable::transition));
        d.Property("targetGraphic", Getter(&Selectable::targetGraphic), Setter(&Selectable::targetGraphic));
        d.Property("normalColor", Getter(&Selectable::normalColor), Setter(&Selectable::normalColor));
        d.Property("highlightedColor", Getter(&Selectable::highlightedColor), Setter(&Selectable::highlightedColor));
        d.Property("pressedColor", Getter(&Selectable::pressedColor), Setter(&Selectable::pressedColor));
        d.Property("selectedColor", Getter(&Selectable::selectedColor), Setter(&Selectable::selectedColor));
        d.Property("disabledColor", Getter(&Selectable::disabledColor), Setter(&Selectable::disabledColor));
        d.Property("colorMultiplier", Getter(&Selectable::colorMultiplier), Setter(&Selectable::colorMultiplier));
    }

    SelectableTransition transition = SelectableTransition::ColorTint;
    // None: the Graphic on the same object, looked up when the state is shown.
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    bool GetInteractable() const { return interactable_; }
    void SetInteractable(bool on);
    // interactable, and no CanvasGroup above it (up to one ignoring its parents) switched off.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    // Shows the current state on the target graphic (also after a field was changed by hand).
    void RefreshState();
    // Makes it the event system's selection.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Graphic* Target() const;
    bool IsPointerDown() const { return pointerDown_; }
    bool IsPointerInside() const { return pointerInside_; }

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace engine
