#include "framework/platform/SDKPlatform_Windows.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/device/Device.h"
#include "engine/device/NativeBridge.h"
#include "framework/platform/SDKManager.h"

namespace Marrowby {

void SDKPlatform_Windows::CallNative(const std::string& cmd, const Callback&) {
    nlohmann::json doc = nlohmann::json::parse(cmd, nullptr, false);
    std::string type;
    if (doc.is_object())
        if (auto t = doc.find("type"); t != doc.end() && t->is_string()) type = t->get<std::string>();
    if (type == "LoginOutListen") {
        regLoginOutCmd = cmd;
    } else if (type == "LoginOut" && !regLoginOutCmd.empty()) {
        // As if the native side answered the listener. The listener may send commands itself,
        // which may replace regLoginOutCmd: answer with a copy.
        std::string listener = regLoginOutCmd;
        if (SDKManager* manager = SDKManager::Instance()) manager->NativeCall(listener);
    }
    engine::NativeBridge::Send(cmd);
}

void SDKPlatform_Windows::ReStartApp() { throw std::logic_error("SDKPlatform_Windows.ReStartApp: not implemented"); }

std::string SDKPlatform_Windows::GetIMEI() { return engine::Device::UniqueIdentifier(); }

}  // namespace Marrowby
