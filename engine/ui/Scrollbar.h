#pragma once
// A scroll bar: a handle whose length shows how much of the content is in view (`size`, 0 to 1
// of the bar) and whose place shows where (`value`, 0 to 1), dragged by a touch.
//
// The handle's anchors span its share of its parent's rectangle (the sliding area) along the
// bar's direction: from value * (1 - size) to that plus size (from the far end when reversed).
// Dragging the handle keeps the point where the touch took it under the touch; a touch down on
// the bar beside the handle moves the value by one page (`size`) towards the touch. With
// numberOfSteps > 1 the value snaps to that many evenly spaced places. onValueChanged(value)
// runs on every change; a ScrollRect sets its bars without it and follows them when dragged.
#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
template <>
struct EnumFieldNames<ScrollbarDirection> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr const char* kTypeName = "engine.Scrollbar";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Property("direction", &Scrollbar::GetDirection, &Scrollbar::SetDirection);
        d.Property("value", &Scrollbar::GetValue, &Scrollbar::SetValue);
        d.Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize);
        d.Property("numberOfSteps", &Scrollbar::GetNumberOfSteps, &Scrollbar::SetNumberOfSteps);
        d.Property("handleRect", &Scrollbar::GetHandleRect, &Scrollbar::SetHandleRect);
    }

    std::shared_ptr<UIEventFloat> onValueChanged = std::make_shared<UIEventFloat>();

    ScrollbarDirection GetDirection() const { return direction_; }
    void SetDirection(ScrollbarDirection d);
    // 0 to 1, snapped to the steps.
    float GetValue() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetSize() const { return size_; }
    void SetSize(float s);
    // 0 or 1: continuous.
    int GetNumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    RectTransform* GetHandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // The touch in the sliding area's local space; false when there is none or it misses.
    bool AreaPoint(const PointerEventData& e, Vector2* local) const;
    int Axis() const { return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom; }

    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    Handle<RectTransform> handle_;
    bool dragging_ = false;
    // Where in the handle (from its lower edge along the axis) the drag took it.
    float grab_ = 0;
};

}  // namespace engine
