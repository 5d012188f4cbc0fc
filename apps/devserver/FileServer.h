#pragma once
// The file server stand-in that voice clips are uploaded to and downloaded from, on loopback:
//   POST /upload        multipart/form-data with the text fields "time" (a decimal number) and
//                       "token" (not empty) and the file "uploadFile"; the file is kept under
//                       its file name, which must be a plain name (letters, digits, "_", "-",
//                       at most 128 characters). Answers 200 {"fileId": "<name>"}; a form that
//                       lacks a field answers 400, an empty token 403, a full store 507,
//                       each with {"error": "<why>"}.
//   GET /files/<name>   the file's bytes, or 404.
// Files are kept in memory, at most MAX_STORE_BYTES in all (an upload under a name already
// kept replaces it).
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "apps/devserver/LoopbackServer.h"

namespace devserver {

class FileServer {
public:
    static constexpr uint64_t MAX_FILE_BYTES = 16ull * 1024 * 1024;
    static constexpr uint64_t MAX_STORE_BYTES = 256ull * 1024 * 1024;
    FileServer();

    bool Start(int port, std::string& error) { return http_.Start(port, error); }
    void Stop() { http_.Stop(); }
    std::string Url() const { return http_.Url(); }
    // The address scripts give ServerFileManager.Init: upload URL, and download URL with "{0}".
    std::string UploadUrl() const { return Url() + "/upload"; }
    std::string DownloadUrl() const { return Url() + "/files/{0}"; }

    int Uploads() const;
    // The kept file of that name; empty when there is none.
    std::string File(const std::string& name) const;
    // The "time" and "token" fields of the last accepted upload.
    std::pair<std::string, std::string> LastFields() const;

private:
    LoopbackServer http_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    uint64_t storedBytes_ = 0;
    int uploads_ = 0;
    std::pair<std::string, std::string> lastFields_;
};

}  // namespace devserver
