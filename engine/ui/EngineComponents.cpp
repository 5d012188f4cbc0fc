#include "engine/core/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

// Each engine folder with template components lists them here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<SpriteRenderer>();
}

}  // namespace engine
