/*
 * Drives one game-server connection from a per-frame Update and turns script messages into a byte
 * stream and back. Sending masks the body if needed, queues the packet and copies it into the send
 * buffer once SocketConn finds the socket writable; receiving gathers bytes, cuts them into
 * packets and queues those for Dispatch. SocketConn calls back through the ISocketHandler methods,
 * and a SocketException thrown in OnSend or OnRecv comes back through OnException. The buffers
 * exist only after Init, which Connect and Reconnect run on demand.
 */
#include "framework/net/SimpleRPC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/boot/QENDebug.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/PacketCodec.h"

namespace Marrowby::Net::Simple {

namespace {
struct Settings {
    int32_t recvBuffSize = 65536;
    int32_t sendBuffSize = 65536;
    float connectionTimeout = 30;
    int32_t maxBuffSize = 16 * 1024 * 1024;
};
// One instance serves all clients. Init reads the buffer sizes and Connect hands the time-out to
// the socket, while HeartBeatCheck reads the time-out afresh, so a change reaches a running
// heartbeat at once.
Settings& Class() {
    static Settings s;
    return s;
}
float Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }
}  // namespace

void SimpleRPC::SetBufferSize(int32_t size) {
    // Each client allocates both buffers in full: a size from a script must stay within reason.
    if (size < HEAD_SIZE || size > Class().maxBuffSize)
        throw std::invalid_argument("SimpleRPC.SetBufferSize: size " + std::to_string(size) + " is outside " +
                                    std::to_string(HEAD_SIZE) + ".." + std::to_string(Class().maxBuffSize));
    Class().recvBuffSize = size;
    Class().sendBuffSize = size;
}
void SimpleRPC::SetTimeOut(float timeout) {
    // A time-out that is not a number never expires: the connect would wait for ever.
    if (!std::isfinite(timeout) || timeout < 0)
        throw std::invalid_argument("SimpleRPC.SetTimeOut: " + std::to_string(timeout) +
                                    " is not a number of seconds (0 or more)");
    Class().connectionTimeout = timeout;
}
void SimpleRPC::SetMaxBufferSize(int32_t bytes) {
    // A limit below one header becomes 20. Current sizes are then pulled down to the limit: 65536
    // with a new limit of 1000 becomes 1000. Buffers already allocated keep their size until the
    // next Init.
    Class().maxBuffSize = std::max(bytes, HEAD_SIZE);
    if (Class().recvBuffSize > Class().maxBuffSize) Class().recvBuffSize = Class().maxBuffSize;
    if (Class().sendBuffSize > Class().maxBuffSize) Class().sendBuffSize = Class().maxBuffSize;
}
int32_t SimpleRPC::MaxBufferSize() { return Class().maxBuffSize; }
int32_t SimpleRPC::RECV_BUFF_SIZE() { return Class().recvBuffSize; }
int32_t SimpleRPC::SEND_BUFF_SIZE() { return Class().sendBuffSize; }
float SimpleRPC::CONNECTION_TIMEOUT() { return Class().connectionTimeout; }
void SimpleRPC::SetMaxInflatedSize(size_t bytes) { PacketCodec::SetMaxInflatedSize(bytes); }

SimpleRPC::SimpleRPC(std::string name) : _name(std::move(name)) {}

SimpleRPC::~SimpleRPC() {
    if (_sockConn) _sockConn->RegHandler(nullptr);
}

void SimpleRPC::Init(const std::string&) {
    _sockConn = std::make_unique<SocketConn>(_name);
    _sockConn->RegHandler(this);
    _sendBuffer.assign(static_cast<size_t>(SEND_BUFF_SIZE()), 0);
    _recvBuffer.assign(static_cast<size_t>(RECV_BUFF_SIZE()), 0);
    _sendSize = _recvSize = 0;
    // Queued packets were measured against the previous send buffer, so they must not outlive it.
    _sendQueue.clear();
    _recvQueue.clear();
    IsHeartBeatOpen = false;
}

void SimpleRPC::SetPacketHeadInfo(int64_t Uid, int32_t Sid) {
    netUserInfo.Uid = Uid;
    netUserInfo.Sid = Sid;
}

void SimpleRPC::Connect(const std::string& ip, int32_t port) {
    if (!_sockConn) Init();
    _lastPacket = nullptr;
    _ip = ip;
    _port = port;
    _sendSize = _recvSize = 0;
    _sockConn->Connect(ip, port, CONNECTION_TIMEOUT());
}

// Uses the endpoint SocketConn kept from its last successful Connect, so it does not depend on _ip
// and _port, which Disconnect clears. Before any success SocketConn throws std::runtime_error.
// With `lastReqRecall`, _lastPacket survives for OnReconnect to queue again.
void SimpleRPC::Reconnect(bool lastReqRecall) {
    if (!_sockConn) Init();
    if (!lastReqRecall) _lastPacket = nullptr;
    _sendSize = _recvSize = 0;
    _sockConn->Reconnect();
}

