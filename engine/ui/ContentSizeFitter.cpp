/*
 * Fits an object's rectangle to its own layout sizes, one axis at a time. While enabled, the
 * component is registered with LayoutRebuilder as a controller; changing a fit mode or the enabled
 * state marks the rectangle for rebuild, and the layout callbacks run Fit for their axis.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode v) {
    if (v == horizontalFit_) return;
    horizontalFit_ = v;
    MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode v) {
    if (v == verticalFit_) return;
    verticalFit_ = v;
    MarkDirty();
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::AddController(this, this);
    MarkDirty();
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::RemoveController(this);
    MarkDirty();
}

void ContentSizeFitter::MarkDirty() {
    if (RectTransform* rect = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || mode == FitMode::Unconstrained) return;
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, a) : LayoutUtility::GetPreferredSize(rect, a);
    Rect now = rect->GetRect();
    // An equal size is not written again; the rectangle is read fresh, so a size changed since the
    // last pass is corrected.
    if ((axis == 0 ? now.width : now.height) != size) rect->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine
