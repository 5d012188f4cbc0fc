// The web view stand-in and its test screen.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/device/WebView.h"
#include "engine/lua/Lua.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/Startup.h"
#include "framework/platform/TestWebView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class TestWebViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marrowby::InitializeFramework();
    }
};

TEST_F(TestWebViewTest, ScriptsLoadHttpAddressesAndHearOfThemOnTheNextFrame) {
    auto* o = SceneObject::Create("web");
    o->AddComponent<WebView>();
    lua::State lua;
    // Accepting an address sets url at once, but onLoaded waits for the next frame. The file and
    // javascript addresses are refused with one error each and leave url as it was. loaded is a
    // global so that the later chunks run in the same state can read it.
    auto r = lua.Run(R"(
        local view = engine.SceneObject.Find('web'):GetComponent('engine.WebView')
        loaded = {}
        view.onLoaded = function(url) loaded[#loaded + 1] = url end
        assert(view:LoadURL('https://example.test/a?b=1'))
        assert(not view:LoadURL('file:///etc/passwd'))
        assert(not view:LoadURL('javascript:alert(1)'))
        assert(view.url == 'https://example.test/a?b=1' and #loaded == 0)
    )",
                     "web");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "WebView: loading https://example.test/a?b=1"));
    size_t errors = 0;
    // The comparison gives 0 or 1, so adding it up counts the error lines.
    for (const auto& l : log.Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 2u);
    Step();
    auto check = lua.Run("assert(#loaded == 1 and loaded[1] == 'https://example.test/a?b=1')", "check");
    EXPECT_TRUE(check.ok) << check.error;
    // A second frame shows that the notice was used up by the first and is not repeated.
    Step();
    check = lua.Run("assert(#loaded == 1, 'once')", "check");
    EXPECT_TRUE(check.ok) << check.error;
}

TEST_F(TestWebViewTest, AClickLoadsTheTypedAddress) {
    auto* root = SceneObject::Create("screen");
    root->AddComponent<RectTransform>();
    auto* view = root->AddComponent<WebView>();
    auto* field = SceneObject::Create("input", root);
    field->AddComponent<RectTransform>();
    auto* input = field->AddComponent<InputField>();
    auto* b = SceneObject::Create("go", root);
    b->AddComponent<RectTransform>();
    auto* button = b->AddComponent<Button>();
    auto* test = root->AddComponent<Marrowby::TestWebView>();
    // The three references are set before the first Step, so the component already has them when
    // it takes part in a frame.
    test->webView = view;
    test->input = input;
    test->button = button;
    Step();
    // The text is entered after that Step. The address must therefore be read from the field when
    // the button is pressed, not remembered from the start.
    input->SetText("http://example.test/typed");
    button->Press();
    EXPECT_EQ(view->url, "http://example.test/typed");
}
}  // namespace
