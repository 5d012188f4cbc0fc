/*
 * Starts one looping animation on the object's UI skeleton, or logs an error when there is none to
 * play.
 */
#include "framework/input/testanimations.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SkeletonGraphic.h"

namespace Marrowby {

void testanimations::Start() {
    auto* graphic = GetSceneObject()->GetComponent<engine::SkeletonGraphic>();
    // The order matters: the component must exist and be initialised before its animation state is
    // asked for.
    if (!graphic || !graphic->Initialize(false) || !graphic->GetAnimationState()) {
        engine::Log::Error("testanimations: no UI skeleton with data on " + GetSceneObject()->GetName());
        return;
    }
    graphic->GetAnimationState()->SetAnimation(0, animationName, true);
}

}  // namespace Marrowby
