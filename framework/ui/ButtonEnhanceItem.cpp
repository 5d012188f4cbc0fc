/*
 * Feeds a button's clicks to its carousel item and turns the item's depth into a place among its
 * siblings.
 */
#include "framework/ui/ButtonEnhanceItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace Marrowby {

void ButtonEnhanceItem::OnInit() {
    if (uButton) return;
    uButton = GetComponent<engine::Button>();
    engine::Button* b = uButton.Get();
    if (!b) return;
    // The listener keeps a handle, so a click after the item is gone does nothing.
    engine::Handle<ButtonEnhanceItem> self(this);
    b->onClick->AddListener([self] {
        if (ButtonEnhanceItem* item = self.Get()) item->OnClick();
    });
    // From now on OnPointerClick stays silent, or one tap would count twice.
    routed_ = true;
}

void ButtonEnhanceItem::SetDepth(float depth, int count) {
    CarouselItem::SetDepth(depth, count);
    float at = depth * static_cast<float>(count);
    if (!std::isfinite(at)) return;
    // A curve may leave 0..1: the index stays among the siblings (and the cast defined).
    at = std::clamp(at, 0.0f, static_cast<float>(std::max(0, count)));
    // Depth 0.5 with 5 items gives 2.5, cut to index 2.
    GetSceneObject()->SetSiblingIndex(static_cast<int>(at));
}

}  // namespace Marrowby
