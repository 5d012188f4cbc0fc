#include "framework/hotupdate/WebDownloader.h"

#include <fmt/format.h>

#include "engine/net/WebRequest.h"
#include "framework/hotupdate/ContentSecurity.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

WebDownloader::~WebDownloader() { DropRequest(); }

void WebDownloader::DropRequest() {
    if (job) {
        job->cancelled.store(true);
        job.reset();
    }
    if (_request) {
        _request->Abort();
        _request.reset();
    }
}

void WebDownloader::Request(SRCRevision::Item* _item, const std::string& versionCode) {
    DropRequest();
    item = _item;
    url = fmt::format("{0}/{1}.ab?version={2}", SRCFixer::Host, ContentSecurity::UrlEncodePath(item->Name), versionCode);
    savePath = fmt::format("{0}.ab", fmt::format("{0}/{1}", SRC::Local.folder, item->Name));
    size = item->Size;
    crc = item->Crc;
    times = 0;
    stopTime = 0;
    downloadedSize = 0;
    refused.clear();
    if (auto why = ContentSecurity::RefuseName(item->Name)) {
        refused = "refused entry " + item->Name + ": " + *why;
    } else if (item->Size < 0) {
        refused = "refused entry " + item->Name + ": negative size";
    }
    Start();
}

void WebDownloader::Start() {
    if (!refused.empty()) return;
    // A body longer than the manifest says ends the transfer as soon as it passes that size.
    _request = engine::WebRequest::Get(url, DownloadLimits::File(size, TIMEOUT_SECONDS));
}

void WebDownloader::TryAgain() {
    DropRequest();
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
    return _request && _request->IsDone() ? _request->Error() : std::string();
}

uint64_t WebDownloader::ReceivedBytes() const { return _request ? _request->DownloadedBytes() : 0; }

}  // namespace Marrowby
