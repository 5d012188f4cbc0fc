// The stack check of bound calls: results that need more room than a C function is given get it,
// and in the checked build (the sanitizer build) a binding that leaves the stack unbalanced or
// claims more results than it pushed ends the program with a line naming it.
#include <tuple>

#include "tests/engine/lua/LuaTestSupport.h"

namespace {
// A value whose conversion pushes two values but counts as one result: a faulty binding.
struct TwoSlots {};
// A value whose reading leaves a value behind on the stack: a faulty setter.
struct LeavesASlot {};
struct Holder {
    void Set(LeavesASlot) {}
    int Get() const { return 0; }
};
}  // namespace

template <>
struct engine::lua::Stack<LeavesASlot> {
    static LeavesASlot Get(lua_State* L, int) {
        lua_pushboolean(L, 1);
        return {};
    }
    static int Score(lua_State*, int) { return 1; }
    static std::string Type() { return "any"; }
    static void Push(lua_State* L, const LeavesASlot&) { lua_pushnil(L); }
};

template <>
struct engine::lua::Stack<TwoSlots> {
    static TwoSlots Get(lua_State*, int) { return {}; }
    static int Score(lua_State*, int) { return 1; }
    static std::string Type() { return "integer"; }
    static void Push(lua_State* L, const TwoSlots&) {
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
    }
};

namespace {

using Many = std::tuple<int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                        int, int, int, int, int, int, int, int, int, int, int>;

class StackCheckTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        lua::Namespace(*lua, "Check")
            .Function("Many", [](int base) {
                return Many{base,      base + 1,  base + 2,  base + 3,  base + 4,  base + 5,  base + 6,  base + 7,
                            base + 8,  base + 9,  base + 10, base + 11, base + 12, base + 13, base + 14, base + 15,
                            base + 16, base + 17, base + 18, base + 19, base + 20, base + 21, base + 22, base + 23,
                            base + 24, base + 25, base + 26, base + 27, base + 28, base + 29};
            })
            .Function("Unbalanced", [] { return TwoSlots{}; })
            .Raw("Overclaims", [](lua_State* L) -> int {
                lua_pushinteger(L, 1);
                return 5;
            });
        lua::Class<Holder>(*lua, "Check.Holder")
            .Constructor<>()
            .Property("slot", [](const Holder& h) { return h.Get(); }, [](Holder& h, LeavesASlot v) { h.Set(v); });
    }
};

TEST_F(StackCheckTest, ManyResultsGetTheirRoomEvenDeepInARecursion) {
    // Thirty results from inside a deep Lua recursion: the room is asked for, not assumed.
    Run(R"(
        local function deep(n)
            if n == 0 then return select('#', Check.Many(7)), select(30, Check.Many(7)) end
            return deep(n - 1)
        end
        count, last = deep(150)
        local t = {Check.Many(1)}
        sum = 0 for _, v in ipairs(t) do sum = sum + v end
    )");
    EXPECT_EQ(Eval<int>("count"), 30);
    EXPECT_EQ(Eval<int>("last"), 36);
    EXPECT_EQ(Eval<int>("sum"), 465);
}

TEST_F(StackCheckTest, AFaultyBindingEndsTheCheckedBuildLoudly) {
    if (!MARROWBY_LUA_STACK_CHECK) GTEST_SKIP() << "the stack check is built into the sanitizer build only";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"Check.Unbalanced()", "bound function 'Check.Unbalanced' left the stack unbalanced"},
        {"Check.Overclaims()", "bound function 'Check.Overclaims' returned more results than the stack holds"},
        {"Check.Holder().slot = 1", "bound function 'Check.Holder.slot' left the stack unbalanced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_DEATH((void)lua->Run(c.code, "faulty"), c.message);
    }
}

}  // namespace
