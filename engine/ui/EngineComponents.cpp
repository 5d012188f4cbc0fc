#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TweenAnimation.h"

namespace engine {

// Each engine folder with template components lists them here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<TweenAnimation>();
    registry.Register<Animator>();
}

}  // namespace engine
