#include "framework/boot/HeaderInfo.h"

#include "engine/core/Engine.h"

namespace Marrowby {

namespace {
std::string& HeaderInfo() {
    static std::string headInfo;
    static bool hooked = [] {
        // A fresh engine (tests) starts without a build's header info.
        engine::Engine::AddResetHook([] { HeaderInfo().clear(); });
        return true;
    }();
    (void)hooked;
    return headInfo;
}
}  // namespace

const std::string& HeaderInfoInForce() { return HeaderInfo(); }
void RecordHeaderInfo(const std::string& headInfo) { HeaderInfo() = headInfo; }

}  // namespace Marrowby
