#pragma once
// A slider: a value between minValue and maxValue, shown by a fill rectangle and a handle, set
// by touching and dragging along it.
//
// The fill's anchors span from the start to the value's place along the slider's direction; the
// handle's anchors sit at that place. A touch down on the slider (while interactable) moves the
// value to the touch, and dragging follows it: the place is measured in the rectangle of the
// handle's parent (the fill's parent without a handle, the slider's own without either). The
// drag starts with the first movement, no threshold. onValueChanged(value) runs on every change.
#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
template <>
struct EnumFieldNames<SliderDirection> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr const char* kTypeName = "engine.Slider";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Property("direction", &Slider::GetDirection, &Slider::SetDirection);
        d.Property("minValue", &Slider::GetMinValue, &Slider::SetMinValue);
        d.Property("maxValue", &Slider::GetMaxValue, &Slider::SetMaxValue);
        d.Property("wholeNumbers", &Slider::GetWholeNumbers, &Slider::SetWholeNumbers);
        d.Property("value", &Slider::GetValue, &Slider::SetValue);
        d.Property("fillRect", &Slider::GetFillRect, &Slider::SetFillRect);
        d.Property("handleRect", &Slider::GetHandleRect, &Slider::SetHandleRect);
    }

    std::shared_ptr<UIEventFloat> onValueChanged = std::make_shared<UIEventFloat>();

    SliderDirection GetDirection() const { return direction_; }
    void SetDirection(SliderDirection d);
    float GetMinValue() const { return min_; }
    void SetMinValue(float v);
    float GetMaxValue() const { return max_; }
    void SetMaxValue(float v);
    bool GetWholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    // Clamped to [min, max] (either order) and rounded when wholeNumbers.
    float GetValue() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value's place from 0 (min) to 1 (max); 0 when min equals max.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t);
    RectTransform* GetFillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* GetHandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const { return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
};

}  // namespace engine
