/*
 * Isolates tests from each other through process-wide engine state that is replaced around every
 * test. The fixture's log and temp members are built before SetUp and destroyed after TearDown, so
 * folders can point into temp, and lines logged during both resets are still captured.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Folders.h"
#include "engine/core/Workers.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::Log::ClearSinks();
    // The sink keeps a pointer to this object, so the destructor must remove it. The text is
    // copied because a string_view does not own its characters.
    engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

// Clears every sink, not just this one, so two captures cannot overlap in time.
LogCapture::~LogCapture() { engine::Log::ClearSinks(); }

// Matches a whole line exactly; a substring does not count.
bool LogCapture::Contains(const std::string& text) const {
    for (auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::Contains(engine::LogLevel level, const std::string& text) const {
    for (auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

size_t LogCapture::Count(const std::string& text) const {
    size_t n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // Process id plus counter keeps parallel processes and several folders in one process apart:
    // process 4242 gets names ending in 4242-0, then 4242-1.
    path_ = std::filesystem::temp_directory_path() /
            ("marrowby-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A reused process id could meet an earlier run's leftovers.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed deletion without throwing from the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty string, just like an empty file.
    ss << in.rdbuf();
    return ss.str();
}

void EngineTest::SetUp() {
    engine::Engine::Reset();
    engine::Folders::SetInstall(temp / "install");
    engine::Folders::SetPersistent(temp / "persistent");
    engine::Folders::SetTemporaryCache(temp / "cache");
    engine::Folders::SetApplicationData(temp / "data");
    std::filesystem::create_directories(temp / "install");
    std::filesystem::create_directories(temp / "persistent");
}

void EngineTest::TearDown() {
    // Queued jobs finish before the engine is reset and the temp folder is deleted.
    engine::Workers::Drain();
    engine::Engine::Reset();
}

void EngineTest::DrainWorkers() { engine::Workers::Drain(); }

void EngineTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().StepFrame(dt);
}

}  // namespace testsupport
