#include <gtest/gtest.h>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    engine::Engine::Shutdown();
    return rc;
}
