/*
 * Sends analytics records over one datagram socket, to either a numeric address or a host name.
 * Both connect calls start by closing the previous socket. Send polls the connection state and
 * transmits, queues or drops the record; the per-frame Update then empties the queue once the name
 * resolution has ended.
 */
#include "framework/net/BIClient.h"

#include "engine/core/Log.h"

namespace Marrowby {

// Also discards waiting records and the resolving flag, so nothing queued for an old destination
// reaches the next one. Calling it without a socket is harmless.
void BIClient::Close() {
    if (client) client->Close();
    client.reset();
    pending_.clear();
    resolving_ = false;
}

void BIClient::Connect(const std::string& ip, int32_t port) {
    Close();
    engine::AddressFamily family = engine::AddressFamily::IPv4;
    bool numeric = engine::IsNumericAddress(ip, &family);
    std::string error;
    client = engine::Socket::Create(engine::SocketKind::Datagram, family, error);
    if (!client) {
        engine::Log::Error("BIClient.Connect: " + error);
        return;
    }
    if (!numeric) {
        engine::Log::Error("IPAddress parse field : " + ip);
        return;
    }
    if (!client->ConnectNumeric(ip, port, error)) engine::Log::Error("BIClient.Connect: " + error);
}

void BIClient::ConnectByHostName(const std::string& hostName, int32_t port) {
    Close();
    engine::AddressFamily family = engine::AddressFamily::IPv4;
    // The result is ignored because names and numeric addresses are both accepted here; the call
    // serves to set the family, which otherwise stays IPv4.
    engine::IsNumericAddress(hostName, &family);
    std::string error;
    client = engine::Socket::Create(engine::SocketKind::Datagram, family, error);
    if (!client) {
        engine::Log::Error("BIClient.ConnectByHostName: " + error);
        return;
    }
    client->BeginConnect(hostName, port);
    // Tells SettleResolution to start polling. Connect leaves the flag false, since it has no name
    // to wait for.
    resolving_ = true;
}

// Prefixes the marker byte, so "ab" becomes 01 61 62. The buffer is a member, and clear keeps its
// capacity for the next record.
void BIClient::SendBIData(const std::string& info) {
    _sendBuffer.clear();
    _sendBuffer.reserve(info.size() + 1);
    _sendBuffer.push_back(0x01);
    _sendBuffer.insert(_sendBuffer.end(), info.begin(), info.end());
    Send(_sendBuffer);
}

void BIClient::Send(const std::vector<uint8_t>& dgram) {
    if (!client) {
        engine::Log::Error("BIClient.Send: no endpoint, call Connect first");
        return;
    }
    std::string error;
    switch (client->PollConnect(error)) {
        case engine::ConnectStatus::Pending:
            // With 64 records waiting, the new one is dropped and the older ones are kept.
            if (pending_.size() >= MAX_PENDING) {
                engine::Log::Error("BIClient.Send: destination still resolving, record dropped");
                return;
            }
            // Stores a copy, because the caller's buffer may be _sendBuffer, which the next record
            // overwrites.
            pending_.push_back(dgram);
            return;
        case engine::ConnectStatus::Failed:
            engine::Log::Error("BIClient.Send: no destination: " + error);
            return;
        case engine::ConnectStatus::Idle:
            engine::Log::Error("BIClient.Send: no destination");
            return;
        case engine::ConnectStatus::Connected: break;
    }
    long sent = client->Send(dgram.data(), dgram.size(), error);
    if (sent < 0) engine::Log::Error("BIClient.Send: " + error);
    else if (static_cast<size_t>(sent) != dgram.size()) engine::Log::Error("BIClient.Send: datagram not sent");
}

void BIClient::SettleResolution() {
    if (!client || !resolving_) return;
    std::string error;
    engine::ConnectStatus status = client->PollConnect(error);
    if (status == engine::ConnectStatus::Pending) return;
    // Cleared before anything is sent, so each resolution is settled and logged once.
    resolving_ = false;
    if (status == engine::ConnectStatus::Failed)
        engine::Log::Error("BIClient.ConnectByHostName: " + error + " (" + std::to_string(pending_.size()) +
                           " records dropped)");
    // Send can append to pending_, so the loop runs over a separate container. The move comes
    // after the log line above, which needs the count.
    auto waiting = std::move(pending_);
    pending_.clear();
    if (status == engine::ConnectStatus::Connected)
        for (auto& d : waiting) Send(d);
}

void BIClient::Update() { SettleResolution(); }

}  // namespace Marrowby
