// Lua coroutines as per-frame tasks, stepped with the fixture's frames.
#include "engine/core/SceneObject.h"
#include "tests/engine/lua/LuaTestSupport.h"

namespace {

// A host wait condition: keeps waiting until released.
struct Gate : lua::WaitCondition {
    // Scripts write this through the "open" field bound in SetUp. KeepWaiting returns its
    // negation, so a gate that nobody touched holds its task back, and setting it to true lets the
    // next poll through.
    bool open = false;
    bool KeepWaiting() override { return !open; }
};

class LuaTaskTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        // LuaTest::SetUp has to come first, because it creates the state that this class is bound
        // into.
        lua::Class<Gate>(*lua, "Test.Gate").Constructor<>().Field("open", &Gate::open);
        // The Lua scripts in this fixture record progress through the global mark, which appends
        // at #marks + 1. The order of the entries is therefore the order in which task code ran.
        Run("marks = {}; function mark(m) marks[#marks + 1] = m end");
    }
    // Joins the recorded marks with commas, for example "a,o,c", so one comparison checks both
    // which steps ran and their order. It leaves the Lua stack as it found it, which lets a test
    // call it between steps and inside StepUntil predicates.
    std::string Marks() {
        lua->PushGlobal("marks");
        std::string out;
        lua_State* L = lua->L();
        for (lua_Integer i = 1; i <= static_cast<lua_Integer>(lua_rawlen(L, -1)); ++i) {
            // Each element sits above the table only until the pop below, so index -1 means the
            // table again when the loop condition and the next rawgeti use it.
            lua_rawgeti(L, -1, i);
            // lua_tostring gives null for anything but a string or number, and std::string must
            // not be built from null, so marks may hold only those two types.
            out += (out.empty() ? "" : ",") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return out;
    }
};

TEST_F(LuaTaskTest, YieldsWaitFramesAndSeconds) {
    Run(R"LUA(
        engine.StartTask(function()
            mark("start")
            coroutine.yield(nil)
            mark("frame1")
            coroutine.yield()
            mark("frame2")
            coroutine.yield(engine.WaitForSeconds(1))
            mark("game1s")
            coroutine.yield(engine.WaitForSecondsRealtime(1))
            mark("real1s")
        end)
    )LUA");
    EXPECT_EQ(Marks(), "start");  // runs at once to its first yield
    Step(1, 0.25);
    EXPECT_EQ(Marks(), "start,frame1");
    Step(1, 0.25);
    EXPECT_EQ(Marks(), "start,frame1,frame2");
    // The scale changes after WaitForSeconds(1) has begun, so the frames below count at half their
    // length towards that wait.
    engine::Time::SetTimeScale(0.5);
    Step(7, 0.25);  // 0.875 s of game time
    EXPECT_EQ(Marks(), "start,frame1,frame2");
    // The eighth frame brings the game time waited to 8 * 0.25 * 0.5 = 1.0 s, which ends the wait.
    Step(1, 0.25);
    EXPECT_EQ(Marks(), "start,frame1,frame2,game1s");
    Step(3, 0.25);  // 0.75 s of unscaled time
    EXPECT_EQ(Marks(), "start,frame1,frame2,game1s");
    // The fourth frame makes 4 * 0.25 = 1.0 s. The time scale is still 0.5, so a wait on game time
    // would stand at only 0.5 s here.
    Step(1, 0.25);
    EXPECT_EQ(Marks(), "start,frame1,frame2,game1s,real1s");
    EXPECT_EQ(engine::Tasks().Count(), 0u);
}

