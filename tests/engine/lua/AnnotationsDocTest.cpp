// Parameter names and summaries a binding gives (Doc) reach the annotation file; a Doc that fits
// no function is a mistake of the binding, refused when it is made.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/lua/Lua.h"
#include "support/EngineFixture.h"

namespace {

class AnnotationsDocTest : public testsupport::EngineTest {};

int Add(int a, int b) { return a + b; }
int PickByIndex(int i) { return i; }
int PickByName(std::string s) { return static_cast<int>(s.size()); }
struct Point {
    int x = 0, y = 0;
};

}  // namespace

TEST_F(AnnotationsDocTest, NamedParametersAndSummaryAppear) {
    engine::lua::State lua;
    engine::lua::Namespace(lua, "docs.Math")
        .Function("Add", &Add)
        .Doc("Adds two integers.", {"left", "right"})
        .Function("Plain", &Add)
        .Function("Pick", &PickByIndex)
        .Doc("Picks one.", {"index"})
        .Function("Pick", &PickByName)
        .Names({"name"});
    engine::lua::Class<Point>(lua, "docs.Point")
        .Constructor([](int x, int y) { return Point{x, y}; })
        .Doc("A point of two integers.", {"x", "y"});
    const std::string text = lua.Annotations();
    EXPECT_NE(text.find("---Adds two integers.\n---@param left integer\n---@param right integer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("function docs.Math.Add(left, right) end"), std::string::npos) << text;
    EXPECT_NE(text.find("function docs.Math.Plain(a1, a2) end"), std::string::npos) << text;
    // Each overload has its own names; the first overload's summary is the function's.
    EXPECT_NE(text.find("---Picks one.\n---@param index integer\n---@return integer\n---@overload fun(name: string): integer\n"
                        "function docs.Math.Pick(index) end"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("---A point of two integers.\n---@class docs.Point\n---@overload fun(x: integer, y: integer): docs.Point"),
              std::string::npos)
        << text;
}

TEST_F(AnnotationsDocTest, DocThatFitsNoFunctionIsRefused) {
    engine::lua::State lua;
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Empty").Doc("nothing before it"), std::logic_error);
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Wide").Function("Add", &Add).Doc("", {"a", "b", "c"}), std::logic_error);
    // Names, when given, name every parameter: a half-named function is a mistake too.
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Half").Function("Add", &Add).Doc("Adds.", {"only"}), std::logic_error);
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Short").Function("Add", &Add).Names({"a"}), std::logic_error);
}
