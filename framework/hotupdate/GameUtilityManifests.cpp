// The manifest operations of GameUtility. Lists are indexed by name (hash maps), so a difference
// of two large manifests costs one pass over each, never list against list.
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Text.h"
#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/DownloadLoop.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/SRCMain.h"

namespace Marrowby {

namespace {
// An index of one manifest list for "does it hold this file" (same name, size and MD5 text).
// Open addressing over a flat array of (hash, position) slots: building it allocates once, and
// a lookup reads one slot and touches the entry itself only when the hashes agree, which keeps
// a difference of two 100,000-entry lists within the cache misses it cannot avoid.
class FileIndex {
public:
    // The index keeps a reference to the list and stores positions in it, so the list must outlive
    // the index and must not change while it is in use.
    explicit FileIndex(const std::vector<SRCEntry>& list) : list_(list) {
        // The capacity is a power of two at least twice the list size. `& mask_` can then stand in
        // for a modulo, and some slot is always empty, which is what ends a probe. A list of 100
        // entries grows it from 16 to 256, because 128 is still below 200.
        size_t capacity = 16;
        while (capacity < list.size() * 2) capacity <<= 1;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        for (size_t i = 0; i < list.size(); ++i) {
            const uint64_t hash = HashOf(list[i]);
            size_t s = hash & mask_;
            while (slots_[s].position != kEmpty) s = (s + 1) & mask_;
            slots_[s] = {hash, i};
        }
    }

    // Walks on from the hashed slot and stops at the first empty one, since the constructor would
    // have used that slot for a matching entry. Equal hashes alone prove nothing, so SameFile has
    // the last word.
    bool Contains(const SRCEntry& e) const {
        const uint64_t hash = HashOf(e);
        for (size_t s = hash & mask_;; s = (s + 1) & mask_) {
            const Slot& slot = slots_[s];
            if (slot.position == kEmpty) return false;
            if (slot.hash == hash && list_[slot.position].SameFile(e)) return true;
        }
    }

private:
    static constexpr size_t kEmpty = static_cast<size_t>(-1);
    struct Slot {
        uint64_t hash = 0;
        size_t position = kEmpty;
    };

    // Only fields that SameFile compares may go in here. With any other field mixed in, two
    // entries for the same file could hash apart and the lookup would miss.
    static uint64_t HashOf(const SRCEntry& e) {
        uint64_t h = std::hash<std::string_view>()(e.RelativeName);
        h ^= std::hash<std::string_view>()(e.MD5) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(static_cast<uint32_t>(e.Size)) * 0xff51afd7ed558ccdull;
        // The low bits pick the slot: fold the high bits in so similar names spread out.
        return h ^ (h >> 29);
    }

