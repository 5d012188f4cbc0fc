#include "framework/hotupdate/WebDownloader.h"

#include <fmt/format.h>

#include "engine/net/WebRequest.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/PatchPlanner.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

WebDownloader::~WebDownloader() { DropRequest(); }

void WebDownloader::DropTransfer() {
    // The job is shared, so dropping this reference would not tell another holder to stop; the
    // flag has to be set first.
    if (job) job->cancelled.store(true);
    job.reset();
    if (_request) {
        _request->Abort();
        _request.reset();
    }
}

void WebDownloader::DropRequest() {
    for (auto& f : finishing)
        if (f.job) f.job->cancelled.store(true);
    finishing.clear();
    DropTransfer();
}

std::string WebDownloader::Address(const std::string& host, const std::string& name, const std::string& versionCode) {
    return ContentSecurity::ContentUrl(host, name + ".ab", versionCode);
}

std::string WebDownloader::SavePathOf(const std::string& folder, const std::string& name) {
    return fmt::format("{0}.ab", fmt::format("{0}/{1}", folder, name));
}

void WebDownloader::Request(SRCRevision::Item* _item, const std::string& versionCode) {
    Request(_item, versionCode, SRCFixer::Host, SRC::Local.folder);
}

void WebDownloader::Request(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host,
                            const std::string& folder) {
    DropTransfer();
    Target(_item, versionCode, host, folder);
    Start();
}

void WebDownloader::Adopt(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host,
                          const std::string& folder, uint32_t attempts, std::shared_ptr<engine::WebRequest> request,
                          std::shared_ptr<FileJob> finish) {
    // Must come before Target, which overwrites the item, address, size and path that HandOver
    // copies.
    if (_request) HandOver();
    Target(_item, versionCode, host, folder);
    // Set after Target, which zeroes the count.
    times = attempts;
    _request = std::move(request);
    job = std::move(finish);
}

void WebDownloader::HandOver() {
    Finishing f;
    f.item = item;
    f.url = url;
    f.size = size;
    f.times = times;
    f.request = std::move(_request);
    f.job = std::move(job);
    f.savePath = savePath;
    f.crc = crc;
    finishing.push_back(std::move(f));
    _request.reset();
    job.reset();
    item = nullptr;
}

void WebDownloader::Target(SRCRevision::Item* _item, const std::string& versionCode, const std::string& host,
                           const std::string& folder) {
    item = _item;
    url = PatchPlanner::Address(host, *item, versionCode);  // the file, or its patch
    savePath = SavePathOf(folder, item->Name);
    size = PatchPlanner::TransferSize(*item);
    crc = item->patch ? 0 : item->Crc;
    times = 0;
    stopTime = 0;
    downloadedSize = 0;
    refused = Refusal(*item);
}

std::string WebDownloader::Refusal(const SRCRevision::Item& item) {
    // The name is checked first, so an entry bad in both ways reports its name. A size of 0
    // passes, -1 does not.
    if (auto why = ContentSecurity::RefuseName(item.Name)) return "refused entry " + item.Name + ": " + *why;
    if (item.Size < 0) return "refused entry " + item.Name + ": negative size";
    return {};
}

void WebDownloader::Start() {
    // No request is made here, yet Finished returns true and ErrorText gives the reason, so a
    // polling loop does not wait forever.
    if (!refused.empty()) return;
    // A body longer than the manifest says ends the transfer as soon as it passes that size.
    auto limits = DownloadLimits::File(size, TIMEOUT_SECONDS);
    // Runs before the request is created because prepare may change the limits passed to it.
    if (prepare) job = prepare(*item, savePath, limits);
    _request = queue ? queue->GetOnLane(lane, url, limits) : engine::WebRequest::Get(url, limits);
}

void WebDownloader::TryAgain() {
    DropTransfer();
    // Nothing here enforces the bound: a caller that asks CanTryAgain first gets retries at counts
    // 0, 1 and 2, so four transfers at most.
    ++times;
    stopTime = 0;
    downloadedSize = 0;
    Start();
}

void WebDownloader::Clear() {
    DropRequest();
    size = 0;
    url.clear();
    savePath.clear();
    item = nullptr;
    times = 0;
    stopTime = 0;
    downloadedSize = 0;
    refused.clear();
}

bool WebDownloader::Finished() const { return !refused.empty() || (_request && _request->IsDone()); }

std::string WebDownloader::ErrorText() const {
    if (!refused.empty()) return refused;
    // Empty while running too, so it means success only once Finished is true.
    return _request && _request->IsDone() ? _request->Error() : std::string();
}

uint64_t WebDownloader::ReceivedBytes() const { return _request ? _request->DownloadedBytes() : 0; }

}  // namespace Marrowby
