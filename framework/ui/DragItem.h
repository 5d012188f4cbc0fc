#pragma once
// Items dragged out of their slot onto numbered drop areas. While dragged, a DragItem moves
// under `overlayParent` (so it draws above everything) and follows the finger; when the drag
// ends, the first area of `dropItemContainer` (in list order, skipping the positions in
// `filter`) that holds the item's check point receives it, and OnDragEnd(index, area number)
// is told; a drop on no area is told as area 0, so areas are numbered from 1. The item stays
// where it was dropped until the scripts send it back (MoveBack: 0.2 s, sine ease-out;
// BackImmediately: at once) to its slot, or give it another slot to go to (SettleIn), as an
// inventory does when an item is dropped on a free place.
//
// Without a container a drop is told as area 0; without an overlay parent the item stays
// under its slot's object while it is dragged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Tweener;
}

namespace Marrowby {

class DropItem : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DropItem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("index", &DropItem::index);
        d.Field("rt", &DropItem::rt);
    }
    int32_t index = 0;
    engine::Handle<engine::RectTransform> rt;  // none: its own rectangle

    // Whether the world point lies in the area's rectangle: x in [left, right), y in
    // [bottom, top) of its local space.
    bool DropInArea(engine::Vector3 pos) const;
};

class DropItemContainer : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DropItemContainer";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("items", &DropItemContainer::items);
    }
    std::vector<engine::Handle<DropItem>> items;
};

// Tuning values for the drop animations the scripts run; no behaviour of its own.
class DropManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DropManager";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &DropManager::duration);
        d.Field("highest", &DropManager::highest);
        d.Field("floorOffsetY", &DropManager::floorOffsetY);
        d.Field("minRangeX", &DropManager::minRangeX);
        d.Field("maxRangeX", &DropManager::maxRangeX);
        d.Field("flyDuration", &DropManager::flyDuration);
        d.Field("flyDelay", &DropManager::flyDelay);
        d.Field("downCurve", &DropManager::downCurve);
        d.Field("template", &DropManager::template_);
    }
    float duration = 1;
    float highest = 50;
    float floorOffsetY = 20;
    float minRangeX = 50;
    float maxRangeX = 100;
    float flyDuration = 0.5f;
    float flyDelay = 0.5f;
    engine::AnimationCurve downCurve;
    engine::Handle<engine::SceneObject> template_;
};

class DragItem : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.DragItem";
    static constexpr float MOVE_BACK_DURATION = 0.2f;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_offset", &DragItem::_offset);
        d.Field("overlayParent", &DragItem::overlayParent);
        d.Field("dropItemContainer", &DragItem::dropItemContainer);
        d.Field("checkPoint", &DragItem::checkPoint);
        d.Field("canDrag", &DragItem::canDrag);
    }
    engine::Handle<engine::RectTransform> _parent;
    engine::Vector3 _offset;
    engine::Handle<engine::RectTransform> overlayParent;
    engine::Handle<DropItemContainer> dropItemContainer;
    engine::Handle<engine::RectTransform> checkPoint;
    bool canDrag = true;
    engine::Vector3 offset;
    engine::Handle<engine::Graphic> graphic;
    engine::Handle<engine::RectTransform> rt;
    engine::Vector3 pos;
    int32_t index = 0;
    std::function<void(int32_t, int32_t)> OnDragBeginDrag;
    std::function<void(int32_t, int32_t)> OnDragEnd;
    std::vector<int32_t> filter;
    std::shared_ptr<engine::Tweener> tweener;

    void AddFilter(std::vector<int32_t> _filter) { filter = std::move(_filter); }
    // A second MoveBack replaces the first.
    void MoveBack();
    void BackImmediately();
    // Makes `slot` the item's own slot (MoveBack and BackImmediately return it there from then
    // on, and `index` becomes the number of the DropItem on the slot or above it, else 0), then
    // moves it there as MoveBack does. No slot: a warning, and nothing changes.
    void SettleIn(engine::RectTransform* slot);
    engine::RectTransform* Slot() const { return _parent.Get(); }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    // The slot's world position plus the resting offset in the item's axes.
    bool SlotTarget(engine::Vector3* target) const;
};

}  // namespace Marrowby
