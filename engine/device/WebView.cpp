/*
 * LoadURL checks an address and records it with the current frame number; Update reports it
 * through onLoaded in a later frame. A second load before then replaces the first.
 */
#include "engine/device/WebView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace engine {

bool WebView::LoadURL(const std::string& address) {
    std::string why;
    if (!Device::IsOpenableUrl(address, &why)) {
        Log::Error("WebView.LoadURL: " + why + ": " + address);
        return false;
    }
    url = address;
    loading_ = address;
    loadFrame_ = Time::FrameCount();
    Log::Info("WebView: loading " + address);
    return true;
}

void WebView::Update() {
    if (loadFrame_ < 0 || Time::FrameCount() <= loadFrame_) return;
    // Cleared before the callback, so a LoadURL made inside it stays pending.
    loadFrame_ = -1;
    std::string done = std::move(loading_);
    loading_.clear();
    // The callback may destroy this view: nothing of it is touched afterwards.
    if (auto cb = onLoaded) cb(done);
}

}  // namespace engine
