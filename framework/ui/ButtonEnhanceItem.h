#pragma once
// The button adapter of a carousel item: on set-up it takes the button on its object (unless it
// has one) and routes the button's clicks to the item's click (the carousel turns to it); told
// its depth, it takes the sibling index floor(depth x item count), so the front items draw last.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CarouselView.h"

namespace Marrowby {

class ButtonEnhanceItem : public engine::CarouselItem {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonEnhanceItem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("uButton", &ButtonEnhanceItem::uButton);
    }
    engine::Handle<engine::Button> uButton;

    void OnInit() override;
    void SetDepth(float depth, int count) override;
    // With a button the tap arrives through its click; without one, directly.
    void OnPointerClick(engine::PointerEventData&) override {
        if (!routed_) OnClick();
    }

private:
    bool routed_ = false;
};

}  // namespace Marrowby
