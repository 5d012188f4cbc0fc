/*
 * Wraps one non-blocking POSIX descriptor per socket and reports failures as text. A connect by
 * host name lends the descriptor to a detached thread through a shared, mutex-guarded state;
 * PollConnect takes it back with the outcome, and until then the other calls see a closed socket.
 * Datagram sockets can instead fix a numeric destination at once on the calling thread. A server
 * calls Bind, Listen and then Accept, which yields sockets that are already connected. Close
 * settles which side closes a descriptor that is still lent out.
 */
#include "engine/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace engine {

namespace {
int NativeFamily(AddressFamily f) { return f == AddressFamily::IPv6 ? AF_INET6 : AF_INET; }
int NativeType(SocketKind k) { return k == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM; }
std::string ErrnoText(int code) { return std::strerror(code); }
// An interrupted call counts as "try again later", so Send and Receive report 0 bytes for it
// rather than an error.
bool WouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK || code == EINTR; }

// Resolves host and port for this socket's family; empty text on success.
std::string Resolve(const std::string& host, int port, SocketKind kind, AddressFamily family, bool numericOnly,
                    sockaddr_storage& out, socklen_t& outLen) {
    addrinfo hints{};
    hints.ai_family = NativeFamily(family);
    hints.ai_socktype = NativeType(kind);
    // Rules out a name lookup, so callers on the main thread do not wait for a name server.
    if (numericOnly) hints.ai_flags = AI_NUMERICHOST;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
    if (rc != 0 || !res) {
        if (res) ::freeaddrinfo(res);
        return "could not resolve " + host + ": " + ::gai_strerror(rc);
    }
    // Only the first address found is used; the others are not tried.
    std::memcpy(&out, res->ai_addr, res->ai_addrlen);
    outLen = res->ai_addrlen;
    ::freeaddrinfo(res);
    return {};
}
}  // namespace

bool IsNumericAddress(const std::string& text, AddressFamily* family) {
    in6_addr a6;
    in_addr a4;
    if (::inet_pton(AF_INET, text.c_str(), &a4) == 1) {
        if (family) *family = AddressFamily::IPv4;
        return true;
    }
    if (::inet_pton(AF_INET6, text.c_str(), &a6) == 1) {
        if (family) *family = AddressFamily::IPv6;
        return true;
    }
    return false;
}

// Shared between the socket and its connect worker. The worker owns `fd` until it has finished;
// if the socket was closed meanwhile (`abandoned`), the worker closes the descriptor itself.
struct Socket::ConnectState {
    std::mutex mutex;
    int fd = -1;
    // Set under the mutex together with `ok` and `error`, which mean nothing before it is true.
    bool finished = false;
    bool abandoned = false;
    bool ok = false;
    std::string error;
};

std::unique_ptr<Socket> Socket::Create(SocketKind kind, AddressFamily family, std::string& error) {
    // Setting both flags at creation leaves no moment in which the descriptor could block or leak
    // into a program started by exec.
    int fd = ::socket(NativeFamily(family), NativeType(kind) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ErrnoText(errno);
        return nullptr;
    }
    if (kind == SocketKind::Stream) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return std::unique_ptr<Socket>(new Socket(kind, family, fd));
}

Socket::~Socket() { Close(); }

