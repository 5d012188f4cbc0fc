#pragma once
// A large picture (a map, a backdrop) panned by the player inside its parent frame and moved or
// zoomed by the scripts, always within bounds: the local position is clamped to
// [minX, maxX] x [minY, maxY] (mirrored when `reverse`) with its depth set to 1. The bounds come
// from the picture's size at creation times its scale against the frame's size, less 2 units
// on each side; an axis that may not move is pinned to 0.
//
// Where the picture is smaller than the frame, the lower bound lies above the upper one: the
// clamp then gives the lower bound to values below it and the upper bound to all others.
// Positions, scales and durations that are not finite numbers are refused with an error line.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Tweener;
}

namespace Marrowby {

// The point under a screen position on `rect`'s plane, in world space, seen through the camera
// of the canvas drawing it. False when the ray misses the plane.
bool PointerOnPlane(const engine::RectTransform& rect, engine::Vector2 screen, engine::Vector3* world);

class DragBG : public engine::Component,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.DragBG";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("horizontalDragable", &DragBG::horizontalDragable);
        d.Field("verticalDragable", &DragBG::verticalDragable);
        d.Field("reverse", &DragBG::reverse);
    }
    engine::Vector3 offset;
    engine::Handle<engine::Graphic> graphic;
    engine::Handle<engine::RectTransform> rt;
    engine::Handle<engine::RectTransform> rtParent;
    engine::Vector3 tempV3;
    bool horizontalDragable = true;
    bool verticalDragable = true;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float originWidth = 0, originHeight = 0;
    bool reverse = false;
    std::function<void()> onDragEnd;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    bool _allowDrag = false;
    engine::Vector3 originPos, targetPos;  // not used by the component

    bool GetAllowDrag() const { return _allowDrag; }
    void SetAllowDrag(bool allow);
    void UpdateRange();
    void DragRangeLimit();
    void SetPosition(engine::Vector3 pos);
    // Over `duration` seconds with the tweens' default ease (0 or less: at once).
    void MoveToPosition(engine::Vector3 pos, float duration);
    // Zooms to `scale` while moving to `pos` (in the picture's unscaled units, so it ends at
    // pos x scale); linear over `duration` seconds, at once for 0 or less.
    void MoveToPositionAndScale(engine::Vector3 pos, float duration, float scale);
    void LocatedPos(engine::Vector3 pos, float scale) { (void)pos, (void)scale; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    // One step of the zoom: scale c at time share t.
    void ZoomStep(float c, float t, engine::Vector3 M, float s0, engine::Vector3 pos);
    std::shared_ptr<engine::Tweener> tween_;
};

}  // namespace Marrowby
