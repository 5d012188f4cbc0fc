#include "apps/pack/Pack.h"
#include "apps/CommandLineHints.h"
#include "apps/pack/PackPatches.h"
#include "apps/pack/Watch.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Texture.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Compression.h"
#include "engine/core/Files.h"
#include "engine/core/Hex.h"
#include "engine/core/Layers.h"
#include "framework/Startup.h"
#include "framework/boot/Version.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/boot/Crc32Helper.h"
#include "framework/hotupdate/QENMD5.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/luahost/LuaBehaviour.h"

namespace pack {

namespace fs = std::filesystem;
using engine::AssetKind;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

namespace {

// Asset names start with this path and keep its case. Bundle names made from them therefore begin
// with "assets_abresources" and cannot meet the fixed names "code" and "resources".
const char* const kAssetRoot = "Assets/ABResources";
const char* const kLuaRoot = "Assets/EmmyLua/src";
// Copied to the install folder and never put in a bundle. A missing one is only a warning, while
// an unreadable one is an error.
const char* const kInstallFiles[] = {"launcher.png", "logo.png", "loginbg.png", "appID.txt", "builder.json"};
const char* const kExtrasList = "extras.txt";
const char* const kPerAsset = "per-asset";

// The parameter is unsigned char because std::tolower is undefined for negative values, which
// bytes of UTF-8 names would be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Replace(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// One asset found in the content folder.
struct SourceAsset {
    std::string file;  // path relative to the content folder, for messages
    std::string name;  // asset name inside its bundle
    AssetKind kind;    // its kind's compile step may add companion entries of the same name
    std::string bundle;
    Bytes bytes;
    // An asset file's bytes are read when it compiles (so they are held only until they join
    // their bundle); `bytes` holds them when this is empty.
    fs::path source;
    bool extra = false;  // extension content: listed in the manifest's extras, not installed
    std::optional<Bytes> settings;        // the settings file beside it, when its kind has one
    bool folder = false;                  // a folder packed as one asset
    std::vector<engine::PackFile> files;  // a folder asset's files
};

// A folder of extension content named by the content folder's "extras.txt".
struct ExtraFolder {
    std::string folder;     // below Assets/ABResources, "/"-separated, no trailing "/"
    bool perAsset = false;  // one bundle per asset, images too, for on-demand download
};

// The table shared by the gathering and compile stages. byName holds positions and not pointers,
// because `assets` grows while files are gathered. During compilation `assets` must not change,
// since each CompileOutput holds a reference into it.
struct Content {
    std::vector<SourceAsset> assets;
    // (asset name, kind) -> index in `assets`; an asset is listed under its companion kinds too.
    std::map<std::pair<std::string, AssetKind>, size_t> byName;
    std::map<std::string, std::set<std::string>> directDeps;  // bundle -> bundles it uses
};

// Runs work(i) for every i below `count` on `threads` threads (the calling one among them), and
// calls ready(i) on the calling thread for i = 0, 1, ... in that order as soon as work(i) and
// every earlier item are done: the results are taken in one fixed order, whatever the threads.
void ParallelInOrder(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                     const std::function<void(size_t)>& ready) {
    if (threads <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            work(i);
            ready(i);
        }
        return;
    }
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done(count, 0);
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            work(i);
            {
                std::lock_guard lock(mutex);
                done[i] = 1;
            }
            doneChanged.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(run);
    // The calling thread takes items too, and hands over the finished ones in order between them.
    size_t reported = 0;
    auto report = [&](bool wait) {
        std::unique_lock lock(mutex);
        while (reported < count) {
            if (!done[reported]) {
                if (!wait) return;
                doneChanged.wait(lock, [&] { return done[reported] != 0; });
            }
            const size_t i = reported++;
            lock.unlock();
            ready(i);
            lock.lock();
        }
    };
    for (size_t i; (i = next.fetch_add(1)) < count;) {
        work(i);
        {
            std::lock_guard lock(mutex);
            done[i] = 1;
        }
        report(false);
    }
    report(true);
    for (auto& t : pool) t.join();
}

unsigned ThreadsFor(int requested) {
    if (requested > 0) return static_cast<unsigned>(requested);
    return std::max(1u, std::thread::hardware_concurrency());
}

// The reason for a failure is dropped; callers add their own message naming the file.
bool ReadBytes(const fs::path& path, Bytes& out) {
    std::string why;
    return engine::ReadWholeFile(path.string(), out, why);
}

// Regular files below `root`, sorted, hidden files (".name") skipped.
std::vector<fs::path> FilesBelow(const fs::path& root) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder counts as empty, so content without Lua modules or without assets can still
    // be packed.
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().starts_with(".")) {
            // Skipping the entry alone would still descend into a hidden folder, so recursion into
            // it is turned off too.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(it->path());
    }
    // Directory order is unspecified. Sorting gives the same bundle contents on each run, and
    // settles which of two clashing files is named as the second.
    std::sort(out.begin(), out.end());
    return out;
}


// Writes atomically (a file is never left half written); a failure joins `errors`.
bool WriteAtomic(const fs::path& path, const Bytes& data, std::vector<std::string>& errors) {
    std::string why;
    if (engine::WriteFileAtomic(path.string(), data, why)) return true;
    // Pack ignores the returned flag and relies on this entry, so the other files are still
    // attempted after one write fails.
    errors.push_back(path.string() + ": cannot write file: " + why);
    return false;
}

