#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"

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
    return rc;
}
