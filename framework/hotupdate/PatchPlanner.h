#pragma once
// Which files of the update are fetched as patches (Patches.h), decided by each content check.
//
// For every pending item whose server manifest entry lists patches, the local copy of the file
// (the local content folder's, else the install folder's plain copy) is hashed on a worker; the
// digest is cached beside the local copy ("<name>.ab.sha256" in the local content folder, valid
// while the file keeps its size and modification time). An item with a patch whose `from` is
// that digest gets a plan: the download run fetches the patch instead of the file and applies it
// on a worker. A plan that fails in any way is dropped and the whole file is fetched instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/hotupdate/Patches.h"
#include "framework/hotupdate/SRCMain.h"

namespace Marrowby {

struct PatchPlan {
    // The manifest entry the plan leads to: an item of another size, MD5 or CRC gets no plan.
    std::string name;
    int32_t entrySize = 0;
    std::string md5;
    uint32_t crc = 0;
    SRCPatch patch;
    int32_t usize = 0;
    std::string usha256;
    std::string basePath;  // the local copy the patch applies to
};

struct PatchPlanner {
    // Plans the pending items of `revision` against the server manifest `remote`; `done` is
    // called on the main thread once the plans are in place (at a later frame, or at once when
    // no entry lists a patch). `localFolder` and `installFolder` hold the local copies.
    static void Plan(const SRCRevision& revision, const SRCMain& remote, const std::string& localFolder,
                     const std::string& installFolder, std::function<void()> done);
    // The plan for `item`, or none.
    static std::shared_ptr<const PatchPlan> For(const SRCRevision::Item& item);
    // Forgets the plan of `name` (it failed): the file is fetched whole from now on.
    static void Drop(const std::string& name);
    // A patch of `item` failed (`why`): logged, the plan dropped, `item` fetched whole from now on.
    static void FallBack(SRCRevision::Item& item, const std::string& why);
    // Bytes the plans save over whole files, on the pending items of `revision`.
    static int64_t Savings(const SRCRevision& revision);
    // Counts and logs "N of M files as patches, X KB instead of Y KB" for the pending items of
    // `revision` with `patch` set; nothing when none is.
    static void LogRun(const SRCRevision& revision);
    // The address and size of what is fetched for `item`: its patch when it has one, else the file.
    static std::string Address(const std::string& host, const SRCRevision::Item& item, const std::string& versionCode);
    static int32_t TransferSize(const SRCRevision::Item& item);
    // The SHA-256 of the file at `path`, from the cache file `cachePath` when it still describes
    // the file, else computed and cached (worker threads). Empty when the file cannot be read.
    static std::string LocalDigest(const std::string& path, const std::string& cachePath);
    // Records `digest` as the one of the file at `path` in `cachePath` (after writing the file).
    static void CacheDigest(const std::string& path, const std::string& cachePath, const std::string& digest);
    static std::string CachePathOf(const std::string& localFolder, const std::string& name);
    static void Reset();
};

}  // namespace Marrowby
