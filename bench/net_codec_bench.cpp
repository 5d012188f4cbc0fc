// Packet codec: framing (+ masking) of received frames against copying the same bytes in and out.
#include <benchmark/benchmark.h>

#include <cstring>

#include "framework/net/EncryptHelper.h"
#include "framework/net/PacketCodec.h"

using namespace Marrowby::Net;
using namespace Marrowby::Net::Simple;

namespace {
// A receive buffer full of frames of `body` bytes each.
std::vector<uint8_t> Stream(size_t body, size_t total) {
    std::vector<uint8_t> out;
    while (out.size() + 20 + body <= total) {
        size_t at = out.size();
        out.resize(at + 20 + body, 0x5A);
        uint32_t size = static_cast<uint32_t>(20 + body);
        out[at] = uint8_t(size >> 24); out[at + 1] = uint8_t(size >> 16); out[at + 2] = uint8_t(size >> 8); out[at + 3] = uint8_t(size);
        std::memset(out.data() + at + 4, 0, 16);
        out[at + 7] = 7;
    }
    return out;
}

void Codec(benchmark::State& state, bool masked) {
    size_t body = static_cast<size_t>(state.range(0));
    auto stream = Stream(body, 65536);
    EncryptHelper::SetStrKeyPrefix("BenchPrefix012345678");
    EncryptHelper::SetKey(masked ? 123456 : 0);
    std::vector<uint8_t> buffer(65536);
    std::deque<std::shared_ptr<Packet>> out;
    size_t frames = 0;
    for (auto _ : state) {
        std::memcpy(buffer.data(), stream.data(), stream.size());
        int32_t held = static_cast<int32_t>(stream.size());
        std::string error;
        PacketCodec::CutFrames(buffer.data(), 65536, held, out, error);
        frames += out.size();
        out.clear();
    }
    EncryptHelper::SetKey(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_CutFrames(benchmark::State& s) { Codec(s, false); }
void BM_CutFramesMasked(benchmark::State& s) { Codec(s, true); }

// Baseline: the least any framing must do with the same bytes: copy them into the same kind of receive
// buffer, then copy every body out into a destination of its own. The destinations are allocated and
// touched once before timing, so the baseline measures copying only, warm.
void BM_Memcpy(benchmark::State& state) {
    size_t body = static_cast<size_t>(state.range(0));
    auto stream = Stream(body, 65536);
    std::vector<uint8_t> buffer(65536);
    size_t frames = stream.size() / (20 + body);
    std::vector<std::vector<uint8_t>> bodies(frames, std::vector<uint8_t>(body, 1));
    for (auto _ : state) {
        std::memcpy(buffer.data(), stream.data(), stream.size());
        for (size_t f = 0; f < frames; ++f) std::memcpy(bodies[f].data(), buffer.data() + f * (20 + body) + 20, body);
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
}  // namespace

BENCHMARK(BM_Memcpy)->Arg(64)->Arg(16384);
BENCHMARK(BM_CutFrames)->Arg(64)->Arg(16384);
BENCHMARK(BM_CutFramesMasked)->Arg(64)->Arg(16384);
BENCHMARK_MAIN();
