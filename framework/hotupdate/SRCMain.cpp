#include "framework/hotupdate/SRCMain.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/BoundedJson.h"

namespace Marrowby {

namespace {
using ordered = nlohmann::ordered_json;

// An indent of -1 puts everything on one line. With the replace handler, invalid UTF-8 in a name
// or description becomes U+FFFD; the default handler would throw and no manifest would be written.
std::string Dump(const ordered& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

nlohmann::json ParseObject(const std::string& text) {
    nlohmann::json j = engine::ParseBoundedJsonOrThrow(text);
    if (!j.is_object()) throw std::runtime_error("manifest is not a JSON object");
    return j;
}

// Reads member `name` into `field` when present (null counts as missing). Numbers must fit the
// field: a size or CRC that does not is a malformed manifest, not a silently wrapped value.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) throw std::runtime_error(std::string(name) + " is not an integer");
        // The parser stores non-negative numbers as unsigned and negative ones as signed, so each
        // kind is compared in its own type. A crc of 4294967295 fits uint32_t, a Size of
        // 2147483648 exceeds int32_t and throws, and so does a crc of -1.
        bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                             : (it->get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                                it->get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
        if (!fits) throw std::runtime_error(std::string(name) + " is out of range");
    }
    field = it->get<T>();
}

ordered VersionJson(const ::Version& v) {
    return ordered{{"m_Series", {v.m_Series[0], v.m_Series[1], v.m_Series[2], v.m_Series[3]}}};
}

ordered EntriesJson(const std::vector<SRCEntry>& list) {
    ordered out = ordered::array();
    for (const auto& e : list) {
        ordered entry{{"RelativeName", e.RelativeName}, {"Size", e.Size}, {"MD5", e.MD5}, {"crc", e.crc}};
        if (!e.sha256.empty()) entry["sha256"] = e.sha256;
        Patches::WriteMembers(e, entry);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<SRCEntry> ReadEntries(const nlohmann::json& j, const char* name) {
    std::vector<SRCEntry> out;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return out;
    if (!it->is_array()) throw std::runtime_error(std::string(name) + " is not an array");
    for (const auto& e : *it) {
        if (!e.is_object()) throw std::runtime_error(std::string(name) + " holds a non-object");
        SRCEntry entry;
        Read(e, "RelativeName", entry.RelativeName);
        Read(e, "Size", entry.Size);
        Read(e, "MD5", entry.MD5);
        Read(e, "crc", entry.crc);
        Read(e, "sha256", entry.sha256);
        Patches::ReadMembers(e, entry);
        out.push_back(std::move(entry));
    }
    return out;
}
}  // namespace

std::string SRCMain::ToJson() const {
    ordered j;
    j["assetType"] = assetType;
    // A null version, entries or extras pointer is written as the default version or an empty
    // array, so these members are present in every stored manifest.
    j["version"] = VersionJson(version ? *version : ::Version());
    j["description"] = description;
    j["tag"] = tag;
    j["entries"] = EntriesJson(entries ? *entries : std::vector<SRCEntry>{});
    j["extras"] = EntriesJson(extras ? *extras : std::vector<SRCEntry>{});
    return Dump(j);
}

SRCMain SRCMain::FromJson(const std::string& text, bool* hasVersion) {
    nlohmann::json j = ParseObject(text);
    SRCMain m;
    Read(j, "assetType", m.assetType);
    bool versioned = j.contains("version") && !j["version"].is_null();
    if (versioned) *m.version = j["version"].get<::Version>();
    // Set after the version has been converted; if that throws, the caller's flag keeps its old
    // value.
    if (hasVersion) *hasVersion = versioned;
    Read(j, "description", m.description);
    Read(j, "tag", m.tag);
    *m.entries = ReadEntries(j, "entries");
    *m.extras = ReadEntries(j, "extras");
    return m;
}

// AllDownloadOver compares just overCount with the number of entries, so call this once per item:
// with items A, B and C, calls for A, B and B again also reach 3.
void SRCRevision::DownloadOver(Item& item) {
    item.Over = 1;
    ++overCount;
}

std::string SRCRevision::ToJson() const {
    ordered items = ordered::array();
    for (const auto& i : entries)
        items.push_back(ordered{{"Name", i.Name}, {"Size", i.Size}, {"MD5", i.MD5}, {"Crc", i.Crc}, {"Over", i.Over}});
    ordered j;
    j["version"] = VersionJson(version);
    j["overCount"] = overCount;
    j["entries"] = std::move(items);
    return Dump(j);
}

SRCRevision SRCRevision::FromJson(const std::string& text) {
    nlohmann::json j = ParseObject(text);
    SRCRevision r;
    if (j.contains("version") && !j["version"].is_null()) r.version = j["version"].get<::Version>();
    // Taken as stored, not recounted from the Over values of the items read below.
    Read(j, "overCount", r.overCount);
    auto it = j.find("entries");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw std::runtime_error("entries is not an array");
        for (const auto& e : *it) {
            if (!e.is_object()) throw std::runtime_error("entries holds a non-object");
            Item item;
            Read(e, "Name", item.Name);
            Read(e, "Size", item.Size);
            Read(e, "MD5", item.MD5);
            Read(e, "Crc", item.Crc);
            Read(e, "Over", item.Over);
            r.entries.push_back(std::move(item));
        }
    }
    return r;
}

std::string PKG::ToJson() const {
    ordered j;
    j["type"] = type;
    j["name"] = name;
    j["TDID"] = TDID;
    j["host"] = host;
    j["channel"] = channel;
    return Dump(j);
}

PKG PKG::FromJson(const std::string& text) {
    nlohmann::json j = ParseObject(text);
    PKG p;
    Read(j, "type", p.type);
    Read(j, "name", p.name);
    Read(j, "TDID", p.TDID);
    Read(j, "host", p.host);
    Read(j, "channel", p.channel);
    return p;
}

}  // namespace Marrowby
