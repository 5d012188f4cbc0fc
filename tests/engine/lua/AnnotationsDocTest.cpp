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

}  // namespace

TEST_F(AnnotationsDocTest, NamedParametersAndSummaryAppear) {
    engine::lua::State lua;
    engine::lua::Namespace(lua, "docs.Math")
        .Function("Add", &Add)
        .Doc("Adds two integers.", {"left", "right"})
        .Function("Plain", &Add)
        .Function("Half", &Add)
        .Doc("", {"only"});
    const std::string text = lua.Annotations();
    EXPECT_NE(text.find("---Adds two integers.\n---@param left integer\n---@param right integer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("function docs.Math.Add(left, right) end"), std::string::npos) << text;
    EXPECT_NE(text.find("function docs.Math.Plain(a1, a2) end"), std::string::npos) << text;
    EXPECT_NE(text.find("function docs.Math.Half(only, a2) end"), std::string::npos) << text;
}

TEST_F(AnnotationsDocTest, DocThatFitsNoFunctionIsRefused) {
    engine::lua::State lua;
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Empty").Doc("nothing before it"), std::logic_error);
    EXPECT_THROW(engine::lua::Namespace(lua, "docs.Wide").Function("Add", &Add).Doc("", {"a", "b", "c"}), std::logic_error);
}
