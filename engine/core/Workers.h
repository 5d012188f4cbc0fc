#pragma once
// A small pool of worker threads for blocking work (file reads, bundle opens, checksums).
// Jobs must not touch engine objects; they hand results back through an AsyncOperation.
#include <functional>

namespace engine::Workers {
void Run(std::function<void()> job);
// Waits until every queued job has run (used by Engine::Reset and tests).
void Drain();
}  // namespace engine::Workers
