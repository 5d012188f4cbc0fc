#pragma once
// A fresh engine and a Lua state with the engine bindings for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "support/EngineFixture.h"

namespace luatest {

class LuaTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lua::Options options = Options();
        // No real-time watchdog on test scripts: a slow machine (or the sanitizer build under
        // load) takes seconds over a deep tree, and a hang ends at the test runner's timeout.
        // The watchdog's own tests set a timeout of their own.
        options.scriptTimeout = 0;
        lua = std::make_unique<lua::State>(options);
    }
    void TearDown() override {
        lua.reset();
        EngineTest::TearDown();
    }
    virtual lua::Options Options() { return {}; }

    // Runs code that must succeed.
    void Run(const std::string& code) {
        auto r = lua->Run(code, "test");
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Runs code that must fail; returns the error's first line.
    std::string Error(const std::string& code) {
        auto r = lua->Run(code, "test");
        EXPECT_FALSE(r.ok) << "no error from: " << code;
        return r.error.substr(0, r.error.find('\n'));
    }
    // Value of a Lua expression converted to T.
    template <class T>
    T Eval(const std::string& expr) {
        auto r = lua->Load("return " + expr, "eval");
        EXPECT_TRUE(r.ok) << r.error;
        if (!r.ok) return T{};
        auto c = lua->PCall(0, 1);
        EXPECT_TRUE(c.ok) << c.error;
        if (!c.ok) return T{};
        T v = lua::CallbackResult<T>(lua->L(), -1);
        lua_pop(lua->L(), 1);
        return v;
    }
    std::unique_ptr<lua::State> lua;
};

}  // namespace luatest
