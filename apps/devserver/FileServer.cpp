/*
 * Keeps uploaded files in memory and hands them back by name. The constructor adds both routes to
 * the loopback server, so they exist before Start. An upload that passes its checks changes the
 * store, its byte total, the upload count and the last fields in one step, under the mutex that
 * the readers take too.
 */
#include "apps/devserver/FileServer.h"

#include <httplib.h>

#include <charconv>

#include <nlohmann/json.hpp>

#include "framework/audio/LocalAudioSaver.h"

namespace devserver {

namespace {
void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
}

// The whole text must fit a 32-bit signed integer: "-5" passes, while "+5", "5 " and "2147483648"
// fail.
bool IsDecimal(const std::string& text) {
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

FileServer::FileServer() {
    auto& routes = http_.Routes();
    // The extra 64 KiB leaves room for the form's other fields and boundaries, so a file of
    // exactly MAX_FILE_BYTES still reaches the handler.
    routes.set_payload_max_length(MAX_FILE_BYTES + 64 * 1024);
    routes.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.is_multipart_form_data() || !req.has_file("time") || !req.has_file("token") ||
            !req.has_file("uploadFile"))
            return Refuse(res, 400, "expected the fields time, token and the file uploadFile");
        const std::string time = req.get_file_value("time").content;
        const std::string token = req.get_file_value("token").content;
        const auto file = req.get_file_value("uploadFile");
        if (!IsDecimal(time)) return Refuse(res, 400, "time is not a number");
        if (token.empty()) return Refuse(res, 403, "no token");
        if (!Marrowby::LocalAudioSaver::IsValidName(file.filename)) return Refuse(res, 400, "not a plain file name");
        if (file.content.size() > MAX_FILE_BYTES) return Refuse(res, 413, "file too large");
        {
            std::lock_guard lock(mutex_);
            auto old = files_.find(file.filename);
            // A replaced file's size is taken off first: with 250 MiB stored, 10 of them under
            // this name, a 16 MiB upload gives 240 + 16 = 256 and just fits.
            const uint64_t kept = storedBytes_ - (old == files_.end() ? 0 : old->second.size());
            if (kept + file.content.size() > MAX_STORE_BYTES) return Refuse(res, 507, "the store is full");
            files_[file.filename] = file.content;
            storedBytes_ = kept + file.content.size();
            ++uploads_;
            lastFields_ = {time, token};
        }
        res.set_content(nlohmann::json{{"fileId", file.filename}}.dump(), "application/json");
    });
    routes.Get(R"(/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        if (it == files_.end()) return Refuse(res, 404, "no such file");
        // The bytes are copied into the response while the lock is held, so a later upload may
        // replace the file.
        res.set_content(it->second, "application/octet-stream");
    });
}

int FileServer::Uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

std::string FileServer::File(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(name);
    return it == files_.end() ? std::string() : it->second;
}

std::pair<std::string, std::string> FileServer::LastFields() const {
    std::lock_guard lock(mutex_);
    return lastFields_;
}

}  // namespace devserver
