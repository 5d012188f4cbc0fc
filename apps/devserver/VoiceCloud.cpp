#include "apps/devserver/VoiceCloud.h"
#include "apps/devserver/LoopbackServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "apps/devserver/LoopbackServer.h"
#include "engine/audio/VoiceSdk.h"
#include "engine/core/Hex.h"

namespace devserver {

namespace {
void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Answer(res, status, {{"error", why}}); }

// A new file id: 24 hexadecimal digits from the system's secure random source.
std::string NewFileId() {
    // Twelve bytes are 96 random bits, so uploads store under the id without looking for an
    // earlier use of it. An empty result means the random source failed, which the upload route
    // answers with 500.
    std::vector<uint8_t> bytes(12);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
    return engine::Hex::Encode(bytes);
}
}  // namespace

bool ReadVoiceCredentials(const std::string& builderJson, VoiceCloudOptions& options, std::string& error) {
    std::ifstream in(builderJson, std::ios::binary);
    if (!in) {
        error = "cannot read " + builderJson;
        return false;
    }
    // With exceptions off, malformed JSON gives a discarded value that is no object, so it is
    // reported below as a missing voiceAppId. Both settings are checked before either is copied,
    // so a failure leaves the options unchanged.
    auto json = nlohmann::json::parse(in, nullptr, false);
    for (const char* name : {"voiceAppId", "voiceAuthKey"}) {
        if (!json.is_object() || !json.contains(name) || !json[name].is_string() || json[name].get<std::string>().empty()) {
            error = builderJson + ": no text setting " + name;
            return false;
        }
    }
    options.appId = json["voiceAppId"].get<std::string>();
    options.authKey = json["voiceAuthKey"].get<std::string>();
    return true;
}

VoiceCloud::VoiceCloud(VoiceCloudOptions options) : options_(std::move(options)) {}

VoiceCloud::~VoiceCloud() { Stop(); }

std::string VoiceCloud::CheckAuth(const std::string& app, const std::string& user, const std::string& auth) const {
    if (app != options_.appId) return "unknown application";
    uint64_t appNumber = 0;
    // The whole id must be a decimal number, because the authentication buffer is computed from
    // its numeric value. An id like "12ab" parses to 12 but stops short of the end, and is
    // refused.
    auto [end, ec] = std::from_chars(app.data(), app.data() + app.size(), appNumber);
    if (ec != std::errc() || end != app.data() + app.size() || user.empty()) return "bad authentication";
    auto given = engine::Hex::Decode(auth);
    auto expected = engine::voice::GenAuthBuffer(appNumber, "", user, options_.authKey);
    // The sizes are compared first because CRYPTO_memcmp reads the same length from both buffers.
    // Its running time does not depend on where the bytes differ.
    if (!given || expected.empty() || given->size() != expected.size() ||
        CRYPTO_memcmp(given->data(), expected.data(), expected.size()) != 0)
        return "bad authentication";
    return {};
}

bool VoiceCloud::Start(const std::string& bind, int port, std::string& error) {
    bind_ = bind;
    server_ = std::make_unique<httplib::Server>();
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(LoopbackServer::IDLE_READ_SECONDS, 0);  // idle connections are let go soon
    server_->set_payload_max_length(options_.maxFileBytes + 1);
    // Every request: count it, check its authentication, then run `handle`.
    auto guarded = [this](auto handle) {
        return [this, handle](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                ++requests_;
            }
            std::string why = CheckAuth(req.get_header_value("X-Voice-App"), req.get_header_value("X-Voice-User"),
                                        req.get_header_value("X-Voice-Auth"));
            if (!why.empty()) return Refuse(res, 401, why);
            handle(req, res);
        };
    };
    server_->Post("/voice/v1/files", guarded([this](const httplib::Request& req, httplib::Response& res) {
        if (req.body.empty()) return Refuse(res, 400, "empty file");
        if (req.body.size() > options_.maxFileBytes) return Refuse(res, 413, "file too large");
        std::string id = NewFileId();
        if (id.empty()) return Refuse(res, 500, "no file id");
        std::lock_guard lock(mutex_);
        files_[id] = req.body;
        order_.push_back(id);
        while (order_.size() > options_.maxFiles) {
            files_.erase(order_.front());
            order_.erase(order_.begin());
        }
        Answer(res, 200, {{"fileId", id}});
    }));
    // Ids outside the allowed form never match a kept file; they are told apart as malformed.
    auto kept = [this](const std::string& id, httplib::Response& res, std::string& out) {
        if (!engine::voice::IsValidFileId(id)) {
            Refuse(res, 400, "malformed file id");
            return false;
        }
        std::lock_guard lock(mutex_);
        auto it = files_.find(id);
        if (it == files_.end()) {
            Refuse(res, 404, "no such file");
            return false;
        }
        out = it->second;
        return true;
    };
    server_->Post(R"(/voice/v1/files/([^/]+)/content)",
                  guarded([kept](const httplib::Request& req, httplib::Response& res) {
                      std::string bytes;
                      if (kept(req.matches[1], res, bytes)) res.set_content(bytes, "audio/ogg");
                  }));
    server_->Post(R"(/voice/v1/files/([^/]+)/text)", guarded([this, kept](const httplib::Request& req, httplib::Response& res) {
        std::string bytes;
        if (!kept(req.matches[1], res, bytes)) return;
        if (req.get_param_value("language").empty()) return Refuse(res, 400, "no language");
        Answer(res, 200, {{"text", options_.text}});
    }));
    port_ = ListenInBackground(*server_, bind, port, thread_, error);
    if (port_ <= 0) {
        server_.reset();
        return false;
    }
    return true;
}

void VoiceCloud::Stop() {
    // The thread uses server_, so it must be joined before the server is destroyed. A repeated
    // call, or one after a failed Start, does nothing.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string VoiceCloud::Url() const { return "http://" + bind_ + ":" + std::to_string(port_); }

size_t VoiceCloud::Files() const {
    std::lock_guard lock(mutex_);
    return files_.size();
}

int VoiceCloud::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string VoiceCloud::File(const std::string& fileId) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(fileId);
    return it == files_.end() ? std::string() : it->second;
}

}  // namespace devserver
