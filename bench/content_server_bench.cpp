// The development content server's file answers: a 64 MiB bundle fetched over loopback by an
// HTTP client, as the player's update fetches a big bundle. Baselines in the same run: the same
// bytes answered from memory by a plain cpp-httplib server (what the socket and the client
// cost alone), and the server's former way of answering a file (read whole through a stream
// iterator, then copied into the answer).
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "apps/devserver/ContentServer.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t FILE_BYTES = size_t{64} << 20;

struct Tree {
    fs::path root;
    std::string bytes;
    Tree() {
        root = fs::temp_directory_path() / ("content-server-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "resources");
        std::mt19937_64 random(7);
        bytes.resize(FILE_BYTES);
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            uint64_t v = random();
            std::memcpy(bytes.data() + i, &v, 8);
        }
        std::ofstream(root / "resources" / "big.ab", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Tree& SharedTree() {
    static Tree tree;
    return tree;
}

// Fetches `path` from `port` and returns the body's size (0 on failure).
size_t Fetch(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    size_t received = 0;
    auto res = client.Get(path.c_str(), [&](const char*, size_t n) {
        received += n;
        return true;
    });
    return res && res->status == 200 ? received : 0;
}

void Report(benchmark::State& state, size_t received) {
    if (received != FILE_BYTES) state.SkipWithError("short answer");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_BYTES));
}

void BM_ContentServerFile(benchmark::State& state) {
    Tree& tree = SharedTree();
    devserver::ContentServer server(tree.root.string());
    std::string error;
    if (!server.Start("127.0.0.1", 0, error)) return state.SkipWithError(error.c_str());
    size_t received = 0;
    for (auto _ : state) received = Fetch(server.Port(), "/resources/big.ab");
    Report(state, received);
    server.Stop();
}

// A plain server with an answer of its own kind per route.
template <class Handler>
void ServeWith(benchmark::State& state, Handler handler) {
    httplib::Server server;
    server.Get("/big.ab", handler);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    size_t received = 0;
    for (auto _ : state) received = Fetch(port, "/big.ab");
    Report(state, received);
    server.stop();
    thread.join();
}

void BM_BaselineFromMemory(benchmark::State& state) {
    const std::string& bytes = SharedTree().bytes;
    ServeWith(state, [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(bytes.size(), "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(bytes.data() + offset, length);
                                 });
    });
}

void BM_BaselineReadWholeThenCopy(benchmark::State& state) {
    const fs::path path = SharedTree().root / "resources" / "big.ab";
    ServeWith(state, [&](const httplib::Request&, httplib::Response& res) {
        std::ifstream in(path, std::ios::binary);
        std::string body(std::istreambuf_iterator<char>(in), {});
        res.set_content(body, "application/octet-stream");
    });
}

}  // namespace

BENCHMARK(BM_ContentServerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BaselineFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BaselineReadWholeThenCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
