/*
 * Decides which pending files can be fetched as patches, and turns a received patch into the
 * finished file. Plan picks candidates on the main thread, hashes their local copies on a worker
 * and puts the matches into a map that later lookups read on the main thread. A generation number,
 * raised by each Plan and Reset, keeps the results of an overtaken pass out of that map. RunPatch
 * then rebuilds a file from its plan, checking digests before and after, and records the new
 * digest so that the next pass need not hash the file again.
 */
#include "framework/hotupdate/PatchPlanner.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/HotUpdateIO.h"

namespace fs = std::filesystem;

namespace Marrowby {

namespace {
// Main thread only.
std::map<std::string, std::shared_ptr<const PatchPlan>>& Plans() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static std::map<std::string, std::shared_ptr<const PatchPlan>> plans;
    return plans;
}
// Plan's completion compares the number it captured with this one and leaves the map alone when
// they differ.
uint64_t planGeneration = 0;

const bool resetHookRegistered = [] {
    engine::Engine::AddResetHook([] { PatchPlanner::Reset(); });
    return true;
}();

// "<size> <mtime in ns>" of the file, empty when it is missing.
std::string Stamp(const std::string& path) {
    // The error_code overloads report a missing file through `ec` instead of throwing on the
    // worker.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return {};
    auto time = fs::last_write_time(path, ec);
    if (ec) return {};
    return fmt::format("{0} {1}", size, time.time_since_epoch().count());
}

// A plan is looked up by name alone, so size, MD5 and CRC are compared here to turn away an item
// of another revision.
bool Matches(const PatchPlan& plan, const SRCRevision::Item& item) {
    return plan.name == item.Name && plan.entrySize == item.Size && plan.md5 == item.MD5 && plan.crc == item.Crc;
}
}  // namespace

// One cache file serves both the local and the install copy of a name, which is why its text also
// records the path that was hashed.
std::string PatchPlanner::CachePathOf(const std::string& localFolder, const std::string& name) {
    return fmt::format("{0}/{1}.ab.sha256", localFolder, name);
}

// The cache file holds three lines: digest, path, stamp. A hit needs the path and stamp to be
// equal and the digest to be 64 characters long; anything else leads to a full read and hash.
std::string PatchPlanner::LocalDigest(const std::string& path, const std::string& cachePath) {
    const std::string stamp = Stamp(path);
    if (stamp.empty()) return {};
    {
        std::ifstream in(cachePath);
        std::string digest, cachedPath, cachedStamp;
        if (in && std::getline(in, digest) && std::getline(in, cachedPath) && std::getline(in, cachedStamp) &&
            cachedPath == path && cachedStamp == stamp && digest.size() == 64)
            return digest;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::ReadWholeFile(path, bytes, error)) return {};
    std::string digest = ContentSecurity::Sha256Hex(bytes);
    // Only when the file did not change while it was read.
    if (Stamp(path) == stamp) CacheDigest(path, cachePath, digest);
    // Still returned when the file changed meanwhile: it is the digest of the bytes read, and
    // RunPatch's check of the result catches a base that differs by then.
    return digest;
}

void PatchPlanner::CacheDigest(const std::string& path, const std::string& cachePath, const std::string& digest) {
    // The stamp is taken now, so the file must already be in its final place with the content
    // `digest` describes.
    const std::string stamp = Stamp(path);
    if (stamp.empty()) return;
    const std::string text = digest + "\n" + path + "\n" + stamp + "\n";
    std::string error;
    WriteFileAtomic(cachePath, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error);  // a cache: failure is harmless
}

