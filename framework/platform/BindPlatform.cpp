/*
 * Exposes the platform layer to Lua: commands and the channel that carries them, login builders,
 * device helpers, sharing, photos and a web view. A script passes either a command or a plain
 * table; both forms meet in Call, which finds the live manager and turns the script's owner value
 * into the identity stored beside the callback. DonotListern derives its key by the same route, so
 * a callback is removed with the very value it was registered under.
 */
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
    // Null alone is ambiguous, so isObject separates the cases: false means the value is no engine
    // object, true with a null result means its object has been destroyed.
    engine::lua::Box* box = engine::lua::ToBox(L, idx);
    isObject = box && box->kind == engine::lua::BoxKind::Object;
    return isObject ? box->object() : nullptr;
}

// A callback's owner: an engine object by the object itself (a destroyed one drops its
// callbacks), any other value by its identity, kept alive while the callback is registered.
SDKManager::Owner OwnerOf(const std::optional<Ref>& value) {
    SDKManager::Owner owner;
    // Nil gives an owner with a null key, which DonotListern ignores; such a callback goes only
    // after its answer or through ClearAllListen.
    if (!value || !value->Valid()) return owner;
    lua_State* L = value->MainState();
    value->Push(L);
    bool isObject = false;
    engine::Object* object = ObjectOf(L, -1, isObject);
    if (isObject) {
        // An object already destroyed leaves isObject true with a null key: DonotListern cannot
        // match it, but NativeCall erases the entry when its answer arrives.
        owner.isObject = true;
        owner.object = object;
        owner.key = object;
    } else {
        owner.key = lua_topointer(L, -1);  // nullptr for values without identity (numbers, strings)
        // The key is a bare address. Without this reference Lua could collect the value and reuse
        // the address for another one, and DonotListern would then remove the wrong callbacks.
        owner.keep = std::make_shared<Ref>(*value);
    }
    lua_pop(L, 1);
    return owner;
}

// Looks the instance up on each call, as the manager lives in a scene and may be gone; the
// reference returned should not be stored.
SDKManager& Manager() {
    SDKManager* m = SDKManager::Instance();
    if (!m) throw std::runtime_error("Marrowby.SDKManager: no instance in the scene");
    return *m;
}

// The command is taken by reference because CallNative writes its "opid" into it. With a new
// manager _opid is 1, so the first command sent carries "2" and 2 is returned. A missing callback
// becomes an empty function, which is not registered, and its owner is then dropped too.
int32_t Call(SDKCommand& cmd, std::optional<Answer> fun, std::optional<Ref> owner) {
    return Manager().CallNative(cmd, fun.value_or(Answer{}), OwnerOf(owner));
}
}  // namespace

