/*
 * Reads files whole into memory and replaces them whole on disk. A write goes through create,
 * write, flush, close and rename in that order, and each failure after the create removes the
 * temporary file before returning. The only shared state is a counter that keeps temporary names
 * apart.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Atomic, so threads writing the same path at once get different temporary names; the process id
// in the name separates processes.
std::atomic<unsigned> tempCounter{0};
}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Could not open file " + path + ": " + std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the position cannot be had, which would become a huge size in the resize
    // below.
    if (size < 0) {
        error = "Could not read file " + path;
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        error = "Could not read file " + path;
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    std::error_code ec;
    fs::path target(path);
    // The result is not checked here: if the folder is missing, the open below fails and reports
    // it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t off = 0;
    while (off < size) {
        ssize_t n = ::write(fd, data + off, size - off);
        // A signal arrived before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on from the first unwritten one.
        off += static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the real name on data that never reached
    // the disk.
    if (::fsync(fd) != 0) {
        error = "cannot flush " + temp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
