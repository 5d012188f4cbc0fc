/*
 * Registers four host classes with a Lua state: the network client, the file server client, an
 * upload record and the analytics client. Members are bound straight to the C++ ones, except where
 * a lambda has to convert a value or check an address first. Sent bodies go through ToArray to
 * become host arrays, and received ones come back to the script as Lua strings through the wrapper
 * made by ToHostReceiver.
 */
#include "framework/net/BindNet.h"

#include <map>

#include "engine/lua/Lua.h"
#include "engine/lua/ScriptAccess.h"
#include "engine/net/WebRequest.h"
#include "framework/net/BIClient.h"
#include "framework/net/BindNetShared.h"
#include "framework/net/ServerFileManager.h"
#include "framework/net/UpLoadingData.h"

namespace Marrowby {

using namespace bindnet;

// Only registers; the lambdas run later, when a script calls. The quoted names are the ones
// scripts use, odd spellings included, so changing one breaks its callers.
void BindNetFacade(lua::State& lua) {
    // A missing body reaches SendMsg as a null array, a present but empty one as an array of
    // length 0. Reading OnRecievedMsg gives a new function around the host callback, not the one
    // the script set.
    lua::Class<Network, engine::Component>(lua, "Marrowby.Network")
        .StaticProperty("Instance", &Network::Instance)
        .StaticProperty("Ins", &Network::Ins)
        .Function("GetInstance", &Network::GetInstance)
        .Doc("The network client, made on first use.")
        .Function("SetBufferSize", &Network::SetBufferSize)
        .Doc("Sets the receive buffer size.", {"size"})
        .Function("SetTimeOut", &Network::SetTimeOut)
        .Doc("Sets the connect timeout in seconds.", {"timeout"})
        .Method("Connect", &Network::Connect)
        .Doc("Connects to the game server; the callbacks run on connect and disconnect.", {"ip", "port", "onConnect", "onDisconnect"})
        .Method("RegistOnRecievedMsg",
                [](Network& n, ScriptReceiver f) { n.RegistOnRecievedMsg(ToHostReceiver(std::move(f))); })
        .Doc("Sets the function called with each received message (command, body).", {"receiver"})
        .Method("SendMsg", [](Network& n, int32_t cmd, OptBytes body) { n.SendMsg(cmd, ToArray(std::move(body))); })
        .Doc("Sends a message (after Connect).", {"cmd", "body"})
        .Method("ShutDown", &Network::ShutDown)
        .Doc("Closes the connection (without the disconnect callback when `ignoreEvent`).", {"ignoreEvent"})
        .Method("SendPost",
                [](Network& n, const std::string& url, const std::string& data,
                   std::optional<std::map<std::string, std::string>> header) {
                    // Comes before SendPost so that a check that throws leaves nothing sent.
                    engine::lua::RequireWebAddress("Marrowby.Network:SendPost", url);
                    n.SendPost(url, data, header ? *header : std::map<std::string, std::string>{});
                })
        .Doc("POSTs data with header fields.", {"url", "data", "header"})
        .Property(
            "OnRecievedMsg", [](const Network& n) { return ToScriptFunction(n.OnRecievedMsg); },
            [](Network& n, ScriptReceiver f) { n.OnRecievedMsg = ToHostReceiver(std::move(f)); })
        // nil until the first Connect.
        .Property("rpc", [](Network& n) -> std::optional<RpcRef> {
            // The reference stores the Network, not its present client, so a script that keeps it
            // follows a later change of rpc. Init and Update throw on it, because Network drives
            // this client itself.
            if (!n.rpc) return std::nullopt;
            return RpcRef(&n);
        });

    // Scripts can assign both address fields without calling Init, so the address is checked at
    // each request instead of once when it is set.
    lua::Class<ServerFileManager, engine::Component>(lua, "Marrowby.ServerFileManager")
        .StaticProperty("Instance", &ServerFileManager::Instance)
        .StaticProperty("Ins", &ServerFileManager::Ins)
        .Function("GetInstance", &ServerFileManager::GetInstance)
        .Doc("The file server client, made on first use.")
        .Field("getUrl", &ServerFileManager::getUrl)
        .Field("uploadUrl", &ServerFileManager::uploadUrl)
        .Method("Init", &ServerFileManager::Init)
        .Doc("Sets the upload and download addresses.", {"uploadUrl", "getUrl"})
        .Method("GetFile",
                [](ServerFileManager& f, const std::string& fileName,
                   std::function<void(std::shared_ptr<engine::WebRequest>)> callback) {
                    // Checks the full address of this file, not just getUrl, so that what the name
                    // adds is covered too.
                    engine::lua::RequireWebAddress("Marrowby.ServerFileManager:GetFile", f.FileUrl(fileName));
                    f.GetFile(fileName, std::move(callback));
                })
        .Doc("GETs a file; the callback gets the request.", {"fileName", "callback"})
        .Method("UploadFile", [](ServerFileManager& f, const std::string& fileName, Bytes data, int32_t time,
                                 const std::string& token, std::function<void()> callback) {
            // Reads the field at call time, so a value assigned after Init is the one checked.
            engine::lua::RequireWebAddress("Marrowby.ServerFileManager:UploadFile", f.uploadUrl);
            f.UploadFile(fileName, std::move(data), time, token, std::move(callback));
        })
        .Doc("Uploads a file; the callback runs when done.", {"fileName", "data", "time", "token", "callback"});

    // The constructor takes the bytes fourth, whereas UploadFile takes them second. Bytes in the
    // type list is the vector alias from BindNetShared.h; the field of that name is the member.
    // The callback's argument is optional, so it can arrive as nil.
    lua::Class<UpLoadingData>(lua, "Marrowby.UpLoadingData")
        .Constructor<std::string, int32_t, std::string, Bytes, std::function<void(std::optional<std::string>)>>()
        .Doc("An upload: the clip's name, length and token, its bytes and the callback.", {"clipName", "time", "token", "data", "callback"})
        .Field("ClipName", &UpLoadingData::ClipName)
        .Field("time", &UpLoadingData::time)
        .Field("token", &UpLoadingData::token)
        .Field("Bytes", &UpLoadingData::Bytes)
        .Field("CallBack", &UpLoadingData::CallBack);

    // The send buffer is bound read-only: scripts can look at it but not replace it.
    lua::Class<BIClient, engine::Component>(lua, "Marrowby.BIClient")
        .StaticProperty("Instance", &BIClient::Instance)
        .StaticProperty("Ins", &BIClient::Ins)
        .Function("GetInstance", &BIClient::GetInstance)
        .Doc("The analytics client, made on first use.")
        .Method("Connect", &BIClient::Connect)
        .Doc("Connects to the analytics server.", {"ip", "port"})
        .Method("ConnectByHostName", &BIClient::ConnectByHostName)
        .Doc("Connects to the analytics server by host name.", {"hostName", "port"})
        .Method("SendBIData", &BIClient::SendBIData)
        .Doc("Sends an analytics record.", {"info"})
        .Method("Send", &BIClient::Send)
        .Doc("Sends a datagram.", {"dgram"})
        .Method("Close", &BIClient::Close)
        .Doc("Closes the connection.")
        .ReadOnlyField("_sendBuffer", &BIClient::_sendBuffer);
}

}  // namespace Marrowby
