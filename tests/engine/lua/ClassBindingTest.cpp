// Host classes in Lua: statics, constructors, methods, properties, enums, inheritance,
// overloads, output arguments, value conversions and the errors scripts get.
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

#include "tests/engine/lua/LuaTestSupport.h"

namespace {

// The public value is what Add, Get and the Lua property all work on, so a change made through one
// must show through the others.
struct Counter {
    explicit Counter(int start = 0) : value(start) {}
    int value = 0;
    std::string label = "counter";
    int Add(int n) { return value += n; }
    int Get() const { return value; }
    static int Twice(int n) { return 2 * n; }
    // No constructor counts here: the variable is written only by scripts and by SetUp, to show
    // that a static field in Lua reaches the C++ variable itself.
    static inline int created = 0;
};

// Describe is not virtual but calls the virtual Kind, so it gives "a square" only when Lua hands
// over the real derived object and not a sliced copy of its base.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
    std::string Describe() const { return "a " + Kind(); }
    int sides = 0;
};
struct Square : Shape {
    Square() { sides = 4; }
    std::string Kind() const override { return "square"; }
    double Area(double side) const { return side * side; }
};

// Each overload returns a name for its own parameter list, so a test can read from the result
// which one was called.
std::string Pick(int) { return "int"; }
std::string Pick(double) { return "double"; }
std::string Pick(const std::string&) { return "string"; }
std::string Pick(engine::Vector3) { return "vector"; }
std::string Pick(int, int) { return "two ints"; }

// The two reference parameters come back to Lua as results after the bool: "42px" gives true, 42
// and "px", since stoi used 2 characters. Text without a leading number, or with one too large for
// an int, makes stoi throw; that becomes false, with neither output written.
bool TryParse(const std::string& text, int& out, std::string& rest) {
    size_t used = 0;
    try {
        out = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    rest = text.substr(used);
    return true;
}

// Registers everything the scripts below call on whichever state it is given, so it serves both
// the fixture's state and a module opener. Shape is bound before Square names it as its base.
void Bind(lua::State& s) {
    lua::Class<Counter>(s, "Marrowby.Net.Simple.Counter")
        .Constructor<int>()
        .Function("Twice", &Counter::Twice)
        .StaticField("created", &Counter::created)
        .Method("Add", &Counter::Add)
        .Method("Get", &Counter::Get)
        .Field("value", &Counter::value)
        .ReadOnlyField("label", &Counter::label)
        .Enum("Mode", {{"Up", 1}, {"Down", 2}});
    lua::Class<Shape>(s, "QEN.Shape")
        .Method("Kind", &Shape::Kind)
        .Method("Describe", &Shape::Describe)
        .Field("sides", &Shape::sides);
    // Kind, Describe and sides are not bound again here: a Square must find them through its base.
    // SidesOf takes a Shape, so passing a Square also tests the conversion of an argument to its
    // base.
    lua::Class<Square, Shape>(s, "QEN.Square")
        .Constructor<>()
        .Method("Area", &Square::Area)
        .Function("SidesOf", [](const Shape& shape) { return shape.sides; });
    // The casts are needed because &Pick alone is ambiguous in C++. Binding all five under one Lua
    // name leaves the choice to the arguments of each call.
    lua::Namespace(s, "T")
        .Function("Pick", static_cast<std::string (*)(int)>(&Pick))
        .Function("Pick", static_cast<std::string (*)(double)>(&Pick))
        .Function("Pick", static_cast<std::string (*)(const std::string&)>(&Pick))
        .Function("Pick", static_cast<std::string (*)(engine::Vector3)>(&Pick))
        .Function("Pick", static_cast<std::string (*)(int, int)>(&Pick))
        .Function("TryParse", &TryParse)
        .Function("Throw", [](std::string msg) -> int { throw std::runtime_error(msg); })
        .Function("Echo", [](std::string s) { return s; })
        .Function("Bytes", [](std::vector<uint8_t> b) { return std::make_tuple(b.size(), b); })
        .Function("Inc64", [](int64_t v) { return v + 1; })
        .Function("Int32", [](int32_t v) { return v; })
        .Function("Sum", [](std::vector<double> v) {
            double t = 0;
            for (double x : v) t += x;
            return t;
        })
        .Function("Keys", [](std::map<std::string, int> m) {
            // The map parameter is walked in key order, so the list is sorted however Lua stored
            // the table: {b = 2, a = 1} gives "a=1", "b=2".
            std::vector<std::string> k;
            for (auto& [key, v] : m) k.push_back(key + "=" + std::to_string(v));
            return k;
        })
        .Function("JsonText", [](nlohmann::json j) { return j.dump(); })
        .Function("ParseJson", [](std::string text) { return nlohmann::json::parse(text); })
        .Function("Optional", [](std::optional<int> v) { return v.value_or(-1); })
        .Constant("VERSION", std::string("1.2"));
}

class ClassBindingTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        Bind(*lua);
        // This is a C++ static, so a fresh Lua state does not reset it; without this line the 7
        // written by one test would still be there in the next.
        Counter::created = 0;
    }
};

