#include "framework/boot/QENIOSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace fs = std::filesystem;

namespace Marrowby {

namespace {
std::atomic<unsigned> tempCounter{0};

// UTF-16 bytes (after their byte-order mark) as UTF-8 text.
std::string FromUtf16(const uint8_t* p, size_t size, bool bigEndian) {
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]));
    return engine::Text::FromUtf16(units);
}

// Writes all bytes to a new file and flushes them to disk.
void WriteAndSync(const std::string& path, const uint8_t* data, size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "Could not create " + path);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), "Could not write " + path);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        throw std::system_error(err, std::generic_category(), "Could not flush " + path);
    }
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "Could not close " + path);
}

void WriteAtomically(const std::string& fileName, const uint8_t* data, size_t size) {
    fs::path target(fileName);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    std::string temp = fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    try {
        WriteAndSync(temp, data, size);
        fs::rename(temp, target);
    } catch (...) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
}
}  // namespace

std::string DecodeTextWithBom(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return std::string(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return FromUtf16(data + 2, size - 2, false);
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return FromUtf16(data + 2, size - 2, true);
    return std::string(reinterpret_cast<const char*>(data), size);
}

bool QENIOSync::Delete(const std::string& fileName) {
    std::error_code ec;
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
    if (ec) engine::Log::Error("QENIO.Delete error: " + ec.message());
    if (onComplete) onComplete();
}

void QENIOSync::Write(const std::string& fileName, const std::vector<uint8_t>& datas) {
    try {
        WriteAtomically(fileName, datas.data(), datas.size());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("QENIO.Write() error: ") + e.what());
    }
}

void QENIOSync::Write(const std::string& fileName, const std::string& data) {
    try {
        WriteAtomically(fileName, reinterpret_cast<const uint8_t*>(data.data()), data.size());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("QENIO.Write() error: ") + e.what());
    }
}

void QENIOSync::Read(const std::string& fileName, std::vector<uint8_t>& buffer) {
    std::string error;
    if (!engine::ReadWholeFile(fileName, buffer, error)) {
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

std::string QENIOSync::Decode(const std::vector<uint8_t>& datas) {
    return std::string(reinterpret_cast<const char*>(datas.data()), datas.size());
}

}  // namespace Marrowby
