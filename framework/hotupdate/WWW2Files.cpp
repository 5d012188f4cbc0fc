#include "framework/hotupdate/WWW2Files.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/QENDebug.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCFixer.h"

namespace Marrowby {

namespace {
// Both parameters are taken by value so that they live in the coroutine frame across the wait;
// references could dangle by then. The callback runs for failed requests too and has to check
// Error() itself.
engine::Task WaitFor(std::shared_ptr<engine::WebRequest> request, std::function<void(engine::WebRequest&)> then) {
    if (!request->IsDone()) co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    then(*request);
}
}  // namespace

// The handlers are read when the transfer ends, so replacing them meanwhile also redirects a
// request already under way. If the object is gone by then, nothing is called.
void WWW2Files::StartDownLoadText(const std::string& url, int timeout) {
    auto request = engine::WebRequest::Get(url, DownloadLimits::Text(timeout));
    engine::Handle<WWW2Files> self(this);
    engine::Tasks().Start(WaitFor(request, [self](engine::WebRequest& r) {
                              WWW2Files* me = self.Get();
                              if (!me) return;
                              if (!r.Error().empty()) {
                                  if (me->OnFailed) me->OnFailed(r.Error());
                              } else if (me->OnSuccess) {
                                  me->OnSuccess(r.Text());
                              }
                          }),
                          this);
}

void WWW2Files::StartDownLoadAndSave(const SRCRevision::Item& item, const std::string& versionCode, int timeout) {
    SRCRevision::Item copy = item;
    // The name becomes part of the address and of the local path, so it is checked before either
    // is built. A refusal calls OnSaveFailed before this method returns.
    if (auto why = ContentSecurity::RefuseName(item.Name)) {
        engine::Log::Error("refused entry " + item.Name + ": " + *why);
        if (OnSaveFailed) OnSaveFailed(copy);
        return;
    }
    std::string url = ContentSecurity::ContentUrl(SRCFixer::Host, item.Name + ".ab", versionCode);
    std::string savePath = fmt::format("{0}.ab", fmt::format("{0}/{1}", QENPath::Src(), item.Name));
    auto request = engine::WebRequest::Get(url, DownloadLimits::File(item.Size, timeout));
    requestList.Set(url, request);
    engine::Handle<WWW2Files> self(this);
    engine::Tasks().Start(
        WaitFor(request,
                [self, url, savePath, copy, request](engine::WebRequest& r) {
                    WWW2Files* me = self.Get();
                    if (!me) return;
                    auto* held = me->requestList.Find(url);
                    // A second start for the same address may have put its own request under this
                    // key; the comparison keeps the older one from removing it.
                    if (held && *held == request) me->requestList.Remove(url);
                    if (!r.Error().empty()) {
                        if (me->OnSaveFailed) me->OnSaveFailed(copy);
                        return;
                    }
                    // Carries the result from the worker to the follow-up: an empty text means the
                    // file was written.
                    auto error = std::make_shared<std::string>();
                    RunOnWorker(
                        [request, savePath, error] {
                            // The captured request keeps these bytes alive during the write,
                            // although it has already left requestList.
                            const auto& bytes = request->Data();
                            // A failure without a text gets one here, since the follow-up would
                            // take an empty text for success.
                            if (!WriteFileAtomic(savePath, bytes.data(), bytes.size(), *error) && error->empty())
                                *error = "write failed";
                        },
                        [self, copy, error] {
                            // Looked up again because the object can go away during the write; the
                            // file is written all the same, but no handler is called.
                            WWW2Files* me = self.Get();
                            if (!me) return;
                            if (!error->empty()) {
                                engine::Log::Error("QENIO.Write() error: " + *error);
                                if (me->OnSaveFailed) me->OnSaveFailed(copy);
                                return;
                            }
                            // An exception thrown by OnSaveSuccess counts as a failed save, so the
                            // same item can reach both handlers.
                            try {
                                if (me->OnSaveSuccess) me->OnSaveSuccess(copy.Size);
                            } catch (const std::exception& e) {
                                engine::Log::Error(e.what());
                                if (me->OnSaveFailed) me->OnSaveFailed(copy);
                            }
                        });
                }),
        this);
}

// Covers the file transfers still in requestList; a finished one drops out before its file is
// written. The sum is 64-bit and capped: two transfers at 1500000000 bytes each return 2147483647.
int32_t WWW2Files::GetDownloadingOffset() const {
    int64_t sum = 0;
    for (const auto& [url, request] : requestList) sum += static_cast<int64_t>(request->DownloadedBytes());
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

// The handlers move into the request's own callback, so calls running at the same time do not
// disturb each other.
void WWW2FilesEx::StartDownLoadText(const std::string& url, std::function<void(const std::string&)> OnSuccess,
                                    std::function<void(const std::string&)> OnFailed, int timeout) {
    auto request = engine::WebRequest::Get(url, DownloadLimits::Text(timeout));
    engine::Tasks().Start(WaitFor(request,
                                  [OnSuccess = std::move(OnSuccess), OnFailed = std::move(OnFailed)](engine::WebRequest& r) {
                                      if (!r.Error().empty()) {
                                          engine::Log::Error(r.Error());
                                          if (OnFailed) OnFailed(r.Error());
                                      } else if (OnSuccess) {
                                          OnSuccess(r.Text());
                                      }
                                  }),
                          this);
}

// The handler gets a reference to the bytes and should copy what it needs after it returns.
void WWW2FilesEx::StartDownLoadBinary(const std::string& url, std::function<void(const std::vector<uint8_t>&)> OnSuccess,
                                      std::function<void(const std::string&)> OnFailed, int timeout) {
    auto request = engine::WebRequest::Get(url, DownloadLimits::Bytes(timeout));
    engine::Tasks().Start(WaitFor(request,
                                  [OnSuccess = std::move(OnSuccess), OnFailed = std::move(OnFailed)](engine::WebRequest& r) {
                                      if (!r.Error().empty()) {
                                          engine::Log::Error(r.Error());
                                          if (OnFailed) OnFailed(r.Error());
                                      } else if (OnSuccess) {
                                          OnSuccess(r.Data());
                                      }
                                  }),
                          this);
}

void ZERO::Search(const std::string& zeroConfigPath, std::function<void(const std::string&)> onSuccess,
                  std::function<void(const std::string&)> onFailed, int /*timeout: the fixed time-out applies*/) {
    QENDebug::Log(fmt::format(" ----------------------------- 搜索 {0} 配置 ---------------------------- ", zeroConfigPath));
    WWW2Files* files = WWW2Files::Instance();
    // Both handlers are set on the shared instance before the start, because the request's end
    // reads them from there.
    files->OnFailed = std::move(onFailed);
    files->OnSuccess = std::move(onSuccess);
    files->StartDownLoadText(zeroConfigPath, 15000);
}

}  // namespace Marrowby