TEST_F(ClassBindingTest, StaticsConstructorsMethodsAndProperties) {
    // A counter made with 5 gives 8 after Add(3). Setting c.value to 10 and reading 10 from Get
    // shows that the property is the object's own field. Reading an unknown name gives nil,
    // whereas writing one is an error, as the error cases below show.
    Run(R"LUA(
        local C = Marrowby.Net.Simple.Counter
        assert(C.Twice(21) == 42)
        local c = C(5)
        assert(c:Add(3) == 8 and c:Get() == 8)
        c.value = 10
        assert(c.value == 10 and c:Get() == 10)
        assert(c.label == "counter")
        assert(C.Mode.Up == 1 and C.Mode.Down == 2)
        C.created = 7
        assert(C.created == 7)
        assert(T.VERSION == "1.2")
        assert(c.missing == nil)
    )LUA");
    EXPECT_EQ(Counter::created, 7);
}

TEST_F(ClassBindingTest, DerivedObjectAnswersBaseMembers) {
    Run(R"LUA(
        local sq = QEN.Square()
        assert(sq:Area(3) == 9)
        assert(sq:Kind() == "square")            -- base method, virtual dispatch
        assert(sq:Describe() == "a square")
        assert(sq.sides == 4)                    -- base field
        sq.sides = 5
        assert(QEN.Square.SidesOf(sq) == 5)      -- derived passed where the base is expected
    )LUA");
}

TEST_F(ClassBindingTest, OverloadChosenByLuaArgumentTypes) {
    struct Case {
        const char* args;
        const char* expected;
    } cases[] = {
        {"3", "int"}, {"3.5", "double"}, {"'x'", "string"}, {"engine.Vector3(1, 2, 3)", "vector"}, {"1, 2", "two ints"},
    };
    // 3 and 3.5 are both Lua numbers, so it is the integer or float subtype that separates the int
    // overload from the double one. "1, 2" is told apart by its argument count.
    for (const auto& c : cases)
        EXPECT_EQ(Eval<std::string>(std::string("T.Pick(") + c.args + ")"), c.expected) << c.args;
    EXPECT_EQ(Error("T.Pick(true)"), "test:1: no overload of 'T.Pick' takes (boolean)");
}

TEST_F(ClassBindingTest, OutputArgumentsComeBackAsExtraResults) {
    Run(R"LUA(
        local ok, n, rest = T.TryParse("42px")
        assert(ok == true and n == 42 and rest == "px", tostring(n))
        local bad = T.TryParse("zz")
        assert(bad == false)
    )LUA");
}