// Served form of a bundle or an install file: one zlib stream at the best compression.
Bytes Compress(const Bytes& in) { return engine::Compression::Deflate(in, 9); }

std::string Md5Hex(const Bytes& data) { return Marrowby::QENMD5::From(std::span<const uint8_t>(data), "x2"); }

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The kind of a file by its extension; a longer extension a kind claims (".mat.json") wins over
// the last one alone (".json").
const engine::AssetKindInfo* KindOfFile(const std::string& fileName) {
    // Dots are tried from left to right, so longer extensions come first: "wall.mat.json" is
    // looked up as ".mat.json" and then as ".json". Starting at position 1 keeps a leading dot
    // from opening an extension.
    for (size_t dot = fileName.find('.', 1); dot != std::string::npos; dot = fileName.find('.', dot + 1))
        if (auto* kind = engine::AssetKinds::FindByExtension(Lower(fileName.substr(dot)))) return kind;
    return nullptr;
}

// The kind whose settings file this is ("bg.png.sprite.json" beside "bg.png"), or none.
const engine::AssetKindInfo* SettingsOwnerOf(const std::string& fileName) {
    const std::string lower = Lower(fileName);
    for (const engine::AssetKindInfo* kind : engine::AssetKinds::All()) {
        const std::string& suffix = kind->settingsSuffix;
        // A name that is nothing but the suffix has no owner file, so it is not a settings file.
        if (suffix.empty() || lower.size() <= suffix.size() || !lower.ends_with(suffix)) continue;
        // What remains must itself be a file of this kind: "bg.png.sprite.json" leaves "bg.png".
        // Otherwise the name is handled as an ordinary content file.
        if (KindOfFile(fileName.substr(0, fileName.size() - suffix.size())) == kind) return kind;
    }
    return nullptr;
}

// The folder asset a file below the asset root belongs to: the first folder on its path whose
// extension a kind claims for folders ("UI/icons.atlas"), with that kind.
std::optional<std::pair<std::string, const engine::AssetKindInfo*>> FolderAssetOf(const std::string& rel) {
    // Only parts followed by a slash are tested, so the file's own name is never taken for a
    // folder. For "UI/icons.atlas/a/b.png" the loop tries "UI" and stops at "UI/icons.atlas". The
    // outermost match wins, so a claimed folder nested inside another belongs to the outer one.
    for (size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1)) {
        std::string folder = rel.substr(0, slash);
        std::string name = folder.substr(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
        size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0) continue;
        if (auto* kind = engine::AssetKinds::FindByFolderExtension(Lower(name.substr(dot)))) return std::pair{folder, kind};
    }
    return std::nullopt;
}

// What one asset's compile step made: its entries and the bundles it uses, taken into the
// bundles in the assets' order once it is done (compile steps run on several threads).
struct CompiledAsset {
    Bytes read;  // the asset file's bytes, read for the compile step
    bool unreadable = false;
    std::vector<std::pair<AssetKind, Bytes>> entries;
    std::set<std::string> usedBundles;
    bool failed = false;
    std::string error;
};

// What a kind's compile step sees of the content: its asset's bundle and the other assets (read
// only, so compile steps of different assets may run at once).
class CompileOutput : public engine::PackContext {
public:
    CompileOutput(const Content& content, const SourceAsset& self, CompiledAsset& out)
        : content_(content), self_(self), out_(out) {}
    void Add(AssetKind kind, std::vector<uint8_t> payload) override { out_.entries.emplace_back(kind, std::move(payload)); }
    void UseBundle(const std::string& bundle) override { out_.usedBundles.insert(bundle); }
    std::optional<engine::ContentAsset> FindByPath(std::string_view path, AssetKind kind) const override {
        std::string name = AssetNameOf(std::string(path));
        // Entries are ordered by (name, kind), so the first at or after (name, Any) is the name's
        // lowest kind.
        auto it = kind == AssetKind::Any ? content_.byName.lower_bound({name, AssetKind::Any})
                                         : content_.byName.find({name, kind});
        if (it == content_.byName.end() || it->first.first != name) return std::nullopt;
        return engine::ContentAsset{content_.assets[it->second].bundle, name, it->first.second};
    }

private:
    // Modules named by script-bound components must exist among the packed modules.
    std::string CheckField(const std::string& componentType, const std::string& field,
                           const engine::FieldValue& value) const override {
        // An empty result means no objection. Only the module field of the Lua component is
        // checked, and an unset module is accepted.
        if (componentType != Marrowby::LuaBehaviour::kTypeName || field != "luaModule") return {};
        const std::string* module = std::get_if<std::string>(&value);
        if (!module || module->empty()) return {};
        std::string path = *module;
        // Modules are named with dots but listed by path: "ui.login" is looked up as
        // "Assets/EmmyLua/src/ui/login". This works because Pack adds the Lua modules to the table
        // before it compiles anything.
        std::replace(path.begin(), path.end(), '.', '/');
        if (content_.byName.count({std::string(kLuaRoot) + "/" + path, AssetKind::Lua})) return {};
        return "module " + *module + " is not in the code bundle";
    }

    const Content& content_;
    const SourceAsset& self_;
    CompiledAsset& out_;
};

