/*
 * Turns the command line into an Options value and runs the game with it. Run checks the install
 * folder first, then sets up the clock, sound, native side, start scenes, presenter and overlays,
 * and only then enters the frame loop; a mistake found during setup returns 2 before any frame has
 * run. Signals reach the loop through two file-level atomics, which the handler reads or sets and
 * Run resets at its start. With --exit-on-error a script failure returns 1, and other ends of the
 * loop return 0.
 */
#include "apps/player/Player.h"
#include "apps/CommandLineHints.h"
#include "apps/player/FrameReport.h"
#include "apps/player/StatsOverlay.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "apps/player/StopSignals.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/InputScript.h"
#include "engine/device/NativeBridge.h"
#include "engine/device/Screen.h"
#include "engine/lua/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderPasses.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/app/Initializer.h"
#include "framework/app/LiveReload.h"
#include "framework/boot/HeaderInfo.h"
#include "framework/boot/Launcher.h"
#include "framework/Startup.h"

namespace fs = std::filesystem;

namespace Marrowby::Player {

namespace {
// Set by the signal handler and polled before each frame, so an interrupted run ends between
// frames and still goes through the code after the loop.
std::atomic<bool> interrupted{false};
// Points at the StopSignals object on Run's stack while the loop is running and is null otherwise.
// The handler is a plain function without captures, so a global is its only way to that object.
std::atomic<StopSignals*> stopSignals{nullptr};

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives "/data/marrowby";
// with neither variable the result is "./.local/share/marrowby", relative to the working
// directory.
std::string DefaultDataRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/marrowby";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/marrowby";
}

// The launcher screen: a screen-overlay canvas scaled from the launcher image's own size, the
// image stretched over all of it.
void BuildLauncherScene(engine::Scene&) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1334, 750};
    scaler->matchWidthOrHeight = 0.5f;
    auto* imageObject = engine::SceneObject::Create("LauncherImage", canvas);
    auto* rect = imageObject->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners of the parent plus a size delta of zero make the image follow
    // the canvas at whatever size the scaler gives it.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = imageObject->AddComponent<engine::Image>();
    // Touches reach the UI through one event system that lives for the whole run.
    auto* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    engine::Scenes().DontDestroyOnLoad(events);
    auto* launcherObject = engine::SceneObject::Create("Launcher");
    auto* launcher = launcherObject->AddComponent<Launcher>();
    // The image is handed over after AddComponent has returned, so nothing that runs inside
    // AddComponent can use it yet.
    launcher->launcherImg = image;
}

void BuildInitScene(const std::string& install) {
    // BuilderHelper takes the build's values before it registers (its registration reads
    // "appID.txt", which the values decide how to read).
    auto* helperObject = engine::SceneObject::Create("BuilderHelper");
    // The object is inactive while the component is added and the file is read; switching it on
    // again is what lets the helper register. Adding the component to an active object would
    // register it before its values are there.
    helperObject->SetActive(false);
    auto* helper = helperObject->AddComponent<BuilderHelper>();
    helper->LoadValuesFile(install + "/" + BuilderHelper::VALUES_FILE);
    helperObject->SetActive(true);
    // Created last, so the helper already has its values and has been switched on when the
    // initializer appears.
    engine::SceneObject::Create("Initializer")->AddComponent<Initializer>();
}
}  // namespace

