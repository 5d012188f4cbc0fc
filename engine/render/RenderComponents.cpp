// The render folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/core/ComponentRegistry.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<CameraComponent>();
    registry.Register<CameraRigView>();
    registry.Register<CameraRigController>();
    // A base class that is no component of its own (sprite, particle and skeleton renderers).
    registry.RegisterKind<RendererComponent>(RendererComponent::kTypeName);
}

}  // namespace engine