// Reads "extras.txt": one folder below Assets/ABResources per line, optionally followed by
// "per-asset"; blank lines and lines starting with "#" are skipped. Every problem is an error
// naming the line.
std::vector<ExtraFolder> ReadExtrasList(const fs::path& contentRoot, std::vector<std::string>& errors) {
    std::vector<ExtraFolder> out;
    std::ifstream in(contentRoot / kExtrasList);
    // Without the file there is no extension content, and that is not an error.
    if (!in) return out;
    auto trim = [](std::string t) {
        // The carriage return is trimmed too, so files with Windows line ends read the same.
        size_t b = t.find_first_not_of(" \t\r");
        size_t e = t.find_last_not_of(" \t\r");
        return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = std::string(kExtrasList) + ":" + std::to_string(number) + ": ";
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        ExtraFolder extra;
        const std::string suffix = kPerAsset;
        // The blank before the word is required, so "Maps/per-asset" names a folder while "Maps
        // per-asset" sets the flag. A line holding only "per-asset" is also a folder name.
        if (line.size() > suffix.size() && line.ends_with(suffix) &&
            (line[line.size() - suffix.size() - 1] == ' ' || line[line.size() - suffix.size() - 1] == '\t')) {
            extra.perAsset = true;
            line = trim(line.substr(0, line.size() - suffix.size()));
        }
        while (line.size() > 1 && line.back() == '/') line.pop_back();
        // Trailing slashes are gone by now, so "Maps/" and "Maps" count as the same folder in the
        // duplicate test and in ExtraFolderOf. A lone "/" is kept and refused by the next check.
        extra.folder = line;
        bool plain = !line.empty() && line[0] != '/' && line.find('\\') == std::string::npos;
        // Walks the path segment by segment. "a//b" gives "a" and then an empty segment, which is
        // refused; refusing ".." keeps the folder below the asset root. On the last segment
        // `slash` is the line's length, so `start` passes the end and the loop stops.
        for (size_t start = 0; plain && start <= line.size();) {
            size_t slash = std::min(line.find('/', start), line.size());
            std::string segment = line.substr(start, slash - start);
            if (segment.empty() || segment == "." || segment == "..") plain = false;
            start = slash + 1;
        }
        std::error_code ec;
        if (!plain) {
            errors.push_back(where + "\"" + line + "\" is not a folder path below " + kAssetRoot);
        } else if (!fs::is_directory(contentRoot / kAssetRoot / line, ec)) {
            errors.push_back(where + "no folder " + kAssetRoot + "/" + line);
        } else if (std::any_of(out.begin(), out.end(), [&](const ExtraFolder& f) { return f.folder == line; })) {
            errors.push_back(where + line + " is listed twice");
        } else {
            out.push_back(extra);
        }
    }
    return out;
}

// The listed folder that holds `rel` (a path below Assets/ABResources); the deepest one when
// listed folders nest. None for main content.
const ExtraFolder* ExtraFolderOf(const std::string& rel, const std::vector<ExtraFolder>& folders) {
    // The slash added to the folder keeps "Maps" from claiming "Maps2/a.png". With both "Maps" and
    // "Maps/Big" listed, "Maps/Big/a.png" belongs to "Maps/Big", and that line's per-asset setting
    // applies. The result points into `folders`, which must stay unchanged while it is used.
    const ExtraFolder* found = nullptr;
    for (const auto& f : folders)
        if (rel.starts_with(f.folder + "/") && (!found || f.folder.size() > found->folder.size())) found = &f;
    return found;
}

bool CheckLua(const std::string& file, const Bytes& bytes, std::vector<std::string>& errors) {
    lua_State* L = luaL_newstate();
    if (!L) return true;
    std::string chunk = "@" + file;
    int rc = luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunk.c_str(), "t");
    if (rc != LUA_OK) {
        // The message already starts with "file:line:" (the chunk is named after the file).
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot compile";
        errors.push_back(message.starts_with(file + ":") ? message : file + ": " + message);
    }
    lua_close(L);
    return rc == LUA_OK;
}

}  // namespace

std::string AssetNameOf(const std::string& pathBelowAssetRoot) {
    std::string s = pathBelowAssetRoot;
    // Only the last extension goes: "UI/wall.mat.json" becomes "Assets/ABResources/UI/wall.mat",
    // and the folder "UI/icons.atlas" becomes "Assets/ABResources/UI/icons". The dot is searched
    // from the end of the whole path, so the last part is expected to have an extension.
    if (size_t dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
    return std::string(kAssetRoot) + "/" + s;
}

// "Assets/ABResources/UI/bg" gives "assets_abresources_ui" when combined, and
// "assets_abresources_ui_bg" otherwise. Different assets can reach the same name, as "UI/a_b" and
// "UI/a/b" do, so Pack keeps track of who made each one.
std::string BundleNameOf(const std::string& assetName, bool combineBundle) {
    if (combineBundle) {
        size_t slash = assetName.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            std::string folder = Lower(Replace(assetName.substr(0, slash), '/', '_'));
            if (!folder.empty()) return folder;
        }
    }
    return Lower(Replace(assetName, '/', '_'));
}

namespace {
struct PKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;

PKey LoadSigningKey(const std::string& path, std::string& error) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = path + ": cannot open the signing key";
        return nullptr;
    }
    // With no password callback given, OpenSSL uses its default one, which asks on the terminal if
    // the key is encrypted.
    PKey key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
    // The type is checked at loading because the signing code works with Ed25519 only; another key
    // type would otherwise fail much later, after all bundles were built.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        error = path + ": not an Ed25519 private key in PEM form";
        return nullptr;
    }
    return key;
}

