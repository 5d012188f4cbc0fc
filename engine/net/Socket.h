#pragma once
// Stream (TCP) and datagram (UDP) sockets over IPv4 and IPv6, never blocking the frame loop.
//
// Sockets are non-blocking. A connect by host name runs on a worker thread of its own (name
// resolution and the TCP handshake may take seconds); its outcome waits in the socket until the
// main thread collects it with PollConnect, so the caller sees completion as a pending event on
// its own thread. Closing a socket while its connect is still running abandons the attempt: the
// worker closes the descriptor itself when it notices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class AddressFamily { IPv4, IPv6 };
enum class SocketKind { Stream, Datagram };
enum class ConnectStatus { Idle, Pending, Connected, Failed };
enum class SocketWait { Read, Write, Error };

// True when `text` is a numeric IPv4 or IPv6 address; `family` receives its kind.
bool IsNumericAddress(const std::string& text, AddressFamily* family = nullptr);

class Socket {
public:
    // A non-blocking socket; stream sockets have Nagle's delay switched off. None on failure.
    static std::unique_ptr<Socket> Create(SocketKind kind, AddressFamily family, std::string& error);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    SocketKind Kind() const { return kind_; }
    AddressFamily Family() const { return family_; }

    // Starts resolving `host` and connecting on a worker thread (datagram sockets: fixes the
    // destination). The outcome is collected with PollConnect on the calling thread.
    void BeginConnect(const std::string& host, int port);
    // Connects at once to a numeric address (datagram sockets: fixes the destination; stream
    // sockets: starts the handshake, completion seen by PollConnect). False and `error` on failure.
    bool ConnectNumeric(const std::string& address, int port, std::string& error);
    // Idle before any connect; Pending while it runs; then Connected or Failed (with `error`).
    ConnectStatus PollConnect(std::string& error);
    bool IsConnected() const { return connected_; }

    // Waits at most `microseconds` for the condition; false on time-out or error.
    bool Poll(SocketWait what, int microseconds);

    // Bytes sent (0 when the socket would block), or -1 with `error`.
    long Send(const uint8_t* data, size_t size, std::string& error);
    // Bytes received (0 when nothing is waiting or the peer closed; see PeerClosed), or -1 with `error`.
    long Receive(uint8_t* data, size_t size, std::string& error);
    // True once a stream peer has closed its side (a receive returned end of stream).
    bool PeerClosed() const { return peerClosed_; }

    // Listening side (dev server and tests).
    bool Bind(const std::string& address, int port, std::string& error);
    bool Listen(int backlog, std::string& error);
    // A connected socket, or none when nobody is waiting.
    std::unique_ptr<Socket> Accept();
    int LocalPort() const;

    // Shuts down both directions (errors ignored).
    void Shutdown();
    void Close();
    bool IsOpen() const { return fd_ >= 0 || connect_ != nullptr; }

private:
    struct ConnectState;
    Socket(SocketKind kind, AddressFamily family, int fd) : kind_(kind), family_(family), fd_(fd) {}
    void AbandonConnect();

    SocketKind kind_;
    AddressFamily family_;
    int fd_ = -1;
    bool connected_ = false;
    bool peerClosed_ = false;
    std::shared_ptr<ConnectState> connect_;
    std::string connectError_;
    ConnectStatus status_ = ConnectStatus::Idle;
};

}  // namespace engine
