#include "apps/devserver/LoopbackServer.h"

#include <httplib.h>

#include <chrono>

namespace devserver {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // A connection that sends nothing holds one of the pool's threads: idle ones are let go soon.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(IDLE_READ_SECONDS, 0);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start(int port, std::string& error) {
    port_ = port == 0 ? server_->bind_to_any_port(ADDRESS) : (server_->bind_to_port(ADDRESS, port) ? port : -1);
    if (port_ <= 0) {
        error = "cannot listen on " + std::string(ADDRESS) + ":" + std::to_string(port);
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LoopbackServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url() const { return "http://" + std::string(ADDRESS) + ":" + std::to_string(port_); }

}  // namespace devserver
