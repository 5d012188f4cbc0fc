#pragma once
// The player: runs a game from an install folder the way a phone would.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Presenter.h"

namespace Marrowby::Player {

struct Options {
    std::string install;
    std::string persistent;
    std::string cache;  // empty: "<persistent>/../cache"
    std::string data;   // empty: "<persistent>/../data"
    int64_t frames = -1;  // stop after this many frames; -1: run until interrupted
    bool fast = false;    // step 1/60 s of virtual time per frame without sleeping
    bool audio = false;   // play through the sound card when one exists (else the null device)
    std::string mic;      // a WAV file that the microphone hears (its default device)
    int screenWidth = 1334;  // the screen the game sees (--screen WxH)
    int screenHeight = 750;
    bool window = false;  // show the game in a window where a display exists (--window)
    // PNG files of chosen frames (--screenshot FILE, --screenshot-frame N ...); "{frame}" in
    // the file name becomes the frame number.
    std::string screenshot;
    std::vector<int64_t> screenshotFrames;
    std::string input;    // a file of timed pointer actions to replay (--input FILE)
    int renderStats = 0;  // log the draw calls every N drawn frames (--render-stats N); 0: never
    bool exitOnError = false;  // stop with exit code 1 after the first script error (--exit-on-error)
    int statsLog = 0;          // log the frame statistics every N frames (--stats-log N); 0: never
    std::string trace;         // write a trace of the run to this file (--trace FILE)
    int64_t traceFrames = 3600;  // the frames the trace covers at most (--trace-frames N)
    std::string native;   // the development native side's answers (--native FILE); empty: none
    bool stats = false;         // draw the frame statistics panel (--stats)
    bool statsInShots = false;  // ... in screenshots too (--stats-in-shots)
    std::string live;     // follow this development content server's live revisions (--live URL)
};

// "WxH" (decimal, each side 1..engine::Screen::MAX_SIDE) into its two sides; false otherwise.
bool ParseScreenSize(const std::string& text, int& width, int& height);

// Parses the command line; returns false (after printing help or an error) when the player
// should exit with `exitCode`.
bool ParseCommandLine(int argc, char** argv, Options& options, int& exitCode);

// Registers the "launcher" and "init" scene builders and loads "launcher".
void BuildStartScenes(const Options& options);

// The presenter the options ask for (a window, or off-screen for screenshots) with the
// screenshots queued; none when the game runs headless, or when no drawing is possible here
// (logged; the game runs on without pictures).
std::unique_ptr<engine::Presenter> StartPresenter(const Options& options);

// False (logged) when the build refuses the options: --live in a build marked as release.
bool CheckDevelopmentOptions(const Options& options);

// Runs the player until the frame budget is used or it is interrupted; returns the exit code.
int Run(const Options& options);

}  // namespace Marrowby::Player
