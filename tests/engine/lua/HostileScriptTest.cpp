// Scripts written to break the host: reaching host metatables, loading chunks, debugging, eating
// memory, never returning, and Lua errors that cross engine events on their way to a pcall.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "tests/engine/lua/LuaTestSupport.h"

namespace {

using engine::LogLevel;

struct Counter {
    int hits = 0;
};

// The state whose script is calling the host right now (set by the raw functions below).
lua_State* callingState = nullptr;

// A component whose creation raises a Lua error on the calling script's state, as a binding
// deep inside an instantiation would.
struct RefusesAwake : engine::Component {
    std::string TypeName() const override { return "Test.RefusesAwake"; }
    // luaL_error does not return: it leaves Awake() and the engine code that called it, on the way
    // to the script's pcall.
    void Awake() override { luaL_error(callingState, "awake refused"); }
};

engine::Task RefusingTask() {
    // The error is raised before the co_return, which is never reached but is what makes this
    // function a coroutine.
    luaL_error(callingState, "task refused");
    co_return;
}

class HostileScriptTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        Bind(*lua);
    }
    void TearDown() override {
        lua::ClearStopRequest();
        LuaTest::TearDown();
    }
    lua::Options Options() override {
        lua::Options o = lua::Options::Sandboxed();
        o.memoryLimit = 32u << 20;
        o.scriptTimeout = 0;  // the watchdog test sets its own; elsewhere a slow machine must not trip it
        return o;
    }
    static void Bind(lua::State& state) {
        lua::Class<Counter>(state, "Test.Counter").Constructor<>().Field("hits", &Counter::hits);
        lua::Namespace(state, "Host")
            .Raw("Spawn",
                 [](lua_State* L) -> int {
                     callingState = L;
                     engine::SceneObject::Create("spawned")->AddComponent<RefusesAwake>();
                     return 0;
                 })
            .Raw("StartTask",
                 [](lua_State* L) -> int {
                     callingState = L;
                     engine::StartTask(RefusingTask());
                     return 0;
                 })
            .Function("Each",
                      [](int count, std::function<void(int)> fn) {
                          for (int i = 0; i < count; ++i) fn(i);
                      })
            .Function("Now",
                      [] {  // wall-clock seconds, as the watchdog counts them
                          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
                      })
            .Raw("RequestStop", [](lua_State*) -> int {
                lua::RequestStop();
                return 0;
            });
    }
    bool Logged(const std::string& text) const {
        for (auto& l : log.Lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HostileScriptTest, HostMetatablesAreOutOfReach) {
    // With a name in place of the metatable, getmetatable(c).__gc indexes a string and yields nil,
    // so the call fails inside the pcall. A finaliser run by hand would free the value while c
    // still refers to it; the field access afterwards shows that c is still whole.
    Run(R"LUA(
        local c = Test.Counter()
        assert(getmetatable(c) == "Test.Counter", tostring(getmetatable(c)))
        assert(getmetatable(Test.Counter) == "Test.Counter")
        assert(getmetatable(engine.Time) == "engine.Time")
        -- The finaliser frees the host value: calling it by hand must be impossible.
        local ok, err = pcall(function() return getmetatable(c).__gc(c) end)
        assert(not ok, "no __gc to call")
        assert(not pcall(setmetatable, Test.Counter, nil), "class tables keep their metatable")
        assert(not pcall(setmetatable, c, {}), "host values keep theirs")
        c.hits = 3
        assert(c.hits == 3, "the value is intact")
        assert(engine.Vector3(1, 2, 3).y == 2, "class tables still construct")
    )LUA");
    // A finaliser runs with the watchdog's hook off and at any allocation: scripts get none.
    EXPECT_NE(Error("setmetatable({}, {__gc = function() while true do end end})")
                  .find("finalizers (__gc) are not available to scripts"),
              std::string::npos);
    // Ordinary metatables must keep working: just the __gc key is refused.
    Run("local t = setmetatable({}, {__index = {v = 1}}) assert(t.v == 1) collectgarbage()");
}

TEST_F(HostileScriptTest, LoadWithoutAnEnvironmentSeesTheGlobals) {
    // load must tell a missing fourth argument from an explicit nil. Missing means the normal
    // globals; nil is taken at its word, so looking up print in that chunk indexes a nil
    // environment and fails when the chunk runs, not when it loads.
    Run(R"LUA(
        assert(load("return type(print)")() == "function")
        assert(load("return type(print)", "named")() == "function")
        assert(load("return type(print)", "named", "t")() == "function")
        assert(load("return x", "env", "t", {x = 5})() == 5)
        local f = load("return print", "nilenv", "t", nil)
        assert(not pcall(f), "an explicit nil environment stays nil")
    )LUA");
}

TEST_F(HostileScriptTest, DebugOffersOnlyTraceback) {
    // require has to hand out the very same table, otherwise a script could get the full debug
    // library that way.
    Run(R"LUA(
        local ok, msg = xpcall(function() error("boom") end, debug.traceback)
        assert(not ok and msg:find("boom", 1, true) and msg:find("stack traceback", 1, true), msg)
        local names = {}
        for k in pairs(debug) do names[#names + 1] = k end
        assert(#names == 1 and names[1] == "traceback", table.concat(names, ","))
        assert(require("debug") == debug, "require gives the same restricted table")
    )LUA");
}

TEST_F(HostileScriptTest, MemoryLimitIsAScriptErrorAndTheStateGoesOn) {
    // Three ways to reach the limit: many strings of 1 MiB each kept in a table, one string that
    // doubles (2^25 bytes is already 32 MiB), and one table whose array keeps growing.
    for (const char* code : {
             "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1 << 20) .. i end",
             "local s = 'x' while true do s = s .. s end",
             "local t = {} for i = 1, 1e12 do t[i] = i end",
         }) {
        auto r = lua->Run(code, "hog");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_NE(r.error.find("not enough memory"), std::string::npos) << code << ": " << r.error;
        EXPECT_LE(lua->MemoryUsed(), lua->MemoryLimit());
        // The collection frees what the failed script left behind, and the small table then shows
        // that the state can allocate again.
        Run("collectgarbage() small = {1, 2, 3}");
    }
}

TEST_F(HostileScriptTest, WatchdogEndsCallsThatNeverReturn) {
    lua->SetScriptTimeout(0.2);
    // Each script dodges a simpler watchdog: a pcall or xpcall in a loop would swallow an error
    // raised just once, a coroutine runs on a Lua thread of its own, and a tail call loops forever
    // without growing the stack.
    for (const char* code : {
             "while true do end",
             "while true do pcall(function() while true do end end) end",
             "local co = coroutine.wrap(function() while true do end end) co()",
             "local function f() return f() end f()",
             "while true do xpcall(function() while true do end end, debug.traceback) end",
         }) {
        auto r = lua->Run(code, "spin");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_NE(r.error.find("script timed out"), std::string::npos) << code << ": " << r.error;
        Run("after = 1 + 1");  // the next call gets a fresh budget
    }
    // A callback the host keeps is watched the same way; the host gets control back.
    Run("Spin = function() while true do end end");
    lua::Ref spin = lua->GetGlobal("Spin");
    // The call returns normally although the script failed: the error goes to the log, which is
    // where the test looks for it.
    lua::LuaFunction<void>{spin}();
    EXPECT_TRUE(Logged("script timed out"));
}

TEST_F(HostileScriptTest, AHostLoopStopsCallingBackOnceTheWatchdogFired) {
    lua->SetScriptTimeout(0.2);
    auto r = lua->Run("calls = 0 Host.Each(100000, function() calls = calls + 1 while true do end end)", "each");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("script timed out"), std::string::npos) << r.error;
    int timeouts = 0;
    for (auto& l : log.Lines()) timeouts += l.text.find("script timed out") != std::string::npos;
    EXPECT_EQ(timeouts, 1) << "one callback timed out; the rest of the loop was skipped";
    EXPECT_EQ(Eval<int>("calls"), 1);
    // The next call from the host starts afresh: its callbacks run.
    Run("calls = 0 Host.Each(3, function() calls = calls + 1 end)");
    EXPECT_EQ(Eval<int>("calls"), 3);
}

// Twenty callbacks of one frame stage, each running a fifth of the watchdog's budget: the
// stage's calls share one budget, so the sixth is stopped with one log line and the rest of the
// stage is skipped; the next frame starts with a fresh budget.
TEST_F(HostileScriptTest, TheFrameLoopsCallbacksShareOneBudgetPerStage) {
    lua->SetScriptTimeout(0.5);
    const std::string spin = "local t = Host.Now() while Host.Now() - t < 0.1 do end ran = ran + 1";
    struct Case {
        const char* what;
        std::string setup;
        const char* cleanup;
    } cases[] = {
        {"timers", "for i = 1, 20 do engine.Timers.Register(0, function() " + spin + " end, nil, true) end",
         "engine.Timers.CancelAll()"},
        {"tween updates",
         "v = 0 for i = 1, 20 do engine.Tweens.To(function() return v end, function(x) v = x end, 1, 100)"
         ":SetId('spin'):OnUpdate(function() " + spin + " end) end",
         "engine.Tweens.Kill('spin')"},
        {"tasks",
         "ids = {} for i = 1, 20 do ids[i] = engine.StartTask(function() while true do " + spin +
             " coroutine.yield() end end) end",
         "for _, id in ipairs(ids) do engine.StopTask(id) end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("ran = 0 " + c.setup);
        Run("ran = 0");  // tasks take their first step when started, inside the call above
        log.Clear();
        Step(1, 0.02);
        int timeouts = 0;
        for (auto& l : log.Lines()) timeouts += l.text.find("script timed out") != std::string::npos;
        EXPECT_EQ(timeouts, 1) << "one callback timed out; the stage's other callbacks were skipped";
        int first = Eval<int>("ran");
        EXPECT_GE(first, 1);
        EXPECT_LT(first, 10) << "the callbacks of one stage did not share one budget";
        Run("ran = 0");
        Step(1, 0.02);
        EXPECT_GE(Eval<int>("ran"), 1) << "the next frame's stage has a fresh budget";
        Run(c.cleanup);
    }
}

TEST_F(HostileScriptTest, StopRequestEndsARunningScriptAtOnce) {
    // No watchdog (the fixture's default): only the stop request can end the loop.
    auto r = lua->Run("Host.RequestStop() while true do pcall(function() while true do end end) end", "stop");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("script stopped"), std::string::npos) << r.error;
    // The request is not used up by the script it ended. Without this line the next Run would be
    // stopped as well.
    lua::ClearStopRequest();
    Run("after = 1");
}

TEST_F(HostileScriptTest, LuaErrorsCrossEngineEventsToTheScriptsPcall) {
    // Both errors start inside engine code, in a component's Awake and in a task's body, and must
    // arrive as plain strings. The closing line counts true, 1 and 2, which would be off if the
    // unwinding had left the protected calls out of step.
    Run(R"LUA(
        local ok, err = pcall(Host.Spawn)
        assert(ok == false and type(err) == "string" and err:find("awake refused", 1, true), tostring(err))
        ok, err = pcall(Host.StartTask)
        assert(ok == false and type(err) == "string" and err:find("task refused", 1, true), tostring(err))
        -- The state is sound afterwards: protected calls report their own outcome.
        assert(select("#", pcall(function() return 1, 2 end)) == 3)
    )LUA");
    EXPECT_EQ(engine::Tasks().Count(), 0u) << "the failed task is ended";
}

}  // namespace

// Time settings a script can make: refused when they would stall the frame loop.
namespace {

class TimeSettingsTest : public luatest::LuaTest {};

TEST_F(TimeSettingsTest, UnsoundTimeSettingsAreRefused) {
    // Covers infinity, NaN (0/0), negative values and zero. 1e-300 is finite and positive but
    // still refused as a step length, since a single frame would need an enormous number of such
    // steps.
    for (const char* code : {"engine.Time.timeScale = math.huge", "engine.Time.timeScale = 0/0",
                             "engine.Time.timeScale = -1", "engine.Time.fixedDeltaTime = 1e-300",
                             "engine.Time.fixedDeltaTime = 0", "engine.Time.fixedDeltaTime = -0.02",
                             "engine.Time.fixedDeltaTime = math.huge"}) {
        auto r = lua->Run(code, "time");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_NE(r.error.find("must be a finite number"), std::string::npos) << code << ": " << r.error;
    }
    // A refused assignment leaves the earlier value in place, here the defaults.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02);
    // A time scale of 0 is valid, unlike a fixed step of 0: it makes game time stand still, while
    // a zero step could never use up a frame's time.
    Run("engine.Time.timeScale = 0 engine.Time.timeScale = 2 engine.Time.fixedDeltaTime = 0.01");
    EXPECT_EQ(engine::Time::TimeScale(), 2.0);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.01);
}

struct FixedCounter : engine::Component {
    std::string TypeName() const override { return "Test.FixedCounter"; }
    void FixedUpdate() override { ++steps; }
    int64_t steps = 0;
};

TEST_F(TimeSettingsTest, AFrameRunsAtMostMaximumDeltaTimeOfFixedSteps) {
    auto* counter = engine::SceneObject::Create("c")->AddComponent<FixedCounter>();
    Run("engine.Time.timeScale = 1e300");
    // One frame of 0.1 s, which the scale turns into about 1e299 s of game time. 0.3333 / 0.02 is
    // 16.67, so 16 whole steps fit.
    Step(1, 0.1);
    // maximumDeltaTime (1/3 s) of 0.02 s steps: 16 steps, the rest of the huge game delta dropped.
    EXPECT_EQ(counter->steps, 16);
    counter->steps = 0;
    Run("engine.Time.timeScale = 1");
    Step(1, 0.05);
    // 0.05 s holds two steps of 0.02, and a remainder shorter than one step may add a third: less
    // than 0.07 s in total. Any more would mean that dropped time had come back.
    EXPECT_LE(counter->steps, 3) << "no backlog carried over from the capped frame";
}

}  // namespace
