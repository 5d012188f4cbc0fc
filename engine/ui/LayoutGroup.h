#pragma once
// Layout groups: components that place and size the children of their object.
//
// A group counts the children that are active, have a RectTransform and are not left out by a
// LayoutElement's ignoreLayout. It is a layout element too: its minimum, preferred and flexible
// sizes are those of its laid-out children plus padding and spacing, so a parent group or a
// content-size fitter can size it.
//
// Children are placed from the group rectangle's top-left corner: a placed child's anchors sit
// on its parent's left edge (x) and top edge (y), its sizeDelta is its size.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TextAnchor.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Space kept free inside a rectangle's edges.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    // Summed wide: two members near the int range's ends do not overflow.
    constexpr int64_t Horizontal() const { return int64_t{left} + right; }
    constexpr int64_t Vertical() const { return int64_t{top} + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

// Templates store a RectOffset as {"left": n, "right": n, "top": n, "bottom": n}; a missing
// member is 0.
template <>
struct FieldCodec<RectOffset> {
    static constexpr FieldType type = FieldType::Json;
    static FieldValue To(const RectOffset& v);
    static void From(const FieldValue& f, RectOffset& v);
    // What is wrong with `value` as a RectOffset; empty when it fits.
    static std::string Check(const nlohmann::json& value);
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset GetPadding() const { return padding_; }
    void SetPadding(RectOffset v) { Set(padding_, v); }
    TextAnchor GetChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor v) { Set(childAlignment_, v); }

    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    // The children the group lays out, in order.
    std::vector<RectTransform*> LaidOutChildren() const;

protected:
    // The fields every group has, for the groups' DescribeFields.
    template <class T, class D>
    static void DescribeCommon(D& d) {
        d.Property("padding", [](const T& g) { return g.GetPadding(); }, [](T& g, RectOffset v) { g.SetPadding(v); })
            .CheckJson(&FieldCodec<RectOffset>::Check);
        d.Property("childAlignment", [](const T& g) { return g.GetChildAlignment(); },
                   [](T& g, TextAnchor v) { g.SetChildAlignment(v); });
    }

    void OnEnable() override;
    void OnDisable() override;

    // Changes a field and marks the layout for rebuild when the value is new.
    template <class V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        MarkDirty();
    }
    void MarkDirty();
    RectTransform* OwnRect() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // Padding on both sides of `axis` together.
    float PaddingAlong(int axis) const;
    // 0, 0.5 or 1: the share of the spare space the alignment puts before the children along
    // `axis` (from the left for x, from the top for y).
    float AlignmentOnAxis(int axis) const;
    // The offset from the left or top edge that places content `requiredSpace` long (padding
    // not included) by the alignment.
    float GetStartOffset(int axis, float requiredSpace) const;
    // Places `child` along `axis` at `pos` from the left or top edge, `size` long (scaled by
    // `scale`), or keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scale);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// A row (horizontal) or a column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float GetSpacing() const { return spacing_; }
    void SetSpacing(float v) { Set(spacing_, v); }
    bool GetChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) { Set(forceExpand_[0], v); }
    bool GetChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) { Set(forceExpand_[1], v); }
    bool GetChildControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v) { Set(control_[0], v); }
    bool GetChildControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) { Set(control_[1], v); }
    bool GetChildScaleWidth() const { return scale_[0]; }
    void SetChildScaleWidth(bool v) { Set(scale_[0], v); }
    bool GetChildScaleHeight() const { return scale_[1]; }
    void SetChildScaleHeight(bool v) { Set(scale_[1], v); }
    bool GetReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { Set(reverse_, v); }

protected:
    template <class T, class D>
    static void DescribeLinear(D& d) {
        DescribeCommon<T>(d);
        d.Property("spacing", [](const T& g) { return g.GetSpacing(); }, [](T& g, float v) { g.SetSpacing(v); });
        d.Property("childControlWidth", [](const T& g) { return g.GetChildControlWidth(); },
                   [](T& g, bool v) { g.SetChildControlWidth(v); });
        d.Property("childControlHeight", [](const T& g) { return g.GetChildControlHeight(); },
                   [](T& g, bool v) { g.SetChildControlHeight(v); });
        d.Property("childForceExpandWidth", [](const T& g) { return g.GetChildForceExpandWidth(); },
                   [](T& g, bool v) { g.SetChildForceExpandWidth(v); });
        d.Property("childForceExpandHeight", [](const T& g) { return g.GetChildForceExpandHeight(); },
                   [](T& g, bool v) { g.SetChildForceExpandHeight(v); });
        d.Property("childScaleWidth", [](const T& g) { return g.GetChildScaleWidth(); },
                   [](T& g, bool v) { g.SetChildScaleWidth(v); });
        d.Property("childScaleHeight", [](const T& g) { return g.GetChildScaleHeight(); },
                   [](T& g, bool v) { g.SetChildScaleHeight(v); });
        d.Property("reverseArrangement", [](const T& g) { return g.GetReverseArrangement(); },
                   [](T& g, bool v) { g.SetReverseArrangement(v); });
    }

    // Sums the children's sizes along `axis` into the group's own layout sizes.
    void CalcAlongAxis(int axis, bool isVertical);
    // Sizes and places the children along `axis` in the group's rectangle.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "engine.HorizontalLayoutGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeLinear<HorizontalLayoutGroup>(d);
    }
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "engine.VerticalLayoutGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeLinear<VerticalLayoutGroup>(d);
    }
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine
