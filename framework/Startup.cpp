#include "framework/Startup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/lua/State.h"
#include "engine/ui/Image.h"
#include "framework/app/APPEnv.h"
#include "framework/app/BindApp.h"
#include "framework/app/Initializer.h"
#include "framework/boot/BindBoot.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/Launcher.h"
#include "framework/boot/TID.h"
#include "framework/hotupdate/BindChecksums.h"
#include "framework/hotupdate/BindHotUpdate.h"
#include "framework/net/BindNet.h"
#include "framework/luahost/BindLuaHost.h"
#include "framework/luahost/LuaBehaviour.h"
#include "framework/luahost/LuaHost.h"
#include "framework/luahost/TestBattle.h"
#include "framework/resources/BindResources.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"
#include "framework/text/BindText.h"
#include "framework/ui/BindUI.h"
#include "framework/text/WordsBlockHelper.h"

namespace Marrowby {

namespace {
void RegisterScriptModules() {
    engine::lua::AddModule("Marrowby.Boot", &BindBoot);
    engine::lua::AddModule("Marrowby.App", &BindApp);
    engine::lua::AddModule("Marrowby.Resources", &BindResources);
    engine::lua::AddModule("Marrowby.LuaHost", &BindLuaHost);
    engine::lua::AddModule("Marrowby.Net", &BindNet);
    engine::lua::AddModule("Marrowby.Checksums", &BindChecksums);
    engine::lua::AddModule("Marrowby.HotUpdate", &BindHotUpdate);
    engine::lua::AddModule("Marrowby.Text", &BindText);
    engine::lua::AddModule("Marrowby.UI", &BindUI);
}

// A line-up of the battle test scene, authored as JSON (TestBattle::CheckLineUp gives the shape).
void AddLineUpField(engine::ComponentTypeBuilder<TestBattle>& battle, const char* name, TestBattle::LineUp TestBattle::*member) {
    battle
        .Field(
            name, engine::FieldType::Json,
            [member](const TestBattle& t) { return engine::FieldValue(TestBattle::LineUpToJson(t.*member)); },
            [member](TestBattle& t, const engine::FieldValue& v) {
                if (auto* units = std::get_if<nlohmann::json>(&v)) t.*member = TestBattle::LineUpFromJson(*units);
            })
        .CheckJson(&TestBattle::CheckLineUp);
}

void RegisterComponentTypes() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<Launcher>("Marrowby.Launcher")
        .Field("waitTime", &Launcher::waitTime)
        .Field(
            "launcherImg", engine::FieldType::Object,
            [](const Launcher& l) {
                engine::Image* img = l.launcherImg.Get();
                return engine::FieldValue(engine::Handle<engine::SceneObject>(img ? img->GetSceneObject() : nullptr));
            },
            [](Launcher& l, const engine::FieldValue& v) {
                auto* object = std::get_if<engine::Handle<engine::SceneObject>>(&v);
                l.launcherImg = object && *object ? (*object)->GetComponent<engine::Image>() : nullptr;
            });
    registry.Register<Initializer>("Marrowby.Initializer");
    registry.Register<MaxFPS>("Marrowby.MaxFPS").Field("maxFPS", &MaxFPS::maxFPS);
    registry.Register<QEN::TID>("QEN.TID");
    registry.Register<Coroutine_Runner>("Marrowby.Coroutine_Runner");
    auto battle = registry.Register<TestBattle>("Marrowby.TestBattle").Field("IsMirror", &TestBattle::IsMirror);
    AddLineUpField(battle, "heroes", &TestBattle::heroes);
    AddLineUpField(battle, "enemies", &TestBattle::enemies);
    registry.Register<LuaBehaviour>("Marrowby.LuaBehaviour")
        .Field(
            "luaScript", engine::FieldType::Asset,
            [](const LuaBehaviour& b) { return engine::FieldValue(engine::Handle<engine::Asset>(b.luaScript.Get())); },
            [](LuaBehaviour& b, const engine::FieldValue& v) {
                auto* asset = std::get_if<engine::Handle<engine::Asset>>(&v);
                b.luaScript = asset ? dynamic_cast<engine::LuaAsset*>(asset->Get()) : nullptr;
            },
            engine::AssetKind::Lua)
        .Field("luaModule", &LuaBehaviour::luaModule)
        .Field(
            "injections", engine::FieldType::ObjectMap,
            [](const LuaBehaviour& b) {
                engine::ObjectMap named;
                for (const auto& injection : b.injections) named.emplace_back(injection.name, injection.value);
                return engine::FieldValue(std::move(named));
            },
            [](LuaBehaviour& b, const engine::FieldValue& v) {
                auto* named = std::get_if<engine::ObjectMap>(&v);
                if (!named) return;
                b.injections.clear();
                for (const auto& [name, value] : *named) b.injections.push_back({name, value});
            });
}

// The boot's end action starts the scripts; the restart's end action reopens their bundle.
void ConnectScriptHost() {
    APPEnv::startScripts = [] {
        LuaHost& host = LuaHost::Instance();
        host.Locate(engine::Folders::ApplicationData() + "/EmmyLua/src");
        host.Run("require 'APP'", "chunk");
    };
    APPEnv::reloadScripts = [] { LuaHost::Instance().ReloadBundle(); };
    // A fresh engine (tests) starts with a fresh script environment and empty loader tables.
    engine::Engine::AddResetHook([] {
        LuaHost::Instance().Shutdown();
        ResourceManager::Clean();
        SRC::Clean();
        WordsBlockHelper::Clean();
    });
}
}  // namespace

void InitializeFramework() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterScriptModules();
    RegisterComponentTypes();
    ConnectScriptHost();
}

}  // namespace Marrowby
