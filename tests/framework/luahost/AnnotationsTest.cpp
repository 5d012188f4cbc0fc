#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "support/EngineFixture.h"

// The annotation file committed in docs/ is the one the current registrations produce: the
// engine's and every framework module's.
TEST(LuaAnnotations, DocsFileIsCurrent) {
    Marrowby::InitializeFramework();
    lua::State state(lua::Options::Sandboxed());
    std::string text = state.Annotations();
    EXPECT_NE(text.find("---@class engine.SceneObject : engine.Object"), std::string::npos);
    EXPECT_NE(text.find("Marrowby.ResourceManager"), std::string::npos);
    std::string path = std::string(MARROWBY_TEST_DATA) + "/../docs/marrowby.d.lua";
    if (std::getenv("MARROWBY_WRITE_LUA_DOCS")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(testsupport::ReadFile(path), text)
        << "docs/marrowby.d.lua is out of date: run with MARROWBY_WRITE_LUA_DOCS=1 to regenerate";
}
