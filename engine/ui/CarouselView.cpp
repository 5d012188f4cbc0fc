/*
 * Turns a ring of items so that the chosen one stands at the front. Refresh gathers the items from
 * the direct children, MoveTo sets up a turn, Update advances position_ along it, and Place
 * converts position_ into x, scale and depth for the items. position_ counts in items and may run
 * past either end of the ring during a turn, since Place wraps it. Item hooks and onMoved can
 * destroy the view, so a handle or a copied callback covers what follows them.
 */
#include "engine/ui/CarouselView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

CarouselView* CarouselItem::GetView() const { return dynamic_cast<CarouselView*>(view_.Get()); }

void CarouselItem::OnClick() {
    if (CarouselView* v = GetView()) v->MoveTo(index_);
}

CarouselItem* CarouselView::GetItem(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    return items_[static_cast<size_t>(index)].Get();
}

void CarouselView::Start() {
    Refresh();
    if (startIndex >= 0 && startIndex < ItemCount()) {
        target_ = startIndex;
        position_ = static_cast<float>(startIndex);
        Place();
    }
}

void CarouselView::Refresh() {
    items_.clear();
    SceneObject* o = GetSceneObject();
    for (size_t i = 0;; ++i) {
        SceneObject* child = o->GetChild(i);
        if (!child) break;
        if (auto* item = child->GetComponent<CarouselItem>()) items_.emplace_back(item);
    }
    Handle<CarouselView> self(this);
    for (size_t i = 0; i < items_.size(); ++i) {
        CarouselItem* item = items_[i].Get();
        if (!item) continue;
        item->view_ = Handle<Component>(this);
        item->index_ = static_cast<int>(i);
        if (!item->inited_) {
            item->inited_ = true;
            item->OnInit();
            if (!self) return;  // the item's set-up destroyed the view
        }
    }
    // Also taken when no items are left. A turn towards an index that no longer exists is dropped.
    if (target_ >= ItemCount()) target_ = 0, position_ = 0, moving_ = false;
    Place();
}

void CarouselView::MoveTo(int index) {
    int n = ItemCount();
    if (index < 0 || index >= n) return;
    // The shorter way round: the turn ends within half a ring of where it is now.
    float to = static_cast<float>(index);
    // With 5 items at position 0, index 4 gives d = 4, above 2.5, so d becomes -1 and the ring
    // goes one step back. fmod comes first because an interrupted turn can leave position_ outside
    // the ring.
    float d = std::fmod(to - position_, static_cast<float>(n));
    if (d > n * 0.5f) d -= static_cast<float>(n);
    if (d < -n * 0.5f) d += static_cast<float>(n);
    target_ = index;
    from_ = position_;
    to_ = position_ + d;
    elapsed_ = 0;
    if (!(moveDuration > 0) || !std::isfinite(moveDuration)) {
        position_ = to;
        moving_ = false;
        Place();
        if (onMoved) {
            // The copy stays callable if the callback replaces onMoved or destroys the view; no
            // member is touched after it.
            auto moved = onMoved;
            moved(index);
        }
        return;
    }
    moving_ = true;
}

void CarouselView::Update() {
    if (!moving_) return;
    elapsed_ += static_cast<float>(Time::UnscaledDeltaTime());
    float t = std::min(1.0f, elapsed_ / moveDuration);
    float eased = t * t * (3 - 2 * t);
    position_ = from_ + (to_ - from_) * eased;
    if (t >= 1) {
        moving_ = false;
        // to_ can lie off the ring (-1 for item 4 of 5), so the index itself brings position_ back
        // into range.
        position_ = static_cast<float>(target_);
    }
    Place();
    if (!moving_ && onMoved) {
        auto moved = onMoved;  // may destroy the view
        moved(target_);
    }
}

void CarouselView::Place() {
    int n = ItemCount();
    if (n == 0) return;
    Handle<CarouselView> self(this);
    auto items = items_;  // SetDepth may change the children
    for (int i = 0; i < n; ++i) {
        CarouselItem* item = items[static_cast<size_t>(i)].Get();
        if (!item) continue;
        // With 4 items at position 0, item 3 gives 0.5 + 0.75 = 1.25, wrapped to 0.25.
        float p = 0.5f + (static_cast<float>(i) - position_) / static_cast<float>(n);
        p -= std::floor(p);
        SceneObject* o = item->GetSceneObject();
        Vector3 local = o->localPosition;
        local.x = (positionCurve.Evaluate(p) - 0.5f) * width;
        o->localPosition = local;
        float s = scaleCurve.Evaluate(p);
        o->localScale = Vector3{s, s, s};
        item->SetDepth(depthCurve.Evaluate(p), n);
        if (!self) return;
    }
}

}  // namespace engine
