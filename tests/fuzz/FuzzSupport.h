#pragma once
// What the content harnesses share: a quiet engine to load into, and the check that ends a run.
#include <cstdint>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzzing {

// A broken invariant: the message names it, then the run stops the way a sanitizer finding
// does, so libFuzzer keeps the input and a replay test fails.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Broken(what);
}

// The engine the harnesses load into; its log is silenced (hostile input logs a lot, and
// printing it would slow a fuzzing run down by orders of magnitude).
inline void QuietEngine() {
    static bool ready = [] {
        engine::Log::ClearSinks();
        engine::Engine::Get();
        return true;
    }();
    (void)ready;
}

}  // namespace fuzzing
