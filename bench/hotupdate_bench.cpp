// The update driver fetching 200 files of 512 KiB over loopback, against libcurl easy handles
// fetching the same files four at a time and writing each to a file (as `curl -o` does).
// Reported: total time of each; for the update also the time of the download run alone
// (Revise to onComplete, "download_ms"), the check before it ("check_ms") and the longest
// main-thread time of any frame (goal: under 4 ms; download within 1.25 times curl's).
//
// The update runs twice: with frames as fast as the loop can step them (argument 0), and the
// way a player runs it, 60 frames per second in real time (argument 60), where the check's
// steps each wait for a frame but the transfers must not.
//
// The server is a small keep-alive HTTP/1.1 file server on loopback threads, serving from
// memory. The local content folder lies in /dev/shm when it exists, so disk flushes do not
// dominate what is a network comparison.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "engine/core/Compression.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Workers.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/QENMD5.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace fs = std::filesystem;
using namespace Marrowby;

namespace {

constexpr int FILES = 200;
constexpr size_t FILE_SIZE = 512 * 1024;

class FileServer {
public:
    explicit FileServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 64);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        accept_ = std::thread([this] {
            for (;;) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                // Answers go out at once, as from a real HTTP server (no wait for a delayed
                // acknowledgement between the header block and a short body).
                int one = 1;
                ++connections;
                setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::thread([this, c] { Serve(c); }).detach();
            }
        });
    }
    ~FileServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        accept_.join();
    }
    std::atomic<int> connections{0};
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void Serve(int c) {
        std::string in;
        char buf[4096];
        for (;;) {
            size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) {
                    close(c);
                    return;
                }
                in.append(buf, static_cast<size_t>(n));
            }
            std::string line = in.substr(0, in.find("\r\n"));
            in.erase(0, end + 4);
            size_t a = line.find(' '), b = line.find(' ', a + 1);
            std::string path = line.substr(a + 1, b - a - 1);
            path = path.substr(0, path.find('?'));
            auto it = files_.find(path);
            std::string head = it == files_.end() ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                                                  : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                                                        "\r\n\r\n";
            if (!SendAll(c, head) || (it != files_.end() && !SendAll(c, it->second))) {
                close(c);
                return;
            }
        }
    }
    static bool SendAll(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            ssize_t n = send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += static_cast<size_t>(n);
        }
        return true;
    }
    std::map<std::string, std::string> files_;
    int fd_ = -1;
    int port_ = 0;
    std::thread accept_;
};

struct Content {
    std::map<std::string, std::string> served;  // URL path -> bytes
    std::vector<std::string> filePaths;
    fs::path root;
    Content() {
        std::mt19937_64 rng(1);
        SRCMain manifest;
        *manifest.version = ::Version("1.0.0.2");
        for (int i = 0; i < FILES; ++i) {
            std::vector<uint8_t> plain(FILE_SIZE);
            for (auto& b : plain) b = static_cast<uint8_t>(rng());
            auto z = engine::Compression::Deflate(plain, 1);
            std::string name = "resources/f" + std::to_string(i);
            manifest.entries->push_back(SRCEntry(name, static_cast<int32_t>(z.size()),
                                                 QENMD5::From(std::span<const uint8_t>(z), "x2"), Crc32Helper::FileCRC32(z)));
            served["/" + name + ".ab"] = std::string(z.begin(), z.end());
            filePaths.push_back("/" + name + ".ab");
        }
        served["/version.txt"] = "1.0.0.2";
        served["/src.json"] = manifest.ToJson();
        root = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root /= "marrowby-hotupdate-bench-" + std::to_string(getpid());
        fs::create_directories(root / "install");
        SRCMain empty;
        *empty.version = ::Version("1.0.0.1");
        QENIOSync::Write((root / "install/src.json").string(), empty.ToJson());
        QENIOSync::Write((root / "install/version.txt").string(), std::string("1.0.0.1"));
    }
    ~Content() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Content& TheContent() {
    static Content c;
    return c;
}

void BM_UpdateDriver(benchmark::State& state) {
    Content& content = TheContent();
    FileServer server(content.served);
    ContentSecurity::SetContentPublicKey(std::string());
    const int fps = static_cast<int>(state.range(0));
    double longestFrameMs = 0;
    double checkMs = 0;
    double downloadMs = 0;
    for (auto _ : state) {
        engine::Engine::Reset();
        fs::remove_all(content.root / "persistent");
        engine::Folders::SetInstall((content.root / "install").string());
        engine::Folders::SetPersistent((content.root / "persistent").string());
        SRC::Source = SRCEnv{QENPath::Streaming(), ::Version("1.0.0.1"), nullptr, {}};
        SRC::Local = SRCEnv{QENPath::Src(), ::Version("1.0.0.1"), nullptr, {}};
        SRCFixer::SetURL(server.Url());
        bool done = false;
        auto& engine = engine::Engine::Get();
        auto last = std::chrono::steady_clock::now();
        auto start = last;
        auto reviseStart = last;
        auto nextFrame = last;
        SRCFixer::NeedRevise([&](int32_t) {
            reviseStart = std::chrono::steady_clock::now();
            checkMs += std::chrono::duration<double, std::milli>(reviseStart - start).count();
            SRCFixer::onComplete = [&] {
                done = true;
                downloadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reviseStart).count();
            };
            SRCFixer::Revise();
        }, [&] { done = true; }, [&] { done = true; });
        while (!done) {
            auto now = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            auto t0 = std::chrono::steady_clock::now();
            engine.StepFrame(dt);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > longestFrameMs) longestFrameMs = ms;
            if (fps > 0) {
                // A player's frame: the rest of its 1/60 s goes to rendering and sleep.
                nextFrame += std::chrono::microseconds(1000000 / fps);
                std::this_thread::sleep_until(nextFrame);
            } else {
                std::this_thread::yield();
            }
        }
        while (ManifestDisk::Busy()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (SRCFixer::downloadErrorHappen) state.SkipWithError("a file failed");
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["connections"] = server.connections.load();
    state.counters["check_ms"] = checkMs / static_cast<double>(state.iterations());
    state.counters["download_ms"] = downloadMs / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILES * static_cast<int64_t>(FILE_SIZE));
}

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

void BM_CurlFourAtATime(benchmark::State& state) {
    Content& content = TheContent();
    FileServer server(content.served);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    fs::path out = content.root / "curl";
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        auto start = std::chrono::steady_clock::now();
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                CURL* easy = curl_easy_init();
                curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
                for (size_t i; (i = next++) < content.filePaths.size();) {
                    std::string url = server.Url() + content.filePaths[i] + "?version=1.0.0.2";
                    fs::path target = out / ("f" + std::to_string(i) + ".ab");
                    std::FILE* file = std::fopen(target.c_str(), "wb");
                    if (!file) continue;
                    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
                    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
                    curl_easy_perform(easy);
                    std::fclose(file);
                }
                curl_easy_cleanup(easy);
            });
        }
        for (auto& t : threads) t.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILES * static_cast<int64_t>(FILE_SIZE));
}

}  // namespace

BENCHMARK(BM_CurlFourAtATime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UpdateDriver)->Arg(0)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine ends the way every program of ours ends it: its scenes go before its members.
    engine::Engine::Shutdown();
    return 0;
}
