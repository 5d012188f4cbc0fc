#pragma once
// The bundle archive format (docs/content.md, "Bundle files"): one file per bundle, all
// numbers little-endian.
//
//   header (40 bytes)   magic "MRWBNDL1", u32 format version (1), u32 entry count,
//                       u32 bundle-name length, u32 reserved (0), u64 table size, u64 data size
//   bundle name         UTF-8
//   table of contents   per entry: u32 kind, u32 name length, u64 offset, u64 size, name (UTF-8);
//                       offsets are relative to the start of the data region
//   data region         the payloads
//
// A bundle may start at a byte offset of its file (protected shipped copies carry a text
// header in front); every position above is relative to that offset.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace engine {

inline constexpr char BUNDLE_MAGIC[8] = {'M', 'R', 'W', 'B', 'N', 'D', 'L', '1'};
inline constexpr uint32_t BUNDLE_FORMAT_VERSION = 1;
inline constexpr size_t BUNDLE_HEADER_SIZE = 40;
inline constexpr size_t BUNDLE_TOC_ENTRY_FIXED = 24;
inline constexpr uint32_t BUNDLE_MAX_NAME = 4096;

// Builds a bundle in memory. Entries are written sorted by name, then kind, so the same input
// always gives the same bytes.
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName) : name_(std::move(bundleName)) {}
    void Add(std::string assetName, AssetKind kind, std::vector<uint8_t> payload);
    void Add(std::string assetName, AssetKind kind, std::string_view payload);
    size_t Count() const { return entries_.size(); }
    // False (with `error`) for duplicate entries or names that are too long.
    bool Write(std::vector<uint8_t>& out, std::string* error = nullptr) const;

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::vector<uint8_t> payload;
    };
    std::string name_;
    std::vector<Entry> entries_;
};

// A read-only, memory-mapped bundle with its table of contents and name index. Immutable after
// Open, so worker threads may read payloads while the archive is alive.
class BundleArchive {
public:
    struct Entry {
        std::string name;
        AssetKind kind;
        uint64_t offset;  // absolute position in the mapped file
        uint64_t size;
        int32_t nextSameName;  // next entry with the same name, or -1
    };

    // Maps `path` and reads the bundle starting at byte `offset`. None (with `error`) when the
    // file cannot be read or is not a well-formed bundle.
    static std::shared_ptr<BundleArchive> Open(const std::string& path, uint64_t offset, std::string& error);
    // Reads a bundle held in memory (tests, tools).
    static std::shared_ptr<BundleArchive> FromBytes(std::vector<uint8_t> bytes, uint64_t offset, std::string& error);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Index of the entry named `name` whose kind matches `kind`, or -1. A hash lookup.
    int32_t Find(std::string_view name, AssetKind kind) const;
    std::span<const uint8_t> Payload(const Entry& entry) const { return {data_ + entry.offset, entry.size}; }

private:
    BundleArchive() = default;
    bool Parse(uint64_t offset, std::string& error);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string name_;
    std::string path_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void* mapping_ = nullptr;  // mmap'ed file, or null for FromBytes
    std::vector<uint8_t> owned_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> index_;  // name -> first entry
};

}  // namespace engine
