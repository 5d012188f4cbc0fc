#pragma once
// Per-object callbacks for pointer events: one event (a UIEvent taking the pointer data) per
// event type, made when first asked for. Being a handler of every pointer event, it also makes
// its object the target of each of them (a drag on it no longer reaches a scroll view above).
// Selection events are left to the controls.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    InitializePotentialDrag = 5,
    BeginDrag = 6,
    Drag = 7,
    EndDrag = 8,
    Drop = 9,
    Scroll = 10,
};
inline constexpr int EVENT_TRIGGER_TYPES = 11;

using UIEventPointer = UIEvent<PointerEventData>;

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    static constexpr const char* kTypeName = "engine.EventTrigger";
    std::string TypeName() const override { return kTypeName; }

    // The event for `type` (made on first use); none for a type out of range.
    std::shared_ptr<UIEventPointer> Get(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }

private:
    void Fire(EventTriggerType type, const PointerEventData& e) {
        auto ev = events_[static_cast<size_t>(type)];  // kept alive while it runs
        if (ev) ev->Invoke(e);  // a copy: listeners cannot change the system's own data
    }
    std::array<std::shared_ptr<UIEventPointer>, EVENT_TRIGGER_TYPES> events_;
};

inline std::shared_ptr<UIEventPointer> EventTrigger::Get(EventTriggerType type) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= EVENT_TRIGGER_TYPES) return nullptr;
    auto& ev = events_[static_cast<size_t>(i)];
    if (!ev) ev = std::make_shared<UIEventPointer>();
    return ev;
}

}  // namespace engine
