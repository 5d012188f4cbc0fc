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
// is hidden and never shown itself.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class RectTransform;
class ScrollRect;
class SceneObject;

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
        d.Property("totalCount", &LoopScrollList::GetTotalCount, &LoopScrollList::SetTotalCount);
    }

    Handle<RectTransform> cellTemplate;
    LoopScrollDirection direction = LoopScrollDirection::Vertical;
    // Along the list; 0: the template's own height (or width).
    float cellSize = 0;
    float spacing = 0;
    std::function<void(SceneObject* cell, int index)> onFillCell;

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

    int totalCount_ = 0;
    std::map<int, Handle<SceneObject>> shown_;
    std::vector<Handle<SceneObject>> spare_;
};

}  // namespace engine
