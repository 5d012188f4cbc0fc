#pragma once
// Analytics records as single UDP datagrams (the byte 0x01, then the record's UTF-8 text),
// fire and forget. A scene singleton; sending never raises, every failure is one error line.
//
// ConnectByHostName resolves the name without blocking the frame: records sent while the name is
// still being resolved wait (at most MAX_PENDING of them) and go out once it is; a name that does
// not resolve is logged and the waiting records are dropped.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Socket.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class BIClient : public SceneSingleton<BIClient> {
public:
    static constexpr size_t MAX_PENDING = 64;
    static constexpr const char* FullTypeName = "Marrowby.BIClient";

    void Connect(const std::string& ip, int32_t port);
    void ConnectByHostName(const std::string& hostName, int32_t port);
    void SendBIData(const std::string& info);
    void Send(const std::vector<uint8_t>& dgram);
    void Close();

    std::unique_ptr<engine::Socket> client;
    std::vector<uint8_t> _sendBuffer;

protected:
    void Update() override;
    void Terminate() override { Close(); }

private:
    // Flushes or drops the waiting records once a name resolution has finished.
    void SettleResolution();
    std::deque<std::vector<uint8_t>> pending_;
    bool resolving_ = false;
};

}  // namespace Marrowby
