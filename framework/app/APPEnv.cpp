/*
 * Runs the content boot and restart, with the script host attached through two optional functions.
 * Both paths end in SRC::InitEnv, whose end action starts or reloads the scripts.
 */
#include "framework/app/APPEnv.h"

#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/app/DeploymentSettings.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

std::function<void()> APPEnv::startScripts;
std::function<void()> APPEnv::reloadScripts;

void APPEnv::BootAPP() {
    // Settings are applied first, so the limits and keys are in place before content or scripts
    // load.
    if (BuilderHelper* helper = BuilderHelper::Instance()) ApplyDeploymentSettings(*helper);
    ResourceManager::Instance();
    SRC::InitEnv([] {
        if (startScripts) {
            startScripts();
        } else {
            engine::Log::Info("boot finished: no script host to run require 'APP'");
        }
    });
}

void APPEnv::ReBootAPP(std::function<void()> endAction) {
    ResourceManager::Instance()->Clean();
    SRC::Clean();
    SRC::InitEnv([endAction] {
        // The bundle is reopened before endAction, so the caller's code runs against the new
        // scripts.
        if (reloadScripts) reloadScripts();
        if (endAction) endAction();
    });
}

}  // namespace Marrowby
