// Engine objects through weak handles, the bound engine facilities, and Lua callbacks kept by
// the host.
#include "engine/core/Folders.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "tests/engine/lua/LuaTestSupport.h"

namespace {

using engine::LogLevel;

// Plays the part of host code that keeps a Lua callback: the functions bound in SetUp store into
// these statics, and the test bodies then call them from C++. Static members outlive a test, so
// TearDown has to empty them or a callback made for one test's state would still be set in the
// next.
struct Holder {
    static inline std::function<void(std::string)> onText;
    static inline std::function<double(double, double)> combine;
};

// Nothing here binds this type to Lua, so the script finds it through its TypeName: the full
// "Test.Tag" and the part after the dot, "Tag", both work.
struct Tag : engine::Component {
    std::string TypeName() const override { return "Test.Tag"; }
};

class ObjectTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        // The state is created by LuaTest::SetUp, so the Host table can be bound only after that
        // call.
        lua::Namespace(*lua, "Host")
            .Function("SetOnText", [](std::function<void(std::string)> f) { Holder::onText = std::move(f); })
            .Function("SetCombine", [](std::function<double(double, double)> f) { Holder::combine = std::move(f); });
    }
    // The callbacks are released while the state they refer to is still open; LuaTest::TearDown
    // closes it.
    void TearDown() override {
        Holder::onText = nullptr;
        Holder::combine = nullptr;
        LuaTest::TearDown();
    }
};

TEST_F(ObjectTest, SceneObjectsTreeComponentsAndTransforms) {
    auto* root = engine::SceneObject::Create("root");
    auto* child = engine::SceneObject::Create("child", root);
    child->AddComponent<engine::Image>();
    child->AddComponent<Tag>();
    // GetChild counts from 0 and the children table from 1. The root at (1, 2, 3) plus the local
    // offset (1, 0, 0) puts the child at (2, 2, 3). Turning the root 90 degrees about z swings
    // that offset to (0, 1, 0), so the child's y becomes 2 + 1 = 3, compared with a tolerance
    // because the rotation is not exact in floating point.
    Run(R"LUA(
        local root = engine.SceneObject.Find("root")
        assert(root.name == "root" and root.childCount == 1)
        local child = root:Find("child")
        assert(child == root:GetChild(0) and child == root.children[1])
        assert(rawequal(child, root:FindChild("child")))       -- one userdata per object
        assert(child.parent == root and child.transform == child)
        local img = child:GetComponent("engine.Image")
        assert(img ~= nil and img == child:GetComponent("Image"))
        assert(img.gameObject == child and img.enabled)
        img.alpha = 0.5
        img.color = engine.Color(1, 0, 0)
        assert(child:GetComponent("Test.Tag").typeName == "Test.Tag")
        assert(#child:GetComponents("Tag") == 1 and child:GetComponent("Nothing") == nil)
        child:SetActive(false)
        assert(not child.activeSelf and not child.activeInHierarchy)
        root.position = engine.Vector3(1, 2, 3)
        child.localPosition = engine.Vector3(1, 0, 0)
        assert(child.position == engine.Vector3(2, 2, 3))
        root.eulerAngles = engine.Vector3(0, 0, 90)
        assert(math.abs(child.position.y - 3) < 1e-5)
        root.localScale = engine.Vector3(2, 2, 2)
        assert(child.lossyScale == engine.Vector3(2, 2, 2))
        local made = engine.SceneObject("made", root)
        assert(made.parent == root and root.childCount == 2)
        local copy = child:Clone()
        assert(copy.name == "child(Clone)" and copy:GetComponent("Image") ~= nil)
        assert(tostring(root) == "root (engine.SceneObject)")
    )LUA");
    // Read back in C++ to show that the script's writes reached the component itself and not a
    // copy.
    auto* img = child->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(img->GetAlpha(), 0.5f);
    EXPECT_EQ(img->GetColor(), engine::Color(1, 0, 0));
    EXPECT_FALSE(child->ActiveSelf());
}

TEST_F(ObjectTest, DestroyedObjectsGiveClearErrorsNeverCrashes) {
    engine::SceneObject::Create("doomed");
    // The handle is a global because every Run is a chunk of its own; a local would be gone before
    // the checks below.
    Run(R"LUA(
        doomed = engine.SceneObject.Find("doomed")
        assert(not engine.IsNull(doomed))
        doomed:Destroy()
    )LUA");
    // A frame passes before the checks, so they hold whether the object goes at once or at the end
    // of the frame.
    Step();
    EXPECT_TRUE(lua->Run("assert(engine.IsNull(doomed) and engine.IsNull(nil))", "t").ok);
    // Whole messages are compared. "test:1:" is the chunk name that Error() passes to the state
    // plus the line in the snippet, and Error() cuts off whatever follows the first line.
    EXPECT_EQ(Error("return doomed.name"), "test:1: attempt to read 'name' of a destroyed engine.SceneObject");
    EXPECT_EQ(Error("doomed.name = 'x'"), "test:1: attempt to set 'name' of a destroyed engine.SceneObject");
    EXPECT_EQ(Error("doomed:Find('x')"),
              "test:1: attempt to call 'engine.SceneObject:Find' on a destroyed engine.SceneObject");
    EXPECT_EQ(Error("engine.Object.Destroy(doomed)"),
              "test:1: bad argument #1 to 'engine.Object.Destroy' (engine.SceneObject has been destroyed)");
    Run("assert(tostring(doomed) == 'destroyed engine.SceneObject')");
}

TEST_F(ObjectTest, AnObjectAndItsComponentsShowTheObjectsName) {
    Run(R"LUA(
        local o = engine.SceneObject("Hero")
        assert(tostring(o) == "Hero (engine.SceneObject)", tostring(o))
        local rt = o:AddComponent("engine.RectTransform")
        assert(tostring(rt) == "Hero (engine.RectTransform)", tostring(rt))
    )LUA");
}

TEST_F(ObjectTest, TimeApplicationFoldersScenesAndLog) {
    // Three frames run before the script, which is why it can expect a frameCount of 3.
    Step(3, 0.5);
    Run(R"LUA(
        assert(engine.Time.frameCount == 3)
        assert(engine.Time.unscaledTime > 0)
        engine.Time.timeScale = 0.5
        engine.Application.targetFrameRate = 60
        assert(engine.Folders.persistent:find("persistent") ~= nil)
        local s = engine.SceneManager.CreateScene("extra")
        assert(engine.SceneManager.SetActiveScene(s))
        assert(engine.SceneManager.GetActiveScene() == s and s.name == "extra")
        engine.Log.Warning("careful", 1, true)
        print("printed", nil)
    )LUA");
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 0.5);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    // Log.Warning joins its arguments with spaces, while print joins them with tabs and logs at
    // Info level.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "careful 1 true"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "printed\tnil"));
    EXPECT_EQ(Error("engine.Time.frameCount = 1"), "test:1: property 'frameCount' of engine.Time is read-only");
}

