/*
 * Guards downloaded content with checks on names, digests and signatures, and holds the two
 * settings those checks depend on. The settings sit in file-level optionals behind one mutex, are
 * replaced whole by the setters and are handed out by value, so a caller keeps its own copy. The
 * checks themselves read no shared state: signature verification takes its key as an argument, so
 * a caller passes in what the key getter returned. Bad input comes back as a reason or false.
 */
#include "framework/boot/ContentSecurity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Hex.h"
#include "engine/net/WebRequest.h"

namespace Marrowby {

namespace {
// Deployment values, installed once at boot (ApplyDeploymentSettings) or by a test.
std::mutex settingsMutex;
std::optional<std::string> publicKey;
std::optional<size_t> inflateLimit;

// A fresh engine (tests) starts unsigned with the default limit.
[[maybe_unused]] const bool resetHooked = [] {
    engine::Engine::AddResetHook([] {
        std::lock_guard lock(settingsMutex);
        publicKey.reset();
        inflateLimit.reset();
    });
    return true;
}();

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

KeyPtr LoadPublicKey(const std::string& text) {
    std::string t = Trim(text);
    if (t.rfind("-----BEGIN", 0) == 0) {
        // The BIO reads straight from the memory of t without copying it, so t must outlive it;
        // being declared earlier, t is destroyed later.
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(t.data(), static_cast<int>(t.size())), BIO_free);
        if (!bio) return nullptr;
        KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        // A PEM block can hold another kind of key, such as RSA, so the type is checked here; the
        // raw form below is built as Ed25519 from the start.
        if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
        return key;
    }
    auto raw = engine::Hex::Decode(t);
    if (!raw || raw->size() != 32) return nullptr;
    return KeyPtr(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()));
}
}  // namespace

std::optional<std::string> ContentSecurity::RefuseName(const std::string& name) {
    if (name.empty()) return "empty name";
    if (name.find('\0') != std::string::npos) return "NUL in name";
    if (name.find('\\') != std::string::npos) return "back-slash in name";
    if (name.front() == '/') return "absolute name";
    if (name.size() >= 2 && name[1] == ':') return "absolute name";
    size_t start = 0;
    // The bound includes name.size() so that a trailing slash is caught: for "a/b/" the last round
    // starts at 4, equal to the size, and finds an empty segment.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string segment = name.substr(start, end - start);
        if (segment.empty()) return "empty segment in name";
        if (segment == "." || segment == "..") return "relative segment in name";
        start = end + 1;
    }
    return std::nullopt;
}

std::string ContentSecurity::UrlEncodePath(const std::string& path) { return engine::PercentEncode(path, true); }

std::string ContentSecurity::ContentUrl(const std::string& host, const std::string& relativeName, const std::string& version) {
    return host + "/" + UrlEncodePath(relativeName) + "?version=" + version;
}

std::string ContentSecurity::Sha256Hex(const uint8_t* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
    return engine::Hex::Encode(digest, length);
}

bool ContentSecurity::VerifySignature(const std::string& publicKey, const std::string& message,
                                      const std::string& signatureHex) {
    KeyPtr key = LoadPublicKey(publicKey);
    auto signature = engine::Hex::Decode(Trim(signatureHex));
    if (!key || !signature || signature->size() != 64) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing; it also needs the
    // one-shot verify call below, with the whole message at once.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a valid signature; OpenSSL may return 0 or a negative value on failure, so a
    // plain truth test would accept errors.
    return EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::string ContentSecurity::PublicKey() {
    std::lock_guard lock(settingsMutex);
    return publicKey ? Trim(*publicKey) : std::string();
}

void ContentSecurity::SetContentPublicKey(std::optional<std::string> key) {
    std::lock_guard lock(settingsMutex);
    publicKey = std::move(key);
}

size_t ContentSecurity::InflateLimit() {
    std::lock_guard lock(settingsMutex);
    // Only a missing setting falls back to the default; an explicit 0 is returned as 0.
    return inflateLimit.value_or(DEFAULT_INFLATE_LIMIT);
}

void ContentSecurity::SetInflateLimit(std::optional<size_t> limit) {
    std::lock_guard lock(settingsMutex);
    inflateLimit = limit;
}

}  // namespace Marrowby
