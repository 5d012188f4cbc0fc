#pragma once
// The command channel to the native layer, placed in a scene (it records itself; a second one
// destroys itself). Each command gets the next operation number as its "opid", goes out as JSON
// through the platform, and the native side's answer carrying that number reaches the callback
// registered for it: once, unless the answer's "lifetime" is other than "once" (listeners).
//
// Answers arrive through the engine's native bridge on the main thread, in the frame's input
// phase, and go to NativeCall.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/boot/Singleton.h"
#include "framework/platform/ISDKPlatformBase.h"
#include "framework/platform/SDKCommand.h"

namespace Marrowby {

// Whose callback it is, for DonotListern: any identity the caller picks (a script table),
// and, when the owner is an engine object, its handle: a destroyed owner drops its callbacks.
struct SDKCallbackOwner {
    const void* key = nullptr;
    engine::Handle<engine::Object> object;
    bool isObject = false;
    std::shared_ptr<void> keep;  // keeps the key's value alive while the callback is registered
};

class SDKManager : public ExistedSceneSinglton<SDKManager> {
public:
    static constexpr const char* FullTypeName = "Marrowby.SDKManager";
    static constexpr const char* kTypeName = FullTypeName;
    template <class D>
    static void DescribeFields(D&) {}

    using Callback = ISDKPlatformBase::Callback;
    using Owner = SDKCallbackOwner;
    struct Entry {
        Callback callback;
        Owner owner;
    };

    // Stamps `map` with the next operation number (its "opid" member, replaced in place when
    // present), registers `fun` under it when given, and hands the JSON to the platform.
    // Returns the operation number.
    int32_t CallNative(SDKCommand& map, Callback fun = {}, Owner owner = {});
    // The native side's answer (see the file comment). Answers that are not JSON objects are
    // dropped; one whose "opid" is missing, not a decimal text or beyond 32 bits is dropped with
    // a warning; one without a registered callback is ignored.
    void NativeCall(const std::string& str);
    // Removes every callback registered with this owner key.
    void DonotListern(const void* ownerKey);
    void ClearAllListen() { HandleList.clear(); }
    std::string GetIMEI() { return platform->GetIMEI(); }
    // Throws what the platform throws (the desktop: "not implemented").
    void RestartApp() { platform->ReStartApp(); }

    // The line logged for an answer: the text as it came, except that the values of members
    // named like credentials (token, password, ticket, signature, secret ...) read "***".
    static std::string RedactedForLog(const std::string& answer);

    std::map<int32_t, Entry> HandleList;
    int32_t _opid = 1;
    std::unique_ptr<ISDKPlatformBase> platform;

protected:
    void Initialize() override;
    void Terminate() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace Marrowby
