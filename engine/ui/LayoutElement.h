#pragma once
// Layout elements: what a UI element tells the automatic layout about its size.
//
// Each element reports, per axis, a minimum, a preferred and a flexible size. A negative value
// means "not set": another element on the same object (or the default, 0) answers instead.
// When several elements on one object answer, the one with the highest layoutPriority wins, and
// among equal priorities the largest value (LayoutUtility).
//
// A layout group lays out the children of its object from their elements; a content-size fitter
// sizes its own object from the elements on it. Before the sizes are read, the rebuild calls
// CalculateLayoutInputHorizontal on every element of the subtree, children before parents, and
// later CalculateLayoutInputVertical the same way (heights may depend on the widths just set).
//
// An element whose sizes change (an image given a new sprite) calls
// LayoutRebuilder::MarkLayoutForRebuild on its RectTransform.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Components that set rectangles during a rebuild: horizontally first (widths bottom-up were
// computed before), then vertically.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of their own rectangle (a content-size fitter) run before the controllers of
    // the children (a layout group) on the same object, so the group lays out in the new size.
    virtual bool ControlsSelf() const { return false; }
};

// Sizes set by hand on an element, and a way to leave it out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "engine.LayoutElement";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("ignoreLayout", &LayoutElement::GetIgnoreLayout, &LayoutElement::SetIgnoreLayout);
        d.Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth);
        d.Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight);
        d.Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth);
        d.Property("preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight);
        d.Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth);
        d.Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
        d.Property("layoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority);
    }

    bool GetIgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    int LayoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v);

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void Set(float& field, float v);
    void MarkDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine
