#pragma once
// marrowby-pack: turns a content folder into bundles, the dependency manifest, an install
// folder and (optionally) a content-server tree. docs/content.md describes the content folder,
// the naming of bundles and every file written.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pack {

struct PackOptions {
    std::string content;   // content folder (Assets/ABResources, Assets/EmmyLua/src, install-only files)
    std::string install;   // install folder to write
    std::string server;    // content-server tree to write, or empty
    std::string version;   // content version "a.b.c.d"
    std::string headInfo;  // protected install folder when not empty
    // Ed25519 private key (PEM) that signs the server manifest; empty: unsigned content. With a
    // key every manifest entry carries "sha256" and the server tree gets "src.json.sig".
    std::string signKey;
    // Content files whose extension no asset kind claims: refused when set, otherwise packed as
    // Text with a warning.
    bool strict = false;
    // Threads that compile assets and write bundles (0: one per core). The output is the same
    // bytes for any number.
    int threads = 0;
    // Earlier published versions (server trees, or folders of them) to make patches from; only
    // with `server`.
    std::vector<std::string> previous;
};

// Writes a new Ed25519 key pair into `dir`: "content-private.pem" (PKCS#8, owner-only) and
// "content-public.pem"; `publicHex` gets the raw public key as the 64 hex digits the player's
// "contentPublicKey" setting takes. False with `error` set on failure.
bool GenerateSigningKey(const std::string& dir, std::string& publicHex, std::string& error);

// Signs `message` with the Ed25519 private key in `keyFile` (PEM): 128 hex digits, as in
// "src.json.sig". False with `error` set on failure.
bool SignManifest(const std::string& keyFile, const std::string& message, std::string& signatureHex, std::string& error);

// Called once per bundle written: (bundles done, bundles in all, bundle name).
using ProgressFn = std::function<void(size_t done, size_t total, const std::string& bundle)>;

struct PackResult {
    // "<file>: <message>" lines; nothing is written when there is any.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> bundles;  // names of the bundles written, sorted
    size_t assets = 0;
};

PackResult Pack(const PackOptions& options, const ProgressFn& progress = {});

// The command line: marrowby-pack CONTENT --install DIR --version a.b.c.d [--server DIR]
// [--head-info TEXT] [--sign-key FILE] [--previous DIR]... [--strict] [--quiet], or
// marrowby-pack --gen-key DIR. Returns the exit code (0 success, 1 bad content, 2 bad usage).
int RunPack(int argc, char** argv, std::ostream& out, std::ostream& err);

// marrowby-pack map new FILE | map save CONFIG.lua FILE | map load FILE: the map workbook's
// commands (argv[0] is "map"). Returns the exit code (0 success, 1 failure, 2 bad usage).
int RunMapCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// The naming rule of the asset loader, as the tool applies it.
std::string AssetNameOf(const std::string& pathBelowAssetRoot);
std::string BundleNameOf(const std::string& assetName, bool combineBundle);

}  // namespace pack
