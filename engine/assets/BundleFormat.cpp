/*
 * Packs named payloads into one bundle image and reads such an image back by name. BundleWriter
 * collects entries, and Write checks, sorts and lays them out. BundleArchive takes its bytes from
 * a file mapping or an owned vector; both routes go through Parse, which checks sizes against the
 * bytes present while it builds the entry list and name index that Find uses. Payload spans point
 * into the archive's memory, so they must not outlive it.
 */
#include "engine/assets/BundleFormat.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

namespace engine {

namespace {
// Lowest byte first, whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
    // Each byte is widened before its shift, as a plain uint8_t would become a signed int and a
    // high byte shifted by 24 could reach the sign bit. Reading bytewise also lets p be unaligned,
    // which it often is after a name of odd length.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint64_t GetU64(const uint8_t* p) { return static_cast<uint64_t>(GetU32(p)) | static_cast<uint64_t>(GetU32(p + 4)) << 32; }
}  // namespace

void BundleWriter::Add(std::string assetName, AssetKind kind, std::vector<uint8_t> payload) {
    entries_.push_back({std::move(assetName), kind, std::move(payload)});
}

void BundleWriter::Add(std::string assetName, AssetKind kind, std::string_view payload) {
    Add(std::move(assetName), kind, std::vector<uint8_t>(payload.begin(), payload.end()));
}

bool BundleWriter::Write(std::vector<uint8_t>& out, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (name_.size() > BUNDLE_MAX_NAME) return fail("bundle name too long");
    std::vector<const Entry*> order;
    for (auto& e : entries_) order.push_back(&e);
    // Sorting pointers leaves the payloads in place and keeps Write const. It also brings equal
    // name and kind pairs together, so the loop below finds duplicates by looking at one
    // neighbour.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return std::tie(a->name, a->kind) < std::tie(b->name, b->kind);
    });
    uint64_t tocSize = 0;
    uint64_t dataSize = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Entry& e = *order[i];
        if (!IsStoredKind(static_cast<uint32_t>(e.kind))) return fail("entry " + e.name + " has no storable kind");
        if (e.name.empty() || e.name.size() > BUNDLE_MAX_NAME) return fail("bad entry name: " + e.name);
        if (i > 0 && order[i - 1]->name == e.name && order[i - 1]->kind == e.kind)
            return fail("duplicate entry " + e.name + " (" + AssetKindName(e.kind) + ")");
        tocSize += BUNDLE_TOC_ENTRY_FIXED + e.name.size();
        dataSize += e.payload.size();
    }
    // Cleared only once every check has passed, so a failed Write leaves the caller's buffer as it
    // was.
    out.clear();
    out.reserve(BUNDLE_HEADER_SIZE + name_.size() + tocSize + dataSize);
    out.insert(out.end(), BUNDLE_MAGIC, BUNDLE_MAGIC + 8);
    PutU32(out, BUNDLE_FORMAT_VERSION);
    PutU32(out, static_cast<uint32_t>(order.size()));
    PutU32(out, static_cast<uint32_t>(name_.size()));
    PutU32(out, 0);
    PutU64(out, tocSize);
    PutU64(out, dataSize);
    out.insert(out.end(), name_.begin(), name_.end());
    // Offsets count from the start of the data region in sorted order, and the last loop must
    // append payloads in that same order. Payloads of 10 and 5 bytes get offsets 0 and 10.
    uint64_t offset = 0;
    for (const Entry* e : order) {
        PutU32(out, static_cast<uint32_t>(e->kind));
        PutU32(out, static_cast<uint32_t>(e->name.size()));
        PutU64(out, offset);
        PutU64(out, e->payload.size());
        out.insert(out.end(), e->name.begin(), e->name.end());
        offset += e->payload.size();
    }
    for (const Entry* e : order) out.insert(out.end(), e->payload.begin(), e->payload.end());
    return true;
}

