#pragma once
// The desktop platform. It imitates the native layer's logout listener for development runs
// (a "LoginOut" answers the last "LoginOutListen" with that listener's own command text) and
// passes every command on to the engine's native bridge, where a development native side
// (the player's --native FILE) may answer it.
#include <string>

#include "framework/platform/ISDKPlatformBase.h"

namespace Marrowby {

class SDKPlatform_Windows : public ISDKPlatformBase {
public:
    void CallNative(const std::string& cmd, const Callback& fun) override;
    // Throws std::logic_error "not implemented": the desktop cannot restart the player.
    void ReStartApp() override;
    // The device identity of engine::Device.
    std::string GetIMEI() override;

    // The last logout-listener command; empty at start.
    std::string regLoginOutCmd;
};

}  // namespace Marrowby
