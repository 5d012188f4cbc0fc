#pragma once
// A stand-in for the game server: speaks the packet format on a loopback TCP port, on a thread
// of its own. Every packet is echoed with its command and body, except:
//   CMD_HEARTBEAT (0)        answered with a bare heartbeat packet
//   CMD_COMPRESSED_ECHO      the body comes back zlib-compressed under the flagged command
//   CMD_SPLIT_ECHO           the echo is written in three pieces, a few milliseconds apart
//   CMD_CLOSE                the server closes the connection
//   CMD_STALL                the server stops answering for the milliseconds in the body
//                            (big-endian 32-bit; 1000 without a body)
//   CMD_GARBAGE              the server writes a frame whose size field is invalid
// With a key, bodies are unmasked on receipt and masked on the way out, as the real server does.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Socket.h"
#include "framework/net/EncryptHelper.h"

namespace devserver {

struct GameServerOptions {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: any free port
    int64_t key = 0;
    std::string keyPrefix;
};

class GameServer {
public:
    static constexpr int32_t CMD_HEARTBEAT = 0;
    static constexpr int32_t CMD_COMPRESSED_ECHO = 9001;
    static constexpr int32_t CMD_SPLIT_ECHO = 9002;
    static constexpr int32_t CMD_CLOSE = 9003;
    static constexpr int32_t CMD_STALL = 9004;
    static constexpr int32_t CMD_GARBAGE = 9005;

    explicit GameServer(GameServerOptions options);
    ~GameServer();
    bool Start(std::string& error);
    void Stop();
    int Port() const { return port_; }
    size_t PacketsHandled() const { return handled_.load(); }

private:
    struct Client {
        std::unique_ptr<engine::Socket> socket;
        std::vector<uint8_t> in;
    };
    void Run();
    // Handles every complete frame of a client; false when the client must go.
    bool Serve(Client& client);
    bool Reply(Client& client, int32_t cmd, std::vector<uint8_t> body, bool split);
    bool Write(engine::Socket& socket, const std::vector<uint8_t>& bytes);

    GameServerOptions options_;
    Marrowby::Net::EncryptHelper::KeyBytes keyBytes_{};
    std::unique_ptr<engine::Socket> listener_;
    std::vector<Client> clients_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<size_t> handled_{0};
    int port_ = 0;
};

}  // namespace devserver
