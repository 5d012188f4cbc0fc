// GameUtility's canvas layers: a sub-tree given its own canvas (drawn above its parent's by its
// sorting order) that receives touches.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/boot/GameUtility.h"
#include "framework/scene/ExtentionTransform.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/OutlineEx.h"

namespace Marrowby {

// Components already present are reused, so a second call can simply change the order. A negative
// order leaves the canvas's sorting settings untouched, while 0 counts as a real order and turns
// the override on.
engine::Canvas* GameUtility::AddCanvas(engine::SceneObject* target, int32_t order) {
    if (!target) return nullptr;
    auto* canvas = target->GetComponent<engine::Canvas>();
    if (!canvas) canvas = target->AddComponent<engine::Canvas>();
    if (!target->GetComponent<engine::GraphicRaycaster>()) target->AddComponent<engine::GraphicRaycaster>();
    EventTriggerListener::Get(target);
    if (order >= 0) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = order;
    }
    ExtentionTransform::SetLayer(target, engine::LayerMask::NameToLayer("UI"));
    ForceUpdateOutlineEx(target);
    return canvas;
}

// Takes the three components away whoever added them; the layer set by AddCanvas stays.
void GameUtility::CleanCanvas(engine::SceneObject* target) {
    if (!target) return;
    if (auto* r = target->GetComponent<engine::GraphicRaycaster>()) engine::Destroy(r);
    if (auto* c = target->GetComponent<engine::Canvas>()) engine::Destroy(c);
    if (auto* l = target->GetComponent<EventTriggerListener>()) engine::Destroy(l);
    ForceUpdateOutlineEx(target);
}

// Works in two passes, collecting the enabled outlines first and refreshing them after, so a
// Refresh that alters the hierarchy cannot upset the walk.
void GameUtility::ForceUpdateOutlineEx(engine::SceneObject* target) {
    if (!target) return;
    std::vector<engine::SceneObject*> stack{target};
    std::vector<engine::Handle<OutlineEx>> found;
    while (!stack.empty()) {
        engine::SceneObject* o = stack.back();
        stack.pop_back();
        for (auto* outline : o->GetComponents<OutlineEx>())
            if (outline->IsActiveAndEnabled()) found.emplace_back(outline);
        // Pushed last to first, so the first child is popped first and the outlines are refreshed
        // in depth-first, sibling order.
        for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->GetChild(i));
    }
    // The handle is asked again just before use, in case an earlier Refresh destroyed this
    // outline.
    for (auto& h : found)
        if (OutlineEx* outline = h.Get()) outline->Refresh();
}

}  // namespace Marrowby
