#pragma once
// What a stop signal (SIGINT, SIGTERM) does to the player. The first asks for an orderly stop
// (the frame loop ends, a running script is stopped). Host code that hangs never returns to look
// at that request, so a second signal, or the first once a grace period has passed, ends the
// process at once with a line on stderr and the exit code 128 + the signal's number.
#include <atomic>
#include <thread>

namespace Marrowby::Player {

class StopSignals {
public:
    // Ends the process: must be safe to call from a signal handler.
    using ExitFn = void (*)(int code, const char* why);
    // Writes "[error] player: <why>; ending at once" to stderr and calls _exit(code).
    static void ExitAtOnce(int code, const char* why);

    static constexpr double GRACE_SECONDS = 2;

    explicit StopSignals(ExitFn exit = &ExitAtOnce, double graceSeconds = GRACE_SECONDS);
    ~StopSignals();  // the orderly stop is over: no forced end after it
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From a signal handler: true for the first signal (an orderly stop is asked for); a second
    // one ends the process.
    bool Notify(int signo);
    bool Requested() const { return signal_.load() != 0; }

private:
    void Watch();
    ExitFn exit_;
    double grace_;
    std::atomic<int> signal_{0};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

}  // namespace Marrowby::Player
