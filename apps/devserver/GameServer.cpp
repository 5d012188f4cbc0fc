/*
 * Echoes framed packets to TCP clients from one thread. Run accepts connections, appends received
 * bytes to each client's buffer and lets Serve cut complete frames out of it; answers go through
 * Reply, which masks and frames them, or straight to Write. Sockets and buffers need no lock
 * because Stop joins the thread before it frees them, while running_ and handled_ are atomic
 * because other threads use them meanwhile.
 */
#include "apps/devserver/GameServer.h"

#include <chrono>

#include "framework/net/BigEndianHelper.h"
#include "framework/net/PacketCodec.h"

namespace devserver {

using Marrowby::Net::BigEndianHelper;
using Marrowby::Net::EncryptHelper;
using Marrowby::Net::Simple::PacketCodec;

namespace {
void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The header is 20 bytes: size at 0, command at 4, the rest zero. The size is passed in, not
// computed, so that CMD_GARBAGE can send a wrong one.
std::vector<uint8_t> FrameBytes(int32_t sizeField, int32_t cmd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(20 + body.size(), 0);
    BigEndianHelper::WriteInt32(out.data(), sizeField);
    BigEndianHelper::WriteInt32(out.data() + 4, cmd);
    std::copy(body.begin(), body.end(), out.begin() + 20);
    return out;
}
}  // namespace

GameServer::GameServer(GameServerOptions options) : options_(std::move(options)) {
    if (options_.key != 0) keyBytes_ = EncryptHelper::DeriveKeyBytes(options_.key, options_.keyPrefix);
}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(std::string& error) {
    engine::AddressFamily family = engine::AddressFamily::IPv4;
    engine::IsNumericAddress(options_.bind, &family);
    listener_ = engine::Socket::Create(engine::SocketKind::Stream, family, error);
    if (!listener_ || !listener_->Bind(options_.bind, options_.port, error) || !listener_->Listen(16, error)) {
        listener_.reset();
        return false;
    }
    port_ = listener_->LocalPort();
    // Must be set before the thread starts, or Run could see false and leave at once.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void GameServer::Stop() {
    running_ = false;
    // Waits for the current pass to end, including a CMD_STALL sleep; freeing the clients earlier
    // would pull them from under Run.
    if (thread_.joinable()) thread_.join();
    clients_.clear();
    listener_.reset();
}

void GameServer::Run() {
    while (running_) {
        while (auto s = listener_->Accept()) clients_.push_back({std::move(s), {}});
        bool idle = true;
        for (size_t i = 0; i < clients_.size();) {
            Client& c = clients_[i];
            uint8_t buf[65536];
            std::string error;
            long n = c.socket->Receive(buf, sizeof buf, error);
            if (n > 0) {
                idle = false;
                c.in.insert(c.in.end(), buf, buf + n);
            }
            if (n < 0 || c.socket->PeerClosed() || !Serve(c)) {
                // Erasing moves the next client into slot i, so i stays as it is.
                clients_.erase(clients_.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
        if (idle) listener_->Poll(engine::SocketWait::Read, 2000);
    }
}

bool GameServer::Serve(Client& c) {
    while (c.in.size() >= 20) {
        int32_t size = BigEndianHelper::ReadInt32(c.in.data());
        // The size counts the header, so less than 20 would give the body a negative length; the
        // 16 MiB ceiling bounds how long a frame can keep the buffer growing.
        if (size < 20 || size > (16 << 20)) return false;
        if (c.in.size() < static_cast<size_t>(size)) break;
        int32_t cmd = BigEndianHelper::ReadInt32(c.in.data() + 4);
        std::vector<uint8_t> body(c.in.begin() + 20, c.in.begin() + size);
        c.in.erase(c.in.begin(), c.in.begin() + size);
        if (options_.key != 0) EncryptHelper::Mask(body.data(), body.size(), keyBytes_);
        ++handled_;
        switch (cmd) {
            case CMD_HEARTBEAT:
                if (!Write(*c.socket, FrameBytes(20, 0, {}))) return false;
                break;
            case CMD_COMPRESSED_ECHO: {
                // Compression comes before the masking in Reply, so a client must unmask first and
                // inflate second.
                auto packed = PacketCodec::Deflate(body.data(), body.size());
                if (!Reply(c, cmd + PacketCodec::COMPRESS_FLAG, std::move(packed), false)) return false;
                break;
            }
            case CMD_SPLIT_ECHO:
                if (!Reply(c, cmd, std::move(body), true)) return false;
                break;
            case CMD_CLOSE: return false;
            case CMD_STALL:
                // This sleeps on the one thread there is, so all clients stall, not just the
                // sender.
                Sleep(body.size() >= 4 ? BigEndianHelper::ReadInt32(body.data()) : 1000);
                break;
            case CMD_GARBAGE:
                if (!Write(*c.socket, FrameBytes(7, cmd, {1, 2, 3}))) return false;
                break;
            default:
                if (!Reply(c, cmd, std::move(body), false)) return false;
        }
    }
    return true;
}

bool GameServer::Reply(Client& c, int32_t cmd, std::vector<uint8_t> body, bool split) {
    if (options_.key != 0) EncryptHelper::Mask(body.data(), body.size(), keyBytes_);
    auto frame = FrameBytes(static_cast<int32_t>(20 + body.size()), cmd, body);
    if (!split) return Write(*c.socket, frame);
    // A 32-byte frame goes out as 10, 10 and 12 bytes, so the first piece ends inside the header
    // and the reader has to reassemble it.
    size_t third = frame.size() / 3;
    std::vector<uint8_t> a(frame.begin(), frame.begin() + third), b(frame.begin() + third, frame.begin() + 2 * third),
        rest(frame.begin() + 2 * third, frame.end());
    if (!Write(*c.socket, a)) return false;
    Sleep(30);
    if (!Write(*c.socket, b)) return false;
    Sleep(30);
    return Write(*c.socket, rest);
}

bool GameServer::Write(engine::Socket& socket, const std::vector<uint8_t>& bytes) {
    size_t off = 0;
    std::string error;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (off < bytes.size()) {
        long n = socket.Send(bytes.data() + off, bytes.size() - off, error);
        if (n < 0 || std::chrono::steady_clock::now() > deadline) return false;
        // Zero bytes taken means the socket is full for now; waiting avoids a busy loop, and the
        // five-second deadline covers the whole buffer.
        if (n == 0) socket.Poll(engine::SocketWait::Write, 1000);
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace devserver
