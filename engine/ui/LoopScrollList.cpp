/*
 * Keeps objects only for the list indices that overlap the viewport and reuses them as the content
 * scrolls. Layout works out the visible index range from the content's anchored position, hands
 * back cells outside it and takes, places and fills cells for newly visible indices. Cells come
 * from cellSource when it is set, otherwise from clones of cellTemplate kept in a spare pool. The
 * content is sized for the whole count, so scrolling covers cells that have no object. Callbacks
 * may destroy the list or a cell, so handles are checked after them.
 */
#include "engine/ui/LoopScrollList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* LoopScrollList::Scroll() const { return GetComponent<ScrollRect>(); }

// A positive cellSize wins over the template's rectangle, which is read on each call. Without
// either the length is 0.
float LoopScrollList::CellLength() const {
    if (cellSize > 0) return cellSize;
    RectTransform* t = cellTemplate.Get();
    if (!t) return 0;
    Rect r = t->GetRect();
    return direction == LoopScrollDirection::Vertical ? r.height : r.width;
}

float LoopScrollList::Stride() const { return CellLength() + std::max(0.0f, spacing); }

float LoopScrollList::ViewLength() const {
    ScrollRect* s = Scroll();
    if (!s) return 0;
    RectTransform* v = s->viewport.Get();
    if (!v) v = GetComponent<RectTransform>();
    if (!v) return 0;
    Rect r = v->GetRect();
    return direction == LoopScrollDirection::Vertical ? r.height : r.width;
}

// How far the view has moved into the list, growing towards later cells: content moves up
// (positive y) in a vertical list and left (negative x) in a horizontal one, hence the sign
// change.
float LoopScrollList::Offset() const {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return 0;
    Vector2 p = c->GetAnchoredPosition();
    return direction == LoopScrollDirection::Vertical ? p.y : -p.x;
}

void LoopScrollList::SizeContent() {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return;
    // The last cell has no spacing after it: 10 cells of 50 with spacing 5 have stride 55 and
    // length 550 - 5 = 545.
    float length = totalCount_ > 0 ? float(totalCount_) * Stride() - std::max(0.0f, spacing) : 0;
    // The content hangs from the viewport's top (or left) edge and spans its other side.
    if (direction == LoopScrollDirection::Vertical) {
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({1, 1});
        c->SetPivot({0, 1});
        c->SetSizeDelta({0, length});
    } else {
        c->SetAnchorMin({0, 0});
        c->SetAnchorMax({0, 1});
        c->SetPivot({0, 1});
        c->SetSizeDelta({length, 0});
    }
}

void LoopScrollList::SetTotalCount(int count) {
    totalCount_ = std::max(0, count);
    SizeContent();
    // A shorter list must not leave the view past its end.
    float length = totalCount_ > 0 ? float(totalCount_) * Stride() - std::max(0.0f, spacing) : 0;
    if (Offset() > std::max(0.0f, length - ViewLength())) {
        // One past the last index, which ScrollToCell clamps to the end of the list. It also runs
        // Layout, hence the return.
        ScrollToCell(totalCount_);
        return;
    }
    Layout(false);
}

LoopScrollCellSource* LoopScrollList::Source() const { return cellSource.Get(); }

// Returns false when a callback destroyed the list; the caller must then touch no member. With a
// source, the cell is neither deactivated nor pooled here and onReturnCell is not called.
bool LoopScrollList::GiveBack(int index, SceneObject* cell) {
    Handle<LoopScrollList> self(this);
    if (LoopScrollCellSource* source = Source()) {
        source->ReturnObject(this, cell);
        return static_cast<bool>(self);
    }
    cell->SetActive(false);
    spare_.push_back(Handle<SceneObject>(cell));
    if (onReturnCell) {
        auto returned = onReturnCell;  // it may replace itself
        returned(index);
    }
    return static_cast<bool>(self);
}

SceneObject* LoopScrollList::TakeCell() {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (LoopScrollCellSource* source = Source()) {
        // Spare cells kept from before the source was set go first.
        while (!spare_.empty()) {
            Handle<SceneObject> h = spare_.back();
            spare_.pop_back();
            if (SceneObject* o = h.Get()) {
                o->SetActive(true);
                return o;
            }
        }
        if (!c) return nullptr;
        SceneObject* cell = source->GetObject();
        if (cell && cell->GetParent() != c->GetSceneObject()) cell->SetParent(c->GetSceneObject(), false);
        return cell;
    }
    while (!spare_.empty()) {
        Handle<SceneObject> h = spare_.back();
        spare_.pop_back();
        if (SceneObject* o = h.Get()) {
            o->SetActive(true);
            return o;
        }
    }
    RectTransform* t = cellTemplate.Get();
    if (!t || !c) return nullptr;
    SceneObject* cell = t->GetSceneObject()->Clone(c->GetSceneObject());
    cell->SetActive(true);
    return cell;
}

