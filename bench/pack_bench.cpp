// The content tool on a big content folder: 2,000 PNG images in 100 folders (a bundle each) and
// 500 Lua modules, packed into an install folder and a content-server tree. Each pack runs in a
// child process of its own, so its peak memory is measured alone (counter "peak_MiB"). Ours on
// every core against ours on one thread (the former way), and against `tar | zstd -3` of the
// same folder (a fast archiver's cost for the same bytes, what the pack could approach).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "apps/pack/Pack.h"
#include "engine/core/Files.h"
#include "engine/render/ImageEncoder.h"

namespace fs = std::filesystem;

namespace {

constexpr int FOLDERS = 100;
constexpr int IMAGES_PER_FOLDER = 20;
constexpr int MODULES = 500;

struct Folder {
    fs::path root;
    Folder() {
        root = fs::temp_directory_path() / ("pack-bench-" + std::to_string(::getpid()));
        const fs::path content = root / "content";
        std::mt19937 random(11);
        std::string error;
        // Images of 64-255 px a side: smooth shapes with noise, as drawn art compresses.
        for (int f = 0; f < FOLDERS; ++f) {
            for (int i = 0; i < IMAGES_PER_FOLDER; ++i) {
                const int w = 64 + static_cast<int>(random() % 192), h = 64 + static_cast<int>(random() % 192);
                std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
                const int cx = static_cast<int>(random() % w), cy = static_cast<int>(random() % h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                        p[0] = static_cast<uint8_t>(x * 255 / w);
                        p[1] = static_cast<uint8_t>(y * 255 / h);
                        p[2] = static_cast<uint8_t>((d / 16 + random() % 24) & 0xFF);
                        p[3] = d < (w * h) / 3 ? 255 : static_cast<uint8_t>(random() % 64);
                    }
                std::vector<uint8_t> png;
                engine::EncodePng(w, h, rgba, png);
                const fs::path file = content / "Assets/ABResources/Art" / ("Set" + std::to_string(f)) /
                                      ("image" + std::to_string(i) + ".png");
                engine::WriteFileAtomic(file.string(), png, error);
            }
        }
        // Modules of about 3 KB of plain script.
        for (int m = 0; m < MODULES; ++m) {
            std::string text = "local M = {}\n";
            for (int k = 0; k < 60; ++k)
                text += "function M.step" + std::to_string(k) + "(a, b)\n    return a * " + std::to_string(random() % 1000) +
                        " + b\nend\n";
            text += "return M\n";
            const fs::path file = content / "Assets/EmmyLua/src/Game" / ("Module" + std::to_string(m) + ".lua");
            engine::WriteFileAtomic(file.string(), std::vector<uint8_t>(text.begin(), text.end()), error);
        }
    }
    double MiB() const {
        uintmax_t bytes = 0;
        for (auto& e : fs::recursive_directory_iterator(root / "content"))
            if (e.is_regular_file()) bytes += e.file_size();
        return static_cast<double>(bytes) / (1 << 20);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folder& Content() {
    static Folder folder;
    return folder;
}

// Runs `run` in a child process; returns false when it failed. `seconds` gets its wall time,
// `peakMiB` its peak resident memory, `cpuSeconds` the processor time of all its threads.
template <class Run>
bool InChild(Run run, double& seconds, double& peakMiB, double& cpuSeconds) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(run() ? 0 : 1);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Pack(benchmark::State& state) {
    Folder& folder = Content();
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        bool ok = InChild(
            [&] {
                pack::PackOptions options;
                options.content = (folder.root / "content").string();
                options.install = (folder.root / ("install-" + std::to_string(state.range(0)))).string();
                options.server = (folder.root / ("server-" + std::to_string(state.range(0)))).string();
                options.version = "1.0.0.1";
                options.threads = static_cast<int>(state.range(0));
                return pack::Pack(options).errors.empty();
            },
            seconds, peak, cpu);
        if (!ok) return state.SkipWithError("the pack failed");
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["cpu_s"] = cpu;
    state.counters["content_MiB"] = folder.MiB();
    state.counters["threads"] = static_cast<double>(state.range(0) ? state.range(0) : std::thread::hardware_concurrency());
}

void BM_BaselineTarZstd(benchmark::State& state) {
    Folder& folder = Content();
    const std::string command = "tar -C '" + folder.root.string() + "' -cf - content | zstd -q -3 -T0 > /dev/null";
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!InChild([&] { return std::system(command.c_str()) == 0; }, seconds, peak, cpu))
            return state.SkipWithError("tar | zstd failed");
        state.SetIterationTime(seconds);
    }
}

}  // namespace

// Arguments: threads (0: one per core).
BENCHMARK(BM_Pack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_BaselineTarZstd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
