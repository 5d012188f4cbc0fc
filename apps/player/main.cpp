/*
 * Turns the command line into options, runs the player, then shuts the engine down before
 * returning the run's exit code.
 */
#include "apps/player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Marrowby::Player::Options options;
    int exitCode = 0;
    if (!Marrowby::Player::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    engine::Log::AddStderrSink();
    int rc = Marrowby::Player::Run(options);
    engine::Engine::Shutdown();
    return rc;
}
