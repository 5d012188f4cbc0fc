// Host memory scripts make (clips, textures, text layouts) against its budget, and the hostile
// host calls each returning or raising within bounds.
#include <malloc.h>

#include <string>

#include "engine/core/HostMemory.h"
#include "tests/engine/lua/LuaTestSupport.h"

namespace {

using engine::ScriptHostMemory::DEFAULT_LIMIT;
namespace HostMemory = engine::ScriptHostMemory;

class HostMemoryTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        HostMemory::SetLimit(4u << 20);
    }
    void TearDown() override {
        LuaTest::TearDown();
        HostMemory::SetLimit(DEFAULT_LIMIT);
    }
    lua::Options Options() override {
        lua::Options o = lua::Options::Sandboxed();
        o.memoryLimit = 256u << 20;
        o.scriptTimeout = 0;
        return o;
    }
};

TEST_F(HostMemoryTest, MadeForAScriptPastTheBudgetIsNotEnoughMemoryAndNothingIsMade) {
    const char* refused[] = {
        "engine.AudioClip.Create('clip', 2000000, 1, 48000)",  // 8 MB of samples
        "engine.Texture2D(2048, 2048)",                         // 16 MB of pixels
        "engine.RenderTexture(1024, 1024)",                     // 7 MB of colour and depth
        "engine.TextGenerator():Populate(string.rep('x', 1 << 15), engine.TextGenerationSettings())",
        "engine.TextGenerator():GetPreferredWidth(string.rep('x', 1 << 15), engine.TextGenerationSettings())",
    };
    for (const char* call : refused) {
        size_t before = HostMemory::Used();
        std::string error = Error(std::string("return ") + call);
        EXPECT_NE(error.find("not enough memory"), std::string::npos) << call << ": " << error;
        EXPECT_EQ(HostMemory::Used(), before) << call;
    }
    // Within the budget the same calls work, and a generator's layout stays charged while it holds it.
    Run("clip = engine.AudioClip.Create('clip', 1000, 1, 48000) tex = engine.Texture2D(16, 16)");
    Run("gen = engine.TextGenerator() gen:Populate(string.rep('x', 100), engine.TextGenerationSettings())");
    EXPECT_EQ(HostMemory::Used(), 1000u * 4 + 16 * 16 * 4 + 100 * 256);
}

TEST_F(HostMemoryTest, ReleasedObjectsGiveTheirBytesBack) {
    Run("first = engine.AudioClip.Create('a', 600000, 1, 48000)");  // 2.4 MB of 4 MiB
    EXPECT_NE(Error("return engine.AudioClip.Create('b', 600000, 1, 48000)").find("not enough memory"), std::string::npos);
    Run("engine.Object.DestroyImmediate(first) first = nil");
    EXPECT_EQ(HostMemory::Used(), 0u);
    Run("second = engine.AudioClip.Create('b', 600000, 1, 48000)");
    // A generator's next layout replaces the charge of its last one.
    Run("gen = engine.TextGenerator() s = engine.TextGenerationSettings() gen:Populate(string.rep('x', 4000), s)");
    Run("gen:Populate('short', s)");
    EXPECT_EQ(HostMemory::Used(), 600000u * 4 + 5 * 256);
}

// Calls scripts could make to hang the player or take its memory: each returns or raises, holds
// nothing past the budget (128 MB here, for all of them together: what they made is kept), and
// leaves the process's heap within 256 MB of where it was. A call that never ends shows as the
// test runner's timeout: a clock here would only time the machine (a loaded one, or the
// sanitizer build, takes over ten seconds for the self-nested table).
TEST_F(HostMemoryTest, HostileHostCallsEndWithinBounds) {
    HostMemory::SetLimit(128u << 20);
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"JSON of a self-nested table", "local t = {} for i = 1, 40 do t = {t, t} end return engine.Json.Encode(t)"},
        {"a huge clip", "return engine.AudioClip.Create('a', 2147483647, 8, 48000)"},
        {"a huge texture", "return engine.Texture2D(16384, 16384)"},
        {"many textures", "local t = {} for i = 1, 10 do t[i] = engine.Texture2D(4096, 4096) end"},
        {"many clips", "local c = {} for i = 1, 10 do c[i] = engine.AudioClip.Create('a', 48000 * 60, 2, 48000) end"},
        {"a huge text layout",
         "return engine.TextGenerator():Populate(string.rep('x', 64 << 20), engine.TextGenerationSettings())"},
        {"a list of tiny cells", R"LUA(
            local o = engine.SceneObject('list')
            o:AddComponent('RectTransform')
            local l = o:AddComponent('LoopScrollList')
            l.cellSize = 1e-5
            l.totalCount = 2000000000
            l.cellSize = 1e-30
            l:RefillCells(0))LUA"},
        {"ten minutes of particles", R"LUA(
            local ps = engine.SceneObject('sparks'):AddComponent('ParticleSystem')
            ps.maxParticles = 100000
            ps:Simulate(600))LUA"},
        {"deeply nested sequences", R"LUA(
            local s = engine.Tweens.Sequence()
            for i = 1, 50000 do local n = engine.Tweens.Sequence() n:Append(s) s = n end)LUA"},
    };
    for (const auto& c : cases) {
        size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
        auto r = lua->Run(c.code, c.name);
        EXPECT_LE(HostMemory::Used(), HostMemory::Limit()) << c.name;
        size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
        EXPECT_LT(heapAfter, heapBefore + (size_t(256) << 20)) << c.name << (r.ok ? "" : ": " + r.error);
        lua->Run("collectgarbage()", "collect");
    }
}

}  // namespace
