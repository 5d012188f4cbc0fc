#include "framework/platform/TestWebView.h"

namespace Marrowby {

void TestWebView::Start() {
    if (engine::Button* b = button.Get()) {
        engine::Handle<TestWebView> self(this);
        // The listener outlives nothing: a destroyed test screen leaves the button be.
        b->onClick->AddListener([self] {
            if (TestWebView* t = self.Get()) t->LoadTyped();
        });
    }
}

void TestWebView::LoadTyped() {
    engine::WebView* view = webView.Get();
    engine::InputField* field = input.Get();
    if (view && field) view->LoadURL(field->GetText());
}

}  // namespace Marrowby