// Splits at the first 'x' and writes the outputs only when both sides are valid, so a failed call
// leaves the caller's sizes as they were. "1334x750" gives 1334 and 750; "10x20x30" fails because
// its second side would be "20x30".
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view digits, int& out) {
        if (digits.empty()) return false;
        // from_chars reports a number too large for int through ec and stops at the first
        // character that is not a digit. Requiring the end pointer therefore refuses "750px", and
        // the range test refuses zero and negative sides.
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return r.ec == std::errc() && r.ptr == digits.data() + digits.size() && out >= 1 && out <= engine::Screen::MAX_SIDE;
    };
    int w = 0, h = 0;
    std::string_view all(text);
    if (!side(all.substr(0, x), w) || !side(all.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

namespace {
// The screenshot options must name frames the run reaches and files that do not overwrite
// each other; a mistake is a usage error rather than a run without the pictures.
void CheckScreenshots(Options& options) {
    // Called inside ParseCommandLine's try block, so the errors thrown here are printed and turned
    // into an exit code just like the parser's own.
    if (options.screenshot.empty()) return;
    // With no frame named, the last frame of the run is taken, which exists only when --frames is
    // 1 or more; the default of -1 has no last frame.
    if (options.screenshotFrames.empty()) {
        if (options.frames < 1) throw CLI::ValidationError("--screenshot", "needs --screenshot-frame N (or --frames N for the last frame)");
        options.screenshotFrames.push_back(options.frames);
    }
    // Sorting and removing duplicates turns 30, 10, 30 into 10, 30. The checks below rely on it:
    // the size then counts different frames, so one frame named twice needs no {frame}, and back()
    // is the highest frame.
    std::sort(options.screenshotFrames.begin(), options.screenshotFrames.end());
    options.screenshotFrames.erase(std::unique(options.screenshotFrames.begin(), options.screenshotFrames.end()),
                                   options.screenshotFrames.end());
    if (options.screenshotFrames.size() > 1 && options.screenshot.find("{frame}") == std::string::npos)
        throw CLI::ValidationError("--screenshot", "several frames need {frame} in the file name");
    // A negative frame count means no limit, so there is nothing to compare with. With --frames
    // 60, frame 60 is accepted and frame 61 is refused.
    if (options.frames >= 0 && options.screenshotFrames.back() > options.frames)
        throw CLI::ValidationError("--screenshot-frame", std::to_string(options.screenshotFrames.back()) +
                                                             " is past the last frame (--frames " +
                                                             std::to_string(options.frames) + ")");
}
}  // namespace

bool ParseCommandLine(int argc, char** argv, Options& options, int& exitCode) {
    CLI::App app{"marrowby: runs a game from its install folder"};
    std::string root = DefaultDataRoot();
    // The defaults must be in place before the options are declared, because capture_default_str
    // takes the value the variable holds at that moment for the help text.
    options.install = root + "/install";
    options.persistent = root + "/persistent";
    app.add_option("--install", options.install, "install folder (read-only shipped content)")->capture_default_str();
    app.add_option("--persistent", options.persistent, "persistent folder (downloaded content)")->capture_default_str();
    app.add_option("--cache", options.cache, "temporary cache folder (default: beside the persistent folder)");
    app.add_option("--data", options.data, "application data folder (default: beside the persistent folder)");
    // The validator looks only at the first character and leaves the rest to the conversion to a
    // number. Refusing a minus sign keeps -1, the inner value for "no limit", from being typed in.
    app.add_option("--frames", options.frames, "stop after N frames")
        ->check(CLI::Validator(
            [](std::string& text) { return text.empty() || text[0] == '-' ? std::string("expected 0 or more") : std::string(); },
            "N >= 0"));
    app.add_flag("--fast", options.fast, "step 1/60 s of virtual time per frame without sleeping");
    app.add_flag("--audio", options.audio, "play sound through the sound card when one exists (default: no sound card)");
    app.add_option("--native", options.native,
                   "JSON file of the development native side's answers (per command type: frames, answer)");
    app.add_option("--mic", options.mic, "WAV file the microphone hears, as its default device");
    app.add_option("--input", options.input, "file of timed pointer actions to replay (FRAME down|move|up|cancel X Y [ID], or FRAME wheel DX DY)");
    // The size is parsed as text and split into the two numbers only after the whole command line
    // has been accepted. The text starts from the values in `options`, so the help shows the real
    // default.
    std::string screen = std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight);
    app.add_option("--screen", screen, "screen size in pixels, WxH")
        ->capture_default_str()
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseScreenSize(text, w, h) ? std::string()
                                               : "expected WxH, each side 1.." + std::to_string(engine::Screen::MAX_SIDE);
        });
    app.add_flag("--stats", options.stats, "draw the frame statistics in the top-left corner (left out of screenshots)");
    app.add_flag("--stats-in-shots", options.statsInShots, "with --stats: show the statistics in screenshots too");
    app.add_option("--stats-log", options.statsLog, "log the frame statistics every N frames")->check(CLI::PositiveNumber);
    app.add_option("--trace", options.trace, "write a trace of the run (trace-event JSON, for trace viewers) to FILE at exit");
    app.add_option("--trace-frames", options.traceFrames, "frames the trace covers at most")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_flag("--exit-on-error", options.exitOnError, "stop with exit code 1 after the first script error (CI runs of a game)");
    app.add_option("--live", options.live,
                   "development: follow the live revisions of this content server (marrowby-pack --watch) and apply them while running");
    app.add_flag("--window", options.window, "show the game in a window (where a display exists)");
    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "write a PNG of the frames named by --screenshot-frame; {frame} in FILE becomes the frame number");
    // The needs() link makes --screenshot-frame without --screenshot a usage error, so frames are
    // never listed without a file to write them to.
    app.add_option("--screenshot-frame", options.screenshotFrames,
                   "frame to write (repeatable; default: the last frame of --frames)")
        ->check(CLI::PositiveNumber)
        ->needs(shot);
    app.add_option("--render-stats", options.renderStats, "log the draw calls every N drawn frames")
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
        // The result can be ignored: a size given by the user has already passed the option's
        // check, and the default text would only yield the sizes already stored.
        ParseScreenSize(screen, options.screenWidth, options.screenHeight);
        CheckScreenshots(options);
    } catch (const CLI::ParseError& e) {
        // A hint for a mistyped option replaces the library's message, so it is tried first; an
        // empty hint falls through to the normal report.
        if (std::string hint = apps::UnknownOptionHint(app, argc, argv); !hint.empty()) {
            std::fprintf(stderr, "%s\n", hint.c_str());
            exitCode = static_cast<int>(CLI::ExitCodes::ExtrasError);
            return false;
        }
        // A request for help also arrives as a ParseError. exit() prints the help or the error and
        // returns the matching code, which is 0 for help.
        exitCode = app.exit(e);
        return false;
    }
    return true;
}