void SimpleRPC::SetConnectAction(std::function<void()> onConnect, std::function<void()> onDisconnect) {
    OnConnectEvent = std::move(onConnect);
    OnDisconnectEvent = std::move(onDisconnect);
}

void SimpleRPC::TryConnectCall(const std::string& ip, int32_t port, std::function<void()> onConnect,
                               std::function<void()> onDisconnect) {
    // Closing quietly first matters: SocketConn::Connect would otherwise close an open connection
    // with an event, and that event would reach the new onDisconnect. A null callback leaves the
    // one set earlier in place.
    Disconnect(true);
    if (onConnect) OnConnectEvent = std::move(onConnect);
    if (onDisconnect) OnDisconnectEvent = std::move(onDisconnect);
    Connect(ip, port);
}

// The event is only left pending for SocketConn::Update to deliver; by then the queues, _ip and
// _port are already cleared.
void SimpleRPC::Disconnect(bool ignoreEvent) {
    if (_sockConn) _sockConn->Disconnect(ignoreEvent);
    _sendQueue.clear();
    _recvQueue.clear();
    _sendSize = _recvSize = 0;
    HeartBeatReset();
    _encryptKeyInited = false;
    _keyWaitLogged = false;
    // Update compares against this value, so only a key installed after this point marks the
    // client as ready.
    _keyGenerationAtDisconnect = EncryptHelper::KeyGeneration();
    _port = 0;
    _ip.clear();
}

bool SimpleRPC::IsConnected() const {
    return _sockConn && _sockConn->Sock() && _sockConn->Sock()->IsConnected() &&
           _sockConn->State() == ESocketState::Connected;
}

bool SimpleRPC::IsConnecting() const {
    return _sockConn && _sockConn->Sock() &&
           (_sockConn->State() == ESocketState::Connecting || _sockConn->State() == ESocketState::Reconnecting);
}

// Anything but an established connection ends in Disconnect(false), so sending while a connect is
// still pending cancels that connect and drops the queue. Masking changes the caller's array in
// place; SendPacket itself masks nothing.
void SimpleRPC::Send(int32_t cmd, ByteArray buffer) {
    if (!IsConnected()) {
        Disconnect(false);
        return;
    }
    if (buffer && EncryptHelper::NeedEncodeMsg()) EncryptHelper::EncodeMsgContent(*buffer);
    SendPacket(std::make_shared<Packet>(netUserInfo, cmd, std::move(buffer)));
}

void SimpleRPC::SendPacket(std::shared_ptr<Packet> pack) {
    if (!pack) return;
    if (!IsConnected()) {
        Disconnect(false);
        return;
    }
    // Without this check an oversized packet would reach the front of the queue, never fit in
    // OnSend and hold back everything behind it.
    if (static_cast<size_t>(pack->TotalSize()) > _sendBuffer.size()) {
        engine::Log::Error("too huge package on send, cmd=" + std::to_string(pack->Cmd) +
                           ", msgSize=" + std::to_string(pack->TotalSize()));
        return;
    }
    _sendQueue.push_back(std::move(pack));
}

void SimpleRPC::Update() {
    if (!_sockConn) return;
    if (!_encryptKeyInited && EncryptHelper::NeedEncodeMsg() &&
        EncryptHelper::KeyGeneration() != _keyGenerationAtDisconnect)
        _encryptKeyInited = true;
    // Has to run before Dispatch, so that packets cut in this frame are also delivered in this
    // frame.
    _sockConn->Update();
    // A build that masks nothing has no key to wait for: an open connection is ready.
    if (!EncryptHelper::UsesMasking() && _sockConn->State() == ESocketState::Connected) _encryptKeyInited = true;
    Dispatch();
    if (IsHeartBeatOpen) HeartBeatCheck();
}

