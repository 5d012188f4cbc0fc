#pragma once
// A rectangle that covers the "GUIContainer" object's rectangle while keeping its own aspect:
// before its first frame it records its size, then fits at once and again one frame later
// (when the container's layout has settled). The fitted rectangle overflows the container in
// one direction. A rectangle or container without area is left as it is.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

class AutoSetRectSize : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.AutoSetRectSize";
    static constexpr const char* CONTAINER_NAME = "GUIContainer";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}
    float rectw = 0, recth = 0, rectAspect = 0, screenw = 0, screenh = 0;
    engine::Handle<engine::RectTransform> RECT;
    engine::Handle<engine::RectTransform> root;

    // Fits to the container's current size.
    void Fit();

protected:
    void Start() override;
    void Update() override;

private:
    bool fitAgain_ = false;
    int64_t startFrame_ = 0;
};

}  // namespace Marrowby
