#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Each engine folder with template components lists them here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<RectTransform>();
    registry.Register<LayoutElement>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
    registry.Register<ContentSizeFitter>();
}

}  // namespace engine
