#pragma once
// A test screen for the web view: a click on `button` loads the address typed into `input`
// into `webView`.
#include <string>

#include "engine/core/Component.h"
#include "engine/device/WebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Marrowby {

class TestWebView : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TestWebView";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("webView", &TestWebView::webView);
        d.Field("input", &TestWebView::input);
        d.Field("button", &TestWebView::button);
    }

    engine::Handle<engine::WebView> webView;
    engine::Handle<engine::InputField> input;
    engine::Handle<engine::Button> button;

    // Loads the typed address (what a click does).
    void LoadTyped();

protected:
    void Start() override;
};

}  // namespace Marrowby