// Hex of the Ed25519 signature of `message`; empty on failure.
std::string SignHex(EVP_PKEY* key, const Bytes& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    // Ed25519 hashes the message itself, so no digest is named and the whole message goes through
    // the one-shot call. The signature is 64 bytes, or 128 hexadecimal digits.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length, message.data(), message.size()) != 1)
        return {};
    return engine::Hex::Encode(signature, length);
}
}  // namespace

// Loads the key for each call. Pack does not come through here: it loads its key while checking
// the options and signs with SignHex directly.
bool SignManifest(const std::string& keyFile, const std::string& message, std::string& signatureHex, std::string& error) {
    PKey key = LoadSigningKey(keyFile, error);
    if (!key) return false;
    signatureHex = SignHex(key.get(), Bytes(message.begin(), message.end()));
    if (signatureHex.empty()) error = keyFile + ": signing failed";
    return !signatureHex.empty();
}

bool GenerateSigningKey(const std::string& dir, std::string& publicHex, std::string& error) {
    PKey key;
    {
        // Generation hands back a raw pointer, which `key` takes over at the end of the block; the
        // context is freed there as well.
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        EVP_PKEY_CTX_free);
        EVP_PKEY* raw = nullptr;
        if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) {
            error = "cannot generate an Ed25519 key";
            return false;
        }
        key.reset(raw);
    }
    std::error_code ec;
    // The error code is not looked at here, because a folder that could not be made shows up when
    // the key files are opened.
    fs::create_directories(dir, ec);
    const std::string privatePath = (fs::path(dir) / "content-private.pem").string();
    const std::string publicPath = (fs::path(dir) / "content-public.pem").string();
    auto write = [&](const std::string& path, bool secret) {
        // The private key's file is made afresh, readable by its owner only from the start: a file
        // opened before its permissions were narrowed could be read through that open handle later.
        FILE* opened = nullptr;
        if (secret) {
            ::unlink(path.c_str());
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // After a successful fdopen the stream owns the descriptor, and closing the stream
            // closes both. If fdopen fails, the descriptor has to be closed by hand.
            opened = fd < 0 ? nullptr : ::fdopen(fd, "wb");
            if (fd >= 0 && !opened) ::close(fd);
        } else {
            opened = std::fopen(path.c_str(), "wb");
        }
        std::unique_ptr<FILE, decltype(&std::fclose)> file(opened, std::fclose);
        if (!file) return false;
        // No cipher or password is passed, so the private key is stored unencrypted and its file
        // mode is what restricts access.
        return secret ? PEM_write_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
                      : PEM_write_PUBKEY(file.get(), key.get()) == 1;
    };
    // An earlier key pair in the same folder is replaced. The private half is written first, and
    // the public file is not touched if that fails.
    if (!write(privatePath, true) || !write(publicPath, false)) {
        error = "cannot write the key files in " + dir;
        return false;
    }
    unsigned char raw[32];
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1) {
        error = "cannot read the public key";
        return false;
    }
    // The 32 raw bytes become 64 hexadecimal digits, the form RunPack prints for the
    // contentPublicKey setting.
    publicHex = engine::Hex::Encode(raw, length);
    return true;
}

