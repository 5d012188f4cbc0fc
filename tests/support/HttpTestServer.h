#pragma once
// A cpp-httplib server on a loopback port, run on its own thread for the test's duration.
#include <httplib.h>

#include <string>
#include <thread>

#include "support/NetTestUtil.h"

namespace testsupport {

class HttpServer {
public:
    HttpServer() {
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        WaitReal([this] { return server.is_running(); });
    }
    ~HttpServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace testsupport
