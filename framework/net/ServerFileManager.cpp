/*
 * Runs HTTP file transfers as coroutine tasks and hands each finished request back through a
 * callback. GetFile and PostFile build a request and pass it to one shared awaiting task;
 * UploadFile goes through PostFile. The addresses are read when a transfer starts, so Init has to
 * come before the first one.
 */
#include "framework/net/ServerFileManager.h"

#include <cctype>

namespace Marrowby {

namespace {
// Both parameters are taken by value so that the coroutine frame owns them: the caller returns
// while the request is still running, and a reference could dangle by the time `then` is called.
engine::Task AwaitThen(std::shared_ptr<engine::WebRequest> request, std::function<void()> then) {
    co_await std::shared_ptr<engine::AsyncOperation>(request);
    if (then) then();
}
}  // namespace

void ServerFileManager::Init(const std::string& upload, const std::string& get) {
    uploadUrl = upload;
    getUrl = get;
}

void ServerFileManager::GetFile(const std::string& fileName,
                                std::function<void(std::shared_ptr<engine::WebRequest>)> callback) {
    auto request = engine::WebRequest::Get(FileUrl(fileName));
    StartTask(AwaitThen(request, [request, callback] {
        if (callback) callback(request);
    }));
}

std::string ServerFileManager::FileUrl(const std::string& fileName) const {
    std::string url = getUrl;
    // Only the first "{0}" is replaced: "/f?n={0}" with the name "a b" gives "/f?n=a%20b".
    if (size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, engine::PercentEncode(fileName));
    return url;
}

void ServerFileManager::UploadFile(const std::string& fileName, std::vector<uint8_t> data, int32_t time,
                                   const std::string& token, std::function<void()> callback) {
    PostFile(fileName, std::move(data), time, token, [callback](std::shared_ptr<engine::WebRequest>) {
        if (callback) callback();
    });
}

void ServerFileManager::PostFile(const std::string& fileName, std::vector<uint8_t> data, int32_t time,
                                 const std::string& token,
                                 std::function<void(std::shared_ptr<engine::WebRequest>)> callback) {
    std::vector<engine::WebRequest::FormPart> parts;
    parts.push_back(engine::WebRequest::FormPart::Field("time", std::to_string(time)));
    parts.push_back(engine::WebRequest::FormPart::Field("token", token));
    parts.push_back(engine::WebRequest::FormPart::File("uploadFile", fileName, std::move(data)));
    auto request = engine::WebRequest::PostForm(uploadUrl, std::move(parts));
    StartTask(AwaitThen(request, [request, callback] {
        if (callback) callback(request);
    }));
}

}  // namespace Marrowby
