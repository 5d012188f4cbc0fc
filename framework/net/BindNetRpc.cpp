/*
 * Gives scripts the RPC client, the socket enums and the IPv6 address helpers. The client is
 * registered as RpcRef instead of SimpleRPC, so one Lua type serves both a client the script made
 * and the one owned by Network. Apart from Init and Update, its methods and properties resolve the
 * real client through Get at every call, then forward to it. A script that makes its own client
 * must also call Update itself, since Network pumps only its own.
 */
#include "framework/net/BindNet.h"

#include "engine/lua/Lua.h"
#include "framework/net/BindNetShared.h"
#include "framework/net/IPv6SupportMidleware.h"
#include "framework/net/SocketConn.h"

namespace Marrowby {

using namespace bindnet;

// The method and property lambdas keep no state of their own; they find their client through the
// RpcRef passed in on each call.
void BindNetRpc(lua::State& lua) {
    using S = Net::ESocketState;
    using F = Net::AddressFamily;
    // The numbers are taken from the C++ enumerators, so they follow a change of value there. A
    // new enumerator still needs its own entry here before scripts can see it.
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
        .Doc("The address family and address to use for a host.", {"host", "port"})
        .Function("GetIPv6", &Net::IPv6SupportMidleware::GetIPv6)
        .Doc("The IPv6 form of a host's address.", {"mHost", "mPort"});

    using Fn = std::function<void()>;
    // Init and Update go through RpcRef's own versions, not Get, because those refuse Network's
    // client and any call made from inside the client's running Update. For example, a receive
    // callback that runs in Update and calls Init gets an error, since Init would destroy the
    // socket in use. The sizes and the timeout are static, so they are shared by all clients.
    // Reading netUserInfo gives a copy: to change one of its fields, a script must assign the
    // whole value back.
    lua::Class<RpcRef>(lua, "Marrowby.Net.Simple.SimpleRPC")
        .Constructor([](std::string name) { return RpcRef(std::move(name)); })
        .Doc("The RPC client of a name.", {"name"})
        .Constant("HEAD_SIZE", SimpleRPC::HEAD_SIZE)
        .Constant("HEART_BEAT_INTERVAL", SimpleRPC::HEART_BEAT_INTERVAL)
        .StaticProperty("RECV_BUFF_SIZE", &SimpleRPC::RECV_BUFF_SIZE)
        .StaticProperty("SEND_BUFF_SIZE", &SimpleRPC::SEND_BUFF_SIZE)
        .StaticProperty("CONNECTION_TIMEOUT", &SimpleRPC::CONNECTION_TIMEOUT)
        .Function("SetBufferSize", &SimpleRPC::SetBufferSize)
        .Doc("Sets the buffer size for clients set up afterwards.", {"size"})
        .Function("SetTimeOut", &SimpleRPC::SetTimeOut)
        .Doc("Sets the connect timeout for clients connecting afterwards.", {"timeout"})
        .Method("Init", [](RpcRef& r, std::optional<std::string> key) { r.Init(key.value_or("")); })
        .Doc("Sets up the client (with an encryption key).", {"key"})
        .Method("SetPacketHeadInfo", [](RpcRef& r, int64_t uid, int32_t sid) { r.Get().SetPacketHeadInfo(uid, sid); })
        .Doc("Sets the user and session ids of packet heads.", {"uid", "sid"})
        .Method("Connect", [](RpcRef& r, const std::string& ip, int32_t port) { r.Get().Connect(ip, port); })
        .Doc("Connects to the server.", {"ip", "port"})
        .Method("Reconnect", [](RpcRef& r, bool lastReqRecall) { r.Get().Reconnect(lastReqRecall); })
        .Doc("Connects again to the last server (calling the last request again when asked).", {"lastReqRecall"})
        .Method("SetConnectAction",
                [](RpcRef& r, Fn onConnect, Fn onDisconnect) {
                    // Get runs before the callbacks are handed over, so if Network's client is
                    // gone the call throws and nothing has been set.
                    r.Get().SetConnectAction(std::move(onConnect), std::move(onDisconnect));
                })
        .Doc("Sets the functions called on connect and disconnect.", {"onConnect", "onDisconnect"})
        .Method("TryConnectCall",
                [](RpcRef& r, const std::string& ip, int32_t port, Fn onConnect, Fn onDisconnect) {
                    // Both callbacks have the same type, so swapping them would still compile but
                    // run the failure function on success. Keep the order connect, then
                    // disconnect.
                    r.Get().TryConnectCall(ip, port, std::move(onConnect), std::move(onDisconnect));
                })
        .Doc("Connects and calls `onConnect`, or `onDisconnect` when it fails.", {"ip", "port", "onConnect", "onDisconnect"})
        .Method("Disconnect", [](RpcRef& r, bool ignoreEvent) { r.Get().Disconnect(ignoreEvent); })
        .Doc("Closes the connection (without the disconnect callback when `ignoreEvent`).", {"ignoreEvent"})
        .Method("Send", [](RpcRef& r, int32_t cmd, OptBytes body) { r.Get().Send(cmd, ToArray(std::move(body))); })
        .Doc("Sends a message of a command and body.", {"cmd", "body"})
        .Method("SendPacket",
                [](RpcRef& r, std::shared_ptr<Packet> pack) {
                    // Tested before Get, so a missing packet is reported as such even when the
                    // client is gone as well. The client receives the script's own packet object,
                    // not a copy, so the script's later changes to it touch the same object.
                    if (!pack) throw std::invalid_argument("Marrowby.Net.Simple.SimpleRPC:SendPacket: no packet");
                    r.Get().SendPacket(std::move(pack));
                })
        .Doc("Sends a packet.", {"pack"})
        .Method("Update", [](RpcRef& r) { r.Update(); })
        .Doc("Runs the client's frame step.")
        .Method("HeartBeatCallBack", [](RpcRef& r) { r.Get().HeartBeatCallBack(); })
        .Doc("Answers a heartbeat.")
        .Method("HeartBeatReset", [](RpcRef& r) { r.Get().HeartBeatReset(); })
        .Doc("Restarts the heartbeat timer.")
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

}  // namespace Marrowby
