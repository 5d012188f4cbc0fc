#pragma once
// Downloads and uploads of files (voice clips) over HTTP, as per-frame tasks of a scene
// singleton. Several transfers may run at once; each calls back when its own one completes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class ServerFileManager : public SceneSingleton<ServerFileManager> {
public:
    static constexpr const char* FullTypeName = "Marrowby.ServerFileManager";

    void Init(const std::string& uploadUrl, const std::string& getUrl);
    // GETs getUrl; a "{0}" in it is replaced by the percent-encoded file name (without one, the
    // address is requested unchanged). The callback receives the finished request, successful
    // or not, and reads completion, error text and body from it.
    void GetFile(const std::string& fileName, std::function<void(std::shared_ptr<engine::WebRequest>)> callback);
    // The address GetFile requests for `fileName`.
    std::string FileUrl(const std::string& fileName) const;
    // POSTs a multipart form ("time", "token", file "uploadFile") to uploadUrl; the callback is
    // called when the request has completed, whatever the outcome.
    void UploadFile(const std::string& fileName, std::vector<uint8_t> data, int32_t time, const std::string& token,
                    std::function<void()> callback);
    // The same upload; the callback receives the finished request, to tell an accepted file
    // (IsSuccess) from a refused or failed one.
    void PostFile(const std::string& fileName, std::vector<uint8_t> data, int32_t time, const std::string& token,
                  std::function<void(std::shared_ptr<engine::WebRequest>)> callback);

    std::string getUrl;
    std::string uploadUrl;
};

}  // namespace Marrowby
