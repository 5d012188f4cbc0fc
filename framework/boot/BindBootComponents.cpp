// Script bindings of the boot's components (runners, the builder values, the first scenes'
// components); the rest of the boot is bound in BindBoot.cpp.
#include <algorithm>
#include <stdexcept>

#include "engine/core/Text.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTask.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/DebugLog.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/Launcher.h"
#include "framework/boot/PathExt.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENFolder.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/SRCEnv.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/boot/TID.h"
#include "framework/boot/Version.h"

namespace Marrowby {

namespace {
// In an unnamed namespace, so it does not clash with the function of the same name in
// BindBoot.cpp.
std::string AnyType() { return "any"; }
// COROUTINE.Active(routine): a Lua function or coroutine run as a task on the runner object.
int CoroutineActive(lua_State* L) {
    // Raises a Lua error when the argument is absent; an explicit nil passes this test. It comes
    // before Instance(), so a call without arguments does not create the runner.
    luaL_checkany(L, 1);
    COROUTINE* runner = COROUTINE::Instance();
    // The routine stays at stack index 1 and is read from there. The runner is passed as the
    // object the task belongs to.
    engine::TaskId id = engine::lua::StartLuaTask(L, 1, runner);
    // The script gets the task's id as an integer, the single result announced by the return
    // value.
    lua_pushinteger(L, static_cast<lua_Integer>(id));
    return 1;
}
}  // namespace

// Called from BindBoot with the same state; the names bound here are separate from those bound
// there, so neither part relies on the other's classes.
void BindBootComponents(engine::lua::State& lua) {
    using engine::lua::Class;

    // The three ways to the runner all go through COROUTINE::Instance(). They are lambdas, not a
    // stored pointer, so binding does not create the runner and each access asks for the current
    // one.
    Class<COROUTINE, engine::Component>(lua, "Marrowby.COROUTINE")
        .StaticProperty("Instance", [] { return COROUTINE::Instance(); })
        .StaticProperty("Ins", [] { return COROUTINE::Instance(); })
        .Function("GetInstance", [] { return COROUTINE::Instance(); })
        .Doc("The coroutine runner, made on first use.")
        .Raw("Active", &CoroutineActive, {&AnyType})
        .Doc("Runs a function or coroutine as a task of the runner.", {"routine"});
    // Registered without further members: scripts can name the type, and nothing specific to it is
    // added here.
    engine::lua::ComponentClass<Coroutine_Runner>(lua);

    // Fields are bound one by one, so a new one in BuilderHelper stays unknown to scripts until it
    // is added here. The release flag and Setting() are not bound, which keeps the deployment
    // settings out of this class. For both picture requests a missing callback becomes an empty
    // function, which BuilderHelper tests before calling.
    Class<BuilderHelper, engine::Component>(lua, "Marrowby.BuilderHelper")
        .StaticProperty("Instance", [] { return BuilderHelper::Instance(); })
        .Field("logoSprite", &BuilderHelper::logoSprite)
        .Field("supportLoginBGSprite", &BuilderHelper::supportLoginBGSprite)
        .Field("loginBGSprite", &BuilderHelper::loginBGSprite)
        .Field("Index", &BuilderHelper::Index)
        .Field("appID", &BuilderHelper::appID)
        .Field("openDebug", &BuilderHelper::openDebug)
        .Field("openLog", &BuilderHelper::openLog)
        .Field("SkipBattle", &BuilderHelper::SkipBattle)
        .Field("skipPrelude", &BuilderHelper::skipPrelude)
        .Field("skipGuider", &BuilderHelper::skipGuider)
        .Field("InvalidSDK", &BuilderHelper::InvalidSDK)
        .Field("version", &BuilderHelper::version)
        .Field("isLoginSDKShare", &BuilderHelper::isLoginSDKShare)
        .Field("sharePlatforms", &BuilderHelper::sharePlatforms)
        .Field("EditorLoadBundle", &BuilderHelper::EditorLoadBundle)
        .Field("ABHeadInfo", &BuilderHelper::ABHeadInfo)
        .Field("OnInited", &BuilderHelper::OnInited)
        .Method("GetLogo", [](BuilderHelper& h, std::optional<std::function<void()>> cb) { h.GetLogo(cb.value_or(nullptr)); })
        .Doc("Requests the launcher picture of the install folder and shows it; calls `callback` when shown.", {"callback"})
        .Method("GetLoginBG", [](BuilderHelper& h, std::optional<std::function<void()>> cb) { h.GetLoginBG(cb.value_or(nullptr)); })
        .Doc("Requests the login background and shows it; calls `callback` when shown.", {"callback"});

    // GetLogo takes no callback here, unlike the BuilderHelper method of the same name.
    engine::lua::ComponentClass<Launcher>(lua)
        .Method("GetLogo", &Launcher::GetLogo)
        .Doc("Requests the launcher picture of the install folder and shows it when it arrives.");
    engine::lua::ComponentClass<MaxFPS>(lua);
    // The three hooks are bound as fields, so a script handles each as a value on the component,
    // not as a method to call.
    engine::lua::ComponentClass<QEN::TID>(lua)
        .Field("onUpdate", &QEN::TID::onUpdate)
        .Field("onLateUpdate", &QEN::TID::onLateUpdate)
        .Field("onFixedUpdate", &QEN::TID::onFixedUpdate);
}

}  // namespace Marrowby
