/*
 * Moves a screen point into the local space of an object's rectangle, as seen through the nearest
 * canvas on the object or above it, and tests it there.
 */
#include "engine/ui/GestureArea.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectContainsScreenPoint(const SceneObject& object, Vector2 screenPoint) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return true;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o && !canvas; o = o->GetParent()) canvas = o->GetComponent<Canvas>();
    Vector2 local;
    if (!ScreenPointToLocalInCanvas(*rect, screenPoint, canvas, &local)) return false;
    Rect r = rect->GetRect();
    // Edges count as inside: with x -50 and width 100, local x 50 still hits.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