void PatchPlanner::Plan(const SRCRevision& revision, const SRCMain& remote, const std::string& localFolder,
                        const std::string& installFolder, std::function<void()> done) {
    const uint64_t generation = ++planGeneration;
    // Cleared before the worker starts, so For finds no plan of an earlier pass while this one is
    // running.
    Plans().clear();
    // Points into `remote` and is used only during this call; the worker gets copies. emplace
    // keeps the first entry of a name, so `entries` win over `extras`.
    std::map<std::string, const SRCEntry*> byName;
    for (const auto* list : {remote.entries.get(), remote.extras.get()})
        if (list)
            for (const auto& e : *list)
                if (!e.patches.empty() && e.usize > 0 && !e.usha256.empty()) byName.emplace(e.RelativeName, &e);
    // The candidates, copied for the worker.
    auto candidates = std::make_shared<std::vector<PatchPlan>>();
    auto choices = std::make_shared<std::vector<std::vector<SRCPatch>>>();
    for (const auto& item : revision.entries) {
        // The name is checked before it becomes part of any disk path below.
        if (item.Over != 0 || ContentSecurity::RefuseName(item.Name)) continue;
        auto it = byName.find(item.Name);
        if (it == byName.end()) continue;
        const SRCEntry& e = *it->second;
        // The entry must describe the same file as the item, otherwise its patches lead to other
        // content.
        if (e.Size != item.Size || e.MD5 != item.MD5 || e.crc != item.Crc) continue;
        PatchPlan plan;
        plan.name = item.Name;
        plan.entrySize = item.Size;
        plan.md5 = item.MD5;
        plan.crc = item.Crc;
        plan.usize = e.usize;
        plan.usha256 = e.usha256;
        candidates->push_back(std::move(plan));
        // Kept parallel to `candidates`: index k in one belongs to index k in the other.
        choices->push_back(e.patches);
    }
    if (candidates->empty()) {
        // Here `done` runs before Plan returns, so a caller must be ready for that; ContentCheck
        // tests its flag before it waits.
        if (done) done();
        return;
    }
    auto found = std::make_shared<std::vector<PatchPlan>>();
    RunOnWorker(
        [candidates, choices, found, localFolder, installFolder] {
            for (size_t k = 0; k < candidates->size(); ++k) {
                PatchPlan& plan = (*candidates)[k];
                std::string base = fmt::format("{0}/{1}.ab", localFolder, plan.name);
                std::error_code ec;
                // The install copy counts only when no local file exists. A local file that
                // matches no patch does not lead to a second try with the install copy.
                if (!fs::is_regular_file(base, ec)) base = fmt::format("{0}/{1}.ab", installFolder, plan.name);
                if (!fs::is_regular_file(base, ec)) continue;
                std::string digest = LocalDigest(base, CachePathOf(localFolder, plan.name));
                if (digest.empty()) continue;
                for (const auto& p : (*choices)[k]) {
                    if (p.from != digest) continue;
                    plan.patch = p;
                    plan.basePath = base;
                    found->push_back(std::move(plan));
                    // Needed because `plan` has just been moved from; the first patch listed for
                    // the digest wins.
                    break;
                }
            }
        },
        [generation, found, done = std::move(done)] {
            // An overtaken pass stores nothing but still calls `done`, so whoever waits for it is
            // released.
            if (generation == planGeneration)
                for (auto& plan : *found) {
                    std::string name = plan.name;  // (the right side of = is evaluated first)
                    Plans()[name] = std::make_shared<const PatchPlan>(std::move(plan));
                }
            if (done) done();
        });
}

std::shared_ptr<const PatchPlan> PatchPlanner::For(const SRCRevision::Item& item) {
    auto it = Plans().find(item.Name);
    if (it == Plans().end() || !Matches(*it->second, item)) return nullptr;
    return it->second;
}

void PatchPlanner::Drop(const std::string& name) { Plans().erase(name); }

void PatchPlanner::FallBack(SRCRevision::Item& item, const std::string& why) {
    engine::Log::Warning(fmt::format("patch of {0} failed ({1}): downloading the whole file", item.Name, why));
    // Both steps matter: `item.patch` steers Address and TransferSize, while a plan left in the
    // map would be handed out again by For.
    item.patch.reset();
    Drop(item.Name);
}

