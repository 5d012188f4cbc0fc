/*
 * Computes MD5 through OpenSSL's EVP interface and spells the digest as text. The memory and
 * stream overloads feed a context from NewMd5, then Finish closes it and hands the 16 bytes to
 * Format. A context that could not be set up travels on as null, and Finish turns it into a log
 * line and an empty text.
 */
#include "framework/hotupdate/QENMD5.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Log.h"

namespace Marrowby {

namespace {
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

Ctx NewMd5() {
    Ctx ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
    return ctx;
}

// Writes the 16 digest bytes with the format code; empty on an unknown code.
std::string Format(const unsigned char* digest, std::string_view type) {
    char kind = 'D';
    size_t width = 0;
    if (!type.empty()) {
        kind = type[0];
        if (kind != 'x' && kind != 'X' && kind != 'D' && kind != 'd') {
            engine::Log::Error("QENMD5.From: unknown format code " + std::string(type));
            return {};
        }
        for (size_t i = 1; i < type.size(); ++i) {
            // The limit is tested before the next digit is added, so the width stays at or below
            // 999: "x999" passes, while the fourth digit of "x1000" meets a width of 100 and is
            // refused.
            if (type[i] < '0' || type[i] > '9' || width > 99) {
                engine::Log::Error("QENMD5.From: unknown format code " + std::string(type));
                return {};
            }
            width = width * 10 + static_cast<size_t>(type[i] - '0');
        }
    }
    static const char* lower = "0123456789abcdef";
    static const char* upper = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        unsigned v = digest[i];
        std::string piece;
        if (kind == 'x' || kind == 'X') {
            const char* digits = kind == 'x' ? lower : upper;
            // Takes the low digit first and inserts it in front: 171 gives "b", then "ab". The
            // test comes last so that a zero byte still yields "0".
            do {
                piece.insert(piece.begin(), digits[v & 15]);
                v >>= 4;
            } while (v);
        } else {
            piece = std::to_string(v);
        }
        // The width is a minimum: with "x2" the byte 10 becomes "0a", while 200 under "D2" stays
        // "200".
        if (piece.size() < width) piece.insert(0, width - piece.size(), '0');
        out += piece;
    }
    return out;
}

std::string Finish(Ctx& ctx, std::string_view type) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx || EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1 || len != 16) {
        engine::Log::Error("QENMD5.From: digest failed");
        return {};
    }
    return Format(digest, type);
}
}  // namespace

std::string QENMD5::From(std::span<const uint8_t> datas, std::string_view type) {
    Ctx ctx = NewMd5();
    if (ctx) EVP_DigestUpdate(ctx.get(), datas.data(), datas.size());
    return Finish(ctx, type);
}

std::string QENMD5::From(std::string_view str, std::string_view type) {
    return From(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(str.data()), str.size()), type);
}

std::string QENMD5::From(std::istream& stream, std::string_view type) {
    Ctx ctx = NewMd5();
    char buffer[16384];
    while (ctx && stream) {
        stream.read(buffer, sizeof buffer);
        std::streamsize n = stream.gcount();
        // The last read usually comes up short and fails the stream, yet its bytes count: 20000
        // bytes arrive as 16384 and then 3616.
        if (n > 0) EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(n));
    }
    return Finish(ctx, type);
}

}  // namespace Marrowby