void Socket::BeginConnect(const std::string& host, int port) {
    if (fd_ < 0 || connect_) {
        status_ = ConnectStatus::Failed;
        connectError_ = "socket is closed or already connecting";
        return;
    }
    auto state = std::make_shared<ConnectState>();
    // The descriptor moves to the shared state, so Send, Receive and Poll fail while the connect
    // runs, yet IsOpen stays true through connect_.
    state->fd = fd_;
    fd_ = -1;
    connect_ = state;
    status_ = ConnectStatus::Pending;
    SocketKind kind = kind_;
    AddressFamily family = family_;
    // The thread captures copies and the shared state, never `this`, so the Socket may be
    // destroyed while it runs.
    std::thread([state, host, port, kind, family] {
        sockaddr_storage addr{};
        socklen_t len = 0;
        std::string error = Resolve(host, port, kind, family, false, addr, len);
        bool ok = false;
        if (error.empty()) {
            if (::connect(state->fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
                // The usual path for datagram sockets, where connect only records the destination.
                ok = true;
            } else if (errno != EINPROGRESS) {
                error = ErrnoText(errno);
            } else {
                // Wait in short slices so an abandoned attempt is noticed quickly.
                for (;;) {
                    {
                        std::lock_guard<std::mutex> lock(state->mutex);
                        // Leaves `ok` false and `error` empty, which becomes "connect abandoned"
                        // below.
                        if (state->abandoned) break;
                    }
                    pollfd p{state->fd, POLLOUT, 0};
                    // Waits at most 20 ms per round, then checks `abandoned` again. An abandon
                    // during name resolution is noticed only once that returns.
                    int rc = ::poll(&p, 1, 20);
                    if (rc < 0 && errno != EINTR) {
                        error = ErrnoText(errno);
                        break;
                    }
                    if (rc > 0) {
                        // Being writable only says the handshake is over; SO_ERROR says how it
                        // ended, 0 meaning success.
                        int so = 0;
                        socklen_t sl = sizeof so;
                        ::getsockopt(state->fd, SOL_SOCKET, SO_ERROR, &so, &sl);
                        if (so == 0) ok = true;
                        else error = ErrnoText(so);
                        break;
                    }
                }
            }
        }
        // Held to the end, so this step and AbandonConnect cannot overlap: either the worker sees
        // `abandoned` and closes the descriptor, or the socket side sees `finished` and does.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->ok = ok;
        state->error = ok ? std::string() : (error.empty() ? std::string("connect abandoned") : error);
        if (state->abandoned) {
            ::close(state->fd);
            state->fd = -1;
        }
    }).detach();
}

bool Socket::ConnectNumeric(const std::string& address, int port, std::string& error) {
    // Only datagram sockets pass, because their connect has no handshake and can be reported as
    // Connected at once.
    if (kind_ != SocketKind::Datagram) {
        error = "stream sockets connect with BeginConnect";
        return false;
    }
    if (fd_ < 0) {
        error = "socket is closed";
        return false;
    }
    sockaddr_storage addr{};
    socklen_t len = 0;
    error = Resolve(address, port, kind_, family_, true, addr, len);
    if (!error.empty()) return false;
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    connected_ = true;
    status_ = ConnectStatus::Connected;
    return true;
}

ConnectStatus Socket::PollConnect(std::string& error) {
    if (connect_) {
        std::lock_guard<std::mutex> lock(connect_->mutex);
        if (connect_->finished) {
            // The descriptor comes back after a failed connect too, so that Close can release it.
            fd_ = connect_->fd;
            connected_ = connect_->ok;
            connectError_ = connect_->error;
            status_ = connect_->ok ? ConnectStatus::Connected : ConnectStatus::Failed;
        }
    }
    // Must stay outside the block above: dropping the last reference there would destroy the mutex
    // while it is locked.
    if (status_ != ConnectStatus::Pending) connect_.reset();
    if (status_ == ConnectStatus::Failed) error = connectError_;
    return status_;
}

bool Socket::Poll(SocketWait what, int microseconds) {
    if (fd_ < 0) return false;
    pollfd p{fd_, 0, 0};
    p.events = what == SocketWait::Read ? POLLIN : what == SocketWait::Write ? POLLOUT : POLLPRI;
    // For example, 1500000 microseconds become 1 second and 500000000 nanoseconds.
    timespec ts{microseconds / 1000000, static_cast<long>(microseconds % 1000000) * 1000};
    int rc = ::ppoll(&p, 1, &ts, nullptr);
    if (rc <= 0) return false;
    switch (what) {
        // A hang-up or error counts as readable, so the caller goes on to Receive and learns of it
        // there.
        case SocketWait::Read: return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        case SocketWait::Write: return (p.revents & POLLOUT) != 0;
        case SocketWait::Error: return (p.revents & (POLLPRI | POLLERR)) != 0;
    }
    return false;
}

long Socket::Send(const uint8_t* data, size_t size, std::string& error) {
    if (fd_ < 0) {
        error = "socket is closed";
        return -1;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process. Fewer bytes than `size` may be taken; the caller must send the rest.
    ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (n < 0) {
        if (WouldBlock(errno)) return 0;
        error = ErrnoText(errno);
        return -1;
    }
    return static_cast<long>(n);
}

long Socket::Receive(uint8_t* data, size_t size, std::string& error) {
    if (fd_ < 0) {
        error = "socket is closed";
        return -1;
    }
    ssize_t n = ::recv(fd_, data, size, 0);
    if (n < 0) {
        if (WouldBlock(errno)) return 0;
        error = ErrnoText(errno);
        return -1;
    }
    // Zero bytes mean end of stream only here: a datagram may be empty, and a request for 0 bytes
    // returns 0 anyway.
    if (n == 0 && kind_ == SocketKind::Stream && size > 0) peerClosed_ = true;
    return static_cast<long>(n);
}

bool Socket::Bind(const std::string& address, int port, std::string& error) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    error = Resolve(address, port, kind_, family_, true, addr, len);
    if (!error.empty()) return false;
    // Has to be set before bind; it lets a restarted server take its port again while old
    // connections linger in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

bool Socket::Listen(int backlog, std::string& error) {
    if (::listen(fd_, backlog) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

std::unique_ptr<Socket> Socket::Accept() {
    if (fd_ < 0) return nullptr;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
    // are given again. Any failure, not just an empty queue, yields null.
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto s = std::unique_ptr<Socket>(new Socket(kind_, family_, fd));
    s->connected_ = true;
    s->status_ = ConnectStatus::Connected;
    return s;
}

// Useful after binding to port 0, when the system picks the port. Returns 0 when closed or on
// failure.
int Socket::LocalPort() const {
    if (fd_ < 0) return 0;
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

void Socket::Shutdown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void Socket::AbandonConnect() {
    if (!connect_) return;
    std::lock_guard<std::mutex> lock(connect_->mutex);
    if (connect_->finished) {
        // The connect ended but was never collected, so the descriptor is closed here. If fd_
        // already holds it, Close does that instead.
        if (connect_->fd >= 0 && connect_->fd != fd_) ::close(connect_->fd);
        connect_->fd = -1;
    } else {
        connect_->abandoned = true;
    }
}

void Socket::Close() {
    // Must come before the reset, as it needs the shared state to tell the worker or to close the
    // descriptor. A second Close finds nothing left to do.
    AbandonConnect();
    connect_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
}

}  // namespace engine
