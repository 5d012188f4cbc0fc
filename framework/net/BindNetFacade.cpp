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

void BindNetFacade(lua::State& lua) {
    lua::Class<Network, engine::Component>(lua, "Marrowby.Network")
        .StaticProperty("Instance", &Network::Instance)
        .StaticProperty("Ins", &Network::Ins)
        .Function("GetInstance", &Network::GetInstance)
        .Function("SetBufferSize", &Network::SetBufferSize)
        .Function("SetTimeOut", &Network::SetTimeOut)
        .Method("Connect", &Network::Connect)
        .Method("RegistOnRecievedMsg",
                [](Network& n, ScriptReceiver f) { n.RegistOnRecievedMsg(ToHostReceiver(std::move(f))); })
        .Method("SendMsg", [](Network& n, int32_t cmd, OptBytes body) { n.SendMsg(cmd, ToArray(std::move(body))); })
        .Method("ShutDown", &Network::ShutDown)
        .Method("SendPost",
                [](Network& n, const std::string& url, const std::string& data,
                   std::optional<std::map<std::string, std::string>> header) {
                    engine::lua::RequireWebAddress("Marrowby.Network:SendPost", url);
                    n.SendPost(url, data, header ? *header : std::map<std::string, std::string>{});
                })
        .Property(
            "OnRecievedMsg", [](const Network& n) { return ToScriptFunction(n.OnRecievedMsg); },
            [](Network& n, ScriptReceiver f) { n.OnRecievedMsg = ToHostReceiver(std::move(f)); })
        // nil until the first Connect.
        .Property("rpc", [](Network& n) -> std::optional<RpcRef> {
            if (!n.rpc) return std::nullopt;
            return RpcRef(&n);
        });

    lua::Class<ServerFileManager, engine::Component>(lua, "Marrowby.ServerFileManager")
        .StaticProperty("Instance", &ServerFileManager::Instance)
        .StaticProperty("Ins", &ServerFileManager::Ins)
        .Function("GetInstance", &ServerFileManager::GetInstance)
        .Field("getUrl", &ServerFileManager::getUrl)
        .Field("uploadUrl", &ServerFileManager::uploadUrl)
        .Method("Init", &ServerFileManager::Init)
        .Method("GetFile",
                [](ServerFileManager& f, const std::string& fileName,
                   std::function<void(std::shared_ptr<engine::WebRequest>)> callback) {
                    engine::lua::RequireWebAddress("Marrowby.ServerFileManager:GetFile", f.FileUrl(fileName));
                    f.GetFile(fileName, std::move(callback));
                })
        .Method("UploadFile", [](ServerFileManager& f, const std::string& fileName, Bytes data, int32_t time,
                                 const std::string& token, std::function<void()> callback) {
            engine::lua::RequireWebAddress("Marrowby.ServerFileManager:UploadFile", f.uploadUrl);
            f.UploadFile(fileName, std::move(data), time, token, std::move(callback));
        });

    lua::Class<UpLoadingData>(lua, "Marrowby.UpLoadingData")
        .Constructor<std::string, int32_t, std::string, Bytes, std::function<void(std::optional<std::string>)>>()
        .Field("ClipName", &UpLoadingData::ClipName)
        .Field("time", &UpLoadingData::time)
        .Field("token", &UpLoadingData::token)
        .Field("Bytes", &UpLoadingData::Bytes)
        .Field("CallBack", &UpLoadingData::CallBack);

    lua::Class<BIClient, engine::Component>(lua, "Marrowby.BIClient")
        .StaticProperty("Instance", &BIClient::Instance)
        .StaticProperty("Ins", &BIClient::Ins)
        .Function("GetInstance", &BIClient::GetInstance)
        .Method("Connect", &BIClient::Connect)
        .Method("ConnectByHostName", &BIClient::ConnectByHostName)
        .Method("SendBIData", &BIClient::SendBIData)
        .Method("Send", &BIClient::Send)
        .Method("Close", &BIClient::Close)
        .ReadOnlyField("_sendBuffer", &BIClient::_sendBuffer);
}

}  // namespace Marrowby
