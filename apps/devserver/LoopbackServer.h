#pragma once
// An HTTP server (cpp-httplib) on the loopback address only, serving on a thread of its own:
// the development stand-ins of outside services that hold players' files and keys are never
// reachable from another machine.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devserver {

// Binds `server` to bind:port (0: any free port) refusing a port another process listens on, and
// serves it on `thread`; the port it listens on, or -1 with `error`. Two servers sharing a port
// would answer requests in turn, mixing an old content tree into a new one's update.
int ListenInBackground(httplib::Server& server, const std::string& bind, int port, std::thread& thread,
                       std::string& error);

class LoopbackServer {
public:
    static constexpr const char* ADDRESS = "127.0.0.1";
    // Seconds a connection may send nothing before it is closed (the dev services' servers).
    static constexpr int IDLE_READ_SECONDS = 2;
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The server to add routes to before Start.
    httplib::Server& Routes() { return *server_; }
    // Listens on `port` (0: any free port); false with `error` when it cannot.
    bool Start(int port, std::string& error);
    void Stop();
    int Port() const { return port_; }
    std::string Url() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace devserver
