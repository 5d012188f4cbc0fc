#include "framework/ui/AutoSetRectSize.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/scene/ExtentionTransform.h"

namespace Marrowby {

void AutoSetRectSize::Start() {
    RECT = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = RECT.Get()) {
        engine::Rect own = r->GetRect();
        rectw = own.width;
        recth = own.height;
        rectAspect = recth != 0 ? rectw / recth : 0;
    }
    if (engine::SceneObject* container = engine::Scenes().Find(CONTAINER_NAME))
        root = container->GetComponent<engine::RectTransform>();
    Fit();
    fitAgain_ = true;
    startFrame_ = engine::Time::FrameCount();
}

void AutoSetRectSize::Update() {
    // Start runs just before the first frame's updates: the second fit comes one frame later.
    if (!fitAgain_ || engine::Time::FrameCount() <= startFrame_) return;
    fitAgain_ = false;
    Fit();
}

void AutoSetRectSize::Fit() {
    engine::RectTransform* r = RECT.Get();
    engine::RectTransform* container = root.Get();
    if (!r || !container) return;
    engine::Rect c = container->GetRect();
    screenw = c.width;
    screenh = c.height;
    // Without area on either side the ratios below are infinite or not numbers.
    if (!(rectw > 0) || !(recth > 0) || !(screenw > 0) || !(screenh > 0)) return;
    if (rectAspect >= screenw / screenh) ExtentionTransform::SetSize(r, screenh / recth * rectw, screenh);
    else ExtentionTransform::SetSize(r, screenw, screenw / rectw * recth);
}

}  // namespace Marrowby
