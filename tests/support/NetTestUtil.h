#pragma once
// Helpers for network tests over real loopback sockets: stepping frames until something
// happens (short real waits, bounded by a deadline) and a blocking-style peer socket.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Socket.h"

namespace testsupport {

// Steps frames of `dt` until `done` holds or `seconds` of real time passed.
template <class Pred>
bool StepUntilReal(Pred done, double seconds = 10, double dt = 1.0 / 60.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        engine::Engine::Get().StepFrame(dt);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Waits (really) until `done` holds, at most `seconds`.
template <class Pred>
bool WaitReal(Pred done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A listening socket on 127.0.0.1 (or ::1) with an ephemeral port.
inline std::unique_ptr<engine::Socket> Listen(engine::AddressFamily family = engine::AddressFamily::IPv4,
                                              int backlog = 16) {
    std::string error;
    auto s = engine::Socket::Create(engine::SocketKind::Stream, family, error);
    if (!s) return nullptr;
    if (!s->Bind(family == engine::AddressFamily::IPv6 ? "::1" : "127.0.0.1", 0, error)) return nullptr;
    if (!s->Listen(backlog, error)) return nullptr;
    return s;
}

inline std::unique_ptr<engine::Socket> AcceptWithin(engine::Socket& listener, double seconds = 10) {
    std::unique_ptr<engine::Socket> peer;
    WaitReal([&] { return (peer = listener.Accept()) != nullptr; }, seconds);
    return peer;
}

inline bool SendAll(engine::Socket& s, const std::vector<uint8_t>& bytes, double seconds = 10) {
    size_t off = 0;
    std::string error;
    WaitReal([&] {
        long n = s.Send(bytes.data() + off, bytes.size() - off, error);
        if (n > 0) off += static_cast<size_t>(n);
        return off == bytes.size() || n < 0;
    }, seconds);
    return off == bytes.size();
}

// Reads until `count` bytes arrived (or the deadline passed); returns what arrived.
inline std::vector<uint8_t> ReceiveBytes(engine::Socket& s, size_t count, double seconds = 10) {
    std::vector<uint8_t> out;
    std::string error;
    uint8_t buf[65536];
    WaitReal([&] {
        long n = s.Receive(buf, std::min(sizeof buf, count - out.size()), error);
        if (n > 0) out.insert(out.end(), buf, buf + n);
        return out.size() >= count || n < 0 || s.PeerClosed();
    }, seconds);
    return out;
}

// Wire bytes of one packet with an explicit size field: size, command, 12 zero bytes, body.
inline std::vector<uint8_t> FrameWithSize(int32_t sizeField, int32_t cmd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(20 + body.size(), 0);
    uint32_t size = static_cast<uint32_t>(sizeField);
    uint32_t c = static_cast<uint32_t>(cmd);
    for (int i = 0; i < 4; ++i) {
        out[i] = uint8_t(size >> (24 - 8 * i));
        out[4 + i] = uint8_t(c >> (24 - 8 * i));
    }
    for (size_t i = 0; i < body.size(); ++i) out[20 + i] = body[i];
    return out;
}
inline std::vector<uint8_t> Frame(int32_t cmd, const std::vector<uint8_t>& body) {
    return FrameWithSize(static_cast<int32_t>(20 + body.size()), cmd, body);
}

}  // namespace testsupport
