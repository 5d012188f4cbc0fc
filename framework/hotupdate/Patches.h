#pragma once
// Binary patches between content revisions.
//
// The content tool publishes, for a bundle whose bytes changed since an earlier revision, a
// patch from the old uncompressed bundle to the new one: a zstd frame compressed with the old
// bytes as its prefix (long-distance matching, a window covering both). The server manifest
// lists them under the entry as the extra member "patches" (readers that do not know it ignore
// it), together with "usize" and "usha256", the size and SHA-256 of the new uncompressed file,
// which verify a patched result.
//
// The update driver fetches a patch instead of the whole file when the patch's `from` is the
// SHA-256 of the local copy, applies it on a worker and falls back to the whole file on any
// failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Marrowby {

struct SRCEntry;

struct SRCPatch {
    std::string from;    // SHA-256 (lower-case hex) of the old uncompressed file
    int32_t size = 0;    // bytes of the patch as served
    std::string sha256;  // SHA-256 of the patch as served
    bool operator==(const SRCPatch&) const = default;
};

namespace Patches {

// Most patches one entry may list; a manifest with more is malformed.
constexpr size_t MAX_PER_ENTRY = 64;
// Largest window a patch may claim (2^31 bytes covers any old and new file of a manifest).
constexpr int MAX_WINDOW_LOG = 31;
// Default zstd level of the content tool.
constexpr int LEVEL = 19;

// Where a patch lives on the content server, relative to its root:
// "patches/<first 16 digits of from>/<name>.zpatch".
std::string RelativePath(const std::string& from, const std::string& name);

// The window (log2 of bytes) that covers an old and a new file together.
int WindowLogFor(size_t oldSize, size_t newSize);

// Makes the patch from `oldBytes` to `newBytes`; deterministic for the same inputs and level.
// False with `error` set when zstd fails.
bool Make(const std::vector<uint8_t>& oldBytes, const std::vector<uint8_t>& newBytes, std::vector<uint8_t>& patch,
          std::string& error, int level = LEVEL);

// Applies `patch` to `base`. The result must be exactly `resultSize` bytes: a frame that states
// another size, claims a window larger than base and result together, is truncated or malformed
// is refused before (or while) decoding, and memory stays bounded by the base, the result and
// the decoder's fixed state. False with `error` set and `out` empty on failure.
bool Apply(const uint8_t* base, size_t baseSize, const uint8_t* patch, size_t patchSize, size_t resultSize,
           std::vector<uint8_t>& out, std::string& error);

// The manifest members of an entry: "patches" (only when not empty), "usize" and "usha256"
// (only when set). Read throws std::exception on a member of the wrong type or shape.
void WriteMembers(const SRCEntry& entry, nlohmann::ordered_json& out);
void ReadMembers(const nlohmann::json& in, SRCEntry& entry);

}  // namespace Patches
}  // namespace Marrowby