void SimpleRPC::Dispatch() {
    while (!_recvQueue.empty()) {
        // The packet leaves the queue before the callback runs, because the callback may call
        // Disconnect, which clears the queue. An exception from the callback is logged and the
        // remaining packets are still delivered.
        std::shared_ptr<Packet> pack = std::move(_recvQueue.front());
        _recvQueue.pop_front();
        if (_lastPacket && _lastPacket->Cmd == pack->Cmd) _lastPacket = nullptr;
        if (!OnRecievedMsg) continue;
        try {
            OnRecievedMsg(pack->Cmd, pack->BodyBuffer());
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void SimpleRPC::HeartBeatCheck() {
    if (!_sockConn || _sockConn->State() != ESocketState::Connected) return;
    if (!_encryptKeyInited) {
        if (!_keyWaitLogged) {
            QENDebug::Log("SimpleRPC " + _name + ": heartbeat open, waiting for the server key");
            _keyWaitLogged = true;
        }
        return;
    }
    float now = Now();
    // After a reset the send time is -1, so the first heartbeat goes out as soon as the clock has
    // passed 4 seconds.
    if (now - _heartBeatSendTime > HEART_BEAT_INTERVAL) {
        Send(0, nullptr);
        _heartBeatSendTime = now;
        // Keeps the oldest unanswered send time. With a time-out of 30, heartbeats unanswered
        // since second 100 close the connection after second 130, although newer ones have gone
        // out meanwhile.
        if (_heartBeatWaitSince < 0) _heartBeatWaitSince = now;
    }
    if (_heartBeatSendTime > 0 && now - _heartBeatSendTime > CONNECTION_TIMEOUT()) {
        Disconnect(false);
        return;
    }
    if (_heartBeatWaitSince >= 0 && now - _heartBeatWaitSince > CONNECTION_TIMEOUT()) Disconnect(false);
}

// The delay counts from the latest heartbeat sent, and one answer ends the wait however many are
// outstanding.
void SimpleRPC::HeartBeatCallBack() {
    float now = Now();
    _heartBeatRecvTime = now;
    _heartBeatDelay = now - _heartBeatSendTime;
    _heartBeatWaitSince = -1;
}

void SimpleRPC::HeartBeatReset() {
    _heartBeatSendTime = _heartBeatRecvTime = _heartBeatDelay = -1;
    _heartBeatWaitSince = -1;
}

void SimpleRPC::OnConnect() {
    _lastPacket = nullptr;
    if (OnConnectEvent) OnConnectEvent();
}

void SimpleRPC::OnReconnect() {
    if (_lastPacket) _sendQueue.push_back(_lastPacket);
    if (OnReconnectEvent) OnReconnectEvent();
}

void SimpleRPC::OnDisconnect() {
    if (OnDisconnectEvent) OnDisconnectEvent();
}

void SimpleRPC::OnSend() {
    engine::Socket* sock = _sockConn ? _sockConn->Sock() : nullptr;
    if (!sock || _sockConn->State() != ESocketState::Connected) return;
    const int32_t capacity = static_cast<int32_t>(_sendBuffer.size());
    // Take packets while they fit; the first that does not waits at the front of the queue for
    // the next flush, so the peer receives packets in the order they were sent.
    while (!_sendQueue.empty()) {
        int32_t body = _sendQueue.front()->BodySize();
        // With a capacity of 65536, a 40000-byte body takes 40020 bytes; a following 30000-byte
        // body would bring the total to 70040, so it waits.
        if (_sendSize + HEAD_SIZE + body > capacity) break;
        std::shared_ptr<Packet> pack = std::move(_sendQueue.front());
        _sendQueue.pop_front();
        std::memcpy(_sendBuffer.data() + _sendSize, pack->HeadBuffer().data(), HEAD_SIZE);
        if (body > 0) std::memcpy(_sendBuffer.data() + _sendSize + HEAD_SIZE, pack->BodyBuffer()->data(), body);
        _sendSize += HEAD_SIZE + body;
    }
    if (_sendSize <= 0) return;
    std::string error;
    long sent = sock->Send(_sendBuffer.data(), static_cast<size_t>(_sendSize), error);
    if (sent < 0) throw SocketException(error);
    // A send may take only part of the buffer. The rest moves to the front and goes out before any
    // newer packet; when nothing was sent, the bytes simply stay for the next flush.
    if (sent > 0) {
        _sendSize -= static_cast<int32_t>(sent);
        if (_sendSize > 0) std::memmove(_sendBuffer.data(), _sendBuffer.data() + sent, static_cast<size_t>(_sendSize));
    }
}

void SimpleRPC::OnRecv() {
    engine::Socket* sock = _sockConn ? _sockConn->Sock() : nullptr;
    if (!sock || _sockConn->State() != ESocketState::Connected) return;
    const int32_t capacity = static_cast<int32_t>(_recvBuffer.size());
    std::string error;
    // There is room here on each call: CutFrames rejects a size field above the capacity, so a
    // full buffer holds at least one complete frame and is never left full.
    long got = sock->Receive(_recvBuffer.data() + _recvSize, static_cast<size_t>(capacity - _recvSize), error);
    if (got < 0) throw SocketException(error);
    if (got == 0) {
        // Zero bytes can also mean that nothing has arrived yet, so only PeerClosed ends the
        // connection.
        if (sock->PeerClosed()) throw SocketException("connection closed by peer");
        return;
    }
    _recvSize += static_cast<int32_t>(got);
    if (_recvSize < HEAD_SIZE) return;
    if (!PacketCodec::CutFrames(_recvBuffer.data(), capacity, _recvSize, _recvQueue, error))
        throw SocketException(error);
}

void SimpleRPC::OnError() {}

void SimpleRPC::OnException(const SocketException& se) {
    engine::Log::Error(se.what());
    // Closes the socket alone instead of calling this class's Disconnect, which would empty
    // _recvQueue: packets cut ahead of a broken frame still reach Dispatch in the same Update.
    if (_sockConn) _sockConn->Disconnect(false);
}

}  // namespace Marrowby::Net::Simple