void BuildStartScenes(const Options& options) {
    InitializeFramework();
    engine::Folders::SetInstall(options.install);
    engine::Folders::SetPersistent(options.persistent);
    // The cache and data folders default to siblings of the persistent folder:
    // "/data/marrowby/persistent" gives "/data/marrowby/cache" and "/data/marrowby/data". Either
    // option replaces its own folder alone.
    fs::path base = fs::path(options.persistent).parent_path();
    engine::Folders::SetTemporaryCache(options.cache.empty() ? (base / "cache").string() : options.cache);
    engine::Folders::SetApplicationData(options.data.empty() ? (base / "data").string() : options.data);
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    // Addresses open in a browser only where there is a desktop to show one; headless runs log them.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool display = (x11 && *x11) || (wayland && *wayland);
    engine::Device::SetUrlOpening(display ? engine::Device::UrlOpening::Launch : engine::Device::UrlOpening::Log);

    // The launcher already reads install files, before the configuration exists: the build's
    // header info decides their form from the start.
    // An install without one is unprotected, whatever an earlier start in this process used.
    std::string headInfo;
    // The text stays empty when there is no values file, no ABHeadInfo entry, or an entry that is
    // not a string. It is recorded in every case, so an empty one replaces what was recorded
    // before.
    if (auto values = BuilderHelper::ReadValuesFile(options.install + "/" + BuilderHelper::VALUES_FILE)) {
        auto head = values->find("ABHeadInfo");
        if (head != values->end() && head->is_string()) headInfo = head->get<std::string>();
    }
    RecordHeaderInfo(headInfo);
    auto& scenes = engine::Scenes();
    scenes.RegisterBuilder("launcher", BuildLauncherScene);
    // The builder is kept by the scene system and runs after this function has returned, so it
    // captures its own copy of the path; a reference to `options` could outlive the object.
    std::string install = options.install;
    scenes.RegisterBuilder("init", [install](engine::Scene&) { BuildInitScene(install); });
    scenes.sceneLoaded.push_back([](engine::Scene& scene) { engine::Log::Info("scene loaded: " + scene.GetName()); });
    // Requested last, because the launcher's builder has to be registered and its file reads need
    // the folders and header info set above.
    scenes.LoadSceneAsync("launcher");
}

