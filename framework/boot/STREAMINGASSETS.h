#pragma once
// Reads files of the read-only install folder the way phones must: as a web request that
// completes on a later frame. Undoes the protected form (prefixed name, zlib stream) when the
// build uses header info, so callers always name and receive the plain file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Marrowby {

struct STREAMINGASSETS {
    using Callback = std::function<void(const std::vector<uint8_t>&)>;
    // Reads `fullName` (a path under QENPath::Streaming) and calls `onComplete` with its bytes,
    // normally on a later frame; a failed read delivers no bytes.
    static void Get(const std::string& fullName, Callback onComplete);
    // The name `fullName` is stored under: with header info in force, the header info and "_"
    // are put in front of the file name.
    static std::string StoredPath(const std::string& fullName);
    // Get for a path already in its stored form (what a caller that checks the path reads).
    static void GetStored(const std::string& storedPath, Callback onComplete);
    // Largest size an install file may inflate to.
    static constexpr size_t INFLATE_LIMIT = 256u * 1024u * 1024u;
};

}  // namespace Marrowby
