#pragma once
// The voice-messaging cloud on loopback: keeps uploaded voice files in memory under ids it
// draws, serves them back by id and "recognises" their speech with a configured text. It speaks
// the interface engine/audio/VoiceSdk.h describes, and checks every request's authentication
// buffer against the key it holds for its one application.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

struct VoiceCloudOptions {
    std::string appId;    // the application id requests must name
    std::string authKey;  // the application's authentication key (never logged)
    std::string text = "你好";  // the answer of every speech-to-text request
    size_t maxFileBytes = 8u * 1024 * 1024;
    size_t maxFiles = 1000;  // the oldest file is dropped beyond this
};

// Reads "voiceAppId" and "voiceAuthKey" of a build's builder.json into `options`; false with
// `error` (naming the setting, never showing its value) when the file or a setting is missing.
bool ReadVoiceCredentials(const std::string& builderJson, VoiceCloudOptions& options, std::string& error);

class VoiceCloud {
public:
    explicit VoiceCloud(VoiceCloudOptions options);
    ~VoiceCloud();
    VoiceCloud(const VoiceCloud&) = delete;
    VoiceCloud& operator=(const VoiceCloud&) = delete;

    // Listens on `bind`:`port` (0: any free port) and serves on a thread of its own.
    bool Start(const std::string& bind, int port, std::string& error);
    void Stop();
    int Port() const { return port_; }
    std::string Url() const;

    // What the tests look at: files kept, requests answered (all paths).
    size_t Files() const;
    int Requests() const;
    // The bytes kept under `fileId` (empty when none).
    std::string File(const std::string& fileId) const;

private:
    // Empty when the request's authentication holds, else why not.
    std::string CheckAuth(const std::string& app, const std::string& user, const std::string& auth) const;

    VoiceCloudOptions options_;
    std::string bind_ = "127.0.0.1";
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> order_;  // ids oldest first
    int requests_ = 0;
};

}  // namespace devserver
