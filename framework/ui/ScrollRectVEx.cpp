/*
 * Scroll2End arms a one-shot request, and LateUpdate serves it once the countdown has run out; a
 * second call before then restarts the wait.
 */
#include "framework/ui/ScrollRectVEx.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

void ScrollRectVEx::Scroll2End(float _duration) {
    duration = _duration;
    delay = END_DELAY;
    action = true;
}

void ScrollRectVEx::LateUpdate() {
    ScrollRect::LateUpdate();
    delay -= static_cast<float>(engine::Time::DeltaTime());
    if (delay > 0 || !action) return;
    action = false;
    engine::RectTransform* c = content.Get();
    engine::RectTransform* v = viewport.Get() ? viewport.Get() : GetComponent<engine::RectTransform>();
    if (!c || !v) return;
    // Must come before the rects are read, or the height of an outdated layout would be used.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    float contentHeight = c->GetRect().height, viewHeight = v->GetRect().height;
    // The negated comparisons turn away NaN as well as zero.
    if (!(contentHeight > 0) || !(viewHeight > 0) || !std::isfinite(contentHeight - viewHeight)) return;
    // Content 900 high in a view 600 high lands at y = 300.
    c->GetSceneObject()->localPosition = {0, contentHeight - viewHeight, 0};
    location = {0, contentHeight - viewHeight};
}

}  // namespace Marrowby
