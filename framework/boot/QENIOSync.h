#pragma once
// Whole-file read, write and delete. Failures never reach the caller: they are logged and turn
// into an empty result.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Marrowby {

struct QENIOSync {
    // Deletes the file when one exists; true when it did.
    static bool Delete(const std::string& fileName);
    // Deletes the folder (with everything under it) or, failing that, the file at `path`, then
    // calls `onComplete`; when nothing exists there it returns at once without calling it.
    static void Delete(const std::string& path, const std::function<void()>& onComplete);
    // Replaces the file's whole content, creating missing parent folders. The write is atomic:
    // the bytes go to a temporary file beside the target, are flushed, and the temporary file is
    // renamed over the target, so a crash never leaves a half-written file.
    static void Write(const std::string& fileName, const std::vector<uint8_t>& datas);
    static void Write(const std::string& fileName, const std::string& data);
    // Reads the whole file; a failure (a missing file included) is logged and gives no bytes.
    static void Read(const std::string& fileName, std::vector<uint8_t>& buffer);
    // Reads the whole file as text (byte-order marks honoured); a missing file gives the empty
    // text without logging.
    static std::string Read(const std::string& fileName);
    static std::string Decode(const std::vector<uint8_t>& datas);
};

// Text of bytes with a leading byte-order mark honoured (UTF-8 stripped, UTF-16 converted).
std::string DecodeTextWithBom(const uint8_t* data, size_t size);

}  // namespace Marrowby
