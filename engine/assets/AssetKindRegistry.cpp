/*
 * Keeps the table of asset kinds in one process-wide map ordered by kind number and guarded by a
 * mutex. Lookups and Register go through Kinds(), which puts the engine's own kinds in first,
 * exactly once; Insert alone decides whether an entry is accepted. The name, parse and stored-kind
 * functions at the end are answered from the same table, so a newly registered kind is known to
 * them at once.
 */
#include "engine/assets/AssetKindRegistry.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Entries are never deleted, so the pointers handed out stay valid: a reserved entry that a full
// one replaces is kept aside. Workers read the table (bundle reads and decodes) while the main
// thread may still register, hence the lock.
struct Table {
    std::mutex mutex;
    std::map<uint32_t, std::unique_ptr<AssetKindInfo>> byKind;
    std::vector<std::unique_ptr<AssetKindInfo>> replaced;
};

Table& RawTable() {
    static Table table;
    return table;
}

// Works on RawTable() because it also runs inside the call_once of Kinds(); calling Kinds() from
// here would wait on itself.
bool Insert(AssetKindInfo info) {
    auto& t = RawTable();
    std::lock_guard lock(t.mutex);
    auto id = static_cast<uint32_t>(info.kind);
    std::string refusal;
    if (info.kind == AssetKind::Any || info.name.empty() || info.name == "Any" || info.name == "Unknown")
        refusal = "needs a kind number above 0 and a name";
    for (auto& [otherId, other] : t.byKind) {
        bool sameId = otherId == id, sameName = other->name == info.name;
        if (!sameId && !sameName) continue;
        // A reserved entry is one without decode. Only a match on both number and name may fill
        // it; sharing just one of the two is a clash.
        bool fillsReserved = sameId && sameName && !other->decode;
        if (!fillsReserved) refusal = "kind " + std::to_string(otherId) + " " + other->name + " is already registered";
    }
    if (!refusal.empty()) {
        Log::Error("asset kind " + std::to_string(id) + " " + info.name + " not registered: " + refusal);
        return false;
    }
    // The slot is created only after the refusal check, since operator[] inserts a null entry that
    // the loops over byKind would dereference.
    auto& slot = t.byKind[id];
    if (slot) t.replaced.push_back(std::move(slot));
    slot = std::make_unique<AssetKindInfo>(std::move(info));
    return true;
}

Table& Kinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (auto& info : EngineAssetKinds()) Insert(std::move(info));
    });
    return RawTable();
}

// Returns the match with the lowest kind number, as the map is ordered. The predicate runs with
// the mutex held, so it must not call back into AssetKinds: the mutex is not recursive.
template <class Pred>
const AssetKindInfo* FindIf(Pred pred) {
    auto& t = Kinds();
    std::lock_guard lock(t.mutex);
    for (auto& [id, info] : t.byKind)
        if (pred(*info)) return info.get();
    return nullptr;
}
}  // namespace

namespace AssetKinds {

bool Register(AssetKindInfo info) {
    Kinds();  // the engine's kinds first, so a clash is reported against them
    return Insert(std::move(info));
}

const AssetKindInfo* Find(AssetKind kind) {
    auto& t = Kinds();
    std::lock_guard lock(t.mutex);
    auto it = t.byKind.find(static_cast<uint32_t>(kind));
    return it == t.byKind.end() ? nullptr : it->second.get();
}

const AssetKindInfo* FindByName(std::string_view name) {
    return FindIf([&](const AssetKindInfo& k) { return k.name == name; });
}

const AssetKindInfo* FindByExtension(std::string_view extension) {
    return FindIf([&](const AssetKindInfo& k) {
        for (auto& e : k.extensions)
            if (e == extension) return true;
        return false;
    });
}

const AssetKindInfo* FindByFolderExtension(std::string_view extension) {
    return FindIf([&](const AssetKindInfo& k) { return !k.folderExtension.empty() && k.folderExtension == extension; });
}

std::vector<const AssetKindInfo*> All() {
    auto& t = Kinds();
    std::lock_guard lock(t.mutex);
    std::vector<const AssetKindInfo*> out;
    for (auto& [id, info] : t.byKind) out.push_back(info.get());
    return out;
}

}  // namespace AssetKinds

std::string AssetKindName(AssetKind kind) {
    if (kind == AssetKind::Any) return "Any";
    const AssetKindInfo* info = AssetKinds::Find(kind);
    return info ? info->name : "Unknown";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    if (name == "Any") return AssetKind::Any;
    const AssetKindInfo* info = AssetKinds::FindByName(name);
    return info ? std::optional(info->kind) : std::nullopt;
}

// Zero is Any, the filter. A reserved kind passes here, because being registered is enough.
bool IsStoredKind(uint32_t value) { return value != 0 && AssetKinds::Find(static_cast<AssetKind>(value)) != nullptr; }

}  // namespace engine