std::shared_ptr<BundleArchive> BundleArchive::Open(const std::string& path, uint64_t offset, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a readable file: " + path;
        ::close(fd);
        return nullptr;
    }
    auto archive = std::shared_ptr<BundleArchive>(new BundleArchive());
    archive->path_ = path;
    archive->size_ = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file stays unmapped and Parse reports the missing
    // header.
    if (archive->size_ > 0) {
        void* map = ::mmap(nullptr, archive->size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            error = "cannot map " + path + ": " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        archive->mapping_ = map;
        archive->data_ = static_cast<const uint8_t*>(map);
    }
    ::close(fd);
    // The mapping stays valid after the descriptor is closed. If Parse fails, dropping the shared
    // pointer runs the destructor, which unmaps the file.
    if (!archive->Parse(offset, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return archive;
}

std::shared_ptr<BundleArchive> BundleArchive::FromBytes(std::vector<uint8_t> bytes, uint64_t offset, std::string& error) {
    auto archive = std::shared_ptr<BundleArchive>(new BundleArchive());
    archive->owned_ = std::move(bytes);
    // Taken after the move, so the pointer refers to the archive's own buffer.
    archive->data_ = archive->owned_.data();
    archive->size_ = archive->owned_.size();
    if (!archive->Parse(offset, error)) return nullptr;
    return archive;
}

BundleArchive::~BundleArchive() {
    if (mapping_) ::munmap(mapping_, size_);
}

bool BundleArchive::Parse(uint64_t offset, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    // The offset is compared first because size_ - offset is unsigned and would wrap for an offset
    // past the end.
    if (offset > size_ || size_ - offset < BUNDLE_HEADER_SIZE) return fail("truncated bundle (no header)");
    const uint8_t* h = data_ + offset;
    if (std::memcmp(h, BUNDLE_MAGIC, 8) != 0) return fail("not a bundle (wrong magic)");
    uint32_t version = GetU32(h + 8);
    if (version != BUNDLE_FORMAT_VERSION) return fail("unsupported bundle format version " + std::to_string(version));
    uint32_t count = GetU32(h + 12);
    uint32_t nameLen = GetU32(h + 16);
    uint64_t tocSize = GetU64(h + 24);
    uint64_t dataSize = GetU64(h + 32);
    // Bytes left after the header. Each region is checked against it and then subtracted, which
    // avoids adding untrusted 64-bit sizes that could overflow.
    uint64_t avail = size_ - offset - BUNDLE_HEADER_SIZE;
    if (nameLen > BUNDLE_MAX_NAME || nameLen > avail) return fail("truncated bundle (name)");
    avail -= nameLen;
    if (tocSize > avail) return fail("truncated bundle (table of contents)");
    avail -= tocSize;
    if (dataSize > avail) return fail("truncated bundle (data)");
    // Bounds count before the reserve calls below, so a tiny file cannot ask for a huge
    // allocation: a table of 100 bytes holds at most 100 / 24 = 4 entries.
    if (count > tocSize / BUNDLE_TOC_ENTRY_FIXED) return fail("entry count does not fit the table of contents");
    name_.assign(reinterpret_cast<const char*>(h + BUNDLE_HEADER_SIZE), nameLen);
    const uint8_t* toc = h + BUNDLE_HEADER_SIZE + nameLen;
    // Makes entry offsets absolute within data_. With offset 0, a 4-byte bundle name and a 26-byte
    // table, the data starts at 40 + 4 + 26 = 70.
    const uint64_t dataStart = offset + BUNDLE_HEADER_SIZE + nameLen + tocSize;
    uint64_t pos = 0;
    entries_.reserve(count);
    index_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // pos never exceeds tocSize, because each advance is checked first, so this subtraction
        // cannot wrap.
        if (tocSize - pos < BUNDLE_TOC_ENTRY_FIXED) return fail("truncated table of contents");
        const uint8_t* e = toc + pos;
        uint32_t kind = GetU32(e);
        uint32_t len = GetU32(e + 4);
        uint64_t off = GetU64(e + 8);
        uint64_t size = GetU64(e + 16);
        pos += BUNDLE_TOC_ENTRY_FIXED;
        if (len == 0 || len > BUNDLE_MAX_NAME || len > tocSize - pos) return fail("bad entry name length");
        std::string name(reinterpret_cast<const char*>(toc + pos), len);
        pos += len;
        if (!IsStoredKind(kind)) return fail("entry " + name + " has an unknown kind " + std::to_string(kind));
        // Written as a subtraction because off + size could overflow and pass the test.
        if (off > dataSize || size > dataSize - off) return fail("entry " + name + " lies past the end of the data");
        Entry entry{std::move(name), static_cast<AssetKind>(kind), dataStart + off, size, -1};
        auto [it, inserted] = index_.try_emplace(entry.name, static_cast<int32_t>(i));
        if (!inserted) {
            // Chain entries of the same name; the same name and kind twice is malformed.
            int32_t j = it->second;
            // If entries 3, 4 and 5 share a name, the index keeps 3 and the links run 3 to 4 to 5,
            // ending at -1. The walk reaches the tail and compares every kind on the way.
            for (;;) {
                if (entries_[j].kind == entry.kind) return fail("duplicate entry " + entry.name);
                if (entries_[j].nextSameName < 0) break;
                j = entries_[j].nextSameName;
            }
            entries_[j].nextSameName = static_cast<int32_t>(i);
        }
        entries_.push_back(std::move(entry));
    }
    return true;
}

// With Any, the first entry in table order wins. In a bundle from BundleWriter that is the lowest
// kind number, so a Texture (8) is found before a Sprite (9) of the same name.
int32_t BundleArchive::Find(std::string_view name, AssetKind kind) const {
    auto it = index_.find(name);
    if (it == index_.end()) return -1;
    for (int32_t i = it->second; i >= 0; i = entries_[i].nextSameName)
        if (KindMatches(kind, entries_[i].kind)) return i;
    return -1;
}

}  // namespace engine
