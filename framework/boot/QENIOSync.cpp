/*
 * Gives whole-file access in byte and text variants that share their lower steps. Both Write
 * overloads end in WriteOrLog, while the text Read loads raw bytes and lets DecodeTextWithBom
 * choose the encoding from the leading bytes. No state is kept between calls.
 */
#include "framework/boot/QENIOSync.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace fs = std::filesystem;

namespace Marrowby {

namespace {
// UTF-16 bytes (after their byte-order mark) as UTF-8 text.
std::string FromUtf16(const uint8_t* p, size_t size, bool bigEndian) {
    std::u16string units;
    // Two bytes make one unit, and an odd last byte is dropped: 5 bytes give 2 units. All units
    // are gathered before the conversion so that surrogate pairs stay together.
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]));
    return engine::Text::FromUtf16(units);
}

// Writes atomically; a failure is logged, never thrown.
void WriteOrLog(const std::string& fileName, const uint8_t* data, size_t size) {
    std::string error;
    if (!engine::WriteFileAtomic(fileName, data, size, error)) engine::Log::Error("QENIO.Write() error: " + error);
}
}  // namespace

std::string DecodeTextWithBom(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return std::string(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return FromUtf16(data + 2, size - 2, false);
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return FromUtf16(data + 2, size - 2, true);
    // Without a mark the bytes are taken over unchanged, with no check of their encoding.
    return std::string(reinterpret_cast<const char*>(data), size);
}

bool QENIOSync::Delete(const std::string& fileName) {
    std::error_code ec;
    // A folder at this path is left alone and gives false.
    if (!fs::is_regular_file(fileName, ec)) return false;
    return fs::remove(fileName, ec);
}

void QENIOSync::Delete(const std::string& path, const std::function<void()>& onComplete) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        fs::remove_all(path, ec);
    } else if (fs::exists(path, ec)) {
        fs::remove(path, ec);
    } else {
        return;
    }
    // `ec` now holds the result of the removal, as each call above overwrites it. The callback
    // runs after a failed removal too, so it does not signal success.
    if (ec) engine::Log::Error("QENIO.Delete error: " + ec.message());
    if (onComplete) onComplete();
}

void QENIOSync::Write(const std::string& fileName, const std::vector<uint8_t>& datas) {
    WriteOrLog(fileName, datas.data(), datas.size());
}

void QENIOSync::Write(const std::string& fileName, const std::string& data) {
    WriteOrLog(fileName, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

void QENIOSync::Read(const std::string& fileName, std::vector<uint8_t>& buffer) {
    std::string error;
    if (!engine::ReadWholeFile(fileName, buffer, error)) {
        // Drops anything the buffer held before, so that old content is not mistaken for the
        // file's.
        buffer.clear();
        engine::Log::Info("QENIO.Read<T>(string) error: " + error);
    }
}

std::string QENIOSync::Read(const std::string& fileName) {
    std::error_code ec;
    if (!fs::exists(fileName, ec)) return {};
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::ReadWholeFile(fileName, bytes, error)) {
        engine::Log::Info("QENIO.Read error: " + error);
        return {};
    }
    return DecodeTextWithBom(bytes.data(), bytes.size());
}

// Copies the bytes one for one; unlike the text Read, it keeps a byte-order mark.
std::string QENIOSync::Decode(const std::vector<uint8_t>& datas) {
    return std::string(reinterpret_cast<const char*>(datas.data()), datas.size());
}

}  // namespace Marrowby
