#include "framework/story/TouchArea.h"

#include <cmath>

namespace Marrowby {

namespace {
// Calls a copy: the callback may replace its slot or destroy the area.
template <class F, class... A>
void Call(const F& slot, A... args) {
    if (!slot) return;
    auto keep = slot;
    keep(args...);
}
}  // namespace

void TouchArea::OnPointerDown(engine::PointerEventData& e) {
    amount = 0;
    Call(onPress, e.position);
}

void TouchArea::OnPointerUp(engine::PointerEventData& e) {
    if (amount > 0) return;
    Call(onRelease, e.position);
}

void TouchArea::OnBeginDrag(engine::PointerEventData&) { Call(onBeginDrag); }

void TouchArea::OnDrag(engine::PointerEventData& e) {
    amount += std::hypot(e.delta.x, e.delta.y);
    Call(onDrag, e.delta);
}

void TouchArea::OnEndDrag(engine::PointerEventData&) { Call(onEndDrag); }

}  // namespace Marrowby
