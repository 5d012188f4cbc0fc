#pragma once
// A grid of equal cells, filled row by row or column by column from a chosen corner.
//
// The number of columns (or rows) is fixed by the constraint, or, when flexible, as many cells
// as fit across the group's width (or height). Every child gets the cell size; the block of
// used cells is placed inside the padding by the child alignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* kTypeName = "engine.GridLayoutGroup";
    std::string TypeName() const override { return kTypeName; }

    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    template <class D>
    static void DescribeFields(D& d);

    Vector2 GetCellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { Set(cellSize_, v); }
    Vector2 GetSpacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { Set(spacing_, v); }
    Corner GetStartCorner() const { return startCorner_; }
    void SetStartCorner(Corner v) { Set(startCorner_, v); }
    Axis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(Axis v) { Set(startAxis_, v); }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint v) { Set(constraint_, v); }
    int GetConstraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int v) { Set(constraintCount_, v < 1 ? 1 : v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Sizes every child to the cell size.
    void SetLayoutHorizontal() override;
    // Places the children in their cells.
    void SetLayoutVertical() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

template <>
struct EnumFieldNames<GridLayoutGroup::Corner> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
    }
};
template <>
struct EnumFieldNames<GridLayoutGroup::Axis> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Horizontal", 0}, {"Vertical", 1}}; }
};
template <>
struct EnumFieldNames<GridLayoutGroup::Constraint> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
    }
};

template <class D>
void GridLayoutGroup::DescribeFields(D& d) {
    using G = GridLayoutGroup;
    DescribeCommon<G>(d);
    d.Property("cellSize", &G::GetCellSize, &G::SetCellSize);
    d.Property("spacing", &G::GetSpacing, &G::SetSpacing);
    d.Property("startCorner", &G::GetStartCorner, &G::SetStartCorner);
    d.Property("startAxis", &G::GetStartAxis, &G::SetStartAxis);
    d.Property("constraint", &G::GetConstraint, &G::SetConstraint);
    d.Property("constraintCount", &G::GetConstraintCount, &G::SetConstraintCount);
}

}  // namespace engine
