#include "framework/net/SocketConn.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/net/IPv6SupportMidleware.h"

namespace Marrowby::Net {

namespace {
double Now() { return engine::Time::RealtimeSinceStartup(); }
}  // namespace

SocketConn::SocketConn(std::string name) : _name(std::move(name)) {}

void SocketConn::Open(const std::string& host, int32_t port) {
    std::string address;
    AddressFamily family;
    IPv6SupportMidleware::GetIPType(host, std::to_string(port), address, family);
    std::string error;
    _sock = engine::Socket::Create(engine::SocketKind::Stream,
                                   family == AddressFamily::InterNetworkV6 ? engine::AddressFamily::IPv6
                                                                           : engine::AddressFamily::IPv4,
                                   error);
    if (!_sock) throw SocketException(error);
    _connectHost = host;
    _connectPort = port;
    _sock->BeginConnect(address, port);
    _beginConnectTime = Now();
}

void SocketConn::Connect(const std::string& host, int32_t port, float timeout) {
    if (_state != ESocketState::Disconnected) Disconnect(false);
    _connectTimeOut = timeout;
    _state = ESocketState::Connecting;
    try {
        Open(host, port);
    } catch (const SocketException& se) {
        engine::Log::Error(se.what());
        Disconnect(false);
    }
}

void SocketConn::Reconnect() {
    if (_lastHost.empty()) throw std::runtime_error("cannot reconnect, last EndPoint is null");
    if (_state != ESocketState::Disconnected) Disconnect(false);
    _state = ESocketState::Reconnecting;
    try {
        Open(_lastHost, _lastPort);
    } catch (const SocketException&) {
        Disconnect(false);
    }
}

void SocketConn::Disconnect(bool ignoreEvent) {
    // Events still pending belong to the connection being closed: a "connected" that was not
    // delivered yet must not reach the scripts as the outcome of a connect that follows. Without
    // ignoreEvent this disconnect raises its own event below.
    _onConnected = nullptr;
    _onDisconnected = nullptr;
    if (_sock) {
        _state = ESocketState::Disconnecting;
        _sock->Shutdown();
        _sock->Close();
        _sock.reset();
    }
    if (!ignoreEvent && _handler) {
        ISocketHandler* handler = _handler;
        _onDisconnected = [handler] { handler->OnDisconnect(); };
    }
    _beginConnectTime = -1;
    _state = ESocketState::Disconnected;
}

void SocketConn::CollectConnect() {
    if (!_sock || (_state != ESocketState::Connecting && _state != ESocketState::Reconnecting)) return;
    std::string error;
    engine::ConnectStatus status = _sock->PollConnect(error);
    if (status == engine::ConnectStatus::Pending || status == engine::ConnectStatus::Idle) return;
    _beginConnectTime = -1;
    if (status == engine::ConnectStatus::Connected) {
        if (_handler) {
            ISocketHandler* handler = _handler;
            if (_state == ESocketState::Reconnecting) {
                _onConnected = [handler] { handler->OnReconnect(); };
            } else {
                _onConnected = [handler] { handler->OnConnect(); };
            }
        }
        if (_state != ESocketState::Reconnecting) {
            _lastHost = _connectHost;
            _lastPort = _connectPort;
        }
        _state = ESocketState::Connected;
        return;
    }
    if (_state != ESocketState::Reconnecting) engine::Log::Error(error);
    Disconnect(false);
}

void SocketConn::Update() {
    // Pending events first; each is cleared before it runs, so a handler may raise the next one.
    if (auto event = std::move(_onConnected)) {
        _onConnected = nullptr;
        event();
    }
    if (auto event = std::move(_onDisconnected)) {
        _onDisconnected = nullptr;
        event();
    }
    // A connect that finished since the last frame becomes a pending event for the next one.
    CollectConnect();
    if (_beginConnectTime >= 0 && Now() - _beginConnectTime > _connectTimeOut) {
        Disconnect(false);
        return;
    }
    if (_state != ESocketState::Connected || !_sock || !_handler) return;
    try {
        if (_sock->Poll(engine::SocketWait::Write, 1)) _handler->OnSend();
        if (_sock && _sock->Poll(engine::SocketWait::Read, 1)) _handler->OnRecv();
        if (_sock && _sock->Poll(engine::SocketWait::Error, 1)) _handler->OnError();
    } catch (const SocketException& se) {
        _handler->OnException(se);
    } catch (const std::exception& e) {
        // Any other failure ends this update; the next frame polls again.
        engine::Log::Error(std::string("SocketConn update failed: ") + e.what());
    }
}

}  // namespace Marrowby::Net
