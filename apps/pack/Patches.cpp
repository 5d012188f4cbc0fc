// The content tool's patches: for every bundle whose bytes changed since an earlier published
// revision, a zstd patch from the old uncompressed bundle to the new one (framework/hotupdate/
// Patches.h), listed under the server manifest's entry.
#include "apps/pack/PackPatches.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Compression.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/Patches.h"

namespace pack {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {
// Replaces whatever `out` held. A file that opens but is empty counts as success and leaves `out`
// empty.
bool ReadAll(const fs::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The published versions below one --previous folder: the folder itself when it holds a
// src.json, else each of its sub-folders that does, in name order.
std::vector<fs::path> VersionFolders(const fs::path& dir) {
    // The error_code overloads keep a missing or unreadable folder from throwing: the result is
    // then empty, which LoadPrevious reports as an error.
    std::error_code ec;
    if (fs::is_regular_file(dir / "src.json", ec)) return {dir};
    std::vector<fs::path> out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && fs::is_regular_file(it->path() / "src.json", ec)) out.push_back(it->path());
    // Directory iteration has no fixed order, so the sort makes runs repeatable. It compares text,
    // not version numbers: "1.0.10" comes before "1.0.9".
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// One bad folder does not stop the rest, so a single run reports every problem. `out` may
// therefore hold versions even when the result is false. The result looks at the whole of
// `errors`, so lines the caller left in it also make it false.
bool LoadPrevious(const std::vector<std::string>& dirs, std::vector<PreviousVersion>& out, std::vector<std::string>& errors) {
    for (const auto& dir : dirs) {
        auto folders = VersionFolders(dir);
        if (folders.empty()) {
            errors.push_back(dir + ": no src.json of a published version");
            continue;
        }
        for (const auto& folder : folders) {
            Bytes text;
            if (!ReadAll(folder / "src.json", text)) {
                errors.push_back((folder / "src.json").string() + ": cannot read");
                continue;
            }
            // The version joins `out` only after its manifest has parsed; an exception becomes an
            // error line and the loop goes on.
            try {
                PreviousVersion v;
                v.folder = folder.string();
                v.src = Marrowby::SRCMain::FromJson(std::string(text.begin(), text.end()));
                out.push_back(std::move(v));
            } catch (const std::exception& e) {
                errors.push_back((folder / "src.json").string() + ": " + e.what());
            }
        }
    }
    return errors.empty();
}

// Compares each new entry with its namesake in every earlier version. Nothing here is fatal: an
// old file that is missing, damaged or cannot be patched adds a warning and just gives no patch.
void AddPatches(const std::vector<PreviousVersion>& previous, const std::map<std::string, Bytes>& plainByEntry,
                std::vector<Marrowby::SRCEntry>& entries, std::map<std::string, Bytes>& patchFiles,
                std::vector<std::string>& warnings) {
    for (auto& entry : entries) {
        auto plain = plainByEntry.find(entry.RelativeName);
        if (plain == plainByEntry.end()) continue;
        // Hashes of the old uncompressed files already handled for this entry. If versions 1 and 2
        // hold the same bundle and it changed in 3, one patch serves both.
        std::set<std::string> froms;
        std::string newSha;
        for (const auto& prev : previous) {
            for (const auto* list : {prev.src.entries.get(), prev.src.extras.get()}) {
                for (const auto& old : *list) {
                    if (old.RelativeName != entry.RelativeName || old.SameFile(entry)) continue;
                    // The old file as served; its checksum tells it is the one the manifest lists.
                    Bytes served, oldPlain;
                    std::string error;
                    const fs::path path = fs::path(prev.folder) / (old.RelativeName + ".ab");
                    if (!ReadAll(path, served)) {
                        warnings.push_back(path.string() + ": missing, no patch from it");
                        continue;
                    }
                    // The checksum covers the file as served, so it is tested before inflating. A
                    // manifest crc of 0 skips the test.
                    if (old.crc != 0 && Marrowby::Crc32Helper::FileCRC32(served) != old.crc) {
                        warnings.push_back(path.string() + ": does not match its manifest, no patch from it");
                        continue;
                    }
                    if (!engine::Compression::Inflate(served, Marrowby::ContentSecurity::DEFAULT_INFLATE_LIMIT, oldPlain, error)) {
                        warnings.push_back(path.string() + ": " + error + ", no patch from it");
                        continue;
                    }
                    const std::string from = Marrowby::ContentSecurity::Sha256Hex(oldPlain);
                    // Recorded before the patch is made, so a base whose patch failed or came out
                    // too large is not tried again from another version.
                    if (!froms.insert(from).second) continue;
                    if (oldPlain == plain->second) continue;  // same bytes, another served form
                    Bytes patch;
                    if (!Marrowby::Patches::Make(oldPlain, plain->second, patch, error)) {
                        warnings.push_back(entry.RelativeName + ": patch failed: " + error);
                        continue;
                    }
                    // Worth it only well below the whole file.
                    if (patch.size() * 2 >= static_cast<size_t>(entry.Size)) continue;
                    // The patch is hashed here, before the next statement moves its bytes into
                    // `patchFiles`.
                    entry.patches.push_back({from, static_cast<int32_t>(patch.size()), Marrowby::ContentSecurity::Sha256Hex(patch)});
                    patchFiles[Marrowby::Patches::RelativePath(from, entry.RelativeName)] = std::move(patch);
                }
            }
        }
        // These describe the file a patch must produce, so an entry without patches leaves them
        // untouched.
        if (!entry.patches.empty()) {
            entry.usize = static_cast<int32_t>(plain->second.size());
            entry.usha256 = Marrowby::ContentSecurity::Sha256Hex(plain->second);
        }
    }
}

}  // namespace pack
