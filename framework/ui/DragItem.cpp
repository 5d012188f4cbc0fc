/*
 * Carries an item from its slot to a drop area and back. Awake takes the starting parent as the
 * slot and looks up its area number; a drag moves the item by a world-space offset, and its end
 * tests the check point against the container's areas and reports the result through OnDragEnd.
 * The drop itself neither moves nor reparents the item: that is left to MoveBack, SettleIn or
 * BackImmediately, which all get their destination from SlotTarget.
 */
#include "framework/ui/DragItem.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/ui/DragBG.h"

namespace Marrowby {

bool DropItem::DropInArea(engine::Vector3 p) const {
    engine::RectTransform* area = rt.Get() ? rt.Get() : GetComponent<engine::RectTransform>();
    if (!area) return false;
    // Testing in the area's local space accounts for its rotation and scale; depth is ignored. A
    // rectangle with x = -50 and width 100 accepts -50 but not 50, so two areas sharing an edge
    // cannot both claim a point on it.
    engine::Vector3 local = area->GetSceneObject()->InverseTransformPoint(p);
    engine::Rect r = area->GetRect();
    return local.x >= r.x && local.x < r.x + r.width && local.y >= r.y && local.y < r.y + r.height;
}

namespace {
// The number of the nearest drop area on `o` or above it; 0 when there is none.
int32_t AreaNumberAt(engine::SceneObject* o) {
    // The search includes the object itself, so a slot that is its own drop area gives its own
    // number.
    for (engine::SceneObject* a = o; a; a = a->GetParent())
        if (auto* drop = a->GetComponent<DropItem>()) return drop->index;
    return 0;
}
}  // namespace

void DragItem::Awake() {
    engine::SceneObject* o = GetSceneObject();
    if (o->GetParent()) _parent = o->GetParent()->GetComponent<engine::RectTransform>();
    if (auto* image = o->GetComponent<engine::Image>()) graphic = image;
    else if (auto* raw = o->GetComponent<engine::RawImage>()) graphic = raw;
    else if (auto* skeleton = o->GetComponent<engine::SkeletonGraphic>()) graphic = skeleton;
    // The graphic's rectangle is preferred because its plane is the one pointer positions are
    // projected on during a drag.
    rt = graphic ? graphic->GetRectTransform() : o->GetComponent<engine::RectTransform>();
    // A check point set beforehand is kept; otherwise the item's own rectangle decides where it is
    // dropped.
    if (!checkPoint) checkPoint = o->GetComponent<engine::RectTransform>();
    pos = o->GetPosition();
    index = AreaNumberAt(o);
}

void DragItem::OnBeginDrag(engine::PointerEventData& e) {
    // The callback may destroy the item, so the handle is tested before any member is touched
    // again. The callback runs even when canDrag is false, and may change canDrag, which is read
    // only afterwards.
    engine::Handle<DragItem> self(this);
    if (OnDragBeginDrag) {
        auto begin = OnDragBeginDrag;
        begin(index, 0);
        if (!self) return;
    }
    engine::Vector3 p;
    // Where the finger went down, as DragBG does: the item stays under the finger.
    if (!canDrag || !rt || !PointerOnPlane(*rt, e.pressPosition, &p)) return;
    if (engine::RectTransform* overlay = overlayParent.Get()) GetSceneObject()->SetParent(overlay->GetSceneObject(), true);
    // Measured after the move under the overlay, so the offset belongs to the position the item
    // really has there.
    offset = GetSceneObject()->GetPosition() - p;
}

void DragItem::OnDrag(engine::PointerEventData& e) {
    engine::Vector3 p;
    if (canDrag && rt && PointerOnPlane(*rt, e.position, &p)) GetSceneObject()->SetPosition(offset + p);
}

void DragItem::OnEndDrag(engine::PointerEventData&) {
    // Stays 0 when no area takes the item, which is what a miss reports.
    int32_t target = 0;
    engine::RectTransform* check = checkPoint.Get() ? checkPoint.Get() : GetComponent<engine::RectTransform>();
    if (DropItemContainer* container = dropItemContainer.Get(); container && check) {
        engine::Vector3 at = check->GetSceneObject()->GetPosition();
        auto areas = container->items;
        for (size_t i = 0; i < areas.size(); ++i) {
            int32_t position = static_cast<int32_t>(i);
            // The filter holds positions in the container's list, counted from 0, not area
            // numbers: a filter of {0} skips the first area even if its index is 5.
            if (std::find(filter.begin(), filter.end(), position) != filter.end()) {
                engine::Log::Info("jump:" + std::to_string(position));
                continue;
            }
            DropItem* area = areas[i].Get();
            if (!area) continue;
            if (area->DropInArea(at)) {
                engine::Log::Info("drop ok: " + std::to_string(position));
                if (OnDragEnd) {
                    auto end = OnDragEnd;
                    end(index, area->index);
                }
                // Returning at the first hit means overlapping areas are settled by list order and
                // OnDragEnd is called once per drop.
                return;
            }
        }
    }
    engine::Log::Info("end failed");
    if (OnDragEnd) {
        auto end = OnDragEnd;
        end(index, target);
    }
}

bool DragItem::SlotTarget(engine::Vector3* target) const {
    engine::RectTransform* slot = _parent.Get();
    if (!slot) return false;
    engine::SceneObject* o = GetSceneObject();
    // Subtracting the transformed origin removes the item's position and leaves the offset turned
    // and scaled by its axes: (0, 10, 0) on an unrotated item of world scale 2 becomes (0, 20, 0).
    engine::Vector3 along = o->TransformPoint(_offset) - o->TransformPoint({0, 0, 0});
    *target = slot->GetSceneObject()->GetPosition() + along;
    return true;
}

void DragItem::MoveBack() {
    engine::Vector3 target;
    if (!SlotTarget(&target)) {
        engine::Log::Warning("DragItem.MoveBack: the slot is gone");
        return;
    }
    // The destination was computed once, above, so a slot that moves during the return is not
    // followed.
    if (tweener) tweener->Kill();
    engine::Handle<DragItem> self(this);
    tweener = engine::ValueTweener<engine::Vector3>::Create(
        [self] { return self ? self->GetSceneObject()->GetPosition() : engine::Vector3{}; },
        [self](const engine::Vector3& v) {
            if (self) self->GetSceneObject()->SetPosition(v);
        },
        target, MOVE_BACK_DURATION);
    tweener->SetEase(engine::Ease::OutSine);
    tweener->SetTarget(GetSceneObject());
    // The tween keeps its completion callback, so a shared pointer captured there would make the
    // tween own itself.
    std::weak_ptr<engine::Tweener> mine = tweener;
    tweener->OnComplete([self, mine] {
        DragItem* item = self.Get();
        if (!item) return;
        // The item goes back under its slot only on arrival, so it stays under the overlay during
        // the flight. If the slot has vanished meanwhile, the parent is left as it is.
        if (engine::RectTransform* slot = item->_parent.Get()) item->GetSceneObject()->SetParent(slot->GetSceneObject(), true);
        // The member is cleared only if it still holds this tween; one started since then is kept.
        if (item->tweener == mine.lock()) item->tweener.reset();
    });
    engine::TweenManager::Add(tweener);
}

void DragItem::SettleIn(engine::RectTransform* slot) {
    if (!slot) {
        engine::Log::Warning("DragItem.SettleIn: no slot");
        return;
    }
    // Both fields are set before MoveBack, which reads the slot through SlotTarget. The new index
    // is what the next drag reports as the item's origin.
    _parent = slot;
    index = AreaNumberAt(slot->GetSceneObject());
    MoveBack();
}

void DragItem::BackImmediately() {
    // A running return has to end first, or its next step would overwrite the position set below.
    // This happens even when the slot turns out to be gone.
    if (tweener) {
        tweener->Complete(false);
        tweener->Kill();
        tweener.reset();
    }
    engine::Vector3 target;
    if (!SlotTarget(&target)) return;
    GetSceneObject()->SetPosition(target);
    GetSceneObject()->SetParent(_parent->GetSceneObject(), true);
}

}  // namespace Marrowby
