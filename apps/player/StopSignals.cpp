#include "apps/player/StopSignals.h"

#include <unistd.h>

#include <chrono>
#include <cstring>

namespace Marrowby::Player {

void StopSignals::ExitAtOnce(int code, const char* why) {
    // Only async-signal-safe calls: this may run inside a signal handler.
    const char* parts[] = {"[error] player: ", why, "; ending at once\n"};
    for (const char* p : parts) {
        ssize_t ignored = write(2, p, std::strlen(p));
        (void)ignored;
    }
    _exit(code);
}

StopSignals::StopSignals(ExitFn exit, double graceSeconds)
    : exit_(exit), grace_(graceSeconds), watcher_([this] { Watch(); }) {}

StopSignals::~StopSignals() {
    done_ = true;
    watcher_.join();
}

bool StopSignals::Notify(int signo) {
    int before = 0;
    if (signal_.compare_exchange_strong(before, signo)) return true;
    exit_(128 + signo, "a second stop signal");
    return false;
}

void StopSignals::Watch() {
    // A signal handler cannot wake a waiting thread safely: the flag is looked at every 10 ms.
    using Clock = std::chrono::steady_clock;
    Clock::time_point since{};
    bool seen = false;
    while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int signo = signal_.load();
        if (!signo || done_) continue;
        if (!seen) {
            seen = true;
            since = Clock::now();
        }
        if (std::chrono::duration<double>(Clock::now() - since).count() >= grace_) {
            exit_(128 + signo, "still running after the stop signal's grace period");
            return;
        }
    }
}

}  // namespace Marrowby::Player
