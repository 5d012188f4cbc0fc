#pragma once
// Revision manifests: what a content copy holds ("src.json") and what an update in progress
// still has to fetch ("revision.json", "extrevision.json").
//
// Stored form: one JSON object per record, members in the order of the fields below, no white
// space, CRCs as unsigned numbers. Reading keeps the created values for missing members and
// ignores unknown ones; a member of the wrong type makes the file malformed (an exception).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/boot/Version.h"
#include "framework/hotupdate/Patches.h"

namespace Marrowby {

struct PatchPlan;

struct SRCEntry {
    SRCEntry() = default;
    SRCEntry(std::string relativeName, int32_t size, std::string md5, uint32_t crc_, std::string sha256_ = {})
        : RelativeName(std::move(relativeName)), Size(size), MD5(std::move(md5)), crc(crc_), sha256(std::move(sha256_)) {}

    std::string RelativeName;
    int32_t Size = 0;
    std::string MD5;
    uint32_t crc = 0;
    // SHA-256 (lower-case hex) of the file as served, written by signing content tools. Stored
    // as the member "sha256" only when not empty, so unsigned manifests keep their exact form.
    std::string sha256;
    // Patches to this file from earlier revisions, with the size and SHA-256 of the file
    // uncompressed that verify a patched result (Patches.h). Stored only when set.
    std::vector<SRCPatch> patches;
    int32_t usize = 0;
    std::string usha256;

    // The same file: equal names, sizes and MD5 texts (the CRC takes no part).
    bool SameFile(const SRCEntry& other) const {
        return RelativeName == other.RelativeName && Size == other.Size && MD5 == other.MD5;
    }
};

struct SRCMain {
    std::chrono::system_clock::time_point date = std::chrono::system_clock::now();  // never stored
    int32_t assetType = -2;
    std::shared_ptr<::Version> version = std::make_shared<::Version>();
    std::string description;
    std::string tag;
    std::shared_ptr<std::vector<SRCEntry>> entries = std::make_shared<std::vector<SRCEntry>>();
    std::shared_ptr<std::vector<SRCEntry>> extras = std::make_shared<std::vector<SRCEntry>>();

    // Stored form and its reader (throws std::exception on malformed text). `hasVersion`, when
    // given, tells whether the text had a "version" member (else the version is 0.0.0.0).
    std::string ToJson() const;
    static SRCMain FromJson(const std::string& text, bool* hasVersion = nullptr);
};

struct SRCRevision {
    struct Item {
        Item() = default;
        Item(std::string name, int32_t size, std::string md5, uint32_t crc, int32_t over, std::string sha256_ = {})
            : Name(std::move(name)), Size(size), MD5(std::move(md5)), Crc(crc), Over(over), sha256(std::move(sha256_)) {}

        std::string Name;
        int32_t Size = 0;
        std::string MD5;
        uint32_t Crc = 0;
        int32_t Over = 0;
        // SHA-256 of the file as served, from the manifest entry the item was made from. Kept in
        // memory only (the stored form has no such member): a revision read back from disk gets
        // it again from the check's manifests (AttachDigests).
        std::string sha256;
        // Set by a download run when the item is fetched as a patch (PatchPlanner.h); in memory only.
        std::shared_ptr<const PatchPlan> patch;
    };

    ::Version version;
    int32_t overCount = 0;
    std::vector<Item> entries;

    // Marks the item downloaded and counts it (again, when it already was).
    void DownloadOver(Item& item);
    bool AllDownloadOver() const { return overCount == static_cast<int64_t>(entries.size()); }

    std::string ToJson() const;
    static SRCRevision FromJson(const std::string& text);
};

// Gives every item of `revision` without a digest the one of the entry of `manifest` (entries or
// extras) with the same name, size, MD5 and CRC, when that entry has one.
void AttachDigests(SRCRevision& revision, const SRCMain& manifest);

// A package descriptor record; stored and copied, never interpreted.
struct PKG {
    int32_t type = 0;
    std::string name;
    std::string TDID;
    std::string host;
    int32_t channel = 0;

    std::string ToJson() const;
    static PKG FromJson(const std::string& text);
};

}  // namespace Marrowby