TEST_F(ClassBindingTest, ErrorsNameTheFunctionAndArgument) {
    // Whole messages are compared, so the position prefix, the wording and the argument number are
    // all fixed. Self is not counted: c:Add({}) blames argument #1. c.Add(2) puts 2 in the place
    // of self and gets the bad self message instead. 2^40 // 1 is a float with a whole value, so
    // it passes the integer test and fails on the 32-bit range, unlike 1.5.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"Marrowby.Net.Simple.Counter.Twice('x')",
         "test:1: bad argument #1 to 'Marrowby.Net.Simple.Counter.Twice' (integer expected, got string)"},
        {"Marrowby.Net.Simple.Counter.Twice(1.5)",
         "test:1: bad argument #1 to 'Marrowby.Net.Simple.Counter.Twice' (number has no integer representation)"},
        {"local c = Marrowby.Net.Simple.Counter(1); c:Add({})",
         "test:1: bad argument #1 to 'Marrowby.Net.Simple.Counter:Add' (integer expected, got table)"},
        {"local c = Marrowby.Net.Simple.Counter(1); c.Add(2)",
         "test:1: calling 'Marrowby.Net.Simple.Counter:Add' on bad self (Marrowby.Net.Simple.Counter expected, got integer)"},
        {"Marrowby.Net.Simple.Counter('a')",
         "test:1: bad argument #1 to 'Marrowby.Net.Simple.Counter' (integer expected, got string)"},
        {"QEN.Square.SidesOf(Marrowby.Net.Simple.Counter(1))",
         "test:1: bad argument #1 to 'QEN.Square.SidesOf' (QEN.Shape expected, got Marrowby.Net.Simple.Counter)"},
        {"local c = Marrowby.Net.Simple.Counter(1); c.label = 'x'",
         "test:1: property 'label' of Marrowby.Net.Simple.Counter is read-only"},
        {"local c = Marrowby.Net.Simple.Counter(1); c.value = 'x'",
         "test:1: bad value for 'Marrowby.Net.Simple.Counter.value' (integer expected, got string)"},
        {"local c = Marrowby.Net.Simple.Counter(1); c.nothing = 1",
         "test:1: Marrowby.Net.Simple.Counter has no property 'nothing'"},
        {"T.Int32(2^40 // 1)", "test:1: bad argument #1 to 'T.Int32' (integer out of range)"},
        {"T.Sum({1, 'x'})", "test:1: bad argument #1 to 'T.Sum' (element 2: number expected, got string)"},
        // A C++ exception becomes a Lua error with exactly its message.
        {"T.Throw('boom from host')", "boom from host"},
    };
    for (const auto& c : cases) EXPECT_EQ(Error(c.code), c.message) << c.code;
    // The exception's message can be caught by the script like any error.
    Run("local ok, e = pcall(T.Throw, 'x y'); assert(not ok and e == 'x y')");
}