    const std::vector<SRCEntry>& list_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

// Reads a null list as an empty one. The result is a reference into the manifest's own list, so it
// is valid only while that list lives.
const std::vector<SRCEntry>& List(const std::shared_ptr<std::vector<SRCEntry>>& list) {
    static const std::vector<SRCEntry> empty;
    return list ? *list : empty;
}

// Makes an item pending again with the entry's size and checksums. `overCount` drops only if the
// item was marked over, so arming an item twice lowers it once.
void Rearm(SRCRevision& revision, SRCRevision::Item& item, const SRCEntry& entry) {
    if (item.Over != 0) --revision.overCount;
    item.Size = entry.Size;
    item.Crc = entry.crc;
    item.MD5 = entry.MD5;
    item.sha256 = entry.sha256;
    item.Over = 0;
}
}  // namespace

std::shared_ptr<SRCMain> GameUtility::MakeDifference(const SRCMain& current, const SRCMain& target) {
    auto result = std::make_shared<SRCMain>();
    result->assetType = target.assetType;
    result->version = target.version;
    const bool extrasPresent = SRCFixer::extraPackageDownloadedOver;
    const FileIndex currentEntries(List(current.entries));
    const FileIndex currentExtras(List(current.extras));
    for (const auto& t : List(target.entries)) {
        // Files in the local extras count as present for the target's entries only once the extra
        // package has been downloaded.
        if (extrasPresent && currentExtras.Contains(t)) continue;
        if (!currentEntries.Contains(t)) result->entries->push_back(t);
    }
    // An extra already held in either local list is skipped, whatever the flag says. A missing one
    // joins the main entries once the extra package is there, and otherwise stays in the extras.
    for (const auto& t : List(target.extras)) {
        if (currentEntries.Contains(t)) continue;
        if (currentExtras.Contains(t)) continue;
        (extrasPresent ? result->entries : result->extras)->push_back(t);
    }
    return result;
}

std::shared_ptr<SRCRevision> GameUtility::MakeRevision(const SRCMain& patch, bool ext) {
    auto revision = std::make_shared<SRCRevision>();
    // The version is copied into a new object, so later changes to the patch's version do not
    // reach the revision. A null version becomes a default one.
    revision->version = ::Version(patch.version ? *patch.version : ::Version());
    for (const auto& e : List(ext ? patch.extras : patch.entries))
        revision->entries.push_back({e.RelativeName, e.Size, e.MD5, e.crc, 0, e.sha256});
    return revision;
}

// Brings an unfinished revision in line with a newer patch, in place. Both duplicate checks throw
// before the first change, so a rejected call leaves the revision as it was.
void GameUtility::CombineRevision(const SRCMain& current, SRCRevision& revision, const SRCMain& patch, bool ext) {
    const auto& patchList = List(ext ? patch.extras : patch.entries);
    std::unordered_map<std::string_view, const SRCEntry*> patchByName;
    patchByName.reserve(patchList.size());
    for (const auto& e : patchList)
        if (!patchByName.emplace(e.RelativeName, &e).second)
            throw std::invalid_argument("patch lists " + e.RelativeName + " twice");
    // This set owns its strings, unlike the maps keyed by views: the last loop appends to
    // `revision.entries`, and a reallocation there would leave views of item names dangling.
    std::unordered_set<std::string> itemNames;
    itemNames.reserve(revision.entries.size());
    for (const auto& item : revision.entries)
        if (!itemNames.insert(item.Name).second) throw std::invalid_argument("revision lists " + item.Name + " twice");
    auto indexByName = [](const std::vector<SRCEntry>& list) {
        std::unordered_map<std::string_view, const SRCEntry*> byName;
        byName.reserve(list.size());
        for (const auto& e : list) byName.emplace(e.RelativeName, &e);  // first occurrence wins
        return byName;
    };
    auto localEntries = indexByName(List(current.entries));
    auto localExtras = indexByName(List(current.extras));

    revision.version = ::Version(patch.version ? *patch.version : ::Version());
    for (auto& item : revision.entries) {
        auto p = patchByName.find(item.Name);
        if (p != patchByName.end()) {
            // An unchanged checksum keeps the item's progress. An item that is over with crc 7
            // stays over if the patch also says 7; if the patch says 9, it is pending again and
            // `overCount` falls by one.
            if (p->second->crc != item.Crc) Rearm(revision, item, *p->second);
            else if (item.sha256.empty()) item.sha256 = p->second->sha256;
            continue;
        }
        // The newer patch no longer needs this file: bring back the version the local
        // manifest describes, in case the abandoned revision already replaced it.
        if (auto l = localEntries.find(item.Name); l != localEntries.end()) Rearm(revision, item, *l->second);
        // This runs after the lookup in the entries, so the extras' description stands when both
        // lists have the name. An item found in neither list is left untouched.
        if (auto l = localExtras.find(item.Name); l != localExtras.end()) Rearm(revision, item, *l->second);
    }
    // New files are appended as pending, so `overCount` needs no change.
    for (const auto& e : patchList)
        if (!itemNames.count(e.RelativeName)) revision.entries.push_back({e.RelativeName, e.Size, e.MD5, e.crc, 0, e.sha256});
}

// Fills in missing digests only and never replaces one. Entries are indexed before extras, so for
// a repeated name the first entry that has a digest is used.
void AttachDigests(SRCRevision& revision, const SRCMain& manifest) {
    std::unordered_map<std::string_view, const SRCEntry*> byName;
    for (const auto* list : {manifest.entries.get(), manifest.extras.get()}) {
        if (!list) continue;
        for (const auto& e : *list)
            if (!e.sha256.empty()) byName.emplace(e.RelativeName, &e);
    }
    if (byName.empty()) return;
    for (auto& item : revision.entries) {
        if (!item.sha256.empty()) continue;
        auto it = byName.find(item.Name);
        if (it == byName.end()) continue;
        const SRCEntry& e = *it->second;
        // Size, MD5 and crc must all agree, because the digest of another version of the file
        // would make the right download fail its check.
        if (e.Size == item.Size && e.MD5 == item.MD5 && e.crc == item.Crc) item.sha256 = e.sha256;
    }
}

// Adds up the pending items only. The sum is kept in 64 bits because three files of 1,000,000,000
// bytes already exceed an `int32_t`; it is narrowed once, at the end.
int32_t GameUtility::MakeSize(const SRCRevision& revision) {
    int64_t sum = 0;
    for (const auto& i : revision.entries)
        if (i.Over == 0 && i.Size > 0) sum += i.Size;
    return detail::Clamp32(sum);
}

int32_t GameUtility::MakeAllSize(const SRCRevision& revision) {
    int64_t sum = 0;
    for (const auto& i : revision.entries)
        if (i.Size > 0) sum += i.Size;
    return detail::Clamp32(sum);
}

std::shared_ptr<SRCMain> GameUtility::CopySRCMain(const SRCMain& target) { return std::make_shared<SRCMain>(target); }

// Starts at KB, so 512 bytes give 0.5 KB. 1,572,864 bytes give 1536 KB, which is not below 1024
// and becomes 1.5 MB. GB is the last step, however large the count.
std::string GameUtility::B2Unit(int64_t count) {
    float x = static_cast<float>(count) / 1024.0f;
    const char* unit = " KB";
    if (!(x < 1024.0f)) {
        x /= 1024.0f;
        unit = " MB";
        if (!(x < 1024.0f)) {
            x /= 1024.0f;
            unit = " GB";
        }
    }
    return engine::Text::FormatGeneral(x) + unit;
}

}  // namespace Marrowby
