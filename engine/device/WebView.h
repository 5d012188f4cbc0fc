#pragma once
// A web view stand-in for the desktop player: it remembers and logs the address it is asked to
// load and reports it loaded on the next frame; it draws nothing. Only what the system's opener
// would open (absolute http and https addresses with a host, Device::IsOpenableUrl) is loaded;
// anything else is an error line and changes nothing.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class WebView : public Component {
public:
    static constexpr const char* kTypeName = "engine.WebView";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("url", &WebView::url);
    }

    // The address shown (the last one loaded).
    std::string url;
    // Called with the address on the frame after LoadURL accepted it (kept).
    std::function<void(const std::string&)> onLoaded;

    // False (an error line) for an address that is not http or https.
    bool LoadURL(const std::string& address);

protected:
    void Update() override;

private:
    std::string loading_;  // accepted, reported on the next frame
    int64_t loadFrame_ = -1;
};

}  // namespace engine
