#pragma once
// Downloaders of the content update: text downloads with shared callbacks and download-to-file
// (WWW2Files), and text or byte downloads with per-call callbacks (WWW2FilesEx). Both are scene
// singletons; every download is a per-frame task on the singleton's object.
//
// Text downloads are bounded by DownloadLimits (body size, time-out, low-speed limit); a file
// saved for an item fails as soon as its body passes the item's size; byte downloads have the
// general body limit and the low-speed limit. A transfer past a limit reports a failure.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "framework/boot/Singleton.h"
#include "framework/hotupdate/SRCMain.h"

namespace engine {
class WebRequest;
}

namespace Marrowby {

class WWW2Files : public SceneSingleton<WWW2Files> {
public:
    static constexpr const char* FullTypeName = "Marrowby.WWW2Files";

    // Shared by every text download of this object: the ones held at completion are called.
    std::function<void(const std::string&)> OnSuccess;
    std::function<void(const std::string&)> OnFailed;
    std::function<void(int32_t)> OnSaveSuccess;
    std::function<void(const SRCRevision::Item&)> OnSaveFailed;
    // Download-to-file requests in flight, keyed by address.
    engine::OrderedMap<std::shared_ptr<engine::WebRequest>> requestList;

    // GET `url`; OnFailed(error text) on an HTTP error status or a transport error, otherwise
    // OnSuccess(body).
    void StartDownLoadText(const std::string& url, int timeout);
    // GET "{Host}/{Name}.ab?version={versionCode}" and write the bytes as received to
    // "{Src}/{Name}.ab"; OnSaveSuccess(item.Size) or OnSaveFailed(item).
    void StartDownLoadAndSave(const SRCRevision::Item& item, const std::string& versionCode, int timeout);
    int32_t DownloadingCnt() const { return static_cast<int32_t>(requestList.Size()); }
    // Bytes received so far by the requests in requestList.
    int32_t GetDownloadingOffset() const;
};

class WWW2FilesEx : public SceneSingleton<WWW2FilesEx> {
public:
    static constexpr const char* FullTypeName = "Marrowby.WWW2FilesEx";

    // GET with per-call callbacks; a failure is logged at error level and reported with its text.
    void StartDownLoadText(const std::string& url, std::function<void(const std::string&)> OnSuccess,
                           std::function<void(const std::string&)> OnFailed, int timeout);
    void StartDownLoadBinary(const std::string& url, std::function<void(const std::vector<uint8_t>&)> OnSuccess,
                             std::function<void(const std::string&)> OnFailed, int timeout);
};

// The search for a configuration text (a server list, for instance).
struct ZERO {
    static void Search(const std::string& zeroConfigPath, std::function<void(const std::string&)> onSuccess,
                       std::function<void(const std::string&)> onFailed, int timeout);
};

}  // namespace Marrowby
