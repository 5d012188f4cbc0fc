#pragma once
// The client side of the game-server connection, driven by the frame loop: each Update delivers
// pending connection events, flushes queued packets through one send buffer in one send, cuts
// received bytes into packets, dispatches them to OnRecievedMsg and keeps an optional heartbeat.
//
// Decisions kept here:
// - Heartbeat answers: while the heartbeat is open, the client waits for HeartBeatCallBack after
//   each heartbeat it sends. When no answer has come for more than CONNECTION_TIMEOUT seconds
//   since the oldest unanswered heartbeat, it calls Disconnect(false).
// - _encryptKeyInited becomes true once EncryptHelper::SetKey has installed a non-zero key
//   since this client's last Disconnect (a key installed before the client's first connect
//   counts too). A build that masks nothing (no key prefix configured) waits for no key: there
//   the flag becomes true when a connection opens. Disconnect clears it; the heartbeat only
//   runs while it is true, and an open heartbeat still waiting for a key says so once per
//   connection in the debug log.
// - Sends do not record _lastPacket: not every command has an answer, and repeating a request
//   the server may already have executed is worse than asking the scripts to repeat it. The
//   slot is still cleared and re-queued as the interface describes, so a script may fill it.
// - A broken stream (size field below 20 or above the receive buffer, a flagged body that does
//   not inflate or inflates past PacketCodec::MaxInflatedSize()) is logged and closes the
//   connection with the disconnect event; so does a peer that closed its side.
// - Connect and Reconnect start with empty send and receive buffers: bytes left from the old
//   stream would corrupt the framing of the new one. Queued whole packets are kept.
// - A packet larger than the whole send buffer can never go out; Send logs and drops it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/Packet.h"
#include "framework/net/SocketConn.h"

namespace Marrowby::Net::Simple {

class SimpleRPC : public ISocketHandler {
public:
    static constexpr int32_t HEAD_SIZE = Packet::HEAD_SIZE;
    static constexpr float HEART_BEAT_INTERVAL = 5;

    explicit SimpleRPC(std::string name);
    ~SimpleRPC() override;

    void Init(const std::string& encryptKey = {});
    void SetPacketHeadInfo(int64_t Uid, int32_t Sid);
    void Connect(const std::string& ip, int32_t port);
    void Reconnect(bool lastReqRecall);
    void SetConnectAction(std::function<void()> onConnect, std::function<void()> onDisconnect);
    void TryConnectCall(const std::string& ip, int32_t port, std::function<void()> onConnect = nullptr,
                        std::function<void()> onDisconnect = nullptr);
    void Disconnect(bool ignoreEvent);
    void Send(int32_t cmd, ByteArray buffer);
    void SendPacket(std::shared_ptr<Packet> pack);
    void Update();
    void HeartBeatCallBack();
    void HeartBeatReset();

    // Class-wide settings, for clients initialised afterwards (buffers) or connecting afterwards.
    // Both throw std::invalid_argument for a value out of range (a buffer below HEAD_SIZE or
    // above MaxBufferSize(), a time-out that is negative or not finite); nothing changes then.
    static void SetBufferSize(int32_t size);
    static void SetTimeOut(float timeout);
    // Largest buffer size SetBufferSize accepts (a deployment setting, default 16 MiB).
    static void SetMaxBufferSize(int32_t bytes);
    static int32_t MaxBufferSize();
    static int32_t RECV_BUFF_SIZE();
    static int32_t SEND_BUFF_SIZE();
    static float CONNECTION_TIMEOUT();
    // Upper bound of an inflated packet body (default 16 MiB).
    static void SetMaxInflatedSize(size_t bytes);

    const std::string& Name() const { return _name; }
    const std::string& IP() const { return _ip; }
    int32_t Port() const { return _port; }
    float DelayTime() const { return _heartBeatDelay; }
    bool IsConnected() const;
    bool IsConnecting() const;
    bool EncryptKeyInited() const { return _encryptKeyInited; }
    ESocketState State() const { return _sockConn ? _sockConn->State() : ESocketState::Disconnected; }
    // Bytes waiting in the buffers (diagnostics and tests).
    int32_t RecvSize() const { return _recvSize; }
    int32_t SendSize() const { return _sendSize; }
    size_t SendQueueCount() const { return _sendQueue.size(); }
    const std::shared_ptr<Packet>& LastPacket() const { return _lastPacket; }
    void SetLastPacket(std::shared_ptr<Packet> pack) { _lastPacket = std::move(pack); }

    bool IsHeartBeatOpen = false;
    std::function<void()> OnConnectEvent;
    std::function<void()> OnReconnectEvent;
    std::function<void()> OnDisconnectEvent;
    std::function<void(int32_t, const ByteArray&)> OnRecievedMsg;
    NetUserInfo netUserInfo;

    // ISocketHandler
    void OnConnect() override;
    void OnReconnect() override;
    void OnDisconnect() override;
    void OnRecv() override;
    void OnSend() override;
    void OnError() override;
    void OnException(const SocketException& se) override;

private:
    void Dispatch();
    void HeartBeatCheck();

    std::string _name;
    std::string _ip;
    int32_t _port = 0;
    std::unique_ptr<SocketConn> _sockConn;
    std::vector<uint8_t> _sendBuffer;
    std::vector<uint8_t> _recvBuffer;
    int32_t _sendSize = 0;
    int32_t _recvSize = 0;
    std::deque<std::shared_ptr<Packet>> _sendQueue;
    std::deque<std::shared_ptr<Packet>> _recvQueue;
    float _heartBeatSendTime = -1;
    float _heartBeatRecvTime = -1;
    float _heartBeatDelay = -1;
    // Send time of the oldest heartbeat not answered yet; -1 when none is outstanding.
    float _heartBeatWaitSince = -1;
    std::shared_ptr<Packet> _lastPacket;
    bool _encryptKeyInited = false;
    bool _keyWaitLogged = false;
    uint64_t _keyGenerationAtDisconnect = 0;
};

}  // namespace Marrowby::Net::Simple