// An item of 1,000,000 bytes with a 50,000-byte patch adds 950,000. A patch larger than its file
// lowers the sum.
int64_t PatchPlanner::Savings(const SRCRevision& revision) {
    int64_t saved = 0;
    for (const auto& item : revision.entries)
        if (item.Over == 0)
            if (auto plan = For(item)) saved += static_cast<int64_t>(item.Size) - plan->patch.size;
    return saved;
}

// Counts what the items carry in `patch`, not what the map holds. One 2048-byte file with a
// 512-byte patch gives "1 of 1 files as patches, 0.5 KB instead of 2.0 KB".
void PatchPlanner::LogRun(const SRCRevision& revision) {
    int files = 0, patched = 0;
    int64_t transfer = 0, whole = 0;
    for (const auto& item : revision.entries) {
        if (item.Over != 0) continue;
        ++files;
        whole += std::max(0, item.Size);
        transfer += std::max(0, TransferSize(item));
        if (item.patch) ++patched;
    }
    if (patched == 0) return;
    engine::Log::Info(fmt::format("{0} of {1} files as patches, {2:.1f} KB instead of {3:.1f} KB", patched, files,
                                  static_cast<double>(transfer) / 1024.0, static_cast<double>(whole) / 1024.0));
}

std::string PatchPlanner::Address(const std::string& host, const SRCRevision::Item& item, const std::string& versionCode) {
    if (item.patch) return ContentSecurity::ContentUrl(host, Patches::RelativePath(item.patch->patch.from, item.Name), versionCode);
    return ContentSecurity::ContentUrl(host, item.Name + ".ab", versionCode);
}

// Must choose by the same condition as Address, or the expected size would belong to another
// download.
int32_t PatchPlanner::TransferSize(const SRCRevision::Item& item) {
    return item.patch ? item.patch->patch.size : item.Size;
}

void PatchPlanner::Reset() {
    // Raised so that a worker still hashing cannot fill the map again after the reset.
    ++planGeneration;
    Plans().clear();
}

}  // namespace Marrowby

namespace Marrowby {

void FileJob::RunPatch() {
    const std::vector<uint8_t>& received = request ? request->Data() : bytes;
    // Set first, so that the early returns below report a patch failure; later steps replace it.
    outcome = Outcome::PatchFailed;
    if (ContentSecurity::Sha256Hex(received) != patch->patch.sha256) {
        error = "patch sha256 mismatch";
        return;
    }
    // Checked before the base is read and before Apply allocates the result.
    if (static_cast<size_t>(patch->usize) > inflateLimit) {
        error = "patched file would exceed the inflate limit";
        return;
    }
    std::vector<uint8_t> base;
    if (!engine::ReadWholeFile(patch->basePath, base, error)) return;
    if (base.size() > inflateLimit) {
        error = "patch base exceeds the inflate limit";
        return;
    }
    std::vector<uint8_t> result;
    if (!Patches::Apply(base.data(), base.size(), received.data(), received.size(), static_cast<size_t>(patch->usize), result,
                        error))
        return;
    base = {};
    // The result must be the file the manifest describes (a base that changed since it was
    // hashed gives another result, refused here like a corrupted patch).
    if (ContentSecurity::Sha256Hex(result) != patch->usha256) {
        error = "patched file does not match its usha256";
        return;
    }
    // Last look at the flag before the target file is replaced.
    if (cancelled.load()) {
        outcome = Outcome::Cancelled;
        return;
    }
    if (!WriteFileAtomic(savePath, result.data(), result.size(), error)) {
        outcome = Outcome::WriteFailed;
        return;
    }
    // Must follow the write, since CacheDigest stamps the file on disk. The cache hits later only
    // if `savePath` is spelled like the path Plan builds, "<localFolder>/<name>.ab".
    if (!localFolder.empty()) PatchPlanner::CacheDigest(savePath, PatchPlanner::CachePathOf(localFolder, patch->name), patch->usha256);
    outcome = Outcome::Written;
}

}  // namespace Marrowby
