#pragma once
// A vertical scroll view that can jump to the end of a list growing downwards: Scroll2End waits
// `delay` (0.01 s of frame time) after the view's own after-frame step, brings the content's
// layout up to date and places the content at (0, content height - view height, 0). No tween
// runs; the duration is kept for the scripts. A content or view without height is left alone.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"

namespace Marrowby {

class ScrollRectVEx : public engine::ScrollRect {
public:
    static constexpr const char* kTypeName = "Marrowby.ScrollRectVEx";
    static constexpr float END_DELAY = 0.01f;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        // The scroll view's own fields, as this type's.
        d.Field("content", static_cast<engine::Handle<engine::RectTransform> ScrollRectVEx::*>(&ScrollRect::content));
        d.Field("viewport", static_cast<engine::Handle<engine::RectTransform> ScrollRectVEx::*>(&ScrollRect::viewport));
        d.Field("horizontal", static_cast<bool ScrollRectVEx::*>(&ScrollRect::horizontal));
        d.Field("vertical", static_cast<bool ScrollRectVEx::*>(&ScrollRect::vertical));
        d.Field("movementType", static_cast<engine::MovementType ScrollRectVEx::*>(&ScrollRect::movementType));
        d.Field("elasticity", static_cast<float ScrollRectVEx::*>(&ScrollRect::elasticity));
        d.Field("inertia", static_cast<bool ScrollRectVEx::*>(&ScrollRect::inertia));
        d.Field("decelerationRate", static_cast<float ScrollRectVEx::*>(&ScrollRect::decelerationRate));
        d.Field("scrollSensitivity", static_cast<float ScrollRectVEx::*>(&ScrollRect::scrollSensitivity));
        d.Field("horizontalScrollbar", static_cast<engine::Handle<engine::Scrollbar> ScrollRectVEx::*>(&ScrollRect::horizontalScrollbar));
        d.Field("verticalScrollbar", static_cast<engine::Handle<engine::Scrollbar> ScrollRectVEx::*>(&ScrollRect::verticalScrollbar));
        d.Field("delay", &ScrollRectVEx::delay);
        d.Field("duration", &ScrollRectVEx::duration);
    }
    bool action = false;
    engine::Vector2 location;
    float delay = 0.1f;
    float duration = 0;

    void Scroll2End(float _duration);

protected:
    void LateUpdate() override;
};

}  // namespace Marrowby