// With fillAll false, cells still in range keep their object and are not filled again; with true,
// every cell is given back first.
void LoopScrollList::Layout(bool fillAll) {
    if (RectTransform* t = cellTemplate.Get(); t && t->GetSceneObject()->ActiveSelf())
        t->GetSceneObject()->SetActive(false);
    float stride = Stride();
    int first = 0, last = -1;
    if (stride > 0 && totalCount_ > 0) {
        float offset = Offset(), view = ViewLength();
        // In doubles, clamped before the conversion: a tiny cell makes quotients past any int.
        auto index = [this](double v) {
            return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, double(totalCount_ - 1))) : 0;
        };
        // Stride 55, offset 120 and view 200 give floor(2.18) = 2 and ceil(5.82) - 1 = 5. A cell
        // that starts exactly at the view's far edge is left out.
        first = index(std::floor(double(offset) / stride));
        last = index(std::ceil((double(offset) + view) / stride) - 1);
        // An empty range: all shown cells are given back and none are filled.
        if (!std::isfinite(offset) || !std::isfinite(view) || last < first) last = first - 1;
        // A view shows at most MAX_SHOWN_CELLS, whatever the sizes say.
        last = std::min(last, first + MAX_SHOWN_CELLS - 1);
    }
    // Cells that left the view become spare (or go back to the source).
    for (auto it = shown_.begin(); it != shown_.end();) {
        SceneObject* o = it->second.Get();
        if (o && !fillAll && it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        int index = it->first;
        it = shown_.erase(it);
        if (o) {
            // The callback in GiveBack may change shown_, so the next position is kept as an index
            // and looked up again afterwards. Indices are never negative, so -1 can stand for the
            // end.
            int next = it == shown_.end() ? -1 : it->first;
            if (!GiveBack(index, o)) return;  // a callback destroyed the list
            it = next < 0 ? shown_.end() : shown_.lower_bound(next);
        }
    }
    for (int i = first; i <= last; ++i) {
        if (shown_.count(i)) continue;
        SceneObject* cell = TakeCell();
        if (!cell) return;
        // Recorded before onFillCell runs, so the script can already find the cell through
        // GetCell.
        shown_[i] = cell;
        char name[16];
        auto end = std::to_chars(name, name + sizeof(name), i).ptr;
        // to_chars writes no terminating zero, so the string is built from the range.
        cell->SetName(std::string(name, end));
        if (auto* rt = cell->GetComponent<RectTransform>()) {
            float at = float(i) * stride;
            rt->SetAnchorMin({0, 1});
            rt->SetPivot({0, 1});
            if (direction == LoopScrollDirection::Vertical) {
                rt->SetAnchorMax({1, 1});
                rt->SetSizeDelta({0, CellLength()});
                rt->SetAnchoredPosition({0, -at});
            } else {
                // Replaces the top-left minimum set above, so the cell spans the content's height.
                rt->SetAnchorMin({0, 0});
                rt->SetAnchorMax({0, 1});
                rt->SetSizeDelta({CellLength(), 0});
                rt->SetAnchoredPosition({at, 0});
            }
        }
        if (onFillCell) {
            auto fill = onFillCell;  // it may replace itself
            Handle<SceneObject> keep(cell);
            Handle<LoopScrollList> self(this);
            fill(cell, i);
            if (!self) return;  // the script destroyed the list
            // The script destroyed the cell; without its entry, the next Layout makes a new one.
            if (!keep) shown_.erase(i);
        }
    }
}

void LoopScrollList::RefillCells(int startIndex) {
    SizeContent();
    ScrollToCell(startIndex);
    Layout(true);
}

void LoopScrollList::RefreshCells() {
    if (!onFillCell) return;
    auto fill = onFillCell;
    // A copy, since the callback may scroll or refill and so change shown_ during the loop.
    auto shown = shown_;
    for (auto& [index, cell] : shown)
        if (SceneObject* o = cell.Get()) fill(o, index);
}

void LoopScrollList::ScrollToCell(int index) {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return;
    float length = totalCount_ > 0 ? float(totalCount_) * Stride() - std::max(0.0f, spacing) : 0;
    float most = std::max(0.0f, length - ViewLength());
    // With 10 cells, stride 55 and view 200, most is 345, so index 8 (440) stops at 345 and the
    // last cell ends at the view's edge.
    float to = std::clamp(float(std::max(0, index)) * Stride(), 0.0f, most);
    Vector2 p = c->GetAnchoredPosition();
    if (direction == LoopScrollDirection::Vertical) p.y = to;
    else p.x = -to;
    c->SetAnchoredPosition(p);
    s->StopMovement();
    Layout(false);
}

std::vector<int> LoopScrollList::ShownIndices() const {
    std::vector<int> out;
    for (auto& [index, cell] : shown_)
        if (cell) out.push_back(index);
    return out;
}

SceneObject* LoopScrollList::GetCell(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.Get();
}

// Scrolling is noticed here, by reading the content's position again.
void LoopScrollList::LateUpdate() { Layout(false); }

void LoopScrollList::OnDestroy() {
    shown_.clear();
    spare_.clear();
}

}  // namespace engine