TEST_F(ClassBindingTest, StringsAreByteExactAndIntegersKeep64Bits) {
    // The C++ literal is raw, so Lua reads the escapes: s holds the six bytes a, 0, b, 0, 255, c,
    // and a conversion that stopped at a zero byte would return only "a". 9007199254740993 is 2^53
    // + 1, which a double cannot hold, so a trip through one would lose the last unit.
    Run(R"LUA(
        local s = "a\0b\0\255c"
        assert(T.Echo(s) == s and #T.Echo(s) == 6)
        local n, b = T.Bytes("\0\1\2")
        assert(n == 3 and b == "\0\1\2")
        assert(T.Inc64(9007199254740993) == 9007199254740994)     -- beyond doubles' exact range
        assert(math.type(T.Inc64(1)) == "integer")
        assert(T.Inc64(math.maxinteger - 1) == math.maxinteger)
        assert(T.Echo(12) == "12")                                 -- numbers convert to text
    )LUA");
    // 2^62 + 1 must also survive the way back from Lua to C++, which a double would round to 2^62.
    EXPECT_EQ(Eval<int64_t>("T.Inc64(4611686018427387904)"), 4611686018427387905LL);
}

TEST_F(ClassBindingTest, ListsMapsAndJson) {
    // An empty table could be a list or an object; it is written as a list. JsonNull stands for
    // null because a Lua table cannot store nil: the fourth element of the list would simply be
    // absent. Calling Optional with no argument gives an empty optional, hence -1.
    Run(R"LUA(
        assert(T.Sum({1, 2, 3.5}) == 6.5)
        local k = T.Keys({b = 2, a = 1})
        assert(k[1] == "a=1" and k[2] == "b=2")
        assert(T.JsonText({1, 2, {x = true}}) == '[1,2,{"x":true}]')
        assert(T.JsonText({}) == '[]')
        assert(T.JsonText({a = engine.JsonNull}) == '{"a":null}')
        local j = T.ParseJson('{"list":[1,2.5,"s",null],"n":9007199254740993}')
        assert(j.list[2] == 2.5 and j.list[3] == "s" and j.list[4] == engine.JsonNull)
        assert(j.n == 9007199254740993 and math.type(j.n) == "integer")
        assert(T.Optional() == -1 and T.Optional(4) == 4)
    )LUA");
    // A table that holds itself has no end, so the conversion must stop at a depth limit and raise
    // an error instead of recursing until the stack runs out.
    auto err = Error("local t = {}; t.self = t; T.JsonText(t)");
    EXPECT_NE(err.find("nested too deeply"), std::string::npos) << err;
}

TEST_F(ClassBindingTest, MathValuesHaveArithmeticAndFields) {
    // The dot product is 4 + 10 + 18 = 32. A turn of 90 degrees about y takes (1, 0, 0) to (0, 0,
    // -1), so r.z + 1 is near zero and is compared with a tolerance. Scaling a colour scales its
    // alpha too: the default 1 becomes 0.5.
    Run(R"LUA(
        local V = engine.Vector3
        local a, b = V(1, 2, 3), V(4, 5, 6)
        local c = a + b
        assert(c.x == 5 and c.y == 7 and c.z == 9)
        assert(b - a == V(3, 3, 3))
        assert(a * 2 == V(2, 4, 6) and 2 * a == V(2, 4, 6))
        assert(-a == V(-1, -2, -3))
        assert(tostring(V(1, 2.5, 3)) == "(1, 2.5, 3)")
        assert(V.Dot(a, b) == 32)
        local v = V(1, 0, 0); local w = v; w.x = 9
        assert(v.x == 9)                                    -- same box
        assert(V.zero == V(0, 0, 0) and V.one.y == 1)
        local q = engine.Quaternion.Euler(0, 90, 0)
        local r = q * V(1, 0, 0)
        assert(math.abs(r.z + 1) < 1e-5, tostring(r))
        assert(engine.Quaternion.Euler(V(0, 90, 0)) == q)  -- overload taking a vector
        assert((q * engine.Quaternion.identity) == q)
        local col = engine.Color(1, 0.5, 0) * 0.5
        assert(col.g == 0.25 and col.a == 0.5)
        assert(tostring(engine.Color(1, 0, 0)) == "RGBA(1, 0, 0, 1)")
        assert(engine.Vector2(3, 4).magnitude == 5)
    )LUA");
}

TEST_F(ClassBindingTest, ModulesAreOpenedByNewStates) {
    lua::AddModule("test.counter", [](lua::State& s) { Bind(s); });
    // Modules are opened while a state is being constructed, so this one keeps its bindings after
    // the removal below, and the state built after it has none. Removing the module before the
    // checks also keeps it out of states made by later tests.
    lua::State other;
    lua::RemoveModule("test.counter");
    auto r = other.Run("assert(Marrowby.Net.Simple.Counter.Twice(2) == 4)", "m");
    EXPECT_TRUE(r.ok) << r.error;
    lua::State without;
    EXPECT_FALSE(without.Run("assert(Marrowby.Net.Simple.Counter.Twice(2) == 4)", "m").ok);
}

}  // namespace