TEST_F(ObjectTest, HostCallsALuaCallbackItKeeps) {
    Run(R"LUA(
        got = {}
        Host.SetOnText(function(s) got[#got + 1] = s end)
        Host.SetCombine(function(a, b) return a * b end)
    )LUA");
    // The length is given because a string built from the bare literal would end at the NUL. The
    // byte has to survive the trip into Lua.
    Holder::onText(std::string("x\0y", 3));
    EXPECT_DOUBLE_EQ(Holder::combine(3, 4), 12);
    Run("assert(#got == 1 and got[1] == 'x\\0y')");
}

TEST_F(ObjectTest, CallbackErrorsAreLoggedWithTracebackAndDoNotUnwind) {
    Run(R"LUA(
        local function inner() error("bad thing") end
        Host.SetOnText(function(s) inner() end)
        Host.SetCombine(function() return "not a number" end)
    )LUA");
    Holder::onText("x");  // returns normally
    // An ASSERT, since the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.text.rfind("lua callback failed: test:2: bad thing\nstack traceback:", 0), 0u) << line.text;
    EXPECT_NE(line.text.find("in upvalue 'inner'"), std::string::npos) << line.text;
    // A result that cannot be converted gives the caller a zero value and a log line; no exception
    // or Lua error reaches the host.
    EXPECT_DOUBLE_EQ(Holder::combine(1, 2), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lua callback returned string, expected number"));
}

TEST_F(ObjectTest, CallbackReferenceLivesExactlyAsLongAsTheHostKeepsIt) {
    // The probe table has weak values, so it does not keep f alive itself. Once the chunk ends and
    // its local is gone, the host's reference is what holds the function.
    Run(R"LUA(
        probe = setmetatable({}, {__mode = "v"})
        local f = function() end
        probe[1] = f
        Host.SetOnText(f)
    )LUA");
    auto copy = Holder::onText;
    Run("collectgarbage(); collectgarbage(); assert(probe[1] ~= nil)");
    Holder::onText = nullptr;
    Run("collectgarbage(); collectgarbage(); assert(probe[1] ~= nil)");  // the copy still holds it
    copy = nullptr;
    Run("collectgarbage(); collectgarbage(); assert(probe[1] == nil)");
}

TEST_F(ObjectTest, CallbackAfterTheStateClosedDoesNothing) {
    Run("Host.SetCombine(function(a, b) return a + b end)");
    // Two holders, this copy and Holder::combine, are left when the state closes. The call then
    // yields 0 where an open state would give 3.
    auto f = Holder::combine;
    lua.reset();
    EXPECT_DOUBLE_EQ(f(1, 2), 0);
    f = nullptr;  // releasing after close is harmless too
}

TEST_F(ObjectTest, HostFunctionReturnedToLuaIsCallable) {
    // Naming "Host" again adds to the existing table: SetCombine from SetUp is still used below.
    lua::Namespace(*lua, "Host").Function("Adder", [](int k) {
        return std::function<int(int)>([k](int x) { return x + k; });
    });
    Run("local add5 = Host.Adder(5); assert(add5(1) == 6); Host.SetCombine(add5)");
    // The callback passes two doubles to a host function taking one int: 2.0 arrives as 2, the
    // extra 0 is ignored, and 2 + 5 = 7.
    EXPECT_DOUBLE_EQ(Holder::combine(2, 0), 7);
}

}  // namespace
