#pragma once
// A canvas group: settings for a whole subtree of UI objects at once, its alpha (read by the
// canvas when it builds the graphics' meshes) and whether its controls take input.
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Fades and switches off input for a subtree: alpha multiplies the graphics' alpha below it
// (with the groups above it unless ignoreParentGroups).
class CanvasGroup : public Component {
public:
    static constexpr const char* kTypeName = "engine.CanvasGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("alpha", &CanvasGroup::alpha);
        d.Field("interactable", &CanvasGroup::interactable);
        d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
