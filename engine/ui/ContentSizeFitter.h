#pragma once
// Sizes its own object's rectangle to the layout sizes of the elements on that object (a layout
// group, an image): per axis, left alone, the minimum size or the preferred size. The size is
// set around the pivot with the current anchors.
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    static constexpr const char* kTypeName = "engine.ContentSizeFitter";
    std::string TypeName() const override { return kTypeName; }

    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    template <class D>
    static void DescribeFields(D& d);

    FitMode GetHorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode v);
    FitMode GetVerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode v);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    void MarkDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

template <>
struct EnumFieldNames<ContentSizeFitter::FitMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}};
    }
};

template <class D>
void ContentSizeFitter::DescribeFields(D& d) {
    d.Property("horizontalFit", &ContentSizeFitter::GetHorizontalFit, &ContentSizeFitter::SetHorizontalFit);
    d.Property("verticalFit", &ContentSizeFitter::GetVerticalFit, &ContentSizeFitter::SetVerticalFit);
}

}  // namespace engine
