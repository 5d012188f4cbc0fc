// The 2D physics folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/core/ComponentRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"

namespace engine {

void RegisterPhysics2DComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<PolygonCollider2D>();
    registry.Register<Physics2DRaycaster>();
}

}  // namespace engine
