#pragma once
// The game-server socket: connection state, connect with time-out, reconnect to the last peer,
// disconnect, and the per-frame poll that drives an ISocketHandler. Main thread only: the
// connect itself runs in the engine's socket layer and its outcome is collected by Update.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/net/Socket.h"

namespace Marrowby::Net {

enum class ESocketState : int32_t { Connecting = 0, Reconnecting = 1, Connected = 2, Disconnecting = 3, Disconnected = 4 };

// A failure of the socket itself (connect, send, receive) or of the stream it carries.
class SocketException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ISocketHandler {
public:
    virtual ~ISocketHandler() = default;
    virtual void OnConnect() = 0;
    virtual void OnReconnect() = 0;
    virtual void OnDisconnect() = 0;
    virtual void OnRecv() = 0;
    virtual void OnSend() = 0;
    virtual void OnError() = 0;
    virtual void OnException(const SocketException& se) = 0;
};

class SocketConn {
public:
    explicit SocketConn(std::string name);
    void RegHandler(ISocketHandler* handler) { _handler = handler; }
    ESocketState State() const { return _state; }
    engine::Socket* Sock() const { return _sock.get(); }
    const std::string& Name() const { return _name; }

    void Connect(const std::string& host, int32_t port, float timeout);
    // Throws std::runtime_error("cannot reconnect, last EndPoint is null") without a previous
    // successful first-time connect.
    void Reconnect();
    // Drops the events still pending from the closed connection; without `ignoreEvent` the
    // disconnect event of this call is then the one pending event.
    void Disconnect(bool ignoreEvent);
    void Update();

private:
    // Steps 3-5 of a connect: address kind, socket, asynchronous connect. Throws SocketException.
    void Open(const std::string& host, int32_t port);
    // Collects the outcome of a running connect.
    void CollectConnect();

    std::string _name;
    std::string _lastHost;
    int32_t _lastPort = 0;
    std::unique_ptr<engine::Socket> _sock;
    ESocketState _state = ESocketState::Disconnected;
    ISocketHandler* _handler = nullptr;
    std::function<void()> _onConnected;
    std::function<void()> _onDisconnected;
    float _connectTimeOut = 5;
    double _beginConnectTime = -1;
    // The (host, port) context of the running connect.
    std::string _connectHost;
    int32_t _connectPort = 0;
};

}  // namespace Marrowby::Net
