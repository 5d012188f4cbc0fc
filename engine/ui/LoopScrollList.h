#pragma once
// A long list shown through a few recycled cells: beside a ScrollRect (on the same object), it
// sizes the scroll view's content for `totalCount` cells in a column (Vertical, the first at the
// top) or a row (Horizontal, the first at the left) and keeps only the cells that are in view,
// copied from a template cell and reused as the list scrolls.
//
// Each LateUpdate (after the ScrollRect's, which moves the content) it works out which indices
// the viewport shows: cell i spans [i * (cellSize + spacing), that + cellSize) from the
// content's start, so no more than the cells that fit plus one exist. A cell that leaves the
// view is deactivated and kept for the next index that comes in; a cell given an index is
// placed and handed to onFillCell(cell, index) (indices from 0). The template (`cellTemplate`)
// is hidden and never shown itself. Cells are named after the index they show ("12").
//
// With a cell source (`cellSource`, a LoopScrollCellSource component) the list
// takes its cells from the source and gives every cell that leaves the view back to it instead
// of keeping spare cells; the source tells onReturnCell. Without one the list calls
// onReturnCell(index) itself when a cell leaves the view.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class RectTransform;
class ScrollRect;
class SceneObject;

class LoopScrollList;

// Where a list takes its cells from and gives them back to: a component (so templates can name
// it) that derived classes make work.
class LoopScrollCellSource : public Component {
public:
    static constexpr const char* kTypeName = "engine.LoopScrollCellSource";
    std::string TypeName() const override { return kTypeName; }
    // An active cell (none: no cell can be made now).
    virtual SceneObject* GetObject() = 0;
    // `cell` left the view of `list` (none when the list is gone).
    virtual void ReturnObject(LoopScrollList* list, SceneObject* cell) = 0;
};

enum class LoopScrollDirection { Vertical = 0, Horizontal = 1 };
template <>
struct EnumFieldNames<LoopScrollDirection> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Vertical", 0}, {"Horizontal", 1}}; }
};

class LoopScrollList : public Component {
public:
    static constexpr const char* kTypeName = "engine.LoopScrollList";
    // Most cells shown at once: a cell size of 1e-5 in a tall view would ask for millions.
    static constexpr int MAX_SHOWN_CELLS = 500;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("cellTemplate", &LoopScrollList::cellTemplate);
        d.Field("direction", &LoopScrollList::direction);
        d.Field("cellSize", &LoopScrollList::cellSize);
        d.Field("spacing", &LoopScrollList::spacing);
        d.Field("cellSource", &LoopScrollList::cellSource);
        d.Property("totalCount", &LoopScrollList::GetTotalCount, &LoopScrollList::SetTotalCount);
    }

    Handle<RectTransform> cellTemplate;
    LoopScrollDirection direction = LoopScrollDirection::Vertical;
    // Along the list; 0: the template's own height (or width).
    float cellSize = 0;
    float spacing = 0;
    std::function<void(SceneObject* cell, int index)> onFillCell;
    // None: spare cells.
    Handle<LoopScrollCellSource> cellSource;
    // The item index of a cell that left the view.
    std::function<void(int index)> onReturnCell;

    int GetTotalCount() const { return totalCount_; }
    // Resizes the content; cells past the new end go back to the spare ones.
    void SetTotalCount(int count);
    // Fills every cell again from the start (the data changed as a whole), showing `startIndex`
    // at the top (or left).
    void RefillCells(int startIndex = 0);
    // Fills the cells in view again, where they are.
    void RefreshCells();
    // Shows `index` at the top (or left), as far as the content allows.
    void ScrollToCell(int index);
    // The cells made so far (in view and spare), and the indices in view.
    int CellCount() const { return static_cast<int>(shown_.size() + spare_.size()); }
    std::vector<int> ShownIndices() const;
    // The cell showing `index`, or none.
    SceneObject* GetCell(int index) const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    ScrollRect* Scroll() const;
    float Stride() const;
    float CellLength() const;
    float ViewLength() const;
    // How far the content is scrolled from its start (0 at the first cell).
    float Offset() const;
    void SizeContent();
    void Layout(bool fillAll);
    SceneObject* TakeCell();
    LoopScrollCellSource* Source() const;
    // A cell that left the view goes back to the source or to the spare cells. False when a
    // callback destroyed the list.
    bool GiveBack(int index, SceneObject* cell);

    // The cells in view by index, in index order: a sorted vector, so a scrolling list makes no
    // heap allocation once it has held as many cells as fit.
    class ShownCells {
    public:
        using value_type = std::pair<int, Handle<SceneObject>>;
        using iterator = std::vector<value_type>::iterator;
        using const_iterator = std::vector<value_type>::const_iterator;
        iterator begin() { return items_.begin(); }
        iterator end() { return items_.end(); }
        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        size_t size() const { return items_.size(); }
        void clear() { items_.clear(); }
        iterator erase(iterator it) { return items_.erase(it); }
        void erase(int index) {
            if (auto it = find(index); it != end()) items_.erase(it);
        }
        iterator lower_bound(int index) {
            return std::lower_bound(items_.begin(), items_.end(), index,
                                    [](const value_type& v, int i) { return v.first < i; });
        }
        const_iterator find(int index) const {
            auto it = std::lower_bound(items_.begin(), items_.end(), index,
                                       [](const value_type& v, int i) { return v.first < i; });
            return it != items_.end() && it->first == index ? it : items_.end();
        }
        iterator find(int index) {
            auto it = lower_bound(index);
            return it != items_.end() && it->first == index ? it : items_.end();
        }
        size_t count(int index) const { return find(index) != end() ? 1 : 0; }
        Handle<SceneObject>& operator[](int index) {
            auto it = lower_bound(index);
            if (it == items_.end() || it->first != index) it = items_.insert(it, value_type{index, {}});
            return it->second;
        }

    private:
        std::vector<value_type> items_;
    };

    int totalCount_ = 0;
    ShownCells shown_;
    std::vector<Handle<SceneObject>> spare_;
};

}  // namespace engine
