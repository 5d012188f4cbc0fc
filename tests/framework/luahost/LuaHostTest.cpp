/*
 * Boots the real script host against bundles written by each test and checks what Lua code can do
 * in it: loading modules, driving scene behaviours, reaching host classes, and staying within its
 * limits. Most tests write the bundle "code", call Boot, then run chunks whose Lua asserts come
 * back as a failed Result with the message in its error. The host, the scenes, the deployment
 * limits and several counters are process-wide, so tests reset what they change or compare
 * differences. Content that a require needs must be written before that require, since the code
 * bundle is opened by the first one and then stays open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "../resources/ResourceTestSupport.h"
#include "engine/assets/ByteAssets.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "engine/assets/Template.h"
#include "framework/app/APPEnv.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/app/DeploymentSettings.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/luahost/Common.h"
#include "engine/core/Scene.h"
#include "framework/luahost/LuaBehaviour.h"
#include "framework/luahost/LuaHost.h"
#include "framework/luahost/TestBattle.h"
#include "framework/hotupdate/SRCMain.h"

using namespace Marrowby;

namespace {
// Fixture for a host that starts fresh in each test. It adds the code bundle and the Lua shortcuts
// to the resource fixture, which supplies the bundle writing, the stepping and the captured log.
class LuaHostTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        InitializeFramework();
        // This static outlives a test. Left over from an earlier one, it would shift the moment of
        // the first clean-up and with it the count in TwentyBehavioursShareOneCleanUpPerSecond.
        LuaBehaviour::lastGCTime = 0;
    }
    void TearDown() override {
        // The host goes down before the base fixture does, the reverse of the order in SetUp.
        LuaHost::Instance().Shutdown();
        ResourceTest::TearDown();
    }
    // The bundle "code" with the given modules (slash names below Assets/EmmyLua/src).
    void WriteCode(const std::map<std::string, std::string>& modules) {
        // A second call under the same bundle name replaces the content, which is how
        // ReloadBundleOnlyReopensAnOpenBundle delivers its v2. Module names carry no extension
        // here.
        engine::BundleWriter w("code");
        for (const auto& [name, source] : modules) w.Add("Assets/EmmyLua/src/" + name, engine::AssetKind::Lua, source);
        WriteBundle(w, "code");
    }
    // Brings up the environment with an empty manifest and points the host at a script folder. No
    // module runs yet: the code bundle stays closed until a script calls require, so tests without
    // modules can skip WriteCode.
    void Boot() {
        WriteManifest({});
        InitEnv();
        LuaHost::Instance().Locate("scripts");
    }
    // Errors raised by the chunk are returned in the Result and do not throw, so a test can
    // inspect the text of an expected failure.
    engine::lua::Result Run(const std::string& code) { return LuaHost::Instance().Run(code, "chunk"); }
    // Matches a part of a line at whatever log level, for messages whose prefix or level doesn't
    // matter to the test.
    bool Logged(const std::string& text) const {
        for (auto& l : log.Lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};
}  // namespace

TEST_F(LuaHostTest, RequireServesModulesFromTheCodeBundle) {
    // The global loads counts runs of the login chunk: 'ui.login' makes it 1 and 'ui/login' makes
    // it 2. In bad/module the nil local is indexed on the second line, which gives the ":2:"
    // expected in the error below.
    WriteCode({{"APP", "APP = {a = require 'ui.login', b = require 'ui/login'} print('app up')"},
               {"ui/login", "loads = (loads or 0) + 1 return {name = 'login'}"},
               {"bad/module", "local x = nil\nreturn x.field"}});
    Boot();
    ASSERT_TRUE(Run("require 'APP'").ok);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "app up"));
    EXPECT_TRUE(Run("assert(APP.a.name == 'login' and APP.b.name == 'login' and loads == 2)").ok)
        << "dotted and slashed names load the same asset (each name is its own entry of package.loaded)";
    auto missing = Run("require 'no.such'");
    EXPECT_FALSE(missing.ok);
    // The module was asked for as 'no.such'; the message shows the name after its dots became
    // slashes, the form used for the lookup in the bundle.
    EXPECT_NE(missing.error.find("module 'no/such' is not in the code bundle"), std::string::npos) << missing.error;
    auto failing = Run("require 'bad.module'");
    ASSERT_FALSE(failing.ok);
    EXPECT_NE(failing.error.find("Assets/EmmyLua/src/bad/module.lua:2:"), std::string::npos)
        << "the chunk is named after its source file, in the slash form: " << failing.error;
    EXPECT_NE(failing.error.find("stack traceback"), std::string::npos);
}

TEST_F(LuaHostTest, LocateTwiceKeepsOneLoaderAndOneRunner) {
    WriteCode({{"APP", "return 1"}});
    Boot();
    // The second call may change the folder but must not install another searcher or runner
    // object. A duplicate searcher would be asked again for each missing module.
    LuaHost::Instance().Locate("again");
    EXPECT_EQ(LuaHost::Instance().Lua->CustomSearcherCount(), 1);
    EXPECT_EQ(LuaHost::Instance().Folder, "again");
    int runners = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a second runner would show up as 2.
    for (auto* root : engine::Scenes().SurvivorScene()->GetRootObjects()) runners += root->GetName() == "Coroutine_Runner";
    EXPECT_EQ(runners, 1);
    EXPECT_TRUE(Run("assert(require('pbc').encode)").ok) << "the built-in protocol-buffer module";
}

TEST_F(LuaHostTest, ReloadBundleOnlyReopensAnOpenBundle) {
    WriteCode({{"APP", "return 'v1'"}, {"later", "return 'v1'"}});
    Boot();
    // With no bundle open this call has nothing to reopen, and it must not open one early.
    LuaHost::Instance().ReloadBundle();
    EXPECT_FALSE(LuaHost::Instance().codeAB) << "nothing opened before the first require";
    ASSERT_TRUE(Run("assert(require('APP') == 'v1')").ok);
    ASSERT_TRUE(LuaHost::Instance().codeAB);
    // New content arrives; the restart reopens the code bundle and later requires see it.
    WriteCode({{"APP", "return 'v2'"}, {"later", "return 'v2'"}});
    // The flag is set by the restart's callback, which arrives after some frames. The stepping
    // below waits for it, with a bound so that a restart that hangs fails the test.
    bool rebooted = false;
    APPEnv::ReBootAPP([&] { rebooted = true; });
    ASSERT_TRUE(StepUntil([&] { return rebooted; }, 30));
    // 'later' was in the bundle from the start but was not required before the restart, so it has
    // no entry in package.loaded and is read from the new bundle. 'APP' has such an entry, so its
    // old value v1 is returned without a look at the bundle.
    EXPECT_TRUE(Run("assert(require('later') == 'v2')").ok);
    EXPECT_TRUE(Run("assert(require('APP') == 'v1')").ok) << "loaded modules stay loaded";
}

TEST_F(LuaHostTest, DownloadedScriptsCannotReachTheMachine) {
    WriteCode({{"APP", "return 1"}});
    Boot();
    // The load check covers two things at once. With string.dump gone, the and/or expression picks
    // its second operand, text that begins with byte 27 as precompiled Lua chunks do, and load
    // must answer nil for it. The doubled backslash leaves the escape for Lua to read.
    for (const char* code : {"assert(io == nil)", "assert(os.execute == nil and os.remove == nil)",
                             "assert(package.loadlib == nil)", "assert(loadfile == nil and dofile == nil)",
                             "assert(load(string.dump and '' or '\\27Lua') == nil)", "assert(debug.getinfo == nil and debug.getmetatable == nil)"})
        EXPECT_TRUE(Run(code).ok) << code;
}

TEST_F(LuaHostTest, TexturesMadeByScriptsKeepToTheImageBudget) {
    WriteCode({{"APP", "return 1"}});
    Boot();
    // The list mixes sizes that are too large with a zero and a negative side. 5000 by 5000 is
    // 25,000,000 pixels and is refused, while the 4096 by 4096 below, 16,777,216 pixels, still
    // passes.
    for (const char* size : {"65535, 65535", "16384, 16384", "0, 4", "-1, 4", "5000, 5000"}) {
        auto r = Run(std::string("return engine.Texture2D(") + size + ")");
        EXPECT_FALSE(r.ok) << size;
        // The error has to name the constructor, so a script author can tell which call was
        // refused.
        EXPECT_NE(r.error.find("engine.Texture2D("), std::string::npos) << r.error;
    }
    EXPECT_TRUE(Run("local t = engine.Texture2D(4096, 4096) assert(t.width == 4096)").ok);
}

TEST_F(LuaHostTest, ScriptsLoadAssetsRunTasksAndLog) {
    WriteManifest({});
    engine::BundleWriter images("assets_abresources_ui_login");
    // The picture is 4 wide and 2 high; the script below finds the 4 again in sprite.rect.width
    // and in its log line.
    bundletest::AddImage(images, "Assets/ABResources/UI/Login/bg", 4, 2);
    WriteBundle(images, "assets_abresources_ui_login");
    engine::BundleWriter panel("assets_abresources_ui_panel_main");
    panel.Add("Assets/ABResources/UI/Panel/Main", engine::AssetKind::Template, TemplateJson("Main"));
    WriteBundle(panel, "assets_abresources_ui_panel_main");
    WriteCode({{"APP", R"(
        local RM = Marrowby.ResourceManager
        local sprite = RM.LoadSprite("UI/Login/bg.png")
        assert(sprite and sprite.rect.width == 4, "sprite loaded")
        local copy = Marrowby.PrefabManager.Load("UI/Panel/Main", nil, true)
        assert(copy.name == "Main")
        frames = 0
        engine.StartTask(function()
            while true do frames = frames + 1; coroutine.yield() end
        end)
        Marrowby.DebugLog.Info("APP ready: {0} {1}", sprite.rect.width, copy.name)
    )"}});
    InitEnv();
    LuaHost::Instance().Locate("scripts");
    ASSERT_TRUE(Run("require 'APP'").ok);
    // StartTask runs the function at once up to its first yield, which makes frames 1. Each of the
    // three steps resumes it once more, hence the 4 expected below.
    Step(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "APP ready: 4 Main"));
    EXPECT_TRUE(Run("assert(frames == 4, frames)").ok);
}

TEST_F(LuaHostTest, BehavioursRunInPrivateTables) {
    Boot();
    ASSERT_TRUE(Run("shared = 'global value'").ok);
    // The store owns the asset and the returned pointer is only borrowed. One asset can serve
    // several behaviours, as counter does for a and b.
    auto script = [](const std::string& code) {
        auto* asset = engine::AssetStore::Add(std::make_unique<engine::LuaAsset>());
        asset->bytes.assign(code.begin(), code.end());
        return asset;
    };
    // The object is inactive while the component is added, because waking runs the script. On an
    // active object Awake would come before luaScript is set; here it comes with the second
    // SetActive.
    auto add = [&](engine::LuaAsset* asset, const std::string& name) {
        auto* object = engine::SceneObject::Create(name);
        object->SetActive(false);
        auto* b = object->AddComponent<LuaBehaviour>();
        b->luaScript = asset;
        object->SetActive(true);
        return b;
    };
    // The chunk's globals are written to the behaviour's own table, while names missing there,
    // such as shared, are read from the real globals. After two steps count is 2 in each table, so
    // each object is renamed to "n2".
    engine::LuaAsset* counter = script(R"(
        count = 0
        seen = shared
        function update() count = count + 1; self.gameObject.name = "n" .. count end
    )");
    LuaBehaviour* a = add(counter, "a");
    LuaBehaviour* b = add(counter, "b");
    Step(2);
    EXPECT_EQ(a->GetSceneObject()->GetName(), "n2");
    EXPECT_TRUE(Run("assert(count == nil and update == nil, 'definitions stay private')").ok);
    lua_State* L = LuaHost::Instance().Lua->L();
    // Pushes the behaviour's table, and the getfield adds the value on top of it. Both are popped
    // together below to leave the stack as it was.
    a->scriptEnv.Push(L);
    lua_getfield(L, -1, "seen");
    EXPECT_STREQ(lua_tostring(L, -1), "global value") << "globals read through the table";
    lua_pop(L, 2);
    EXPECT_NE(a->scriptEnv, b->scriptEnv);

    std::vector<std::string> events;
    engine::LuaAsset* lifecycle = script(R"(
        function awake() record("awake") end
        function onenable() record("onenable") end
        function start() record("start") end
        function ondestroy() record("ondestroy") end
    )");
    // Holds events by reference, so a script may call record only while this test body runs. The
    // behaviour c is destroyed and stepped before the end, which lets its ondestroy still reach
    // the vector.
    std::function<void(std::string)> recorder = [&](std::string e) { events.push_back(std::move(e)); };
    engine::lua::Stack<std::function<void(std::string)>>::Push(L, recorder);
    lua_setglobal(L, "record");
    LuaBehaviour* c = add(lifecycle, "c");
    Step();
    engine::Destroy(c->GetSceneObject());
    Step();
    // onenable comes before start: waking and enabling happen on activation, while start waits for
    // the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"awake", "onenable", "start", "ondestroy"}));

    // Text that doesn't compile must not end the test with an exception. The scene catches what
    // Awake raises and logs it under the component's type name.
    add(script("this is not lua"), "broken");
    EXPECT_TRUE(Logged("Awake of Marrowby.LuaBehaviour failed")) << "a chunk that fails raises out of creation";
}

TEST_F(LuaHostTest, TwentyBehavioursShareOneCleanUpPerSecond) {
    Boot();
    auto* asset = engine::AssetStore::Add(std::make_unique<engine::LuaAsset>());
    std::string code = "function update() end";
    asset->bytes.assign(code.begin(), code.end());
    for (int i = 0; i < 20; ++i) {
        auto* object = engine::SceneObject::Create("b" + std::to_string(i));
        object->SetActive(false);
        object->AddComponent<LuaBehaviour>()->luaScript = asset;
        object->SetActive(true);
    }
    // The counter is static and keeps growing over the tests of a process, so only the difference
    // counts.
    int64_t before = LuaBehaviour::cleanUpCount;
    // 180 steps of 1/60 second make three seconds. One shared clean-up per second gives 3 runs, or
    // 2 when the first or last falls just outside the span; a timer for each behaviour would give
    // about 60.
    Step(180, 1.0 / 60.0);  // three seconds
    int64_t runs = LuaBehaviour::cleanUpCount - before;
    EXPECT_GE(runs, 2);
    EXPECT_LE(runs, 3);
}

TEST_F(LuaHostTest, TheFramesBehavioursShareOneWatchdogBudget) {
    Boot();
    LuaHost::Instance().Lua->SetScriptTimeout(0.5);
    // Twenty behaviours whose update runs a fifth of the budget (wall-clock time, as the watchdog
    // counts): one frame's updates share it, so the sixth is stopped (one log line) and the rest
    // of the frame's updates are skipped.
    lua_State* L = LuaHost::Instance().Lua->L();
    // Gives scripts a steady wall clock for their busy loop, so a change of the system time cannot
    // shorten or lengthen the 0.1 seconds.
    std::function<double()> now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    engine::lua::Stack<std::function<double()>>::Push(L, now);
    lua_setglobal(L, "Now");
    auto* asset = engine::AssetStore::Add(std::make_unique<engine::LuaAsset>());
    std::string code = "function update() local t = Now() while Now() - t < 0.1 do end ran = (ran or 0) + 1 end";
    asset->bytes.assign(code.begin(), code.end());
    for (int i = 0; i < 20; ++i) {
        auto* object = engine::SceneObject::Create("b" + std::to_string(i));
        object->SetActive(false);
        object->AddComponent<LuaBehaviour>()->luaScript = asset;
        object->SetActive(true);
    }
    // Sets a real global that each behaviour's table can read through. An update that completes
    // then stores 0 + 1 in its own table, while a behaviour that was stopped or skipped still
    // reads 0.
    ASSERT_TRUE(Run("ran = 0").ok);
    // Drops the lines logged during creation, so the timeouts counted below come from this one
    // frame.
    log.Clear();
    Step();
    int timeouts = 0;
    for (auto& l : log.Lines()) timeouts += l.text.find("script timed out") != std::string::npos;
    EXPECT_EQ(timeouts, 1);
    int ran = 0;
    // Adds up the completed updates: 1 for each behaviour that finished and 0, read from the
    // global, for the others.
    for (auto& b : engine::Scenes().FindObjectsOfType<LuaBehaviour>()) {
        b->scriptEnv.Push(L);
        lua_getfield(L, -1, "ran");
        ran += static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
    }
    EXPECT_GE(ran, 1);
    // About five updates of 0.1 seconds fit into 0.5. The bound leaves room for timing on a busy
    // machine, yet is well below the 20 that would finish if each update had a budget of its own.
    EXPECT_LT(ran, 10) << "the frame's updates did not share one budget";
}

TEST_F(LuaHostTest, BehaviourWithAHostileTableFromADownloadedTemplate) {
    // The behaviour's script makes every missing field of its table raise; the host looks up
    // "start", "onenable" and "ondestroy", which the script left out.
    const std::string script = R"(
        local G, error, setmetatable = _G, error, setmetatable
        function awake() G.awoken = (G.awoken or 0) + 1 end
        function update() G.updates = (G.updates or 0) + 1 end
        setmetatable(_ENV, {__index = function(_, key) error("no field " .. key) end})
    )";
    const std::string bundle = "assets_abresources_ui_panel_hostile";
    engine::TemplateData data;
    data.assets.push_back({bundle, "Assets/ABResources/UI/Panel/hostile_lua", engine::AssetKind::Lua});
    engine::TemplateObject root;
    root.name = "Hostile";
    engine::TemplateField field;
    field.name = "luaScript";
    field.type = engine::FieldType::Asset;
    // Points at entry 0 of data.assets, the Lua asset added above, which is stored in the same
    // bundle as the template.
    field.assetIndex = 0;
    root.components.push_back({"Marrowby.LuaBehaviour", true, {field}});
    data.objects.push_back(root);
    engine::BundleWriter w(bundle);
    w.Add("Assets/ABResources/UI/Panel/Hostile", engine::AssetKind::Template, engine::SerializeTemplate(data));
    w.Add("Assets/ABResources/UI/Panel/hostile_lua", engine::AssetKind::Lua, script);
    WriteBundle(w, bundle);
    Boot();
    // Makes two copies, one asynchronous and one immediate. The pcall shows that the failing
    // lookups don't spoil creation: Load still returns the object.
    ASSERT_TRUE(Run(R"(
        Marrowby.PrefabManager.LoadAsync("UI/Panel/Hostile", function(obj) asyncObject = obj end)
        local ok, obj = pcall(Marrowby.PrefabManager.Load, "UI/Panel/Hostile", nil, true)
        assert(ok and obj.name == "Hostile", tostring(obj))
    )").ok);
    // A failed assert only makes Run report false, so the same chunk can be polled until the
    // asynchronous copy has arrived.
    ASSERT_TRUE(StepUntil([&] { return Run("assert(asyncObject)").ok; }, 30));
    Step(2);
    EXPECT_TRUE(Run("assert(awoken == 2 and updates >= 2, tostring(awoken) .. ' ' .. tostring(updates))").ok)
        << "both copies go on with the callbacks they have";
    EXPECT_TRUE(Logged("LuaBehaviour: reading 'start' failed: LuaBehaviour:5: no field start"));
    bool traceback = false;
    // Both texts must stand in the same log line; a traceback that belongs to some other error
    // doesn't count.
    for (auto& l : log.Lines())
        traceback |= l.text.find("reading 'onenable' failed") != std::string::npos &&
                     l.text.find("stack traceback") != std::string::npos;
    EXPECT_TRUE(traceback) << "the error is logged with its traceback";
}

TEST_F(LuaHostTest, PrecompiledChunksNeedSignedContent) {
    // The bytecode is made in a separate state with the full libraries, because the host's own
    // scripts have no string.dump.
    engine::lua::State full;
    ASSERT_TRUE(full.Run("bytes = string.dump(load(\"_G.ran = (_G.ran or 0) + 1 return 'compiled'\"))", "dump").ok);
    full.PushGlobal("bytes");
    size_t len = 0;
    const char* b = lua_tolstring(full.L(), -1, &len);
    // Copied with its length, since bytecode contains zero bytes, and before the pop, after which
    // Lua may free the string.
    std::string bytecode(b, len);
    lua_pop(full.L(), 1);
    WriteCode({{"APP", bytecode}});
    Boot();
    auto refused = Run("require 'APP'");
    ASSERT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("binary chunk"), std::string::npos) << refused.error;
    auto* asset = engine::AssetStore::Add(std::make_unique<engine::LuaAsset>());
    asset->bytes.assign(bytecode.begin(), bytecode.end());
    auto addBehaviour = [&] {
        auto* object = engine::SceneObject::Create("compiled");
        object->SetActive(false);
        object->AddComponent<LuaBehaviour>()->luaScript = asset;
        object->SetActive(true);
    };
    // The refused script must not run even in part: neither this attempt nor the require above may
    // raise ran, which the count further down relies on.
    addBehaviour();
    EXPECT_TRUE(Logged("Awake of Marrowby.LuaBehaviour failed")) << "a precompiled behaviour script is refused too";

    // Setting a content key is what makes the host accept precompiled chunks. The failed require
    // left no entry in package.loaded, so the same module can be tried again without a restart.
    ContentSecurity::SetContentPublicKey(std::string(64, 'a'));
    auto accepted = Run("assert(require('APP') == 'compiled')");
    EXPECT_TRUE(accepted.ok) << accepted.error;
    addBehaviour();
    // One run comes from the require and one from the second behaviour. A 3 or 4 would mean that a
    // refused chunk had run after all.
    EXPECT_TRUE(Run("assert(ran == 2, ran)").ok) << "the module and the behaviour script both ran";
    lua_State* L = LuaHost::Instance().Lua->L();
    lua_pushlstring(L, bytecode.data(), bytecode.size());
    lua_setglobal(L, "bytes");
    EXPECT_TRUE(Run("local f, e = load(bytes) assert(f == nil and e:find('binary'), e)").ok)
        << "load() from a script never takes precompiled chunks";
    // The key is process-wide. Without this reset, later tests would also accept precompiled
    // chunks.
    ContentSecurity::SetContentPublicKey(std::nullopt);
}

TEST_F(LuaHostTest, DeploymentLimitsStopAHostileMainScript) {
    auto* object = engine::SceneObject::Create("BuilderHelper");
    object->SetActive(false);
    auto* helper = object->AddComponent<BuilderHelper>();
    helper->ApplyValues(
        nlohmann::json::parse(R"({"scriptMemoryLimit": 16777216, "scriptTimeout": 1, "scriptPatternSteps": 100000, "scriptHostMemoryLimit": 1048576})"));
    object->SetActive(true);
    // Applied before Boot, so the host starts with these limits. The later call, made while it
    // runs, has to reach the live state as well.
    ApplyDeploymentSettings(*helper);
    WriteCode({{"APP", "while true do end"}, {"hog", "local t = {} while true do t[#t + 1] = {} end"}});
    Boot();
    EXPECT_EQ(LuaHost::Instance().Lua->MemoryLimit(), 16777216u);
    EXPECT_EQ(LuaHost::Instance().Lua->PatternStepLimit(), 100000u);
    EXPECT_EQ(engine::ScriptHostMemory::Limit(), 1048576u);
    // 1024 by 1024 is 1,048,576 pixels, as many as the host memory limit has bytes, so a format
    // with more than one byte per pixel goes over it. The error is an ordinary one that pcall can
    // catch.
    auto texture = Run("local ok, e = pcall(engine.Texture2D, 1024, 1024) assert(not ok and e == 'not enough memory', e)");
    EXPECT_TRUE(texture.ok) << texture.error;
    // Each of the twenty a* can take a share of the twenty letters, and with no 'b' in the text
    // the matcher would try every split, billions of them. The limit of 100,000 steps ends this
    // early.
    auto match = Run("local ok, e = pcall(string.find, ('a'):rep(20), ('a*'):rep(20) .. 'b') assert(e == 'pattern too complex', e)");
    EXPECT_TRUE(match.ok) << match.error;
    auto spin = Run("require 'APP'");
    EXPECT_NE(spin.error.find("script timed out"), std::string::npos) << spin.error;
    auto hog = Run("require 'hog'");
    EXPECT_NE(hog.error.find("not enough memory"), std::string::npos) << hog.error;
    // The hog's table is unreachable once its chunk has failed, so a collection brings the state
    // back under its limit and scripts can run again.
    EXPECT_TRUE(Run("collectgarbage() assert(1 + 1 == 2)").ok) << "the host and its scripts go on";

    // A negative number, a string and two zeros are each refused with a warning. The limits then
    // fall back to the defaults and don't keep the values applied earlier, such as the 16777216.
    helper->ApplyValues(
        nlohmann::json::parse(R"({"scriptMemoryLimit": -1, "scriptTimeout": "long", "scriptPatternSteps": 0, "scriptHostMemoryLimit": 0})"));
    ApplyDeploymentSettings(*helper);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: scriptMemoryLimit must be a positive number"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: scriptTimeout must be a positive number"));
    EXPECT_EQ(LuaHost::Instance().Lua->MemoryLimit(), LuaHost::DEFAULT_MEMORY_LIMIT);
    EXPECT_EQ(LuaHost::Instance().Lua->ScriptTimeout(), LuaHost::DEFAULT_SCRIPT_TIMEOUT);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: scriptPatternSteps must be a positive number"));
    EXPECT_EQ(LuaHost::Instance().Lua->PatternStepLimit(), LuaHost::DEFAULT_PATTERN_STEPS);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: scriptHostMemoryLimit must be a positive number"));
    EXPECT_EQ(engine::ScriptHostMemory::Limit(), LuaHost::DEFAULT_HOST_MEMORY_LIMIT);
}

TEST(CommonTest, CurvesToAndFromJson) {
    // The fractions 0.5 and 0.25 are exact in binary, so the keys can be compared for plain
    // equality after the trip through JSON.
    engine::AnimationCurve curve({{0, 0, 0, 1}, {0.5f, 1, 1, 1}, {1, 0.25f, -1, 0}});
    nlohmann::json data = Common::Curve2JsonData(curve);
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[1].size(), 4u);
    EXPECT_EQ(Common::Curve2JsonString(engine::AnimationCurve({{1, 2, 0, 0}})), "[[1.0,2.0,0.0,0.0]]");
    engine::AnimationCurve back = Common::JsonData2Curve(data);
    EXPECT_EQ(back.Keys(), curve.Keys());
    engine::AnimationCurve dup = Common::Json2Curve("[[0,1,0,0],[0,5,0,0],[1,2,0,0],\"x\",[2]]");
    ASSERT_EQ(dup.Length(), 2u) << "a repeated time keeps the first key; malformed elements are skipped";
    EXPECT_EQ(dup.Keys()[0].value, 1);
    // Malformed elements are skipped, but text that isn't JSON at all throws.
    EXPECT_THROW(Common::Json2Curve("[[0,"), std::runtime_error);
}

TEST_F(LuaHostTest, BehavioursNamedByModuleRunWithTheirInjections) {
    // The first record call stands in the chunk's body, not in an awake function, so self and
    // label must be in the table before the chunk starts.
    WriteCode({{"ui/badge", R"(
        record("awake " .. self.luaModule .. " " .. label.name)
        function onenable() record("onenable") end
        function start() record("start " .. label.name) end
    )"}});
    Boot();
    std::vector<std::string> events;
    std::function<void(std::string)> recorder = [&](std::string e) { events.push_back(std::move(e)); };
    lua_State* L = LuaHost::Instance().Lua->L();
    engine::lua::Stack<std::function<void(std::string)>>::Push(L, recorder);
    lua_setglobal(L, "record");

    // A script adding the behaviour to an active object: the chunk and awake see the module and
    // the injections before the call returns.
    ASSERT_TRUE(Run(R"(
        local holder = engine.SceneObject("holder")
        local title = engine.SceneObject("title", holder)
        badge = Marrowby.LuaBehaviour.Add(holder, "ui.badge", {label = title})
        record("returned")
    )").ok);
    // The name is recorded as the caller wrote it, with its dot. start is missing here because it
    // waits for the next step, even for an object that is already active.
    EXPECT_EQ(events, (std::vector<std::string>{"awake ui.badge title", "onenable", "returned"}));
    Step();
    EXPECT_EQ(events.back(), "start title");

    // A template naming the module, with an injection pointing inside the template: each copy
    // gets its own object.
    engine::TemplateData data;
    data.objects.resize(2);
    data.objects[0].name = "Panel";
    data.objects[1].name = "Caption";
    // Parents are given as indices into data.objects, so the caption becomes a child of the panel.
    data.objects[1].parent = 0;
    engine::TemplateComponent comp;
    comp.type = "Marrowby.LuaBehaviour";
    engine::TemplateField module;
    module.name = "luaModule";
    module.type = engine::FieldType::String;
    module.value = std::string("ui/badge");
    engine::TemplateField injections;
    injections.name = "injections";
    injections.type = engine::FieldType::ObjectMap;
    injections.value = engine::ObjectMap{};
    // The 1 is the index of the caption in data.objects. On instantiation it is turned into the
    // matching object of the new copy.
    injections.objectMap = {{"label", 1}};
    comp.fields = {module, injections};
    data.objects[0].components.push_back(comp);
    std::string payload = engine::SerializeTemplate(data);
    std::string error;
    // Goes through the serialized form, so the object map is checked for surviving both writing
    // and parsing. The parser gets a view of payload's bytes, not a copy.
    auto parsed = engine::ParseTemplate({reinterpret_cast<const uint8_t*>(payload.data()), payload.size()}, &error, nullptr);
    ASSERT_TRUE(parsed) << error;
    auto* tmpl = engine::AssetStore::Add(std::make_unique<engine::Template>(*parsed, std::vector<engine::Handle<engine::Asset>>{}));
    events.clear();
    engine::SceneObject* first = tmpl->Instantiate();
    engine::SceneObject* second = tmpl->Instantiate();
    // The module's chunk runs once for each copy. A cached result, as require would give, would
    // leave the second copy without its own functions and label.
    EXPECT_EQ(events, (std::vector<std::string>{"awake ui/badge Caption", "onenable", "awake ui/badge Caption", "onenable"}));
    for (engine::SceneObject* copy : {first, second}) {
        auto* b = copy->GetComponent<LuaBehaviour>();
        ASSERT_TRUE(b);
        ASSERT_EQ(b->injections.size(), 1u);
        EXPECT_EQ(b->injections[0].value.Get(), copy->GetChild(0)) << "the injection is the copy's own child";
    }

    log.Clear();
    // The call itself succeeds, because the failure happens while the component wakes and is
    // logged there.
    ASSERT_TRUE(Run("Marrowby.LuaBehaviour.Add(engine.SceneObject('x'), 'no.such')").ok);
    EXPECT_TRUE(Logged("module 'no/such' is not in the code bundle")) << "a missing module fails the creation step";
}

TEST_F(LuaHostTest, ScriptsReadSingletonsAndRecordMembers) {
    Boot();
    SRC::Local.src = std::make_shared<SRCMain>();
    SRC::Local.src->tag = "local";
    // rawequal demands the same Lua value, so the properties and GetInstance must give one
    // identical object. The 4294967295 is the largest unsigned 32-bit number; a signed field would
    // hand it back as -1.
    ASSERT_TRUE(Run(R"(
        -- Singletons are properties; GetInstance stays a function.
        for _, cls in ipairs({Marrowby.Network, Marrowby.ResourceManager, Marrowby.COROUTINE, Marrowby.WWW2Files}) do
            local a = cls.Instance
            assert(a ~= nil and rawequal(a, cls.Ins) and rawequal(a, cls.GetInstance()))
        end
        -- The manifest of an environment is the host's own.
        assert(Marrowby.SRC.Local.src.tag == "local" and Marrowby.SRC.Source.src == nil)
        Marrowby.SRC.Local.src.tag = "changed by a script"
        assert(Marrowby.SRCFixer.Remote == nil and Marrowby.SRCFixer.ExtRevision == nil, "no check ran")
        local v = Version("1.2.3.4")
        assert(table.concat(v.m_Series, ".") == "1.2.3.4")
        v.m_Series = {5, 6, 7, 8}
        assert(v:ToString() == "5.6.7.8")
        assert(not pcall(function() v.m_Series = {1, 2, 3} end), "four numbers or none")
        local item = Marrowby.SRCRevision.Item("a.ab", 10, "md5", 4294967295, 1)
        assert(item.Name == "a.ab" and item.Size == 10 and item.Crc == 4294967295 and item.Over == 1)
        assert(Marrowby.SRCRevision.Item().Name == "")
        local p = Marrowby.LoadingProgress()
        assert(math.abs(p.lastUpdateTime - os.time()) <= 2)
    )").ok);
    // The script changed the host's own object through its shared pointer, not a copy of it.
    EXPECT_EQ(SRC::Local.src->tag, "changed by a script");
    // Clears the static again, so later tests don't find this manifest.
    SRC::Local.src.reset();
}

TEST_F(LuaHostTest, BattleLineUpsFromScriptsAndTemplates) {
    Boot();
    auto* object = engine::SceneObject::Create("battle");
    object->SetActive(false);
    auto* battle = object->AddComponent<TestBattle>();
    engine::lua::Stack<TestBattle*>::Push(LuaHost::Instance().Lua->L(), battle);
    lua_setglobal(LuaHost::Instance().Lua->L(), "battle");
    // Two units are assigned and six are read back, since a line-up has six fixed places and the
    // rest are filled with defaults. Lua counts them from 1, so heroes[1] is heroes[0] in C++.
    // Seven units are an error, not cut down to six.
    ASSERT_TRUE(Run(R"(
        battle.heroes = {Marrowby.TestBattleUnit(7, 3, 50), Marrowby.TestBattleUnit(8)}
        assert(#battle.heroes == 6 and battle.heroes[1].id == 7 and battle.heroes[2].level == 1)
        assert(battle.heroes[3].id == 0, "places not given are default units")
        local seven = {} for i = 1, 7 do seven[i] = Marrowby.TestBattleUnit(i) end
        assert(not pcall(function() battle.enemies = seven end))
    )").ok);
    EXPECT_EQ(battle->heroes[0].startRage, 50);

    auto& registry = engine::ComponentRegistry::Get();
    const engine::FieldInfo* field = registry.Find("Marrowby.TestBattle")->FindField("enemies");
    ASSERT_TRUE(field && field->checkJson);
    // Each pair holds a JSON value and the complaint expected for it; no complaint means it is
    // accepted. 4.5 isn't whole, and 3000000000 is above 2147483647, the largest signed 32-bit
    // integer.
    const std::pair<const char*, const char*> checks[] = {
        {R"([{"id": 4, "level": 2}, {}])", ""},
        {R"({"id": 4})", "expected an array of units"},
        {R"([{"id": 4, "rage": 1}])", "unknown unit member \"rage\""},
        {R"([{"id": 4.5}])", "unit member \"id\" must be a 32-bit integer"},
        {R"([{"id": 3000000000}])", "unit member \"id\" must be a 32-bit integer"},
        {"[{},{},{},{},{},{},{}]", "a line-up holds at most 6 units"},
    };
    for (const auto& [json, why] : checks) EXPECT_EQ(field->checkJson(nlohmann::json::parse(json)), why) << json;
    // Members left out of a unit get their defaults: the second unit names only startRage, so its
    // level is 1.
    ASSERT_TRUE(registry.SetField(*battle, "enemies", nlohmann::json::parse(R"([{"id": 4, "level": 2}, {"startRage": 9}])")));
    EXPECT_EQ(battle->enemies[0].id, 4);
    EXPECT_EQ(battle->enemies[0].level, 2);
    EXPECT_EQ(battle->enemies[1].level, 1);
    EXPECT_EQ(battle->enemies[1].startRage, 9);
}
