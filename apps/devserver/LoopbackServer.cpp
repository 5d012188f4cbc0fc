#include "apps/devserver/LoopbackServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>

namespace devserver {

int ListenInBackground(httplib::Server& server, const std::string& bind, int port, std::thread& thread,
                       std::string& error) {
    // The library's default also sets SO_REUSEPORT, which lets a second server share the port.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const int bound = port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on " + bind + ":" + std::to_string(port) + " (in use?)";
        return -1;
    }
    thread = std::thread([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // A connection that sends nothing holds one of the pool's threads: idle ones are let go soon.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(IDLE_READ_SECONDS, 0);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start(int port, std::string& error) {
    port_ = ListenInBackground(*server_, ADDRESS, port, thread_, error);
    return port_ > 0;
}

void LoopbackServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url() const { return "http://" + std::string(ADDRESS) + ":" + std::to_string(port_); }

}  // namespace devserver