std::unique_ptr<engine::Presenter> StartPresenter(const Options& options) {
    // Only --window and --screenshot bring a presenter into being. --stats or --render-stats alone
    // leave the run headless, so callers must expect null.
    if (!options.window && options.screenshot.empty()) return nullptr;
    engine::PresenterOptions presenterOptions;
    presenterOptions.window = options.window;
    auto presenter = engine::Presenter::Create(presenterOptions);
    if (!presenter) {
        if (!options.screenshot.empty()) engine::Log::Error("no screenshots: nothing can be drawn here");
        return nullptr;
    }
    presenter->SetStatsInterval(options.renderStats);
    // What the game shows: its cameras (with their world renderers and canvases), then the
    // screen-overlay canvases.
    presenter->AddPassProvider(engine::CollectRenderPasses);
    // Captures are queued before the first frame runs, each with its own path, so even frame 1 can
    // be written.
    for (int64_t frame : options.screenshotFrames)
        presenter->CaptureFrame(engine::Presenter::FramePath(options.screenshot, frame), frame);
    return presenter;
}

// Opens the sound output and the microphone the command line asks for; false for a --mic file
// that cannot be used.
static bool StartAudio(const Options& options) {
    // Headless runs and tests never open a sound card: only --audio asks for one, and only where
    // SDL finds one. The null device follows game time, so --fast plays sound at its speed.
    bool device = options.audio && engine::Audio::DeviceAvailable();
    if (options.audio && !device) engine::Log::Info("audio: no sound card found, sound goes to the null device");
    engine::Audio::Open(device ? engine::AudioOutput::Device : engine::AudioOutput::Null);
    // Capture follows the option itself, not `device`: with --audio on a machine without an output
    // card, sound goes to the null device while capture devices are still enabled.
    engine::Microphone::EnableCaptureDevices(options.audio);
    if (options.mic.empty()) return true;
    std::vector<uint8_t> bytes;
    std::string why;
    // The WAV data is registered only if the file could be read, and whichever step fails leaves
    // its reason in `why`. The device is named after the bare file name, so "/tmp/voice.wav"
    // appears as "voice.wav".
    if (!engine::ReadWholeFile(options.mic, bytes, why) ||
        !engine::Microphone::AddWavDevice(fs::path(options.mic).filename().string(), bytes, why)) {
        engine::Log::Error("--mic " + options.mic + ": " + why);
        return false;
    }
    return true;
}

bool CheckDevelopmentOptions(const Options& options) {
    if (options.live.empty()) return true;
    auto values = BuilderHelper::ReadValuesFile(options.install + "/" + BuilderHelper::VALUES_FILE);
    // The object test comes first because looking up a key in a JSON array would throw. Only a
    // JSON true refuses the option; a build with no values file or no "release" entry may be
    // followed live.
    if (values && values->is_object() && values->contains("release") && (*values)["release"] == true) {
        engine::Log::Error("--live refused: builder.json marks this build as release");
        return false;
    }
    return true;
}