PackResult Pack(const PackOptions& options, const ProgressFn& progress) {
    // Templates may use every component type the framework registers (once per process).
    Marrowby::InitializeFramework();
    PackResult result;
    auto& errors = result.errors;
    const fs::path contentRoot(options.content);
    const std::optional<::Version> version = ::Version::TryParse(options.version);
    if (!version)
        errors.push_back("--version: \"" + options.version + "\" is not a version a.b.c.d");
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) errors.push_back(options.content + ": content folder not found");
    if (options.install.empty()) errors.push_back("--install: no install folder given");
    PKey signKey;
    if (!options.signKey.empty()) {
        std::string why;
        signKey = LoadSigningKey(options.signKey, why);
        if (!signKey) errors.push_back(why);
    }
    if (!errors.empty()) return result;

    Content content;
    std::map<std::string, std::string> bundleOwner;  // bundle -> "folder" or the file that owns it
    auto addAsset = [&](SourceAsset a, bool perFolder) {
        std::string owner = perFolder ? "folder" : a.file;
        auto [it, inserted] = bundleOwner.emplace(a.bundle, owner);
        if (!inserted && (it->second != owner || !perFolder)) {
            std::string other = it->second == "folder" ? "the images of its folder" : it->second;
            errors.push_back(a.file + ": bundle name " + a.bundle + " is also made by " + other);
            return;
        }
        std::vector<AssetKind> kinds = {a.kind};
        if (const engine::AssetKindInfo* info = engine::AssetKinds::Find(a.kind))
            kinds.insert(kinds.end(), info->companions.begin(), info->companions.end());
        for (AssetKind k : kinds) {
            auto [at, fresh] = content.byName.emplace(std::pair{a.name, k}, content.assets.size());
            if (!fresh) {
                errors.push_back(a.file + ": asset name " + a.name + " is also made by " + content.assets[at->second].file);
                return;
            }
        }
        content.assets.push_back(std::move(a));
    };

    const fs::path assetRoot = contentRoot / kAssetRoot;
    const std::vector<ExtraFolder> extraFolders = ReadExtrasList(contentRoot, errors);
    const std::vector<fs::path> assetFiles = FilesBelow(assetRoot);
    std::set<std::string> relativePaths;
    for (const fs::path& p : assetFiles) relativePaths.insert(fs::relative(p, assetRoot, ec).generic_string());
    // Folder assets (an atlas folder): folder path below the asset root -> its kind and files.
    std::map<std::string, std::pair<const engine::AssetKindInfo*, std::vector<engine::PackFile>>> folderAssets;
    for (const fs::path& p : assetFiles) {
        std::string rel = fs::relative(p, assetRoot, ec).generic_string();
        SourceAsset a;
        a.file = std::string(kAssetRoot) + "/" + rel;
        if (auto folder = FolderAssetOf(rel)) {
            auto& [kind, files] = folderAssets[folder->first];
            kind = folder->second;
            engine::PackFile f{rel.substr(folder->first.size() + 1), {}};
            if (Lower(f.path).ends_with(".meta")) continue;
            if (!ReadBytes(p, f.bytes)) {
                errors.push_back(a.file + ": cannot read file");
                continue;
            }
            files.push_back(std::move(f));
            continue;
        }
        std::string fileName = p.filename().string();
        size_t dot = fileName.rfind('.');
        if (dot == std::string::npos || dot == 0) {
            errors.push_back(a.file + ": file has no extension, so no asset name can be derived");
            continue;
        }
        if (const engine::AssetKindInfo* owner = SettingsOwnerOf(fileName)) {
            std::string image = rel.substr(0, rel.size() - owner->settingsSuffix.size());
            if (!relativePaths.count(image))
                errors.push_back(a.file + ": settings for " + std::string(kAssetRoot) + "/" + image + ", which does not exist");
            continue;
        }
        std::string ext = Lower(fileName.substr(dot));
        if (ext == ".meta") continue;
        if (ext == ".jpg" || ext == ".jpeg") {
            errors.push_back(a.file + ": unsupported image format (use PNG)");
            continue;
        }
        const engine::AssetKindInfo* kind = KindOfFile(fileName);
        if (!kind && options.strict) {
            errors.push_back(a.file + ": no asset kind is made from \"" + ext + "\" files (--strict refuses them)");
            continue;
        }
        if (!kind) {
            result.warnings.push_back(a.file + ": no asset kind is made from \"" + ext + "\" files, packed as Text");
            kind = engine::AssetKinds::Find(AssetKind::Text);
        }
        a.source = p;
        if (!kind->settingsSuffix.empty() && relativePaths.count(rel + kind->settingsSuffix)) {
            a.settings.emplace();
            if (!ReadBytes(assetRoot / (rel + kind->settingsSuffix), *a.settings)) {
                errors.push_back(a.file + kind->settingsSuffix + ": cannot read file");
                continue;
            }
        }
        a.name = AssetNameOf(rel);
        a.kind = kind->kind;
        const ExtraFolder* extra = ExtraFolderOf(rel, extraFolders);
        a.extra = extra != nullptr;
        bool perFolder = kind->bundlePerFolder && !(extra && extra->perAsset);
        a.bundle = BundleNameOf(a.name, perFolder);
        addAsset(std::move(a), perFolder);
    }
    for (auto& [folder, entry] : folderAssets) {
        auto& [kind, files] = entry;
        SourceAsset a;
        a.file = std::string(kAssetRoot) + "/" + folder;
        a.name = AssetNameOf(folder);
        a.kind = kind->kind;
        a.folder = true;
        a.files = std::move(files);
        // As a file below itself, so that listing the atlas folder itself in extras.txt counts.
        const ExtraFolder* extra = ExtraFolderOf(folder + "/", extraFolders);
        a.extra = extra != nullptr;
        bool perFolder = kind->bundlePerFolder && !(extra && extra->perAsset);
        a.bundle = BundleNameOf(a.name, perFolder);
        addAsset(std::move(a), perFolder);
    }

    const fs::path luaRoot = contentRoot / kLuaRoot;
    for (const fs::path& p : FilesBelow(luaRoot)) {
        std::string rel = fs::relative(p, luaRoot, ec).generic_string();
        SourceAsset a;
        a.file = std::string(kLuaRoot) + "/" + rel;
        if (Lower(p.extension().string()) != ".lua") {
            result.warnings.push_back(a.file + ": not a Lua module, left out");
            continue;
        }
        if (!ReadBytes(p, a.bytes)) {
            errors.push_back(a.file + ": cannot read file");
            continue;
        }
        if (!CheckLua(a.file, a.bytes, errors)) continue;
        a.name = std::string(kLuaRoot) + "/" + rel.substr(0, rel.size() - 4);
        a.kind = AssetKind::Lua;
        a.bundle = "code";
        addAsset(std::move(a), true);
    }

    // Install-only files. builder.json names the project's layers, which templates may use.
    engine::LayerMask::ResetProjectLayers();
    engine::SortingLayers::Reset();
    std::map<std::string, Bytes> installFiles;
    for (const char* name : kInstallFiles) {
        fs::path p = contentRoot / name;
        if (!fs::exists(p, ec)) {
            // The launcher shows its picture and the build is known by its number; the other
            // files are read only by games that use them.
            const std::string n = name;
            if (n == "launcher.png" || n == "appID.txt")
                result.warnings.push_back(n + ": missing from the content folder");
            continue;
        }
        Bytes bytes;
        if (!ReadBytes(p, bytes)) {
            errors.push_back(std::string(name) + ": cannot read file");
            continue;
        }
        std::string n = name;
        if (n.ends_with(".png")) {
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            std::string why;
            if (!engine::DecodePng(bytes, w, h, rgba, &why)) {
                errors.push_back(n + ": unreadable image: " + why);
                continue;
            }
        }
        if (n == "builder.json") {
            auto j = engine::ParseBoundedJson<nlohmann::ordered_json>(bytes.begin(), bytes.end());
            if (j.is_discarded() || !j.is_object()) {
                errors.push_back(n + ": not a JSON object");
                continue;
            }
            // Templates may name the project's layers: the same ones the player sets from here.
            std::string why;
            if (j.contains("layers") && !engine::LayerMask::Configure(j["layers"], why)) errors.push_back(n + ": " + why);
            if (j.contains("sortingLayers") && !engine::SortingLayers::Configure(j["sortingLayers"], why))
                errors.push_back(n + ": " + why);
            // The boot reads the header info from here, so it must match the files written.
            j["ABHeadInfo"] = options.headInfo;
            bytes = ToBytes(j.dump(2) + "\n");
        }
        installFiles[n] = std::move(bytes);
    }

    std::set<std::string> extraBundles;
    for (auto& a : content.assets)
        if (a.extra) extraBundles.insert(a.bundle);

    // Bundles: payloads, then templates (which need the table of every asset).
    std::map<std::string, engine::BundleWriter> writers;
    auto writer = [&](const std::string& name) -> engine::BundleWriter& {
        return writers.try_emplace(name, engine::BundleWriter(name)).first->second;
    };
    // Each asset compiles on its own (the decoding and checking of images, templates, sounds),
    // on every core; the results join their bundles in the assets' order, so the bundles are the
    // same bytes however many threads ran. The source bytes go as soon as they are taken.
    const unsigned threads = ThreadsFor(options.threads);
    std::vector<CompiledAsset> compiled(content.assets.size());
    ParallelInOrder(
        content.assets.size(), threads,
        [&](size_t i) {
            const SourceAsset& a = content.assets[i];
            CompiledAsset& c = compiled[i];
            if (!a.source.empty() && !ReadBytes(a.source, c.read)) {
                c.unreadable = true;
                return;
            }
            const engine::AssetKindInfo* kind = engine::AssetKinds::Find(a.kind);
            if (!kind || !kind->compile) return;
            CompileOutput out(content, a, c);
            engine::PackSource source{a.file, a.name, a.bundle, a.source.empty() ? a.bytes : c.read,
                                      a.settings ? &*a.settings : nullptr, a.folder ? &a.files : nullptr};
            c.failed = !kind->compile(source, out, c.error);
            c.read = Bytes();
        },
        [&](size_t i) {
            SourceAsset& a = content.assets[i];
            CompiledAsset& c = compiled[i];
            auto& deps = content.directDeps[a.bundle];
            const engine::AssetKindInfo* kind = engine::AssetKinds::Find(a.kind);
            if (c.unreadable) {
                errors.push_back(a.file + ": cannot read file");
            } else if (!kind || !kind->compile) {
                writer(a.bundle).Add(a.name, a.kind, a.source.empty() ? std::move(a.bytes) : std::move(c.read));
            } else {
                for (auto& [entryKind, payload] : c.entries) writer(a.bundle).Add(a.name, entryKind, std::move(payload));
                deps.insert(c.usedBundles.begin(), c.usedBundles.end());
                if (c.failed) errors.push_back(a.file + ": " + c.error);
                if (a.kind == AssetKind::Template && !a.extra)
                    for (auto& used : deps)
                        if (extraBundles.count(used))
                            result.warnings.push_back(a.file + ": refers to extension content (bundle " + used +
                                                      "), which is missing until the extension packs are downloaded");
            }
            c = CompiledAsset{};
            a.bytes = Bytes();
            a.settings.reset();
            a.files = {};
        });
    if (!errors.empty()) return result;

    engine::AssetBundleManifest::DependencyTable direct;
    for (auto& [bundle, deps] : content.directDeps) direct[bundle] = std::vector<std::string>(deps.begin(), deps.end());
    direct["resources"];
    direct["code"];
    writer("code");
    writer("resources").Add("AssetBundleManifest", AssetKind::Manifest,
                            engine::AssetBundleManifest::Serialize(engine::AssetBundleManifest::Close(direct)));

    // Each bundle is serialised, compressed as the server serves it and written on its own, on
    // every core, into a file beside its final place ("<name>.packing"); those take their names
    // once every bundle succeeded, so a failed run leaves both trees as they were. A bundle's
    // bytes are dropped once written: only those that patches are made from stay in memory.
    const fs::path install(options.install);
    const bool headed = !options.headInfo.empty();
    const bool patching = !options.previous.empty() && !options.server.empty();
    struct WrittenBundle {
        std::string name;
        size_t assets = 0;
        std::string error;
        int32_t servedSize = 0;
        std::string md5, sha256;
        uint32_t crc = 0;
        std::string installName;  // the file's name in the install folder; empty: not installed
        std::vector<std::pair<fs::path, fs::path>> files;  // written file -> its final path
        Bytes plain;  // kept for the patches only
    };
    std::vector<std::pair<const std::string, engine::BundleWriter>*> bundleOrder;  // by name
    for (auto& entry : writers) bundleOrder.push_back(&entry);
    std::vector<WrittenBundle> written(bundleOrder.size());
    auto writeBeside = [](const fs::path& final, const Bytes& bytes, WrittenBundle& out) {
        fs::path temp = final;
        temp += ".packing";
        std::string why;
        if (!engine::WriteFileAtomic(temp.string(), bytes, why)) {
            out.error = final.string() + ": " + why;
            return false;
        }
        out.files.emplace_back(std::move(temp), final);
        return true;
    };
    ParallelInOrder(
        bundleOrder.size(), threads,
        [&](size_t i) {
            auto& [name, w] = *bundleOrder[i];
            WrittenBundle& out = written[i];
            out.name = name;
            out.assets = w.Count();
            Bytes plain;
            std::string why;
            if (!w.Write(plain, &why)) {
                out.error = "bundle " + name + ": " + why;
                return;
            }
            w = engine::BundleWriter(name);  // its payloads are in `plain` now
            if (!extraBundles.count(name)) {
                if (headed) {
                    // Protected install folder: under a mapped name with the header text in front.
                    out.installName = Md5Hex(ToBytes(options.headInfo + "_" + name)) + ".ab";
                    Bytes file = ToBytes(options.headInfo);
                    file.insert(file.end(), plain.begin(), plain.end());
                    if (!writeBeside(install / "resources" / out.installName, file, out)) return;
                } else {
                    out.installName = name + ".ab";
                    if (!writeBeside(install / "resources" / out.installName, plain, out)) return;
                }
            }
            Bytes z = Compress(plain);
            if (z.empty() || z.size() > static_cast<size_t>(INT32_MAX)) {
                out.error = "bundle " + name + ": cannot compress";
                return;
            }
            out.servedSize = static_cast<int32_t>(z.size());
            out.md5 = Md5Hex(z);
            out.crc = Marrowby::Crc32Helper::FileCRC32(z);
            if (signKey) out.sha256 = Marrowby::ContentSecurity::Sha256Hex(z);
            if (!options.server.empty() && !writeBeside(fs::path(options.server) / "resources" / (name + ".ab"), z, out))
                return;
            if (patching) out.plain = std::move(plain);
        },
        [&](size_t i) {
            result.assets += written[i].assets;
            if (progress) progress(i + 1, bundleOrder.size(), written[i].name);
        });
    auto dropWritten = [&] {
        for (auto& b : written)
            for (auto& [temp, final] : b.files) fs::remove(temp, ec);
    };
    for (auto& b : written)
        if (!b.error.empty()) errors.push_back(b.error);
    if (!errors.empty()) {
        dropWritten();
        return result;
    }

    // The manifest describes every bundle as the content server serves it: zlib-compressed.
    // Extension bundles are its extras; the install copy lists none (they are not installed).
    Marrowby::SRCMain src;
    *src.version = *version;
    for (auto& b : written) {
        (extraBundles.count(b.name) ? *src.extras : *src.entries)
            .emplace_back("resources/" + b.name, b.servedSize, b.md5, b.crc, b.sha256);
        result.bundles.push_back(b.name);
    }
    // Patches from earlier versions go into the server manifest only.
    std::map<std::string, Bytes> patchFiles;
    if (!options.previous.empty() && !options.server.empty()) {
        std::vector<PreviousVersion> previous;
        if (!LoadPrevious(options.previous, previous, errors)) {
            dropWritten();
            return result;
        }
        std::map<std::string, Bytes> plainByEntry;
        for (auto& b : written) plainByEntry["resources/" + b.name] = std::move(b.plain);
        AddPatches(previous, plainByEntry, *src.entries, patchFiles, result.warnings);
        AddPatches(previous, plainByEntry, *src.extras, patchFiles, result.warnings);
    }
    std::vector<Marrowby::SRCEntry> serverEntries = *src.entries;
    for (auto& e : *src.entries) e.patches.clear(), e.usize = 0, e.usha256.clear();
    std::vector<Marrowby::SRCEntry> extras = std::move(*src.extras);
    src.extras->clear();
    const Bytes installSrcJson = ToBytes(src.ToJson());
    *src.extras = std::move(extras);
    *src.entries = std::move(serverEntries);
    const Bytes srcJson = ToBytes(src.ToJson());
    const Bytes versionTxt = ToBytes(options.version);
    std::string signature;
    if (signKey) {
        signature = SignHex(signKey.get(), srcJson);
        if (signature.empty()) {
            errors.push_back(options.signKey + ": signing failed");
            dropWritten();
            return result;
        }
    }

    // Every bundle is written: each file takes its name.
    for (auto& b : written)
        for (auto& [temp, final] : b.files) {
            fs::rename(temp, final, ec);
            if (ec) errors.push_back(final.string() + ": " + ec.message());
        }

    // Removes bundle files of an earlier run that this run does not write (and those an
    // interrupted run left half done).
    auto clearStale = [&](const fs::path& folder, const std::set<std::string>& keep) {
        for (auto& p : FilesBelow(folder))
            if ((p.extension() == ".ab" || p.extension() == ".packing") && p.parent_path() == folder &&
                !keep.count(p.filename().string()))
                fs::remove(p, ec);
    };

    std::set<std::string> installNames;
    if (headed) {
        // Protected install folder: prefixed, compressed files; bundles under mapped names with
        // the header text in front; the name map in abcast.json.
        nlohmann::ordered_json map;
        map["headInfo"] = options.headInfo;
        map["origin"] = nlohmann::ordered_json::array();
        map["now"] = nlohmann::ordered_json::array();
        for (auto& b : written) {
            if (b.installName.empty()) continue;
            installNames.insert(b.installName);
            map["origin"].push_back(b.name);
            map["now"].push_back(b.installName.substr(0, b.installName.size() - 3));
        }
        auto prefixed = [&](const std::string& name, const Bytes& bytes) {
            WriteAtomic(install / (options.headInfo + "_" + name), Compress(bytes), errors);
        };
        prefixed("version.txt", versionTxt);
        prefixed("src.json", installSrcJson);
        prefixed("abcast.json", ToBytes(map.dump()));
        for (auto& [name, bytes] : installFiles) {
            if (name == "builder.json") {
                WriteAtomic(install / name, bytes, errors);  // read before the header info is known
            } else {
                prefixed(name, bytes);
            }
        }
    } else {
        for (auto& b : written)
            if (!b.installName.empty()) installNames.insert(b.installName);
        WriteAtomic(install / "version.txt", versionTxt, errors);
        WriteAtomic(install / "src.json", installSrcJson, errors);
        for (auto& [name, bytes] : installFiles) WriteAtomic(install / name, bytes, errors);
    }
    clearStale(install / "resources", installNames);

    if (!options.server.empty()) {
        const fs::path server(options.server);
        std::set<std::string> serverNames;
        for (auto& b : written) serverNames.insert(b.name + ".ab");
        WriteAtomic(server / "version.txt", versionTxt, errors);
        WriteAtomic(server / "src.json", srcJson, errors);
        if (signKey) {
            WriteAtomic(server / "src.json.sig", ToBytes(signature), errors);
        } else {
            fs::remove(server / "src.json.sig", ec);  // a stale signature would refuse the new manifest
        }
        clearStale(server / "resources", serverNames);
        // Patches of earlier runs lead to files this manifest no longer lists.
        fs::remove_all(server / "patches", ec);
        for (auto& [path, bytes] : patchFiles) WriteAtomic(server / path, bytes, errors);
    }
    return result;
}

