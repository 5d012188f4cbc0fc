// The UI kit as scripts see it: tabs built and tapped from Lua, the canvas operations joining
// Marrowby.GameUtility, the guide's lookups, the swiper's and the drag picture's properties.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/device/Input.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "framework/Startup.h"

using namespace engine;

namespace {
// Runs a script that builds a canvas, a tab row and a guide panel, then taps a tab from C++ and
// reads the result back from the Lua state. Control passes from Lua to injected pointer events and
// back into the Lua callback, which records the tapped index.
class UIKitBindingTest : public luatest::LuaTest {
protected:
    // The framework's start-up registers the modules (Marrowby.UI, Marrowby.Boot ...) for every
    // state made after it.
    void SetUp() override {
        Marrowby::InitializeFramework();
        LuaTest::SetUp();
        // Gives the injected pointers an event system to go through on their way to the buttons.
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
};
}  // namespace

TEST_F(UIKitBindingTest, ScriptsBuildTabsAndTapThem) {
    // The variables group and taps are left global on purpose: the checks after the script read
    // them, and locals would be gone once it ends. The copy is moved to x 120 so that it does not
    // cover the first tab.
    Run(R"(
        local canvas = engine.SceneObject("Canvas"):AddComponent("engine.Canvas")
        local function place(o, x)
            local r = o:GetComponent("RectTransform") or o:AddComponent("RectTransform")
            r.anchorMin = engine.Vector2(0, 0)
            r.anchorMax = engine.Vector2(0, 0)
            r.pivot = engine.Vector2(0, 0)
            r.sizeDelta = engine.Vector2(100, 100)
            r.anchoredPosition = engine.Vector2(x, 0)
        end
        local row = engine.SceneObject("row", canvas.sceneObject)
        place(row, 0)
        local tab = engine.SceneObject("tab", row)
        place(tab, 0)
        tab:AddComponent("Image")
        tab:AddComponent("engine.Button")
        local item = tab:AddComponent("Marrowby.TapGroupItemNormal")
        group = row:AddComponent("Marrowby.TapGroup")
        group.template = item
        group.items = { item }
        taps = {}
        group.OnClick = function(i) taps[#taps + 1] = i end
        group:SetCount(2)
        place(group:Item(1).sceneObject, 120)
        assert(group:Item(5) == nil)
        assert(#group.items == 2 and group.Inited)

        local layer = Marrowby.GameUtility.AddCanvas(row, 3)
        assert(layer.sortingOrder == 3 and row:GetComponent("engine.GraphicRaycaster") ~= nil)
        Marrowby.GameUtility.CleanCanvas(row)
        assert(Marrowby.GameUtility.Compare ~= nil, "the canvas operations join the table")

        local panel = engine.SceneObject("MainPanel")
        panel:AddComponent("Marrowby.GUIDE")
        engine.SceneObject("Bottom", panel)
        assert(Marrowby.GUIDE.GetTrans("MainPanel/Bottom").name == "Bottom")
        assert(#Marrowby.GUIDE.roots == 1)
        assert(Marrowby.I18nManager.GetTexturePath("logo") == "Textures/Txt/multi_language/logo")
    )");
    Step();
    // The second tab covers x 120 to 220, so 170 is its middle.
    Input::InjectPointer(1, TouchPhase::Began, {170, 50});
    // A frame runs between press and release, so the two are handled in separate steps.
    Step();
    Input::InjectPointer(1, TouchPhase::Ended, {170, 50});
    Step();
    // Indices count from zero, also in Lua, so the second tab reports 1, and a single entry means
    // a single call.
    EXPECT_EQ(Eval<std::string>("table.concat(taps, ',')"), "1");
    EXPECT_NE(Error("group:SetTags('x')").find("SetTags"), std::string::npos);
}
