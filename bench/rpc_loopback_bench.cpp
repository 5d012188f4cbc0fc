// RPC over loopback: 1,000 small packets sent per frame through SimpleRPC to a loopback peer
// that echoes them; reports packets delivered per frame and the CPU time of a frame. The
// receive side takes at most one receive-buffer's worth (65536 bytes) per frame. Baseline: the
// same frame loop without network traffic.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Socket.h"
#include "framework/net/SimpleRPC.h"

using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;

namespace {
// Sends packets from the benchmark thread to an echo thread over a local TCP connection and counts
// those that come back. The connection is set up first by stepping the engine and the RPC object
// together; the timed loop then only sends and updates. An atomic flag tells the echo thread to
// finish, and it is joined before the locals it captured go away.
void BM_RpcLoopback1000PerFrame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Log::ClearSinks();
    std::string error;
    auto listener = engine::Socket::Create(engine::SocketKind::Stream, engine::AddressFamily::IPv4, error);
    // Port 0 lets the system pick a free port, which LocalPort supplies to Connect below.
    listener->Bind("127.0.0.1", 0, error);
    listener->Listen(4, error);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        std::unique_ptr<engine::Socket> peer;
        while (!stop && !(peer = listener->Accept())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<uint8_t> buf(1 << 20);
        while (!stop && peer) {
            long n = peer->Receive(buf.data(), buf.size(), error);
            if (n > 0) {
                long off = 0;
                // A send may take only part of the data: with 100 bytes read and 60 accepted, off
                // becomes 60 and the next pass offers the remaining 40.
                while (off < n && !stop) {
                    long w = peer->Send(buf.data() + off, static_cast<size_t>(n - off), error);
                    if (w < 0) return;
                    off += w;
                }
            } else if (n < 0 || peer->PeerClosed()) {
                return;
            } else {
                // Nothing has arrived yet, so wait for data instead of spinning, then test the
                // stop flag again.
                peer->Poll(engine::SocketWait::Read, 1000);
            }
        }
    });
    SimpleRPC rpc("bench");
    rpc.Init();
    bool connected = false;
    size_t delivered = 0;
    // Both handlers are installed before Connect, so no event can arrive without one.
    rpc.OnConnectEvent = [&] { connected = true; };
    rpc.OnRecievedMsg = [&](int32_t, const ByteArray&) { ++delivered; };
    rpc.Connect("127.0.0.1", listener->LocalPort());
    // Bounded, so a connection that never comes up cannot hang the run; at 100 microseconds or
    // more per try, the limit is at least a second.
    for (int i = 0; i < 10000 && !connected; ++i) {
        engine::Engine::Get().StepFrame(1.0 / 60);
        rpc.Update();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    size_t frames = 0;
    for (auto _ : state) {
        // Each packet gets its own 16-byte buffer filled with the low byte of i, so packet 300
        // carries 44s. Allocating them is part of the measured frame.
        for (int i = 0; i < 1000; ++i) rpc.Send(i, std::make_shared<std::vector<uint8_t>>(16, uint8_t(i)));
        rpc.Update();
        ++frames;
    }
    // Echoes still in flight when the loop ends are not counted.
    state.counters["packets/frame"] = static_cast<double>(delivered) / static_cast<double>(frames);
    state.counters["recv cap bytes/frame"] = SimpleRPC::RECV_BUFF_SIZE();
    stop = true;
    rpc.Disconnect(true);
    echo.join();
}

// This object never connects, so the loop shows what Update costs when idle.
void BM_FrameWithoutTraffic(benchmark::State& state) {
    SimpleRPC rpc("idle");
    rpc.Init();
    for (auto _ : state) rpc.Update();
}
}  // namespace

BENCHMARK(BM_RpcLoopback1000PerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithoutTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
