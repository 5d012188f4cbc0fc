#pragma once
// The native side of the command channel, one implementation per platform.
#include <functional>
#include <string>

namespace Marrowby {

class ISDKPlatformBase {
public:
    using Callback = std::function<void(const std::string& answer)>;
    virtual ~ISDKPlatformBase() = default;
    // Hands a command's JSON text to the native layer; `fun` is the callback the manager
    // registered for it (the manager keeps it; platforms need not).
    virtual void CallNative(const std::string& cmd, const Callback& fun) = 0;
    // Restarts the application; throws where the platform cannot.
    virtual void ReStartApp() = 0;
    virtual std::string GetIMEI() = 0;
};

}  // namespace Marrowby