int Run(const Options& options) {
    // The overloads taking an error code are used for all folder checks below, so an unreadable
    // path counts as "not a folder" instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(options.install, ec)) {
        engine::Log::Error("install folder not found: " + options.install);
        return 2;
    }
    const fs::path install(options.install);
    // A folder with "Assets" but no "resources" is taken for unpacked content, and the message
    // gives the command that would pack it.
    if (!fs::is_directory(install / "resources", ec) && fs::is_directory(install / "Assets", ec)) {
        engine::Log::Error(options.install + " is a content folder, not an install folder: pack it first (marrowby-pack " +
                           options.install + " --install DIR --version 1.0.0.1, or scripts/run-game " + options.install + ")");
        return 2;
    }
    // Protected builds store it under a prefixed name ("<head>_version.txt").
    bool versioned = false;
    for (const auto& entry : fs::directory_iterator(install, ec)) {
        // The name only has to end in the 11 characters of "version.txt", so "ab_version.txt"
        // matches too. The length test comes first because size() - 11 would wrap around for
        // shorter names. A missing file leads to a warning, not an end of the run.
        const std::string name = entry.path().filename().string();
        versioned = versioned || (name.size() >= 11 && name.compare(name.size() - 11, 11, "version.txt") == 0);
    }
    if (!versioned) engine::Log::Warning("the install folder has no version.txt (marrowby-pack writes one)");
    // Checked before the LiveReload object is made, so a refused build never starts following a
    // server.
    if (!CheckDevelopmentOptions(options)) return 2;
    std::unique_ptr<LiveReload> live;
    if (!options.live.empty()) {
        live = std::make_unique<LiveReload>(options.live);
        engine::Log::Info("live: following " + options.live);
    }
    auto& eng = engine::Engine::Get();
    // With the manual clock, time moves by the fixed step the loop passes to StepFrame; with the
    // steady clock it follows real time.
    if (options.fast) {
        eng.SetClock(std::make_unique<engine::ManualClock>());
    } else {
        eng.SetClock(std::make_unique<engine::SteadyClock>());
    }
    if (!StartAudio(options)) return 2;
    if (!options.native.empty()) {
        std::string why;
        auto side = engine::NativeBridge::DevelopmentNativeSide::FromFile(options.native, &why);
        if (!side) {
            engine::Log::Error("--native " + why);
            return 2;
        }
        // Installed before the start scenes are requested, so no scene code runs ahead of it.
        engine::NativeBridge::SetNativeSide(std::move(side));
    }
    BuildStartScenes(options);
    auto presenter = StartPresenter(options);
    // In a window a script error is shown on screen too.
    std::unique_ptr<ScriptErrorOverlay> errorOverlay;
    // Both overlays are built on a reference to the presenter. They are declared after it, so they
    // are destroyed before it; keep that order.
    if (presenter && presenter->HasWindow()) errorOverlay = std::make_unique<ScriptErrorOverlay>(*presenter);
    std::unique_ptr<StatsOverlay> statsOverlay;
    if (options.stats && presenter) {
        presenter->SetOverlaysInCaptures(options.statsInShots);
        statsOverlay = std::make_unique<StatsOverlay>(*presenter);
    } else if (options.stats) {
        engine::Log::Info("--stats: nothing is drawn in this run (no --window or --screenshot); --stats-log N logs the figures");
    }
    std::unique_ptr<engine::InputScript> inputScript;
    // The whole script is read and parsed before the loop, so a mistake in its last line ends the
    // run with code 2 at once instead of part way through the replay.
    if (!options.input.empty()) {
        std::vector<uint8_t> bytes;
        std::vector<engine::PointerAction> actions;
        std::string why;
        if (!engine::ReadWholeFile(options.input, bytes, why) ||
            !engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), actions, why)) {
            engine::Log::Error("--input " + options.input + ": " + why);
            return 2;
        }
        inputScript = std::make_unique<engine::InputScript>(std::move(actions));
    }

    // Tracing starts after the setup, and the guard below does not exist before this point, so a
    // run that fails during setup writes no trace file.
    if (!options.trace.empty()) {
        engine::Trace::Reset();
        engine::Trace::NameThread("main");
        engine::Trace::Start(options.traceFrames);
    }
    // Written however the run ends (the frame budget, a signal, the window closed, an error).
    struct TraceAtExit {
        // Refers to the caller's options, which outlive this guard. Its destructor runs on every
        // return below, so new early exits from the loop need no trace code of their own.
        const std::string& path;
        ~TraceAtExit() {
            if (path.empty()) return;
            std::string error;
            if (engine::Trace::Write(path, error))
                engine::Log::Info("trace written: " + path + " (" + std::to_string(engine::Trace::SpanCount()) + " spans)");
            else
                engine::Log::Error("trace not written: " + error);
        }
    } traceAtExit{options.trace};

    // Cleared before the handlers are installed, so a stop or script error left from an earlier
    // run in this process does not end this one, and no signal caught by the new handlers is wiped
    // out.
    interrupted = false;
    engine::lua::ClearStopRequest();
    engine::lua::ResetScriptErrorCount();
    // A stop signal also stops a script that is running right now (one that never returns
    // would otherwise keep the frame loop from ever seeing the flag); a second one, or the first
    // after its grace period, ends host code that never returns.
    StopSignals signals;
    // Set before the handlers are installed. `forget` is declared after `signals` and so is
    // destroyed first, which clears the pointer before the object it names goes away.
    stopSignals = &signals;
    auto onSignal = [](int signo) {
        StopSignals* s = stopSignals.load();
        // When Notify answers false the handler ends without setting the flag or stopping scripts.
        // With no object registered the signal goes straight to the flag.
        if (s && !s->Notify(signo)) return;
        interrupted = true;
        engine::lua::RequestStop();
    };
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    struct Forget {
        ~Forget() { stopSignals = nullptr; }
    } forget;

    auto nextFrame = std::chrono::steady_clock::now();
    // `frame` counts from 0 and a negative limit never ends the loop; --frames 0 runs no frame at
    // all.
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (interrupted || (presenter && presenter->CloseRequested())) break;
        if (options.exitOnError && engine::lua::ScriptErrorCount() > 0) {
            engine::Log::Error("player stopped after " + std::to_string(engine::Time::FrameCount()) +
                               " frames: a script failed (--exit-on-error)");
            return 1;
        }
        // Scripts number frames from 1, so the first pass (frame 0) queues the actions of frame 1.
        // This must come before the frame runs, or the actions would miss it.
        if (inputScript) inputScript->Queue(frame + 1);  // the frame about to run
        if (options.fast) {
            // Virtual time runs far ahead of real time here, so let the workers finish their
            // file work before each frame: a read then completes in the same number of frames
            // on every machine.
            engine::Workers::Drain();
            // Network transfers cannot be drained; give them a moment of real time per frame.
            if (eng.PendingOperationCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng.StepFrame(1.0 / 60.0);
            // Live revisions are handled between frames, after the scripts and drawing of this one
            // are done.
            if (live) live->Step();
            // Uses the same count from 1: with an interval of 30 the line appears after frames 30,
            // 60 and 90.
            if (options.statsLog > 0 && (frame + 1) % options.statsLog == 0)
                engine::Log::Info(FrameStatsLine(presenter.get()));
            // Skips the pacing below, which would tie virtual time to real time.
            continue;
        }
        eng.RunFrame();
        if (live) live->Step();
        if (options.statsLog > 0 && (frame + 1) % options.statsLog == 0) engine::Log::Info(FrameStatsLine(presenter.get()));
        // Read again on each frame, so a rate changed by the game takes effect at once. Zero or a
        // negative rate means 60, which gives a step of 16666 microseconds; a rate of 30 gives
        // 33333.
        int fps = engine::Application::TargetFrameRate();
        nextFrame += std::chrono::microseconds(1000000 / (fps > 0 ? fps : 60));
        auto now = std::chrono::steady_clock::now();
        // The deadline grows from the previous deadline, not from the present time. At 60 fps a
        // frame that took 5 ms sleeps about 11.7 ms, and a sleep that lasts slightly too long
        // shortens the next one.
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else {
            // After a 50 ms frame the deadline would lie about 33 ms in the past, and the next
            // frames would run without any sleep until it was made up.
            nextFrame = now;  // running late: do not try to catch up
        }
    }
    // A signal or a closed window leaves the loop by `break` and also comes through here, so
    // captures are flushed for those runs too.
    if (presenter) presenter->FlushScreenshots();
    // The test inside the loop runs before each frame, so an error in the very last frame would go
    // unnoticed without this second one.
    if (options.exitOnError && engine::lua::ScriptErrorCount() > 0) {
        engine::Log::Error("player stopped after " + std::to_string(engine::Time::FrameCount()) +
                           " frames: a script failed (--exit-on-error)");
        return 1;
    }
    engine::Log::Info("player stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    return 0;
}

}  // namespace Marrowby::Player
