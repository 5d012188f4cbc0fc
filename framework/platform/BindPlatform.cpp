#include "framework/platform/BindPlatform.h"

#include <map>
#include <optional>

#include "engine/assets/Texture.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTexture.h"
#include "framework/platform/SDKLoginCmd.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/ShareHelper.h"
#include "framework/platform/TakePhoto.h"
#include "framework/platform/TestWebView.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

namespace {
using engine::lua::Ref;
using CommandPtr = std::shared_ptr<SDKCommand>;
using Answer = std::function<void(const std::string&)>;

// The engine object a Lua value stands for; none for other values and deleted objects.
engine::Object* ObjectOf(lua_State* L, int idx, bool& isObject) {
    engine::lua::Box* box = engine::lua::ToBox(L, idx);
    isObject = box && box->kind == engine::lua::BoxKind::Object;
    return isObject ? box->object() : nullptr;
}

// A callback's owner: an engine object by the object itself (a destroyed one drops its
// callbacks), any other value by its identity, kept alive while the callback is registered.
SDKManager::Owner OwnerOf(const std::optional<Ref>& value) {
    SDKManager::Owner owner;
    if (!value || !value->Valid()) return owner;
    lua_State* L = value->MainState();
    value->Push(L);
    bool isObject = false;
    engine::Object* object = ObjectOf(L, -1, isObject);
    if (isObject) {
        owner.isObject = true;
        owner.object = object;
        owner.key = object;
    } else {
        owner.key = lua_topointer(L, -1);  // nullptr for values without identity (numbers, strings)
        owner.keep = std::make_shared<Ref>(*value);
    }
    lua_pop(L, 1);
    return owner;
}

SDKManager& Manager() {
    SDKManager* m = SDKManager::Instance();
    if (!m) throw std::runtime_error("Marrowby.SDKManager: no instance in the scene");
    return *m;
}

int32_t Call(SDKCommand& cmd, std::optional<Answer> fun, std::optional<Ref> owner) {
    return Manager().CallNative(cmd, fun.value_or(Answer{}), OwnerOf(owner));
}
}  // namespace

void BindPlatform(engine::lua::State& lua) {
    using namespace engine::lua;

    Class<SDKCommand>(lua, "Marrowby.SDKCommand")
        .Constructor([] { return std::make_shared<SDKCommand>(); })
        .Method("Set", &SDKCommand::Set)
        .Method("Get", [](const SDKCommand& c, const std::string& key) -> std::optional<std::string> {
            if (!c.Has(key)) return std::nullopt;
            return c.Get(key);
        })
        .Method("Has", &SDKCommand::Has)
        .Method("Keys", &SDKCommand::Keys)
        .Property("Count", [](const SDKCommand& c) { return int64_t(c.Count()); })
        .Method("ToJson", &SDKCommand::ToJson);

    Namespace(lua, "Marrowby.SDKLoginCmd")
        .Function("login", [](const std::string& type) { return std::make_shared<SDKCommand>(SDKLoginCmd::login(type)); })
        .Function("loginout", [](bool change) { return std::make_shared<SDKCommand>(SDKLoginCmd::loginout(change)); });

    Class<SDKManager, engine::Component>(lua, SDKManager::FullTypeName)
        .StaticProperty("Instance", [] { return SDKManager::Instance(); })
        // A command map, or a plain table of texts ("type" first, then by sorted key).
        .Method("CallNative", [](SDKManager&, CommandPtr cmd, std::optional<Answer> fun, std::optional<Ref> owner) {
            if (!cmd) throw std::runtime_error("SDKManager:CallNative: no command");
            return Call(*cmd, std::move(fun), std::move(owner));
        })
        .Method("CallNative", [](SDKManager&, std::map<std::string, std::string> table, std::optional<Answer> fun,
                                 std::optional<Ref> owner) {
            SDKCommand cmd = SDKCommand::FromSorted(table);
            return Call(cmd, std::move(fun), std::move(owner));
        })
        .Method("NativeCall", &SDKManager::NativeCall)
        .Method("DonotListern", [](SDKManager& m, std::optional<Ref> owner) { m.DonotListern(OwnerOf(owner).key); })
        .Method("ClearAllListen", &SDKManager::ClearAllListen)
        .Method("GetIMEI", &SDKManager::GetIMEI)
        .Method("RestartApp", &SDKManager::RestartApp)
        .Property("_opid", [](const SDKManager& m) { return int64_t(m._opid); })
        .Property("ListenCount", [](const SDKManager& m) { return int64_t(m.HandleList.size()); });

    Namespace(lua, "Marrowby.CSTool")
        .Function("CheckNetworkStatus", &CSTool::CheckNetworkStatus)
        .Function("OpenUrl", &CSTool::OpenUrl)
        .Function("IsEditor", &CSTool::IsEditor)
        .Function("IsWindows", &CSTool::IsWindows)
        .Function("IsAndroid", &CSTool::IsAndroid)
        .Function("IsIphone", &CSTool::IsIphone)
        .Function("CsObjIsNull", [](std::optional<Ref> value) {
            if (!value || !value->Valid()) return true;
            lua_State* L = value->MainState();
            value->Push(L);
            bool isObject = false;
            engine::Object* object = ObjectOf(L, -1, isObject);
            lua_pop(L, 1);
            return isObject && object == nullptr;
        })
        .Function("StringFormat", &CSTool::StringFormat)
        .Function("MoveTo", &CSTool::MoveTo)
        .Function("SaveTextToFile", &CSTool::SaveTextToFile);

    Namespace(lua, "Marrowby.ShareHelper")
        .Constant("MAX_SIDE", int64_t(ShareHelper::MAX_SIDE))
        .Function("Capture", &ShareHelper::Capture)
        .Function("SaveFile", &ShareHelper::SaveFile)
        .Function("SaveFileToDCIM", &ShareHelper::SaveFileToDCIM)
        .Function("InitShareService", &ShareHelper::InitShareService)
        .Function("Share", &ShareHelper::Share)
        .Function("GenQRCode", &ShareHelper::GenQRCode)
        .Function("FromQR", &ShareHelper::FromQR)
        .Function("GenerateQRWithLogo", [](const std::string& content, int w, int h, engine::Texture2D* icon) {
            return ShareHelper::GenerateQRWithLogo(content, w, h, icon);
        });

    ComponentClass<TakePhoto>(lua)
        .Function("CreateFrom", &TakePhoto::CreateFrom)
        .Function("Save", &TakePhoto::Save);
    ComponentClass<TestWebView>(lua).Method("LoadTyped", &TestWebView::LoadTyped);
}

}  // namespace Marrowby