void BindPlatform(engine::lua::State& lua) {
    using namespace engine::lua;

    Class<SDKCommand>(lua, "Marrowby.SDKCommand")
        .Constructor([] { return std::make_shared<SDKCommand>(); })
        .Doc("An empty native command.")
        .Method("Set", &SDKCommand::Set)
        .Doc("Sets a field of the command.", {"key", "value"})
        .Method("Get", [](const SDKCommand& c, const std::string& key) -> std::optional<std::string> {
            // SDKCommand::Get returns empty text for an absent field, so the test with Has is what
            // lets scripts tell nil from a field set to "".
            if (!c.Has(key)) return std::nullopt;
            return c.Get(key);
        })
        .Doc("A field of the command, or nil.", {"key"})
        .Method("Has", &SDKCommand::Has)
        .Doc("True when the command has the field.", {"key"})
        .Method("Keys", &SDKCommand::Keys)
        .Doc("The command's field names, in order.")
        .Property("Count", [](const SDKCommand& c) { return int64_t(c.Count()); })
        .Method("ToJson", &SDKCommand::ToJson)
        .Doc("The command as one JSON object of strings, in order.");

    // The builders return commands by value; they are moved into shared pointers because that is
    // the form the first CallNative overload accepts.
    Namespace(lua, "Marrowby.SDKLoginCmd")
        .Function("login", [](const std::string& type) { return std::make_shared<SDKCommand>(SDKLoginCmd::login(type)); })
        .Doc("The login command for a login type.", {"type"})
        .Function("loginout", [](bool change) { return std::make_shared<SDKCommand>(SDKLoginCmd::loginout(change)); })
        .Doc("The logout command (switching account when `change`).", {"change"});

    // Both CallNative overloads ignore the manager they are called on and use the current
    // instance, while DonotListern and the members bound directly act on the object given.
    Class<SDKManager, engine::Component>(lua, SDKManager::FullTypeName)
        .StaticProperty("Instance", [] { return SDKManager::Instance(); })
        // A command map, or a plain table of texts ("type" first, then by sorted key).
        .Method("CallNative", [](SDKManager&, CommandPtr cmd, std::optional<Answer> fun, std::optional<Ref> owner) {
            // This is the script's own command, so the stamped "opid" stays visible in it; sending
            // it again replaces the number in place.
            if (!cmd) throw std::runtime_error("SDKManager:CallNative: no command");
            return Call(*cmd, std::move(fun), std::move(owner));
        })
        .Doc("Sends a command to the native side; `callback` gets the answer (kept under `owner`); gives the call's id.", {"command", "callback", "owner"})
        .Method("CallNative", [](SDKManager&, std::map<std::string, std::string> table, std::optional<Answer> fun,
                                 std::optional<Ref> owner) {
            // A Lua table has no dependable order, so the fields are sorted: b, type and a go out
            // as type, a, b, then "opid". The stamp lands in this temporary, so the script learns
            // the number only from the return value.
            SDKCommand cmd = SDKCommand::FromSorted(table);
            return Call(cmd, std::move(fun), std::move(owner));
        })
        .Names({"fields", "callback", "owner"})
        .Method("NativeCall", &SDKManager::NativeCall)
        .Doc("Hands an answer of the native side to its callback.", {"answer"})
        .Method("DonotListern", [](SDKManager& m, std::optional<Ref> owner) { m.DonotListern(OwnerOf(owner).key); })
        .Doc("Removes every callback registered with this owner.", {"owner"})
        .Method("ClearAllListen", &SDKManager::ClearAllListen)
        .Doc("Removes every callback.")
        .Method("GetIMEI", &SDKManager::GetIMEI)
        .Doc("The device id.")
        .Method("RestartApp", &SDKManager::RestartApp)
        .Doc("Restarts the app (an error on this desktop player).")
        .Property("_opid", [](const SDKManager& m) { return int64_t(m._opid); })
        .Property("ListenCount", [](const SDKManager& m) { return int64_t(m.HandleList.size()); });

    Namespace(lua, "Marrowby.CSTool")
        .Function("CheckNetworkStatus", &CSTool::CheckNetworkStatus)
        .Doc("The network reachability: 1 through a carrier's data network, 2 through a local network, 0 none.")
        .Function("OpenUrl", &CSTool::OpenUrl)
        .Doc("Opens the address with the system's handler (http and https only).", {"url"})
        .Function("IsEditor", &CSTool::IsEditor)
        .Doc("True on this desktop player.")
        .Function("IsWindows", &CSTool::IsWindows)
        .Doc("True on Windows.")
        .Function("IsAndroid", &CSTool::IsAndroid)
        .Doc("True on Android.")
        .Function("IsIphone", &CSTool::IsIphone)
        .Doc("True on iOS.")
        .Function("CsObjIsNull", [](std::optional<Ref> value) {
            if (!value || !value->Valid()) return true;
            lua_State* L = value->MainState();
            value->Push(L);
            bool isObject = false;
            engine::Object* object = ObjectOf(L, -1, isObject);
            lua_pop(L, 1);
            // Numbers, strings and plain tables are not null here; only an object box whose object
            // is gone counts, besides the nil handled above.
            return isObject && object == nullptr;
        })
        .Doc("True for nil, none and destroyed host objects.", {"value"})
        .Function("StringFormat", &CSTool::StringFormat)
        .Doc("Fills \"{0}\" placeholders of `basestring` with the values.", {"baseString", "values"})
        .Function("MoveTo", &CSTool::MoveTo)
        .Doc("start + (target - start) * rate (rate clamped to 0..1), truncated to an integer.", {"start", "target", "rate"})
        .Function("SaveTextToFile", &CSTool::SaveTextToFile)
        .Doc("Writes text to a file of the application data folder; false when it fails.", {"path", "content"});

    Namespace(lua, "Marrowby.ShareHelper")
        .Constant("MAX_SIDE", int64_t(ShareHelper::MAX_SIDE))
        .Function("Capture", &ShareHelper::Capture)
        .Doc("What `camera` draws into a width x height sprite, or none.", {"camera", "width", "height"})
        .Function("SaveFile", &ShareHelper::SaveFile)
        .Doc("Saves the sprite as JPEG in the persistent folder; gives the path.", {"sprite", "fileName"})
        .Function("SaveFileToDCIM", &ShareHelper::SaveFileToDCIM)
        .Doc("Saves the sprite as JPEG in the shared screenshot folder; gives the path or nil.", {"sprite", "fileName"})
        .Function("InitShareService", &ShareHelper::InitShareService)
        .Doc("Sets the share service's keys.", {"appKey", "appSecret"})
        .Function("Share", &ShareHelper::Share)
        .Doc("Shares a picture, text and address on a platform; false when it cannot.", {"platform", "imgUrl", "text", "url"})
        .Function("GenQRCode", &ShareHelper::GenQRCode)
        .Doc("A width x height sprite of the QR code of `text`.", {"text", "width", "height"})
        .Function("FromQR", &ShareHelper::FromQR)
        .Doc("The text of the first QR code in the texture, or nil.", {"texture"})
        .Function("GenerateQRWithLogo", [](const std::string& content, int w, int h, engine::Texture2D* icon) {
            return ShareHelper::GenerateQRWithLogo(content, w, h, icon);
        })
        .Doc("A width x height QR code texture with a logo in its middle.", {"content", "width", "height", "icon"});

    ComponentClass<TakePhoto>(lua)
        .Function("CreateFrom", &TakePhoto::CreateFrom)
        .Doc("A new texture with the render texture's pixels.", {"renderTexture"})
        .Function("Save", &TakePhoto::Save)
        .Doc("Writes the texture as PNG to a path, atomically; false when it fails.", {"path", "texture"});
    // LoadTyped is bound as a method and needs a component to act on, unlike the two TakePhoto
    // functions above.
    ComponentClass<TestWebView>(lua).Method("LoadTyped", &TestWebView::LoadTyped)
        .Doc("Loads the typed address (what a click does).");
}

}  // namespace Marrowby
