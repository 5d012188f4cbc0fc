#pragma once
// The scripts' entry to the game server and to fire-and-forget HTTP posts. A scene singleton:
// its per-frame update pumps the RPC client, so every connect, disconnect and receive callback
// runs from here on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/boot/Singleton.h"
#include "framework/net/SimpleRPC.h"

namespace Marrowby {

class Network : public SceneSingleton<Network> {
public:
    using ReceiveCallback = std::function<void(int32_t, const Net::ByteArray&)>;

    static constexpr const char* FullTypeName = "Marrowby.Network";

    void Connect(const std::string& ip, int32_t port, std::function<void()> onConnect = nullptr,
                 std::function<void()> onDisconnect = nullptr);
    void RegistOnRecievedMsg(ReceiveCallback onRecievedMsg) { OnRecievedMsg = std::move(onRecievedMsg); }
    // Both throw std::runtime_error before the first Connect.
    void SendMsg(int32_t cmd, Net::ByteArray buffer);
    void ShutDown(bool ignoreEvent);
    // POSTs the UTF-8 bytes of `postData` with the given header fields; nothing when the address
    // or the data is empty. Without a "Content-Type" field the body goes as
    // "application/x-www-form-urlencoded". Nobody is told the outcome.
    void SendPost(const std::string& postUrl, const std::string& postData,
                  const std::map<std::string, std::string>& header = {});
    static void SetBufferSize(int32_t size) { Net::Simple::SimpleRPC::SetBufferSize(size); }
    static void SetTimeOut(float timeout) { Net::Simple::SimpleRPC::SetTimeOut(timeout); }

    std::unique_ptr<Net::Simple::SimpleRPC> rpc;
    ReceiveCallback OnRecievedMsg;

protected:
    void Update() override;
};

}  // namespace Marrowby
