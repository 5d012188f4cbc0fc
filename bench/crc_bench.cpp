// Checksums: CRC-32/MPEG-2 (sliced) against its bytewise definition, and the file checksum
// against calling zlib's crc32 directly.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

#include "framework/boot/Crc32Helper.h"

using Marrowby::Crc32Helper;

namespace {
// One MiB of pseudo-random bytes. The fixed seed gives every benchmark the same input, so their
// rates can be compared.
std::vector<uint8_t> Data() {
    std::vector<uint8_t> d(1 << 20);
    std::mt19937 rng(1);
    for (auto& b : d) b = static_cast<uint8_t>(rng());
    return d;
}

void BM_Mpeg2Sliced(benchmark::State& state) {
    auto d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(Crc32Helper::GetCRC32(d));
    // Iterations times buffer size turns the timing into bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

void BM_Mpeg2Bytewise(benchmark::State& state) {
    auto d = Data();
    // Fetched ahead of the loop so that only the lookups are timed.
    const auto& table = Crc32Helper::crcTable();
    for (auto _ : state) {
        uint32_t crc = 0xFFFFFFFFu;
        // The top byte of the register picks the entry, so the index stays within 0 to 255: a
        // first byte of 0x00 selects entry 0xFF, which is XORed with 0xFFFFFF00.
        for (uint8_t b : d) crc = table[(crc >> 24) ^ b] ^ (crc << 8);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

void BM_FileCRC32(benchmark::State& state) {
    auto d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(Crc32Helper::FileCRC32(d));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

void BM_ZlibCrc32(benchmark::State& state) {
    auto d = Data();
    // Zero is the starting value zlib expects for a new checksum.
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, d.data(), static_cast<uInt>(d.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
}  // namespace

BENCHMARK(BM_Mpeg2Sliced);
BENCHMARK(BM_Mpeg2Bytewise);
BENCHMARK(BM_FileCRC32);
BENCHMARK(BM_ZlibCrc32);
BENCHMARK_MAIN();