int RunPack(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc >= 2 && std::string_view(argv[1]) == "map") return RunMapCommand(argc - 1, argv + 1, out, err);
    CLI::App app{"marrowby-pack: packs a content folder into bundles, an install folder and a content-server tree"};
    PackOptions options;
    bool quiet = false;
    std::string genKey;
    app.add_option("content", options.content, "content folder");
    app.add_option("--install", options.install, "install folder to write");
    app.add_option("--version", options.version, "content version a.b.c.d");
    app.add_option("--sign-key", options.signKey, "Ed25519 private key (PEM) that signs the server manifest");
    app.add_option("--gen-key", genKey, "write a new signing key pair into this folder and exit");
    app.add_option("--server", options.server, "content-server tree to write");
    app.add_option("--previous", options.previous, "earlier published server tree (or a folder of them) to make patches from; repeatable");
    app.add_option("--head-info", options.headInfo, "header text of a protected install folder");
    app.add_flag("--quiet", quiet, "no progress lines");
    app.add_flag("--strict", options.strict, "refuse content files of no registered asset kind");
    app.add_option("--jobs", options.threads, "threads that compile assets and write bundles (default: one per core)");
    bool watch = false;
    app.add_flag("--watch", watch, "pack, then repack on every saved change and publish it as a live revision (with --server)");
    std::vector<std::string> overlays;
    app.add_option("--overlay", overlays, "with --watch: a folder laid over CONTENT (its files replace CONTENT's; repeatable)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (std::string hint = apps::UnknownOptionHint(app, argc, argv); !hint.empty()) {
            err << hint << "\n";
            return 2;
        }
        int code = app.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    if (!genKey.empty()) {
        std::string publicHex, error;
        if (!GenerateSigningKey(genKey, publicHex, error)) {
            err << "error: " << error << "\n";
            return 1;
        }
        out << "wrote " << (fs::path(genKey) / "content-private.pem").string() << " and "
            << (fs::path(genKey) / "content-public.pem").string() << "\n"
            << "builder.json: \"contentPublicKey\": \"" << publicHex << "\"\n";
        return 0;
    }
    if (options.content.empty() || options.install.empty() || options.version.empty()) {
        std::string missing;
        for (const auto& [given, name] : {std::pair{options.content.empty(), "CONTENT"}, {options.install.empty(), "--install DIR"},
                                          {options.version.empty(), "--version a.b.c.d"}})
            if (given) missing += std::string(missing.empty() ? "" : ", ") + name;
        err << "error: missing " << missing << " (marrowby-pack CONTENT --install DIR --version a.b.c.d; --help shows every option)\n";
        return 2;
    }
    if (watch) return RunWatch(options, out, err, overlays);
    PackResult r = Pack(options, [&](size_t done, size_t total, const std::string& bundle) {
        if (!quiet) out << "[" << done << "/" << total << "] " << bundle << "\n";
    });
    for (auto& w : r.warnings) err << "warning: " << w << "\n";
    for (auto& e : r.errors) err << "error: " << e << "\n";
    if (!r.errors.empty()) return 1;
    if (!quiet) out << "packed " << r.assets << " assets into " << r.bundles.size() << " bundles\n";
    return 0;
}

}  // namespace pack
