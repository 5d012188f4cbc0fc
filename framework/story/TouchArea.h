#pragma once
// A touchable element that reports press, release, drag start, drags and drag end to script
// callbacks, and tells a tap from a drag: a release after any drag (the event system starts
// drags only past its threshold) calls nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace Marrowby {

class TouchArea : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.TouchArea";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("amount", &TouchArea::amount);
    }
    std::function<void(engine::Vector2)> onPress, onRelease, onDrag;
    std::function<void()> onBeginDrag, onEndDrag;
    // Pixels dragged since the last press.
    float amount = 0;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace Marrowby
