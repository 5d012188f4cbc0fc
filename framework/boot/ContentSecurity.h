#pragma once
// Checks applied to content that comes from the content server: entry names that become paths
// and addresses, the signature of the server manifest, the digests of served files, and the
// limit on what a served file may inflate to.
//
// Signed content: the content tool signs the exact bytes of the server's "src.json" with an
// Ed25519 key and serves the signature beside it as "src.json.sig" (128 hex digits); every
// manifest entry then carries "sha256", the digest of the file as served. A player with a
// public key configured (setting "contentPublicKey": 64 hex digits of the raw key, or a PEM
// "PUBLIC KEY" block) refuses a manifest whose signature does not verify and any file whose
// digest does not match.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Marrowby {

struct ContentSecurity {
    // Name of the detached signature beside the server manifest.
    static constexpr const char* SIGNATURE_FILE = "src.json.sig";
    // Default of the setting "contentInflateLimit": the most bytes one served file may inflate to.
    static constexpr size_t DEFAULT_INFLATE_LIMIT = 256u * 1024u * 1024u;

    // An entry name is a relative path of plain segments: not empty, not absolute, no empty,
    // "." or ".." segment, no back-slash and no NUL. Returns the reason when it is refused.
    static std::optional<std::string> RefuseName(const std::string& name);
    // Percent-encodes every byte outside the unreserved set of RFC 3986, keeping "/".
    static std::string UrlEncodePath(const std::string& path);
    // The address of a content file on the content server: "{host}/{relativeName}?version=
    // {version}", the name percent-encoded as above.
    static std::string ContentUrl(const std::string& host, const std::string& relativeName, const std::string& version);

    // Lower-case hex SHA-256 of the bytes.
    static std::string Sha256Hex(const uint8_t* data, size_t size);
    static std::string Sha256Hex(const std::vector<uint8_t>& data) { return Sha256Hex(data.data(), data.size()); }
    // True when `signatureHex` (128 hex digits, white space around allowed) is a valid Ed25519
    // signature of `message` under `publicKey` (hex of the raw 32 bytes, or PEM).
    static bool VerifySignature(const std::string& publicKey, const std::string& message, const std::string& signatureHex);

    // The configured public key (the setting "contentPublicKey", installed once at boot by
    // ApplyDeploymentSettings); empty when content is not signed.
    static std::string PublicKey();
    static void SetContentPublicKey(std::optional<std::string> key);
    // The configured inflate limit (the setting "contentInflateLimit", installed at boot), else
    // DEFAULT_INFLATE_LIMIT.
    static size_t InflateLimit();
    static void SetInflateLimit(std::optional<size_t> limit);
};

}  // namespace Marrowby
