/*
 * Sets the frame rate and sleep behaviour before BootAPP, so they already hold while content
 * loads.
 */
#include "framework/app/Initializer.h"

#include "engine/core/Engine.h"
#include "framework/app/APPEnv.h"

namespace Marrowby {

void Initializer::Start() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetNeverSleep(true);
    APPEnv::BootAPP();
}

}  // namespace Marrowby
