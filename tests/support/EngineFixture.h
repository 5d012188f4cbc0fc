#pragma once
// Shared test support: a fresh engine per test, a log capture, and a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testsupport {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Captures every log line while alive (and silences stderr).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(const std::string& text) const;
    bool Contains(engine::LogLevel level, const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

// A temporary folder deleted at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

// Fresh engine with a manual clock; Step runs frames of `dt` seconds.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Steps frames until `done` holds (at most `maxFrames`); returns whether it held.
    // Before each frame it lets queued worker jobs finish, so file work completes in a known
    // number of frames however fast the frames run.
    template <class Pred>
    bool StepUntil(Pred done, int maxFrames = 600, double dt = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            DrainWorkers();
            Step(1, dt);
        }
        return done();
    }
    static void DrainWorkers();
    LogCapture log;
    TempDir temp;
};

}  // namespace testsupport
