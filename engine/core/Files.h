#pragma once
// Whole-file reads and atomic whole-file writes, the one place every layer (the file layer, the
// content update, the content tool) reads and replaces files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads a whole file on the calling thread; returns false and sets `error` on failure.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);

// Replaces the file at `path` with `data`, creating missing parent folders. The bytes go to a
// temporary file beside the target (".part-<pid>-<n>"), are flushed to disk, and the temporary
// file is renamed over the target, so no partial file ever carries the real name. False with
// `error` set (and no temporary file left behind) on failure.
bool WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size, std::string& error);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    return WriteFileAtomic(path, data.data(), data.size(), error);
}

}  // namespace engine
