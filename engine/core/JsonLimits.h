#pragma once
// The bounds a JSON text from outside is parsed within (engine/core/BoundedJson.h), apart from
// the parser so that headers can name a limit without the JSON library.
#include <cstddef>

namespace engine {

struct JsonLimits {
    // Largest text accepted, in bytes.
    size_t maxBytes = size_t{64} << 20;
    // Deepest nesting of arrays and objects accepted.
    int maxDepth = 256;
};

}  // namespace engine
