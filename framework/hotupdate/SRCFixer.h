#pragma once
// The update driver: brings the local content folder to the content server's revision before
// the game proper starts. Scripts call SetURL, then NeedRevise (the check); after onNeed(size)
// with a positive size they set onComplete and call Revise (the download), showing
// GetCurOffset() against Size. All state is process-wide.
//
// Every log line goes through QENDebug::Log (written only with the debug log enabled), except
// the warning that content is unsigned, which is an engine warning once per check.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/boot/SRCEnv.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/hotupdate/WebDownloader.h"

namespace Marrowby {

struct SRCFixer {
    // Content server base address; every address is "{Host}/{path}".
    static std::string Host;
    static std::string Folder;
    static int32_t Max;
    // Bytes still to download for the current revision (set by the check).
    static int32_t Size;
    static int32_t downloadedOffset;
    static int32_t downloadingSize;
    static int32_t allSize;
    // The server's manifest and its text as received (set by each check).
    static std::shared_ptr<SRCEnv> Remote;
    static std::shared_ptr<SRCRevision> Revision;
    static std::shared_ptr<SRCRevision> ExtRevision;  // declared for scripts; SRCFixerExt keeps its own
    // Called when a download run ends, successful or not.
    static std::function<void()> onComplete;
    // Slots for scripts; nothing calls them.
    static std::function<void()> onSuccess;
    static std::function<void(const std::string&)> onError;
    static bool isComplete;
    static bool downloadErrorHappen;
    // True when every extension pack is present locally (the marker file exists).
    static bool extraPackageDownloadedOver;
    static int32_t SavePerCount;
    static std::vector<std::unique_ptr<WebDownloader>> downloaders;
    static std::deque<SRCRevision::Item*> needDownLoadList;

    static void SetURL(const std::string& host) { Host = host; }
    // The check. Exactly one callback is called later, on the main thread: onNeed(size > 0) when
    // content must be downloaded, onNeed(-1) when the application itself must be replaced,
    // onNeedNot() when nothing is to be done, onFail() when the server stays unreachable (four
    // failed attempts at one file; without onFail the check keeps trying). A server manifest
    // that does not parse, has no version or states another version than the server's version
    // text counts as a failed attempt. The check first ends any download run of this driver and
    // of the extension driver: progress is saved, transfers are abandoned, and the run never
    // calls onComplete (the scripts run Revise again after the new check's answer).
    static void NeedRevise(std::function<void(int32_t)> onNeed, std::function<void()> onNeedNot,
                           std::function<void()> onFail);
    // The download run (see the class comment).
    static void Revise();
    static int32_t GetCurOffset() { return allSize; }
    // Deletes "revision.json" so the next check starts a fresh revision.
    static void Repair();
    // Per-file bookkeeping of the download loop.
    static void DealItem(WebDownloader& _downloader, bool downloaded, bool finish, const std::string& versionCode, size_t i);
    // Installs the server manifest and version (the end of a successful run).
    static void SaveSrc();

    // Drops every piece of state (engine reset, tests).
    static void Reset();
};

}  // namespace Marrowby
