#include "framework/ui/FontUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

namespace {
// A rectangle places its object lazily (when it is next looked at): look at it first, so a
// parent resized since (a canvas taking the screen's size) has moved the object already.
const engine::SceneObject& Placed(const engine::SceneObject& transform) {
    if (const auto* rt = transform.GetComponent<engine::RectTransform>()) (void)rt->GetRect();
    return transform;
}
}  // namespace

engine::Vector3 FontUtil::TransformPoint2World(const engine::SceneObject& transform, engine::Vector3 point) {
    return Placed(transform).TransformPoint(point);
}

engine::Vector3 FontUtil::TransformWorld2Point(const engine::SceneObject& transform, engine::Vector3 point) {
    return Placed(transform).InverseTransformPoint(point);
}

}  // namespace Marrowby
