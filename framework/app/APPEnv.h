#pragma once
// Boot and restart of the application's content.
#include <functional>

namespace Marrowby {

struct APPEnv {
    // Creates the asset loader, initialises the content environments and starts the scripts.
    static void BootAPP();
    // After new content: cleans the loader and bundles, re-initialises the environments and
    // reopens the script code bundle; the running scripts continue.
    static void ReBootAPP(std::function<void()> endAction);

    // How the script host plugs in: the boot's end action calls `startScripts`, the restart's
    // end action calls `reloadScripts`. Without a script host both just log.
    static std::function<void()> startScripts;
    static std::function<void()> reloadScripts;
};

}  // namespace Marrowby
