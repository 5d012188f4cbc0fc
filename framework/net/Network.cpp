/*
 * Passes the scripts' connect, send and shutdown calls to one RPC client, which the first Connect
 * creates and later ones reuse. Received packets come back through a lambda to the registered
 * callback, and Update has to run each frame for the client to make progress. HTTP posts bypass
 * the client and run as tasks of their own.
 */
#include "framework/net/Network.h"

#include <stdexcept>

#include "engine/net/WebRequest.h"

namespace Marrowby {

void Network::Connect(const std::string& ip, int32_t port, std::function<void()> onConnect,
                      std::function<void()> onDisconnect) {
    if (!rpc) {
        rpc = std::make_unique<Net::Simple::SimpleRPC>("network");
        rpc->Init();
        // Reads the current callback for every packet, so one registered later still receives.
        rpc->OnRecievedMsg = [this](int32_t cmd, const Net::ByteArray& body) {
            if (OnRecievedMsg) OnRecievedMsg(cmd, body);
        };
    }
    rpc->TryConnectCall(ip, port, std::move(onConnect), std::move(onDisconnect));
}

void Network::SendMsg(int32_t cmd, Net::ByteArray buffer) {
    if (!rpc) throw std::runtime_error("Network.SendMsg: no connection, call Network.Connect first");
    rpc->Send(cmd, std::move(buffer));
}

void Network::ShutDown(bool ignoreEvent) {
    if (!rpc) throw std::runtime_error("Network.ShutDown: no connection, call Network.Connect first");
    rpc->Disconnect(ignoreEvent);
}

void Network::SendPost(const std::string& postUrl, const std::string& postData,
                       const std::map<std::string, std::string>& header) {
    if (postUrl.empty() || postData.empty()) return;
    auto request = engine::WebRequest::Post(postUrl, std::vector<uint8_t>(postData.begin(), postData.end()), header);
    // The request is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while the captures of this temporary lambda would be gone after the first suspension.
    StartTask([](std::shared_ptr<engine::WebRequest> req) -> engine::Task { co_await std::shared_ptr<engine::AsyncOperation>(req); }(request));
}

void Network::Update() {
    if (rpc) rpc->Update();
}

}  // namespace Marrowby