// One task passes through every kind of wait in turn. Between the waits the test changes a
// condition with Run and then steps, since the waiting task is resumed by a frame and not by the
// change itself.
TEST_F(LuaTaskTest, WaitsOnPredicatesHostConditionsOperationsAndSubTasks) {
    Run(R"LUA(
        flag = false
        gate = Test.Gate()
        engine.StartTask(function()
            coroutine.yield(engine.WaitUntil(function() return flag end))
            mark("until")
            coroutine.yield(gate)
            mark("gate")
            local op = engine.SceneManager.LoadSceneAsync("next")
            coroutine.yield(op)
            mark("loaded:" .. tostring(op.isDone))
            coroutine.yield(coroutine.create(function()
                mark("sub")
                coroutine.yield()
                mark("sub2")
            end))
            mark("after sub")
        end)
    )LUA");
    Step(3);
    EXPECT_EQ(Marks(), "");
    Run("flag = true");
    Step();
    EXPECT_EQ(Marks(), "until");
    Step(2);
    EXPECT_EQ(Marks(), "until");
    Run("gate.open = true");
    Step();
    EXPECT_EQ(Marks(), "until,gate");
    // The number of frames a scene load takes is not fixed here, so the test steps until the mark
    // appears, at most 10 frames.
    ASSERT_TRUE(StepUntil([&] { return Marks().find("loaded") != std::string::npos; }, 10));
    // The sub-task's first mark is already there: a yielded coroutine starts in the same frame and
    // runs to its own first yield, while the outer task waits for it to finish.
    EXPECT_EQ(Marks(), "until,gate,loaded:true,sub");
    EXPECT_EQ(engine::Scenes().GetActiveScene()->GetName(), "next");
    ASSERT_TRUE(StepUntil([&] { return Marks().find("after sub") != std::string::npos; }, 5));
    EXPECT_EQ(Marks(), "until,gate,loaded:true,sub,sub2,after sub");
}

// Both tickers loop forever, so only a stop can end them: idA through engine.StopTask, the other
// through the death of its owner. The function started from C++ ends by itself after its second
// mark.
TEST_F(LuaTaskTest, StopFromLuaOrCppAndWithTheOwner) {
    auto* owner = engine::SceneObject::Create("owner");
    Run(R"LUA(
        local function ticker(name) return function() while true do mark(name); coroutine.yield() end end end
        idA = engine.StartTask(ticker("a"))
        engine.StartTask(ticker("o"), engine.SceneObject.Find("owner"))
        function cppTask() mark("c"); coroutine.yield(); mark("c2") end
    )LUA");
    // The id was kept in a Lua global so that C++ can read it here and use it again at the end of
    // the test.
    lua->PushGlobal("idA");
    auto idA = static_cast<engine::TaskId>(lua_tointeger(lua->L(), -1));
    lua_pop(lua->L(), 1);
    auto idC = lua::StartLuaTask(lua->GetGlobal("cppTask"));
    EXPECT_NE(idC, 0u);
    EXPECT_EQ(Marks(), "a,o,c");
    Step();
    EXPECT_EQ(Marks(), "a,o,c,a,o,c2");
    Run("engine.StopTask(idA)");
    Step();
    // Only "o" was added: "a" was stopped before the frame, and the C++ task had finished one
    // frame earlier with "c2".
    EXPECT_EQ(Marks(), "a,o,c,a,o,c2,o");
    engine::Destroy(owner);  // deleted at the end of this frame: the task stops with it
    Step(3);
    // Three frames add a single "o". The owner is still alive when the first of them runs its
    // tasks, and gone for the other two.
    EXPECT_EQ(Marks(), "a,o,c,a,o,c2,o,o");
    EXPECT_EQ(engine::Tasks().Count(), 0u);
    lua::StopLuaTask(idA);  // stopping an ended task is harmless
}

// The yield puts the failure into a later frame, where no Lua caller is left to catch it, so the
// log is the only place it can show up.
TEST_F(LuaTaskTest, ErrorInATaskIsLoggedWithItsTraceback) {
    Run(R"LUA(
        local function fail() error("task broke") end
        engine.StartTask(function() coroutine.yield(); fail() end)
    )LUA");
    Step();
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& text = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // rfind with position 0 tests for a prefix. The line number is 2 because the raw string begins
    // with a line break, which makes the first line of the chunk empty.
    EXPECT_EQ(text.rfind("lua task failed: test:2: task broke\nstack traceback:", 0), 0u) << text;
    EXPECT_NE(text.find("fail"), std::string::npos) << text;
    EXPECT_EQ(engine::Tasks().Count(), 0u);
}

TEST_F(LuaTaskTest, TaskOutlivingItsStateEndsQuietly) {
    Run("engine.StartTask(function() while true do coroutine.yield() end end)");
    // Closes the state while the engine still lists the task. TearDown resets the same pointer
    // again, which does nothing on an empty unique_ptr.
    lua.reset();
    Step(2);
    EXPECT_EQ(engine::Tasks().Count(), 0u);
}

}  // namespace
