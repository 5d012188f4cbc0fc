/*
 * Serves a directory tree over HTTP and turns chosen answers into failures on request. Start
 * registers the routes and hands the server to a background thread; handlers run on the library's
 * threads while the owner sets faults or reads counters, so mutex_ guards the fault rules, counts
 * and flags. A file request is recorded, uses up one turn of its path's fault, opens its file and
 * takes that fault's branch. Handlers that must wait sleep on released_, which ReleaseStalls,
 * TrickleByte and Stop notify. Call Stop before a second Start, which replaces the server object
 * the thread is using.
 */
#include "apps/devserver/ContentServer.h"
#include "apps/devserver/LoopbackServer.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "apps/devserver/LoopbackServer.h"
#include "engine/core/BoundedJson.h"
#include "framework/app/LiveReload.h"

namespace fs = std::filesystem;

namespace devserver {

namespace {
// A request path as a file below the root: plain segments only.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // Runs while start <= size, not <, so a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty segment and refuses. A leading slash gives an empty first
    // segment, which matters because joining an absolute path to root_ would discard the root.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A file being served, read in chunks straight into the socket's writes: no whole-file copy in
// the server's memory (a big update's bundles are not read ahead of the client), and a file
// that shrinks while it is sent (rewritten in place) ends the transfer short instead of taking
// the server down, which a memory map would (SIGBUS).
class ServedFile {
public:
    // None when `path` is not a regular file that can be opened.
    static std::shared_ptr<ServedFile> Open(const fs::path& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        // Checked on the open descriptor rather than the path, so the file examined is the one
        // that will be read. The size is fixed here too; Read relies on it even if the file
        // changes later.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        // make_shared cannot reach the private constructor. From here the object owns the
        // descriptor and closes it when the last holder lets go.
        return std::shared_ptr<ServedFile>(new ServedFile(fd, static_cast<size_t>(st.st_size)));
    }
    ~ServedFile() { ::close(fd_); }
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;
    size_t Size() const { return size_; }
    // Reads [offset, offset + length) into `out`; false when the file no longer holds it all.
    bool Read(size_t offset, size_t length, std::string& out) const {
        out.resize(length);
        size_t done = 0;
        while (done < length) {
            // pread takes its own offset and moves no file position. It may return less than
            // asked, hence the loop; 0 means the file ended before the promised length, and is
            // reported like an error.
            ssize_t n = ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    ServedFile(int fd, size_t size) : fd_(fd), size_(size) {}
    int fd_;
    size_t size_;
};

// The most a content provider hands the socket at once.
constexpr size_t SEND_CHUNK_BYTES = size_t{1} << 20;

std::string QueryText(const httplib::Request& req) {
    std::string out;
    // Rebuilt from the parsed parameters, without the leading "?": "?version=3" is recorded as
    // "version=3".
    for (const auto& [k, v] : req.params) out += (out.empty() ? "" : "&") + k + "=" + v;
    return out;
}
}  // namespace

ContentServer::ContentServer(std::string root) : root_(std::move(root)) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start(const std::string& bind, int port, std::string& error) {
    bind_ = bind;
    server_ = std::make_unique<httplib::Server>();
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(LoopbackServer::IDLE_READ_SECONDS, 0);  // idle connections are let go soon
    // The only body it takes is a login's few bytes: a larger one is refused (413) unread.
    server_->set_payload_max_length(MAX_LOGIN_BODY_BYTES);
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // Registered ahead of the catch-all pattern below, since the library tries GET routes in the
    // order they were added; the other way round, "/live" would be looked up as a file.
    server_->Get("/live", [this](const httplib::Request& req, httplib::Response& res) {
        Record("/live", QueryText(req));
        // Without "after" the request never waits: even a missing marker file gives revision 0,
        // which is greater than -1.
        long long after = -1;
        if (req.has_param("after")) {
            const std::string text = req.get_param_value("after");
            char* end = nullptr;
            after = std::strtoll(text.c_str(), &end, 10);
            // strtoll stops at the first character that is no digit, so "12x" leaves end at the
            // "x" and is refused.
            if (text.empty() || *end != '\0') {
                res.status = 400;
                res.set_content(nlohmann::json{{"error", "after: expected a revision number"}}.dump(), "application/json");
                return;
            }
        }
        auto revision = [this] {
            std::string text;
            if (!ReadAll(fs::path(root_) / Marrowby::LiveReload::REVISION_FILE, text)) return 0LL;
            char* end = nullptr;
            long long r = std::strtoll(text.c_str(), &end, 10);
            return r > 0 ? r : 0LL;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(liveWaitSeconds_);
        long long current = revision();
        std::unique_lock lock(mutex_);
        // The marker file is read again about every 20 ms; the wait between reads ends early only
        // for stopping_. The mutex is released around each read so that other requests and the
        // owner's calls are not held up by file access.
        while (current <= after && !stopping_ && std::chrono::steady_clock::now() < deadline) {
            released_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
            lock.unlock();
            current = revision();
            lock.lock();
        }
        lock.unlock();
        res.set_header("Cache-Control", "no-store");
        res.set_content(nlohmann::json{{"revision", current}}.dump(), "application/json");
    });
    server_->Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string rel = req.matches[1];
        Record("/" + rel, QueryText(req));
        // Taken once per request, before the file is looked at, so a request for a missing file
        // also uses up one of a limited count.
        Fault fault = TakeFault("/" + rel);
        std::shared_ptr<ServedFile> file;
        // A NotFound fault, a refused path and a file that cannot be opened all leave `file` empty
        // and share one 404. The remaining faults therefore need a real file behind the path.
        if (fault != Fault::NotFound && SafeRelative(rel)) file = ServedFile::Open(fs::path(root_) / rel);
        if (!file) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (fault == Fault::Hang) {
            // The library writes the status line only after the handler returns, so blocking here
            // keeps the client without a single byte.
            WaitWhileStalled();
            res.status = 503;
            return;
        }
        if (fault == Fault::Endless) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());  // false once the client is gone
            });
            return;
        }
        const size_t total = file->Size();
        if (fault == Fault::None && total == 0) {
            res.set_content("", "application/octet-stream");
            return;
        }
        if (fault == Fault::None) {
            // Ranges (a resumed download) come as offset and length; the file stays open as long
            // as the transfer does.
            auto chunk = std::make_shared<std::string>();
            res.set_content_provider(total, "application/octet-stream",
                                     [file, chunk](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // One buffer is reused for all the chunks of a transfer:
                                         // a 2.5 MiB file goes out as 1 MiB, 1 MiB and 0.5 MiB.
                                         // When the read comes up short nothing is written and
                                         // false ends the transfer.
                                         return file->Read(offset, std::min(length, SEND_CHUNK_BYTES), *chunk) &&
                                                sink.write(chunk->data(), chunk->size());
                                     });
            return;
        }
        // The other faults are test fixtures' small files: the whole body at once.
        auto body = std::make_shared<std::string>();
        if (!file->Read(0, total, *body)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (fault == Fault::Corrupt) {
            // XOR with a nonzero value always changes the byte, and the length stays the same, so
            // only a content check can notice. In an 11-byte file the byte at index 5 changes.
            if (!body->empty()) (*body)[body->size() / 2] = static_cast<char>((*body)[body->size() / 2] ^ 0x5A);
            res.set_content(*body, "application/octet-stream");
            return;
        }
        res.set_content_provider(total, "application/octet-stream",
                                 [this, body, fault](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The library calls this again with the offset reached so far
                                     // until `total` bytes are out or it returns false. The
                                     // headers have already announced the full length, so the
                                     // client can tell that a body was cut.
                                     const char* data = body->data();
                                     const size_t size = body->size();
                                     if (fault == Fault::Drop) {
                                         if (offset == 0) sink.write(data, size / 2);
                                         return false;  // close after the first half
                                     }
                                     // Stall and trickle: a few bytes, then silence (or a
                                     // byte per pulse) until released.
                                     if (offset == 0) {
                                         sink.write(data, std::min<size_t>(16, size));
                                         return true;
                                     }
                                     // Past the first 16 bytes, the offset tells how many single
                                     // bytes this transfer has sent: at offset 19 it is 3, so it
                                     // waits for the fourth TrickleByte call. No per-transfer
                                     // counter is needed.
                                     if (fault == Fault::Trickle && offset < size &&
                                         WaitForTrickle(offset - std::min<size_t>(16, size))) {
                                         sink.write(data + offset, 1);
                                         return true;
                                     }
                                     if (fault == Fault::Stall) WaitWhileStalled();
                                     return false;
                                 });
    });
    server_->Post("/login", [this](const httplib::Request& req, httplib::Response& res) {
        Record("/login", QueryText(req));
        // Set before the body is checked, so a 400 answer carries the id as well.
        if (req.has_header("X-Request-Id")) res.set_header("X-Request-Id", req.get_header_value("X-Request-Id"));
        nlohmann::json body = engine::ParseBoundedJson(req.body);
        // The order matters: the member is looked up only in an object and read as text only once
        // it is known to be a string, because the JSON library throws on a wrong type.
        if (body.is_discarded() || !body.is_object() || !body.contains("user") || !body["user"].is_string() ||
            body["user"].get<std::string>().empty()) {
            res.status = 400;
            res.set_content(nlohmann::json{{"error", "expected {\"user\": \"<name>\"}"}}.dump(), "application/json");
            return;
        }
        const std::string user = body["user"].get<std::string>();
        res.set_content(nlohmann::json{{"user", user}, {"token", "dev-" + user}}.dump(), "application/json");
    });
    // With port 0 this is the port the system picked, which Url() then reports.
    port_ = ListenInBackground(*server_, bind, port, thread_, error);
    if (port_ <= 0) {
        server_.reset();
        return false;
    }
    return true;
}

