// The escalation of stop signals: an orderly stop first, then an end at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "apps/player/StopSignals.h"

namespace {

std::atomic<int> exitCode{-1};
std::atomic<const char*> exitWhy{nullptr};
void RecordExit(int code, const char* why) {
    exitWhy = why;
    exitCode = code;
}

using Marrowby::Player::StopSignals;

TEST(StopSignalsTest, ASecondSignalEndsAtOnceAndSoDoesTheFirstAfterItsGrace) {
    {
        exitCode = -1;
        StopSignals signals(&RecordExit, 3600);
        EXPECT_TRUE(signals.Notify(SIGINT)) << "the first asks for an orderly stop";
        EXPECT_TRUE(signals.Requested());
        EXPECT_EQ(exitCode, -1);
        EXPECT_FALSE(signals.Notify(SIGTERM));
        EXPECT_EQ(exitCode, 128 + SIGTERM);
        EXPECT_EQ(std::string(exitWhy.load()), "a second stop signal");
    }
    {
        // Host code that never returns: the watcher ends the process once the grace is over.
        exitCode = -1;
        StopSignals signals(&RecordExit, 0.05);
        EXPECT_TRUE(signals.Notify(SIGTERM));
        for (int i = 0; i < 1000 && exitCode == -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(exitCode, 128 + SIGTERM);
        EXPECT_EQ(std::string(exitWhy.load()), "still running after the stop signal's grace period");
    }
    {
        // An orderly stop within the grace: nothing is forced.
        exitCode = -1;
        { StopSignals signals(&RecordExit, 3600); }
        EXPECT_EQ(exitCode, -1);
    }
}

}  // namespace
