#pragma once
// The per-object pointer-event relay scripts are handed (touch areas, canvases made by the
// helpers): one callback slot per pointer event, each called, when set, with the listener's
// object. It takes the drags on its object (so begin and end drag reach it), as an event
// trigger does.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace Marrowby {

class EventTriggerListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.EventTriggerListener";
    std::string TypeName() const override { return kTypeName; }

    using VoidDelegate = std::function<void(engine::SceneObject* go)>;
    VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect, onBeginDrag, onEndDrag;

    // The listener on `go`, added when there is none; none for no object.
    static EventTriggerListener* Get(engine::SceneObject* go);

    void OnPointerClick(engine::PointerEventData&) override { Call(onClick); }
    void OnPointerDown(engine::PointerEventData&) override { Call(onDown); }
    void OnPointerEnter(engine::PointerEventData&) override { Call(onEnter); }
    void OnPointerExit(engine::PointerEventData&) override { Call(onExit); }
    void OnPointerUp(engine::PointerEventData&) override { Call(onUp); }
    void OnSelect(engine::BaseEventData&) override { Call(onSelect); }
    void OnUpdateSelected(engine::BaseEventData&) override { Call(onUpdateSelect); }
    void OnBeginDrag(engine::PointerEventData&) override { Call(onBeginDrag); }
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override { Call(onEndDrag); }

private:
    void Call(const VoidDelegate& slot) {
        if (!slot) return;
        auto keep = slot;  // the callback may replace the slot or destroy the object
        keep(GetSceneObject());
    }
};

inline EventTriggerListener* EventTriggerListener::Get(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<EventTriggerListener>()) return l;
    return go->AddComponent<EventTriggerListener>();
}

}  // namespace Marrowby