// Wakes the waiting handlers before stopping the server, because the join lasts until running
// handlers have returned. stopping_ must be set before ReleaseStalls, whose notification also
// wakes /live. The server is destroyed after the join, as the thread still uses it. A call without
// a running server does nothing harmful: both the pointer and the thread are checked.
void ContentServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ReleaseStalls();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string ContentServer::Url() const { return "http://" + bind_ + ":" + std::to_string(port_); }

void ContentServer::SetFault(const std::string& path, Fault fault, int count) {
    std::lock_guard lock(mutex_);
    faults_[path] = Rule{fault, count};
    // A release stays in force until a waiting fault is set again; without this reset the new
    // fault would end at once.
    if (fault == Fault::Stall || fault == Fault::Hang || fault == Fault::Trickle) stallsReleased_ = false;
    if (fault == Fault::Trickle) trickleBytes_ = 0;
}

// Affects later requests only. A transfer already stalled keeps its fault until ReleaseStalls.
void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void ContentServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so that a waiter between testing the flag and falling asleep
        // cannot miss the notification.
        stallsReleased_ = true;
    }
    released_.notify_all();
}

void ContentServer::TrickleByte() {
    {
        std::lock_guard lock(mutex_);
        ++trickleBytes_;
    }
    released_.notify_all();
}

bool ContentServer::WaitForTrickle(uint64_t sent) {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(60), [&] { return stallsReleased_ || trickleBytes_ > sent; });
    // Tested again because the wait also ends by timeout or release; a release wins over a pulse
    // that is still due.
    return !stallsReleased_ && trickleBytes_ > sent;
}

int ContentServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

std::string ContentServer::LastQuery(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = queries_.find(path);
    return it == queries_.end() ? std::string() : it->second;
}

ContentServer::Fault ContentServer::TakeFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end() || it->second.count == 0) return Fault::None;
    // With count 2, two requests get the fault and leave 1, then 0; the third finds 0 and is
    // served normally. A negative count is not decremented, so it lasts until replaced or cleared.
    if (it->second.count > 0) --it->second.count;
    return it->second.fault;
}

void ContentServer::Record(const std::string& path, const std::string& query) {
    std::lock_guard lock(mutex_);
    ++requests_[path];
    queries_[path] = query;
}

bool ContentServer::WaitWhileStalled() {
    std::unique_lock lock(mutex_);
    // Bounded, so a forgotten stall cannot hang a test run.
    return released_.wait_for(lock, std::chrono::seconds(60), [this] { return stallsReleased_; });
}

}  // namespace devserver
