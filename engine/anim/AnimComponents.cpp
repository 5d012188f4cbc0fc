// The animation folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<SkeletonAnimation>();
    registry.Register<BoneFollower>();
    registry.Register<TimelineDirector>();
}

}  // namespace engine
