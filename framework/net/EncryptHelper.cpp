#include "framework/net/EncryptHelper.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/boot/Crc32Helper.h"

namespace Marrowby::Net {

namespace {
struct MaskState {
    int64_t key = 0;
    EncryptHelper::KeyBytes keyBytes{};
    uint64_t generation = 0;
    std::string strKeyPrefix;
    std::vector<uint8_t> rgbIV;
    bool missingIvNamed = false;  // the missing IV is named once, at the first DES call
};

MaskState& S() {
    static MaskState state;
    static bool hooked = [] {
        // The server key belongs to a run of the engine; a fresh engine starts unmasked.
        engine::Engine::AddResetHook([] {
            S().key = 0;
            S().keyBytes = {};
            S().missingIvNamed = false;
        });
        return true;
    }();
    (void)hooked;
    return state;
}

// DES is a legacy algorithm in OpenSSL 3: it lives in the "legacy" provider. A library context
// of our own loads it beside "default", so the rest of the process keeps OpenSSL's defaults.
struct DesCipher {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* cipher = nullptr;
    DesCipher() {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        OSSL_PROVIDER_load(ctx, "default");
        OSSL_PROVIDER_load(ctx, "legacy");
        cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
    }
};

const EVP_CIPHER* Des() {
    static DesCipher des;
    return des.cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

ByteArray RunDes(bool encrypt, const uint8_t* data, size_t size, const std::vector<uint8_t>& key) {
    const EVP_CIPHER* cipher = Des();
    const auto& iv = S().rgbIV;
    if (iv.size() != 8 && !S().missingIvNamed) {
        // Named where it matters: a game that never uses DES needs no IV.
        S().missingIvNamed = true;
        engine::Log::Warning("DES: rgbIV is not set in builder.json, the DES functions give none");
    }
    if (!cipher || key.size() != 8 || iv.size() != 8 || size > (1u << 30)) return nullptr;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        return nullptr;
    auto out = std::make_shared<std::vector<uint8_t>>(size + 8);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out->data(), &n, data, static_cast<int>(size)) != 1) return nullptr;
    if (EVP_CipherFinal_ex(ctx.get(), out->data() + n, &tail) != 1) return nullptr;
    out->resize(static_cast<size_t>(n + tail));
    return out;
}
}  // namespace

void EncryptHelper::SetStrKeyPrefix(std::string prefix) { S().strKeyPrefix = std::move(prefix); }
bool EncryptHelper::UsesMasking() { return !S().strKeyPrefix.empty(); }
void EncryptHelper::SetRgbIV(std::vector<uint8_t> iv) { S().rgbIV = std::move(iv); }

EncryptHelper::KeyBytes EncryptHelper::DeriveKeyBytes(int64_t key, std::string_view prefix) {
    std::string digits = std::to_string(key);
    std::u16string text;
    text.reserve(digits.size() + prefix.size());
    for (char c : digits) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    for (char c : prefix) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    uint32_t crc = Crc32Helper::GetCRC32(std::u16string_view(text));
    return {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
}

void EncryptHelper::SetKey(int64_t rand_key) {
    MaskState& s = S();
    s.key = rand_key;
    s.keyBytes = DeriveKeyBytes(rand_key, s.strKeyPrefix);
    if (rand_key != 0) ++s.generation;
}

bool EncryptHelper::NeedEncodeMsg() { return S().key != 0; }
uint64_t EncryptHelper::KeyGeneration() { return S().generation; }

namespace {
// dst = src XOR the key repeated, over the complete 4-byte groups; a shorter tail is copied as it is.
// dst may equal src. Written over 32-byte blocks so the compiler emits wide vector operations; the
// AVX2 copy is chosen at run time where the processor has it (the default build targets plain x86-64).
template <int Width>
inline void MaskCopyBlocks(uint8_t* dst, const uint8_t* src, size_t length, uint32_t k32) {
    typedef uint32_t Block __attribute__((vector_size(32)));
    size_t full = length & ~size_t(3);
    Block kb;
    for (int i = 0; i < 8; ++i) kb[i] = k32;
    size_t i = 0;
    for (; i + 32 <= full; i += 32) {
        Block w;
        std::memcpy(&w, src + i, 32);
        w ^= kb;
        std::memcpy(dst + i, &w, 32);
    }
    for (; i < full; i += 4) {
        uint32_t w;
        std::memcpy(&w, src + i, 4);
        w ^= k32;
        std::memcpy(dst + i, &w, 4);
    }
    if (dst != src && full < length) std::memcpy(dst + full, src + full, length - full);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void MaskWordsAvx2(uint8_t* dst, const uint8_t* src, size_t n, uint32_t k) {
    MaskCopyBlocks<32>(dst, src, n, k);
}
void MaskWordsPlain(uint8_t* dst, const uint8_t* src, size_t n, uint32_t k) { MaskCopyBlocks<16>(dst, src, n, k); }
const bool HAS_AVX2 = __builtin_cpu_supports("avx2");
void MaskWords(uint8_t* dst, const uint8_t* src, size_t n, uint32_t k) {
    HAS_AVX2 ? MaskWordsAvx2(dst, src, n, k) : MaskWordsPlain(dst, src, n, k);
}
#else
void MaskWords(uint8_t* dst, const uint8_t* src, size_t n, uint32_t k) { MaskCopyBlocks<16>(dst, src, n, k); }
#endif

uint32_t KeyWord(const EncryptHelper::KeyBytes& k) {
    uint32_t k32;
    std::memcpy(&k32, k.data(), 4);
    return k32;
}
}  // namespace

void EncryptHelper::Mask(uint8_t* data, size_t length, const KeyBytes& k) { MaskWords(data, data, length, KeyWord(k)); }

void EncryptHelper::MaskCopy(uint8_t* dst, const uint8_t* src, size_t length, const KeyBytes& k) {
    MaskWords(dst, src, length, KeyWord(k));
}

bool EncryptHelper::MaskInto(std::vector<uint8_t>& dst, const uint8_t* src, size_t length) {
    if (!NeedEncodeMsg()) return false;
    // Copied in by the range assignment, then masked in place while the bytes are still in the
    // cache: a resize would first fill the whole body with zeros only to overwrite them.
    dst.assign(src, src + length);
    MaskCopy(dst.data(), dst.data(), length, S().keyBytes);
    return true;
}

void EncryptHelper::EncodeMsgContent(uint8_t* data, size_t length) { Mask(data, length, S().keyBytes); }
void EncryptHelper::EncodeMsgContent(std::vector<uint8_t>& msg) { Mask(msg.data(), msg.size(), S().keyBytes); }

ByteArray EncryptHelper::EncryptDES(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& rgbKey) {
    return RunDes(true, buffer.data(), buffer.size(), rgbKey);
}

ByteArray EncryptHelper::DecryptDES(const std::vector<uint8_t>& buffer, const std::vector<uint8_t>& rgbKey) {
    return DecryptDES(buffer, 0, static_cast<int>(buffer.size()), rgbKey);
}

ByteArray EncryptHelper::DecryptDES(const std::vector<uint8_t>& buffer, int start, int length,
                                    const std::vector<uint8_t>& rgbKey) {
    if (start < 0 || length < 0 || static_cast<size_t>(start) > buffer.size() ||
        buffer.size() - static_cast<size_t>(start) < static_cast<size_t>(length))
        return nullptr;
    return RunDes(false, buffer.data() + start, static_cast<size_t>(length), rgbKey);
}

}  // namespace Marrowby::Net
