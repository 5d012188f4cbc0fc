// update-runner: runs the update driver against a content server in a frame loop with fast
// virtual time, the way the player would after boot. Built for the crash-and-resume test, which
// kills it at many points of an update and restarts it.
//
//   update-runner INSTALL PERSISTENT URL [--die-after-frames N]
//
// Exit codes: 0 updated or nothing to do, 3 server unreachable, 4 some file failed, 2 usage.
// With --die-after-frames the program sends itself SIGKILL after N frames.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Workers.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

using namespace Marrowby;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: update-runner INSTALL PERSISTENT URL [--die-after-frames N]\n");
        return 2;
    }
    long dieAfter = -1;
    if (argc >= 6 && std::string(argv[4]) == "--die-after-frames") dieAfter = std::strtol(argv[5], nullptr, 10);
    engine::Folders::SetInstall(argv[1]);
    engine::Folders::SetPersistent(argv[2]);
    engine::Engine& engine = engine::Engine::Get();

    // The boot's environment: install version, local version (the install one without content).
    ::Version source(QENIOSync::Read(QENPath::Streaming() + "/version.txt"));
    std::string localText = QENIOSync::Read(QENPath::Src() + "/version.txt");
    SRC::Source = SRCEnv{QENPath::Streaming(), source, nullptr, {}};
    SRC::Local = SRCEnv{QENPath::Src(), localText.empty() ? source : ::Version(localText), nullptr, {}};

    int result = -1;
    SRCFixer::SetURL(argv[3]);
    SRCFixer::NeedRevise(
        [&](int32_t size) {
            if (size < 0) {
                result = 2;
                return;
            }
            SRCFixer::onComplete = [&] { result = SRCFixer::downloadErrorHappen ? 4 : 0; };
            SRCFixer::Revise();
        },
        [&] { result = 0; }, [&] { result = 3; });
    for (long frame = 0; result < 0; ++frame) {
        if (frame == dieAfter) std::raise(SIGKILL);
        engine.StepFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Let the ordered disk steps of the last frame land before leaving.
    while (ManifestDisk::Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::Workers::Drain();
    std::printf("update-runner: %d\n", result);
    engine::Engine::Shutdown();
    return result;
}
