/*
 * Links a raycaster to the canvas it speaks for, and tells whether a given canvas may be hit.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* GraphicRaycaster::GetCanvas() const {
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsEnabled()) return c->IsSortedOnItsOwn() ? c : c->RootCanvas();
    return nullptr;
}

// A raycaster on the canvas itself decides, even when switched off; only a nested canvas without
// one asks its root's.
bool GraphicRaycaster::Hits(const Canvas& canvas) {
    const Canvas* owner = &canvas;
    GraphicRaycaster* r = owner->GetSceneObject()->GetComponent<GraphicRaycaster>();
    if (!r && !canvas.IsRootCanvas()) {
        owner = canvas.RootCanvas();
        if (owner) r = owner->GetSceneObject()->GetComponent<GraphicRaycaster>();
    }
    return !r || r->IsActiveAndEnabled();
}

}  // namespace engine
