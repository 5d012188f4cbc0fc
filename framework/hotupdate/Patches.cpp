/*
 * Makes and applies binary patches as zstd frames that use the old file as their prefix, and
 * converts an entry's patch members to and from JSON. Make and Apply must see the same old bytes,
 * and both take their window from WindowLogFor, so a change to that function affects both sides.
 * Make and Apply report failure by returning false with a text, whereas ReadMembers throws.
 * Nothing is shared between calls: each compression or decompression creates its own zstd context.
 */
#include "framework/hotupdate/Patches.h"

// Frame headers are read with the advanced part of the API.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/hotupdate/SRCMain.h"

namespace Marrowby::Patches {

namespace {
// Lets unique_ptr release the context through zstd's own function on each early return.
struct CCtxFree {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
struct DCtxFree {
    void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// Upper-case digits are refused because digests are compared as plain text elsewhere.
bool IsHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string RelativePath(const std::string& from, const std::string& name) {
    return "patches/" + from.substr(0, 16) + "/" + name + ".zpatch";
}

// Smallest power of two that holds both files, from 2^10 up to the cap. Two files of 3 MB total
// 6,291,456 bytes: 2^22 (4,194,304) is too small, so the result is 23.
int WindowLogFor(size_t oldSize, size_t newSize) {
    const uint64_t total = static_cast<uint64_t>(oldSize) + newSize;
    int log = 10;
    while (log < MAX_WINDOW_LOG && (uint64_t{1} << log) < total) ++log;
    return log;
}

bool Make(const std::vector<uint8_t>& oldBytes, const std::vector<uint8_t>& newBytes, std::vector<uint8_t>& patch,
          std::string& error, int level) {
    patch.clear();
    // WindowLogFor stops at the cap, so beyond it the window would no longer reach back over the
    // whole old file. A total of exactly 2^31 still passes.
    if (static_cast<uint64_t>(oldBytes.size()) + newBytes.size() > (uint64_t{1} << MAX_WINDOW_LOG)) {
        error = "files too large for one patch window";
        return false;
    }
    std::unique_ptr<ZSTD_CCtx, CCtxFree> cctx(ZSTD_createCCtx());
    if (!cctx) {
        error = "out of memory";
        return false;
    }
    const int windowLog = WindowLogFor(oldBytes.size(), newBytes.size());
    ZSTD_CCtx* c = cctx.get();
    // The content size flag is required by Apply, which refuses a frame that does not state its
    // size. The checksum lets the decoder notice damaged output, and zero workers keeps
    // compression on the calling thread.
    for (auto [param, value] : {std::pair{ZSTD_c_compressionLevel, level}, {ZSTD_c_windowLog, windowLog},
                                {ZSTD_c_enableLongDistanceMatching, 1}, {ZSTD_c_checksumFlag, 1},
                                {ZSTD_c_contentSizeFlag, 1}, {ZSTD_c_nbWorkers, 0}}) {
        size_t r = ZSTD_CCtx_setParameter(c, param, value);
        if (ZSTD_isError(r)) {
            error = ZSTD_getErrorName(r);
            return false;
        }
    }
    // The prefix is referenced, not copied, and holds for the next frame only, so `oldBytes` must
    // stay unchanged until ZSTD_compress2 returns.
    size_t r = ZSTD_CCtx_refPrefix(c, oldBytes.data(), oldBytes.size());
    if (ZSTD_isError(r)) {
        error = ZSTD_getErrorName(r);
        return false;
    }
    // Room for zstd's worst case, so incompressible input still fits; cut down to the real length
    // afterwards.
    patch.resize(ZSTD_compressBound(newBytes.size()));
    r = ZSTD_compress2(c, patch.data(), patch.size(), newBytes.data(), newBytes.size());
    if (ZSTD_isError(r)) {
        patch.clear();
        error = ZSTD_getErrorName(r);
        return false;
    }
    patch.resize(r);
    return true;
}

bool Apply(const uint8_t* base, size_t baseSize, const uint8_t* patch, size_t patchSize, size_t resultSize,
           std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // Common exit for failures: drops partial output, so a caller never sees half a file.
    auto fail = [&](std::string why) {
        out.clear();
        out.shrink_to_fit();
        error = std::move(why);
        return false;
    };
    // The frame must be one whole frame stating exactly the expected size, with a window no
    // larger than base and result together: checked on the header, before any allocation.
    ZSTD_frameHeader header{};
    size_t r = ZSTD_getFrameHeader(&header, patch, patchSize);
    if (ZSTD_isError(r)) return fail(std::string("not a patch: ") + ZSTD_getErrorName(r));
    // A result above zero is the number of bytes zstd would need to read the header, so the input
    // ended too early.
    if (r != 0) return fail("not a patch: truncated header");
    if (header.frameType != ZSTD_frame) return fail("not a patch: skippable frame");
    // A frame without a stated size is refused here too, since zstd reports it as a special value
    // at the top of the 64-bit range.
    if (header.frameContentSize != resultSize) return fail("patch states another result size");
    const int windowLogMax = WindowLogFor(baseSize, resultSize);
    // Make chose its window with the same function, so its own patches pass. With base and result
    // of 3 MB each, anything above 8,388,608 bytes is refused.
    if (header.windowSize > (uint64_t{1} << windowLogMax)) return fail("patch claims too large a window");
    size_t frameSize = ZSTD_findFrameCompressedSize(patch, patchSize);
    if (ZSTD_isError(frameSize)) return fail(std::string("corrupt patch: ") + ZSTD_getErrorName(frameSize));
    // The decoder would stop at the end of the first frame, so trailing bytes are caught by
    // comparing lengths.
    if (frameSize != patchSize) return fail("corrupt patch: bytes after the frame");

    std::unique_ptr<ZSTD_DCtx, DCtxFree> dctx(ZSTD_createDCtx());
    if (!dctx) return fail("out of memory");
    // zstd's streaming decoder refuses windows above 2^27 by default, so large files need the
    // limit raised; for small ones this lowers it.
    r = ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, windowLogMax);
    // As in Make, the bytes are only referenced: `base` must stay valid until decoding ends.
    if (!ZSTD_isError(r)) r = ZSTD_DCtx_refPrefix(dctx.get(), base, baseSize);
    if (ZSTD_isError(r)) return fail(ZSTD_getErrorName(r));
    try {
        out.resize(resultSize);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    // One-shot into a buffer of the stated size: the decoder never writes past it and needs no
    // window buffer of its own.
    ZSTD_inBuffer in{patch, patchSize, 0};
    ZSTD_outBuffer o{out.data(), out.size(), 0};
    r = ZSTD_decompressStream(dctx.get(), &o, &in);
    if (ZSTD_isError(r)) return fail(std::string("corrupt patch: ") + ZSTD_getErrorName(r));
    // Zero means the frame was fully decoded and flushed. The two positions confirm that the
    // output was filled and the whole input used.
    if (r != 0 || o.pos != resultSize || in.pos != patchSize) return fail("corrupt patch: truncated");
    return true;
}

// Unset members are left out, so an entry without patch data adds nothing to the JSON. ReadMembers
// accepts their absence.
void WriteMembers(const SRCEntry& entry, nlohmann::ordered_json& out) {
    if (!entry.patches.empty()) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& p : entry.patches) list.push_back({{"from", p.from}, {"size", p.size}, {"sha256", p.sha256}});
        out["patches"] = std::move(list);
    }
    if (entry.usize != 0) out["usize"] = entry.usize;
    if (!entry.usha256.empty()) out["usha256"] = entry.usha256;
}

// An absent or null member counts as not set. A throw can come after some members were already
// stored, so the caller must not use `entry` then.
void ReadMembers(const nlohmann::json& in, SRCEntry& entry) {
    if (auto it = in.find("usize"); it != in.end() && !it->is_null()) {
        // Range is tested as 64-bit before narrowing: 2147483647 passes, 2147483648 throws instead
        // of wrapping to a negative size.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > INT32_MAX)
            throw std::runtime_error("usize is not a size");
        entry.usize = static_cast<int32_t>(it->get<int64_t>());
    }
    if (auto it = in.find("usha256"); it != in.end() && !it->is_null()) {
        if (!it->is_string() || !IsHex64(it->get<std::string>())) throw std::runtime_error("usha256 is not a digest");
        entry.usha256 = it->get<std::string>();
    }
    auto it = in.find("patches");
    if (it == in.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error("patches is not an array");
    // Tested before the loop, so an oversized list is refused without parsing its members; 64
    // pass, 65 throw.
    if (it->size() > MAX_PER_ENTRY) throw std::runtime_error("patches has too many members");
    for (const auto& p : *it) {
        if (!p.is_object()) throw std::runtime_error("patches holds a non-object");
        SRCPatch patch;
        auto from = p.find("from");
        auto size = p.find("size");
        auto sha = p.find("sha256");
        // The three members are mandatory, unlike the ones above: null or a wrong type rejects the
        // whole manifest entry instead of skipping one patch.
        if (from == p.end() || !from->is_string() || !IsHex64(from->get<std::string>()))
            throw std::runtime_error("patch has no from digest");
        if (size == p.end() || !size->is_number_integer() || size->get<int64_t>() < 0 || size->get<int64_t>() > INT32_MAX)
            throw std::runtime_error("patch has no size");
        if (sha == p.end() || !sha->is_string() || !IsHex64(sha->get<std::string>()))
            throw std::runtime_error("patch has no sha256");
        patch.from = from->get<std::string>();
        patch.size = static_cast<int32_t>(size->get<int64_t>());
        patch.sha256 = sha->get<std::string>();
        entry.patches.push_back(std::move(patch));
    }
}

}  // namespace Marrowby::Patches
