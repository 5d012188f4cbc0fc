#pragma once
// The extension driver: downloads the content listed in the manifests' extras while the game is
// played. Scripts start it with SetPause(false), may pause and resume it, show GetCurOffset()
// against Size and watch isComplete and downloadErrorHappen. It keeps its own revision record
// "extrevision.json"; when everything has arrived it adds the files to the local manifest,
// installs the server version (unless a file failed) and writes the marker "extra.txt".
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/hotupdate/SRCMain.h"
#include "framework/hotupdate/WebDownloader.h"

namespace Marrowby {

struct SRCFixerExt {
    static std::shared_ptr<SRCRevision> ExtRevision;
    static int32_t Max;
    // Bytes of all extension files of the revision.
    static int32_t Size;
    // Bytes of the extension files already downloaded, earlier runs included.
    static int32_t downloadedOffset;
    static int32_t downloadingSize;
    static int32_t allSize;
    static bool isComplete;
    static bool downloadErrorHappen;
    static int32_t SavePerCount;
    static std::vector<std::unique_ptr<WebDownloader>> downloaders;
    static std::deque<SRCRevision::Item*> needDownLoadList;

    // Prepares ExtRevision, Size and downloadedOffset from the difference of a check; reads
    // "extrevision.json" of the local content folder.
    static void CheckExtStatus(const SRCMain& Patch);
    // The same with the record's text already read (the update driver's check reads it off the
    // main thread).
    static void CheckExtStatus(const SRCMain& Patch, const std::string& extRevisionText);
    // True when ExtRevision exists and has at least one item.
    static bool NeedDownloadingInPlay();
    // false: starts a download run. true: saves the revision and abandons the transfers.
    static void SetPause(bool pause);
    static bool IsPause() { return pause; }
    static void Revise();
    // Ends a run in progress (progress saved, transfers abandoned, paused again, isComplete
    // unchanged); the update driver's check calls it before it replaces the revision.
    static void EndRun();
    static int32_t GetCurOffset() { return allSize; }
    static void DealItem(WebDownloader& _downloader, bool downloaded, bool finish, const std::string& versionCode, size_t i);
    // Adds the downloaded files to the local manifest and writes it; with `copyVersionNum` the
    // local version becomes the server manifest's.
    static void SaveSrc(bool copyVersionNum);

    static void Reset();

private:
    static bool pause;
};

}  // namespace Marrowby
