#include "framework/net/BindNet.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "engine/lua/ScriptAccess.h"
#include "engine/net/WebRequest.h"
#include "framework/net/BIClient.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/IPv6SupportMidleware.h"
#include "framework/net/Network.h"
#include "framework/net/Packet.h"
#include "framework/net/ProtoHelper.h"
#include "framework/net/ServerFileManager.h"
#include "framework/net/SimpleRPC.h"
#include "framework/net/SocketConn.h"
#include "framework/net/UpLoadingData.h"

namespace Marrowby {

namespace {

using Net::ByteArray;
using Net::Simple::NetUserInfo;
using Net::Simple::Packet;
using Net::Simple::Request;
using Net::Simple::SimpleRPC;
using Bytes = std::vector<uint8_t>;
using OptBytes = std::optional<Bytes>;

// ---- byte arrays: Lua strings or nil ----------------------------------------------------------

ByteArray ToArray(OptBytes bytes) { return bytes ? std::make_shared<Bytes>(std::move(*bytes)) : nullptr; }
OptBytes FromArray(const ByteArray& array) { return array ? OptBytes(*array) : std::nullopt; }

// The receive callback as scripts give it: (command, body or nil). The body reaches Lua as a
// string made straight from the host's array.
using ScriptReceiver = std::function<void(int32_t, std::optional<std::string_view>)>;
using HostReceiver = std::function<void(int32_t, const ByteArray&)>;

HostReceiver ToHostReceiver(ScriptReceiver f) {
    if (!f) return nullptr;
    return [f = std::move(f)](int32_t cmd, const ByteArray& body) {
        if (body) f(cmd, std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
        else f(cmd, std::nullopt);
    };
}
// The receive callback read back by a script: a host function taking (command, body or nil).
std::function<void(int32_t, OptBytes)> ToScriptFunction(const HostReceiver& cb) {
    if (!cb) return {};
    return [cb](int32_t cmd, OptBytes body) { cb(cmd, ToArray(std::move(body))); };
}

// ---- the RPC client as scripts hold it ---------------------------------------------------------

// A script holds either a client it made itself (owned together with its Lua box, pumped by the
// script's own Update calls) or the client of the Network facade. The facade's client is looked
// up through the Network component on every use, so a script keeping it after the facade was
// destroyed gets an error instead of a dangling object.
class RpcRef {
public:
    explicit RpcRef(std::string name) : own_(std::make_shared<Owned>()) {
        own_->rpc = std::make_shared<SimpleRPC>(std::move(name));
    }
    explicit RpcRef(Network* net) : net_(net) {}

    SimpleRPC& Get() const {
        if (own_) return *own_->rpc;
        Network* net = net_.Get();
        if (!net || !net->rpc) throw std::runtime_error("the RPC client of Marrowby.Network is gone");
        return *net->rpc;
    }
    bool operator==(const RpcRef& other) const { return Target() == other.Target(); }

    // The facade initialises and pumps its own client every frame. A script client must not be
    // re-initialised or pumped again from inside its own Update (a callback runs there): Init
    // would destroy the socket object whose update is running.
    void CheckScriptDriven(const char* operation) const {
        if (!own_)
            throw std::runtime_error(std::string("Marrowby.Net.Simple.SimpleRPC:") + operation +
                                     ": this client is driven by Marrowby.Network");
        if (own_->updating)
            throw std::runtime_error(std::string("Marrowby.Net.Simple.SimpleRPC:") + operation +
                                     ": not allowed inside the client's own Update");
    }
    void Init(const std::string& encryptKey) {
        CheckScriptDriven("Init");
        own_->rpc->Init(encryptKey);
    }
    void Update() {
        CheckScriptDriven("Update");
        // The client stays alive until its update (and the callbacks it runs) has returned,
        // whatever the callbacks do with the script's references to it.
        std::shared_ptr<Owned> own = own_;
        own->updating = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{own->updating};
        own->rpc->Update();
    }

private:
    struct Owned {
        std::shared_ptr<SimpleRPC> rpc;
        bool updating = false;
    };
    const SimpleRPC* Target() const {
        if (own_) return own_->rpc.get();
        Network* net = net_.Get();
        return net ? net->rpc.get() : nullptr;
    }
    std::shared_ptr<Owned> own_;
    engine::Handle<Network> net_;
};

// ---- classes -----------------------------------------------------------------------------------

void BindCodec(lua::State& lua) {
    lua::Class<NetUserInfo>(lua, "Marrowby.Net.Simple.NetUserInfo")
        .ByValue()
        .Constructor([] { return NetUserInfo{}; })
        .Constructor([](int64_t uid, int32_t sid) { return NetUserInfo{uid, sid}; })
        .Field("Uid", &NetUserInfo::Uid)
        .Field("Sid", &NetUserInfo::Sid);

    lua::Class<Packet>(lua, "Marrowby.Net.Simple.Packet")
        .Constant("HEAD_SIZE", Packet::HEAD_SIZE)
        // Packet(userInfo, cmd, body): a packet for sending (userInfo may be nil; it takes no part).
        .Constructor([](const NetUserInfo* userInfo, int32_t cmd, OptBytes body) {
            return std::make_shared<Packet>(userInfo ? *userInfo : NetUserInfo{}, cmd, ToArray(std::move(body)));
        })
        // Packet(headBuffer, body): a received frame, the command read from the header.
        .Constructor([](const Bytes& head, OptBytes body) {
            if (head.size() != static_cast<size_t>(Packet::HEAD_SIZE))
                throw std::invalid_argument("Marrowby.Net.Simple.Packet: the header must be 20 bytes, got " +
                                            std::to_string(head.size()));
            Packet::Head h{};
            std::copy(head.begin(), head.end(), h.begin());
            return std::make_shared<Packet>(h, ToArray(std::move(body)));
        })
        .Field("Cmd", &Packet::Cmd)
        .Property("TotalSize", &Packet::TotalSize)
        .Property("HeadSize", &Packet::HeadSize)
        .Property("BodySize", &Packet::BodySize)
        .Property("HeadBuffer", [](const Packet& p) { return Bytes(p.HeadBuffer().begin(), p.HeadBuffer().end()); })
        .Property("BodyBuffer", [](const Packet& p) { return FromArray(p.BodyBuffer()); });

    lua::Class<Request>(lua, "Marrowby.Net.Simple.Request")
        .Constructor([](int32_t seqID, uint16_t opcode, std::shared_ptr<Packet> pack) {
            return Request(seqID, opcode, std::move(pack));
        })
        .Property("SeqID", &Request::SeqID)
        .Property("Opcode", &Request::Opcode)
        .Property("Pack", &Request::Pack);

    // The deployment settings (key prefix, DES IV) and the masking bytes stay with the host.
    lua::Namespace(lua, "Marrowby.Net.EncryptHelper")
        .Function("SetKey", &Net::EncryptHelper::SetKey)
        .Function("NeedEncodeMsg", &Net::EncryptHelper::NeedEncodeMsg)
        // Returns the masked (or unmasked) bytes.
        .Function("EncodeMsgContent",
                  [](Bytes msg) {
                      Net::EncryptHelper::EncodeMsgContent(msg);
                      return msg;
                  })
        .Function("EncryptDES",
                  [](const Bytes& buffer, const Bytes& key) {
                      return FromArray(Net::EncryptHelper::EncryptDES(buffer, key));
                  })
        .Function("DecryptDES",
                  [](const Bytes& buffer, const Bytes& key) {
                      return FromArray(Net::EncryptHelper::DecryptDES(buffer, key));
                  })
        .Function("DecryptDES", [](const Bytes& buffer, int start, int length, const Bytes& key) {
            return FromArray(Net::EncryptHelper::DecryptDES(buffer, start, length, key));
        });

    lua::Namespace(lua, "Marrowby.ProtoHelper")
        .Function("AppendMsgByID",
                  [](OptBytes msg, uint32_t msgID) { return FromArray(ProtoHelper::AppendMsgByID(ToArray(std::move(msg)), msgID)); })
        // Returns (content or nil, msgID).
        .Function("GetMsgCtxAndID", [](OptBytes msg) {
            ByteArray result;
            uint32_t msgID = 0;
            ProtoHelper::GetMsgCtxAndID(ToArray(std::move(msg)), result, msgID);
            return std::make_tuple(FromArray(result), msgID);
        });

    // Lua numbers carry no width: GetBytes takes a boolean (1 byte), an integer as a 32-bit int
    // (4 bytes) or a float as a double (8 bytes), as literals of those kinds are typed on the
    // host; the other widths have their own names. Indexes are 0-based byte offsets.
    using BE = Net::BigEndianHelper;
    lua::Namespace(lua, "Marrowby.Net.BigEndianHelper")
        .Function("GetBytes", [](bool v) { return BE::GetBytes(v); })
        .Function("GetBytes", [](int32_t v) { return BE::GetBytes(v); })
        .Function("GetBytes", [](double v) { return BE::GetBytes(v); })
        .Function("GetBytesBoolean", [](bool v) { return BE::GetBytes(v); })
        .Function("GetBytesChar", [](char16_t v) { return BE::GetBytes(v); })
        .Function("GetBytesInt16", [](int16_t v) { return BE::GetBytes(v); })
        .Function("GetBytesUInt16", [](uint16_t v) { return BE::GetBytes(v); })
        .Function("GetBytesInt32", [](int32_t v) { return BE::GetBytes(v); })
        .Function("GetBytesUInt32", [](uint32_t v) { return BE::GetBytes(v); })
        .Function("GetBytesSingle", [](float v) { return BE::GetBytes(v); })
        .Function("GetBytesInt64", [](int64_t v) { return BE::GetBytes(v); })
        .Function("GetBytesUInt64", [](uint64_t v) { return BE::GetBytes(v); })
        .Function("GetBytesDouble", [](double v) { return BE::GetBytes(v); })
        .Function("ToBoolean", &BE::ToBoolean)
        .Function("ToChar", &BE::ToChar)
        .Function("ToInt16", &BE::ToInt16)
        .Function("ToUInt16", &BE::ToUInt16)
        .Function("ToInt32", &BE::ToInt32)
        .Function("ToUInt32", &BE::ToUInt32)
        .Function("ToSingle", &BE::ToSingle)
        .Function("ToInt64", &BE::ToInt64)
        .Function("ToUInt64", &BE::ToUInt64)
        .Function("ToDouble", &BE::ToDouble);
}

void BindRpc(lua::State& lua) {
    using S = Net::ESocketState;
    using F = Net::AddressFamily;
    lua::Namespace(lua, "Marrowby.Net")
        .Enum("ESocketState", {{"Connecting", lua_Integer(S::Connecting)},
                               {"Reconnecting", lua_Integer(S::Reconnecting)},
                               {"Connected", lua_Integer(S::Connected)},
                               {"Disconnecting", lua_Integer(S::Disconnecting)},
                               {"Disconnected", lua_Integer(S::Disconnected)}})
        .Enum("AddressFamily",
              {{"InterNetwork", lua_Integer(F::InterNetwork)}, {"InterNetworkV6", lua_Integer(F::InterNetworkV6)}});

    // GetIPType(serverIp, serverPorts) returns (newServerIp, mIPType).
    lua::Namespace(lua, "Marrowby.Net.IPv6SupportMidleware")
        .Function("GetIPType", &Net::IPv6SupportMidleware::GetIPType)
        .Function("GetIPv6", &Net::IPv6SupportMidleware::GetIPv6);

    using Fn = std::function<void()>;
    lua::Class<RpcRef>(lua, "Marrowby.Net.Simple.SimpleRPC")
        .Constructor([](std::string name) { return RpcRef(std::move(name)); })
        .Constant("HEAD_SIZE", SimpleRPC::HEAD_SIZE)
        .Constant("HEART_BEAT_INTERVAL", SimpleRPC::HEART_BEAT_INTERVAL)
        .StaticProperty("RECV_BUFF_SIZE", &SimpleRPC::RECV_BUFF_SIZE)
        .StaticProperty("SEND_BUFF_SIZE", &SimpleRPC::SEND_BUFF_SIZE)
        .StaticProperty("CONNECTION_TIMEOUT", &SimpleRPC::CONNECTION_TIMEOUT)
        .Function("SetBufferSize", &SimpleRPC::SetBufferSize)
        .Function("SetTimeOut", &SimpleRPC::SetTimeOut)
        .Method("Init", [](RpcRef& r, std::optional<std::string> key) { r.Init(key.value_or("")); })
        .Method("SetPacketHeadInfo", [](RpcRef& r, int64_t uid, int32_t sid) { r.Get().SetPacketHeadInfo(uid, sid); })
        .Method("Connect", [](RpcRef& r, const std::string& ip, int32_t port) { r.Get().Connect(ip, port); })
        .Method("Reconnect", [](RpcRef& r, bool lastReqRecall) { r.Get().Reconnect(lastReqRecall); })
        .Method("SetConnectAction",
                [](RpcRef& r, Fn onConnect, Fn onDisconnect) {
                    r.Get().SetConnectAction(std::move(onConnect), std::move(onDisconnect));
                })
        .Method("TryConnectCall",
                [](RpcRef& r, const std::string& ip, int32_t port, Fn onConnect, Fn onDisconnect) {
                    r.Get().TryConnectCall(ip, port, std::move(onConnect), std::move(onDisconnect));
                })
        .Method("Disconnect", [](RpcRef& r, bool ignoreEvent) { r.Get().Disconnect(ignoreEvent); })
        .Method("Send", [](RpcRef& r, int32_t cmd, OptBytes body) { r.Get().Send(cmd, ToArray(std::move(body))); })
        .Method("SendPacket",
                [](RpcRef& r, std::shared_ptr<Packet> pack) {
                    if (!pack) throw std::invalid_argument("Marrowby.Net.Simple.SimpleRPC:SendPacket: no packet");
                    r.Get().SendPacket(std::move(pack));
                })
        .Method("Update", [](RpcRef& r) { r.Update(); })
        .Method("HeartBeatCallBack", [](RpcRef& r) { r.Get().HeartBeatCallBack(); })
        .Method("HeartBeatReset", [](RpcRef& r) { r.Get().HeartBeatReset(); })
        .Property("Name", [](const RpcRef& r) { return r.Get().Name(); })
        .Property("IP", [](const RpcRef& r) { return r.Get().IP(); })
        .Property("Port", [](const RpcRef& r) { return r.Get().Port(); })
        .Property("DelayTime", [](const RpcRef& r) { return r.Get().DelayTime(); })
        .Property("IsConnected", [](const RpcRef& r) { return r.Get().IsConnected(); })
        .Property("IsConnecting", [](const RpcRef& r) { return r.Get().IsConnecting(); })
        .Property("State", [](const RpcRef& r) { return r.Get().State(); })
        .Property(
            "IsHeartBeatOpen", [](const RpcRef& r) { return r.Get().IsHeartBeatOpen; },
            [](RpcRef& r, bool open) { r.Get().IsHeartBeatOpen = open; })
        .Property(
            "OnConnectEvent", [](const RpcRef& r) { return r.Get().OnConnectEvent; },
            [](RpcRef& r, Fn f) { r.Get().OnConnectEvent = std::move(f); })
        .Property(
            "OnReconnectEvent", [](const RpcRef& r) { return r.Get().OnReconnectEvent; },
            [](RpcRef& r, Fn f) { r.Get().OnReconnectEvent = std::move(f); })
        .Property(
            "OnDisconnectEvent", [](const RpcRef& r) { return r.Get().OnDisconnectEvent; },
            [](RpcRef& r, Fn f) { r.Get().OnDisconnectEvent = std::move(f); })
        .Property(
            "OnRecievedMsg", [](const RpcRef& r) { return ToScriptFunction(r.Get().OnRecievedMsg); },
            [](RpcRef& r, ScriptReceiver f) { r.Get().OnRecievedMsg = ToHostReceiver(std::move(f)); })
        .Property(
            "netUserInfo", [](const RpcRef& r) { return r.Get().netUserInfo; },
            [](RpcRef& r, const NetUserInfo& info) { r.Get().netUserInfo = info; })
        // The request repeated after a reconnect; nothing fills it but the scripts.
        .Property(
            "LastPacket", [](const RpcRef& r) { return r.Get().LastPacket(); },
            [](RpcRef& r, std::shared_ptr<Packet> pack) { r.Get().SetLastPacket(std::move(pack)); });
}

void BindFacade(lua::State& lua) {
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
        .Constructor<std::string, int32_t, std::string, Bytes, std::function<void(const std::string&)>>()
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

}  // namespace

void BindNet(lua::State& lua) {
    // Both namespace tables are registered so the annotation file declares them in path order.
    lua::Namespace(lua, "Marrowby.Net");
    lua::Namespace(lua, "Marrowby.Net.Simple");
    BindCodec(lua);
    BindRpc(lua);
    BindFacade(lua);
}

}  // namespace Marrowby
