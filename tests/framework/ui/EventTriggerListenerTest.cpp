// The pointer-event relay: one listener per object, each slot called with the object by the
// real event routing, and the same from scripts.
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/LuaTestSupport.h"
#include "engine/ui/EventTestSupport.h"
#include "framework/Startup.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/EventTriggerListener.h"

using Marrowby::EventTriggerListener;
using namespace engine;

namespace {
// Drives touches and a selection through the event system and records what the listener's slots
// hear. In the C++ test each slot appends its word and the object's name to one shared string, so
// a single comparison checks which slots ran, in what order and for which object. The second
// fixture does the same from Lua: the script fills two slots, the test injects a pointer and steps
// frames, then reads the script's table back. It makes its own canvas and EventSystem, where the
// first takes its canvas and events from TouchTest.
class EventTriggerListenerTest : public uitest::TouchTest {};
}  // namespace

TEST_F(EventTriggerListenerTest, EachPointerEventCallsItsSlotWithTheObject) {
    auto* image = uitest::MakeImage(canvas->GetSceneObject(), {100, 100, 100, 100}, Color{1, 1, 1, 1});
    SceneObject* area = image->GetSceneObject();
    area->SetName("area");
    auto* listener = EventTriggerListener::Get(area);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(EventTriggerListener::Get(area), listener) << "one listener per object";
    EXPECT_EQ(area->GetComponents<EventTriggerListener>().size(), 1u);
    EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
    std::string heard;
    // The returned lambda keeps the pointer, not a copy of the text, so pass string literals. The
    // separator is added only when something was heard before, which gives "enter@area down@area".
    auto note = [&heard](const char* what) {
        return [&heard, what](SceneObject* o) { heard += std::string(heard.empty() ? "" : " ") + what + "@" + o->GetName(); };
    };
    listener->onClick = note("click");
    listener->onDown = note("down");
    listener->onEnter = note("enter");
    listener->onExit = note("exit");
    listener->onUp = note("up");
    listener->onSelect = note("select");
    listener->onUpdateSelect = note("updateSelect");
    listener->onBeginDrag = note("beginDrag");
    listener->onEndDrag = note("endDrag");
    Step();
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(heard, "enter@area down@area up@area click@area exit@area");
    heard.clear();
    // Both points lie on the image, so the click is missing because of the drag and not because
    // the finger left the object.
    Down({120, 150});
    Move({170, 150});
    Up({170, 150});
    EXPECT_EQ(heard, "enter@area down@area beginDrag@area up@area endDrag@area exit@area") << "a drag is no click";
    heard.clear();
    events->SetSelectedGameObject(area);
    Step();
    EXPECT_EQ(heard, "select@area updateSelect@area");
    // An empty slot is skipped.
    heard.clear();
    // The other slots still write to the string, so the check looks for the absence of one word.
    listener->onClick = nullptr;
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(heard.find("click"), std::string::npos);
}

namespace {
class EventTriggerListenerBindingTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        Marrowby::InitializeFramework();  // the framework's modules, for good (later tests use them too)
        LuaTest::SetUp();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
};
}  // namespace

TEST_F(EventTriggerListenerBindingTest, ScriptsSetTheSlots) {
    // With anchors and pivot at zero, position 100 and size 100 make the area span 100 to 200 on
    // both axes, so (150, 150) is its middle.
    Run(R"(
        local canvas = engine.SceneObject("Canvas"):AddComponent("engine.Canvas")
        local o = engine.SceneObject("area", canvas.sceneObject)
        local r = o:AddComponent("RectTransform")
        r.anchorMin = engine.Vector2(0, 0)
        r.anchorMax = engine.Vector2(0, 0)
        r.pivot = engine.Vector2(0, 0)
        r.sizeDelta = engine.Vector2(100, 100)
        r.anchoredPosition = engine.Vector2(100, 100)
        o:AddComponent("Image")
        local l = Marrowby.EventTriggerListener.Get(o)
        same = Marrowby.EventTriggerListener.Get(o) == l
        seen = {}
        l.onDown = function(go) seen[#seen + 1] = "down " .. go.name end
        l.onClick = function(go) seen[#seen + 1] = "click " .. go.name end
    )");
    EXPECT_TRUE(Eval<bool>("same"));
    Step();
    // Press and release each get their own frame, so the event system sees them as two separate
    // phases.
    Input::InjectPointer(1, TouchPhase::Began, {150, 150});
    Step();
    Input::InjectPointer(1, TouchPhase::Ended, {150, 150});
    Step();
    EXPECT_EQ(Eval<std::string>("table.concat(seen, ', ')"), "down area, click area");
}
