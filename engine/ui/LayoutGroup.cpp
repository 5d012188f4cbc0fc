/*
 * Arranges an object's children in a row or a column, and converts the padding type RectOffset to
 * and from JSON. The work is split per axis, 0 for horizontal and 1 for vertical: CalcAlongAxis
 * measures the children and stores the group's totals, and SetChildrenAlongAxis later reads those
 * totals to share out the real size. Measuring an axis therefore has to come before placing on it,
 * or the shares come from stale totals. Both passes take the same child list and per-child sizes,
 * so what is measured matches what is placed. Enabling and disabling the group register it with
 * the rebuilder and request a new layout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {
namespace {

// Returns a reference, so an assignment through it changes one axis of the caller's vector and
// leaves the other as it was.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
RectTransform::Axis AxisOf(int axis) { return axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical; }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// A missing or non-integer member reads as 0, and a value beyond the int range is clamped to its
// nearest end before the cast.
int JsonInt(const nlohmann::json& value, const char* name) {
    auto it = value.find(name);
    if (it == value.end() || !it->is_number_integer()) return 0;
    return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), INT_MIN, INT_MAX));
}

}  // namespace

FieldValue FieldCodec<RectOffset>::To(const RectOffset& v) {
    return FieldValue(nlohmann::json{{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}});
}

// More lenient than Check: JSON that is not an object gives zero padding, and a bad member becomes
// 0 without an error. The field value must hold a JsonValue, since std::get throws otherwise.
void FieldCodec<RectOffset>::From(const FieldValue& f, RectOffset& v) {
    const auto& j = std::get<JsonValue>(f).Get();
    if (!j.is_object()) {
        v = {};
        return;
    }
    v = {JsonInt(j, "left"), JsonInt(j, "right"), JsonInt(j, "top"), JsonInt(j, "bottom")};
}

// Returns an error message, or an empty string when the value is accepted. Members may be left
// out, as From reads them as 0, but an unknown name is refused, which catches misspellings.
std::string FieldCodec<RectOffset>::Check(const nlohmann::json& value) {
    if (!value.is_object()) return "expected {\"left\": n, \"right\": n, \"top\": n, \"bottom\": n}";
    for (const auto& [key, member] : value.items()) {
        if (key != "left" && key != "right" && key != "top" && key != "bottom") return "unknown member \"" + key + "\"";
        if (!member.is_number_integer()) return "\"" + key + "\" is not an integer";
        // Read as 64 bits so that a number such as 3000000000 is still seen whole by the range
        // test, not already narrowed to an int.
        auto n = member.get<int64_t>();
        if (n < INT_MIN || n > INT_MAX) return "\"" + key + "\" is out of range";
    }
    return {};
}

// ---- LayoutGroup ----

void LayoutGroup::OnEnable() {
    LayoutRebuilder::AddController(this, this);
    MarkDirty();
}

// Unregisters first, then still marks the rectangle, so the layout is worked out again without
// this group.
void LayoutGroup::OnDisable() {
    LayoutRebuilder::RemoveController(this);
    MarkDirty();
}

void LayoutGroup::MarkDirty() {
    if (RectTransform* rect = OwnRect()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

RectTransform* LayoutGroup::OwnRect() const { return GetComponent<RectTransform>(); }

// Keeps sibling order, which becomes the order of placement. Inactive children, those about to be
// destroyed, those without a RectTransform and those that opt out take no space and no spacing.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    SceneObject* owner = GetSceneObject();
    if (!owner) return out;
    for (size_t i = 0; i < owner->ChildCount(); ++i) {
        SceneObject* child = owner->GetChild(i);
        if (!child || !child->ActiveInHierarchy() || child->IsDestroyPending()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect || LayoutUtility::IgnoresLayout(*child)) continue;
        out.push_back(rect);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::PaddingAlong(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
}

// The alignment is a 3 by 3 grid counted row by row: the remainder gives the column, the quotient
// the row, each as 0, 0.5 or 1. Value 5 gives 1 across (right) and 0.5 down (middle). Values
// outside 0 to 8 count as 0, the upper left.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    if (a < 0 || a > 8) a = 0;
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// requiredSpace excludes the padding, which is added here. With size 200, padding 10 on both sides
// and 100 required, 80 is left over, so centred content starts at 10 + 40 = 50. When the content
// is too large the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
    float required = requiredSpace + PaddingAlong(axis);
    RectTransform* rect = OwnRect();
    float available = rect ? SizeOf(rect->GetRect(), axis) : 0;
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    // Anchors on the parent's left edge (x) or top edge (y); set only what differs, so a child
    // already in place keeps its change counter (its graphic need not rebuild).
    float edge = axis == 0 ? 0.0f : 1.0f;
    Vector2 anchorMin = child.GetAnchorMin();
    Vector2 anchorMax = child.GetAnchorMax();
    // With both anchors on one edge the parent's size no longer contributes, so sizeDelta below is
    // the child's size itself.
    if (At(anchorMin, axis) != edge || At(anchorMax, axis) != edge) {
        At(anchorMin, axis) = edge;
        At(anchorMax, axis) = edge;
        child.SetAnchorMin(anchorMin);
        child.SetAnchorMax(anchorMax);
    }
    Vector2 sizeDelta = child.GetSizeDelta();
    if (At(sizeDelta, axis) != size) {
        At(sizeDelta, axis) = size;
        child.SetSizeDelta(sizeDelta);
    }
    Vector2 pivot = child.GetPivot();
    Vector2 position = child.GetAnchoredPosition();
    // pos is the distance from the left or top edge to the child's near side, while the anchored
    // position is that of the pivot, and y points up. With pos 10, size 40, pivot 0.5 and scale 1,
    // x becomes 30 and y becomes -30.
    float want = axis == 0 ? pos + size * pivot.x * scale : -pos - size * (1 - pivot.y) * scale;
    if (At(position, axis) != want) {
        At(position, axis) = want;
        child.SetAnchoredPosition(position);
    }
}

// Keeps the child's current size. It is read before the anchors move, so a stretched child keeps
// the extent it had.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scale) {
    SetChildAlongAxis(child, axis, pos, SizeOf(child.GetRect(), axis), scale);
}

// ---- HorizontalOrVerticalLayoutGroup ----

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis) const {
    ChildSizes s{};
    if (control_[axis]) {
        s.min = LayoutUtility::GetMinSize(&child, AxisOf(axis));
        s.preferred = LayoutUtility::GetPreferredSize(&child, AxisOf(axis));
        s.flexible = LayoutUtility::GetFlexibleSize(&child, AxisOf(axis));
    } else {
        // A child the group does not size counts with the size it has.
        s.min = SizeOf(child.GetRect(), axis);
        s.preferred = s.min;
        s.flexible = 0;
    }
    // Forced expansion gives every child at least one flexible share, even one whose size the
    // group does not control; such a child gets a larger cell, not a larger rectangle.
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = PaddingAlong(axis);
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // Across a row every child takes the whole height: the largest one counts, not the sum.
    bool alongOtherAxis = isVertical != (axis == 1);
    auto children = LaidOutChildren();
    for (RectTransform* child : children) {
        ChildSizes s = GetChildSizes(*child, axis);
        // Flexible is scaled too, because placement multiplies each child's final size by its
        // scale; the scaled shares then still add up to the surplus.
        if (scale_[axis] && child->GetSceneObject()) {
            float scale = At(child->GetSceneObject()->localScale, axis);
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a spacing after each child, but n children have n - 1 gaps. Minimums 30 and
    // 50 with spacing 5 and padding 10 give 10 + 35 + 55 - 5 = 95.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rect = OwnRect();
    if (!rect) return;
    float size = SizeOf(rect->GetRect(), axis);
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    float combinedPadding = PaddingAlong(axis);
    auto children = LaidOutChildren();
    auto scaleOf = [&](const RectTransform& child) {
        return scale_[axis] && child.GetSceneObject() ? At(child.GetSceneObject()->localScale, axis) : 1.0f;
    };

    if (alongOtherAxis) {
        // With size 100 and padding 20 the inner size is 80: a child preferring 50 gets 50, a
        // flexible one 80, and one with minimum 90 gets 90 and overflows.
        float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            ChildSizes s = GetChildSizes(*child, axis);
            float scale = scaleOf(*child);
            // A flexible child fills the inner size; the others stay between min and preferred.
            float required = std::clamp(innerSize, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            float start = GetStartOffset(axis, required * scale);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The group only moves this child: it sits inside its cell according to the
                // alignment and keeps its own size.
                float offsetInCell = (required - SizeOf(child->GetRect(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // Without flexible children the whole block shifts by the alignment; the padding is
        // subtracted because GetStartOffset adds it again. Otherwise the surplus is divided per
        // flexible unit: size 300, preferred 200 and flexible 2 give 50 for each unit.
        if (TotalFlexible(axis) == 0)
            pos = GetStartOffset(axis, TotalPreferred(axis) - combinedPadding);
        else if (TotalFlexible(axis) > 0)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    // Short of the preferred total, every child gets the same fraction of the way from its
    // minimum to its preferred size.
    float minToPreferred = 0;
    // The test avoids dividing by zero when both totals are equal. With totals 100 and 200 and
    // size 150 the fraction is 0.5, so a child with minimum 20 and preferred 60 gets 40. Below the
    // total minimum it stays 0 and the children overflow.
    if (TotalMin(axis) != TotalPreferred(axis))
        minToPreferred = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);

    if (reverse_) std::reverse(children.begin(), children.end());
    for (RectTransform* child : children) {
        ChildSizes s = GetChildSizes(*child, axis);
        float scale = scaleOf(*child);
        float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - SizeOf(child->GetRect(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        // Advances by the cell, not by the child's rectangle, so an unresized child in a larger
        // cell still keeps its neighbours at the planned distance.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace engine
