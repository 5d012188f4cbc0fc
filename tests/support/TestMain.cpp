#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    // The software rasteriser draws on the calling thread: no worker threads for the leak
    // checker to stop at exit (its tracer has crashed on them under load), and the same pixels
    // on every machine. No shader cache is written into the home folder either. A value set
    // outside wins.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    engine::Engine::Shutdown();
#if defined(__SANITIZE_ADDRESS__)
    // Look for leaks now, while every other thread (the driver's, the workers') waits where it
    // normally waits, rather than in the end-of-process check, which runs while library
    // destructors tear threads down and whose thread stopper has crashed on them under load.
    // Leaks fail the run here just the same; the check then does not run again.
    __lsan_do_leak_check();
#endif
    return rc;
}
