#include "apps/pack/Pack.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/Startup.h"
#include "framework/hotupdate/ContentSecurity.h"
#include "framework/luahost/LuaBehaviour.h"

namespace pack {

namespace fs = std::filesystem;
using engine::AssetKind;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

namespace {

const char* const kAssetRoot = "Assets/ABResources";
const char* const kLuaRoot = "Assets/EmmyLua/src";
const char* const kInstallFiles[] = {"launcher.png", "logo.png", "loginbg.png", "appID.txt", "builder.json"};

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
    AssetKind kind;    // Texture for images (a Sprite entry of the same name goes with it)
    std::string bundle;
    Bytes bytes;
};

struct Content {
    std::vector<SourceAsset> assets;
    // (asset name, kind) -> index in `assets`; images are listed under Texture and Sprite.
    std::map<std::pair<std::string, AssetKind>, size_t> byName;
    std::map<std::string, std::set<std::string>> directDeps;  // bundle -> bundles it uses
};

bool ReadBytes(const fs::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Regular files below `root`, sorted, hidden files (".name") skipped.
std::vector<fs::path> FilesBelow(const fs::path& root) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().starts_with(".")) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

AssetKind KindOfExtension(const std::string& ext) {
    static const std::map<std::string, AssetKind> kinds = {
        {".png", AssetKind::Texture},  {".prefab", AssetKind::Template}, {".acb", AssetKind::ACB},
        {".acf", AssetKind::ACF},      {".awb", AssetKind::AWB},         {".usm", AssetKind::USM},
        {".bytes", AssetKind::Binary}, {".pb", AssetKind::Binary},       {".bin", AssetKind::Binary},
    };
    auto it = kinds.find(ext);
    return it == kinds.end() ? AssetKind::Text : it->second;
}

Bytes Compress(const Bytes& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    out.resize(size);
    return out;
}

std::string Md5Hex(const Bytes& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

uint32_t Crc32(const Bytes& data) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
}

bool ParseVersion(const std::string& text, int32_t out[4]) {
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t dot = text.find('.', start);
        if ((i < 3) != (dot != std::string::npos)) return false;
        std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
        auto r = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size()) return false;
        start = dot + 1;
    }
    return true;
}

// Writes beside the target and renames, so a file is never left half written.
bool WriteAtomic(const fs::path& path, const Bytes& data, std::vector<std::string>& errors) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            errors.push_back(path.string() + ": cannot write file");
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        errors.push_back(path.string() + ": cannot write file: " + ec.message());
        return false;
    }
    return true;
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Compiles one authored template (docs/content.md) into the payload the engine reads.
class TemplateCompiler {
public:
    TemplateCompiler(const Content& content, const SourceAsset& self, std::vector<std::string>& errors)
        : content_(content), self_(self), errors_(errors) {}

    bool Compile(std::string& payload, std::set<std::string>& usedBundles) {
        json root = json::parse(self_.bytes.begin(), self_.bytes.end(), nullptr, false);
        if (root.is_discarded()) return Fail("not valid JSON");
        if (!root.is_object()) return Fail("the template must be a JSON object");
        std::string stem = self_.name.substr(self_.name.rfind('/') + 1);
        if (!CollectIds(root, "", 1)) return false;
        if (!AddObject(root, -1, stem)) return false;
        payload = engine::SerializeTemplate(data_);
        for (auto& a : data_.assets)
            if (a.bundle != self_.bundle) usedBundles.insert(a.bundle);
        return true;
    }

private:
    bool Fail(const std::string& message) {
        errors_.push_back(self_.file + ": " + message);
        return false;
    }

    // First pass: every "id" of the tree, so references may point forward. It also bounds the
    // nesting (the engine refuses deeper templates), which keeps both passes' recursion short.
    bool CollectIds(const json& o, const std::string& path, int32_t depth) {
        if (depth > engine::MAX_TEMPLATE_DEPTH)
            return Fail("objects are nested deeper than " + std::to_string(engine::MAX_TEMPLATE_DEPTH) + " levels");
        if (!o.is_object()) return Fail(path + ": an object must be a JSON object");
        if (auto id = o.find("id"); id != o.end()) {
            if (!id->is_string() || id->get<std::string>().empty()) return Fail(path + ": \"id\" must be a non-empty text");
            if (!ids_.emplace(id->get<std::string>(), -1).second)
                return Fail(path + ": object id " + id->get<std::string>() + " is used twice");
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            if (!ch->is_array()) return Fail(path + ": \"children\" must be a list");
            for (size_t i = 0; i < ch->size(); ++i)
                if (!CollectIds((*ch)[i], path + "/children[" + std::to_string(i) + "]", depth + 1)) return false;
        }
        return true;
    }

    bool AddObject(const json& o, int32_t parent, const std::string& defaultName) {
        static const std::set<std::string> kMembers = {"name", "id", "active", "position", "rotation", "scale",
                                                       "components", "children"};
        engine::TemplateObject obj;
        obj.parent = parent;
        obj.name = defaultName;
        if (auto n = o.find("name"); n != o.end()) {
            if (!n->is_string()) return Fail("object name must be a text");
            obj.name = n->get<std::string>();
        }
        const std::string where = "object " + obj.name;
        for (auto& [key, value] : o.items())
            if (!kMembers.count(key)) return Fail(where + ": unknown member \"" + key + "\"");
        if (auto a = o.find("active"); a != o.end()) {
            if (!a->is_boolean()) return Fail(where + ": \"active\" must be true or false");
            obj.active = a->get<bool>();
        }
        for (auto [key, target] : {std::pair{"position", &obj.position}, std::pair{"rotation", &obj.rotation},
                                   std::pair{"scale", &obj.scale}}) {
            auto it = o.find(key);
            if (it == o.end()) continue;
            engine::FieldValue v;
            std::string why;
            if (!engine::FieldValueFromJson(*it, engine::FieldType::Vector3, v, &why))
                return Fail(where + ": \"" + key + "\" " + why);
            *target = std::get<engine::Vector3>(v);
        }
        int32_t index = static_cast<int32_t>(data_.objects.size());
        if (auto id = o.find("id"); id != o.end()) ids_[id->get<std::string>()] = index;
        data_.objects.push_back(obj);
        // Components are read after the whole tree is numbered (see the end of Compile).
        pending_.push_back({index, &o});
        if (auto ch = o.find("children"); ch != o.end())
            for (auto& c : *ch)
                if (!AddObject(c, index, "GameObject")) return false;
        if (parent < 0) {
            for (auto& [i, src] : pending_)
                if (!AddComponents(i, *src)) return false;
            if (!CheckComponentReferences()) return false;
        }
        return true;
    }

    // A component reference (or list of them) must find a component of its type on the object
    // it names.
    bool CheckComponentReferences() {
        for (auto& obj : data_.objects)
            for (auto& comp : obj.components)
                for (auto& field : comp.fields)
                    if (!CheckComponentReference(field, "object " + obj.name + ": " + comp.type + "." + field.name))
                        return false;
        return true;
    }
    bool CheckComponentReference(const engine::TemplateField& field, const std::string& at) {
        for (size_t i = 0; i < field.items.size(); ++i)
            if (!CheckComponentReference(field.items[i], at + "[" + std::to_string(i) + "]")) return false;
        if (field.type != engine::FieldType::Component || field.objectIndex < 0) return true;
        auto& target = data_.objects[static_cast<size_t>(field.objectIndex)];
        bool found = std::any_of(target.components.begin(), target.components.end(),
                                 [&](auto& c) { return c.type == field.componentType; });
        return found || Fail(at + ": object " + target.name + " has no " + field.componentType);
    }

    bool AddComponents(int32_t index, const json& o) {
        auto comps = o.find("components");
        if (comps == o.end()) return true;
        const std::string where = "object " + data_.objects[static_cast<size_t>(index)].name;
        if (!comps->is_array()) return Fail(where + ": \"components\" must be a list");
        auto& registry = engine::ComponentRegistry::Get();
        for (auto& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return Fail(where + ": every component needs a \"type\"");
            engine::TemplateComponent comp;
            comp.type = c["type"].get<std::string>();
            for (auto& [key, value] : c.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    return Fail(where + ": " + comp.type + ": unknown member \"" + key + "\"");
            const engine::ComponentType* type = registry.Find(comp.type);
            if (!type) return Fail(where + ": unknown component type " + comp.type);
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) return Fail(where + ": " + comp.type + ": \"enabled\" must be true or false");
                comp.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) return Fail(where + ": " + comp.type + ": \"fields\" must be an object");
                for (auto& [fname, fvalue] : c["fields"].items()) {
                    const engine::FieldInfo* info = type->FindField(fname);
                    const std::string at = where + ": " + comp.type + "." + fname;
                    if (!info) return Fail(at + ": no such field");
                    engine::TemplateField field;
                    field.name = fname;
                    if (!CompileField(fvalue, info->type, *info, at, field)) return false;
                    // A script-bound component's module must be among the packed modules.
                    if (comp.type == Marrowby::LuaBehaviour::kTypeName && fname == "luaModule" && !HasLuaModule(std::get<std::string>(field.value)))
                        return Fail(at + ": module " + std::get<std::string>(field.value) + " is not in the code bundle");
                    comp.fields.push_back(std::move(field));
                }
            }
            data_.objects[static_cast<size_t>(index)].components.push_back(std::move(comp));
        }
        return true;
    }

    // The authored value `v` of a field of `type` (the field's own, or its element type for the
    // items of a list) in its compiled form.
    bool CompileField(const json& v, engine::FieldType type, const engine::FieldInfo& info, const std::string& at,
                      engine::TemplateField& field) {
        field.type = type;
        field.value = engine::DefaultFieldValue(type);
        switch (type) {
            case engine::FieldType::Object: return ResolveObject(v, at, field.objectIndex);
            case engine::FieldType::Component:
                // The component of the field's type on the referred object.
                field.componentType = info.componentType;
                return ResolveObject(v, at, field.objectIndex);
            case engine::FieldType::ObjectMap:
                if (!v.is_object()) return Fail(at + ": expected {\"<name>\": {\"object\": \"<id>\"} or null, ...}");
                for (auto& [name, ref] : v.items()) {
                    int32_t objectIndex = -1;
                    if (name.empty()) return Fail(at + ": a name must not be empty");
                    if (!ResolveObject(ref, at + "." + name, objectIndex)) return false;
                    field.objectMap.emplace_back(name, objectIndex);
                }
                return true;
            case engine::FieldType::Asset: return v.is_null() || ResolveAsset(v, info, at, field.assetIndex);
            case engine::FieldType::List:
                if (!v.is_array())
                    return Fail(at + ": expected a list of " + engine::FieldTypeName(info.elementType) + " values");
                for (size_t i = 0; i < v.size(); ++i) {
                    engine::TemplateField item;
                    if (!CompileField(v[i], info.elementType, info, at + "[" + std::to_string(i) + "]", item)) return false;
                    field.items.push_back(std::move(item));
                }
                return true;
            default: {
                std::string why;
                if (!engine::FieldValueFromJson(v, type, field.value, &why)) return Fail(at + ": " + why);
                if (info.checkJson && !(why = info.checkJson(v)).empty()) return Fail(at + ": " + why);
                if (type == engine::FieldType::Enum && !info.EnumValue(std::get<std::string>(field.value))) {
                    std::string names;
                    for (auto& [name, value] : info.enumNames) names += (names.empty() ? "" : ", ") + name;
                    return Fail(at + ": unknown name " + std::get<std::string>(field.value) + " (expected one of " + names + ")");
                }
                return true;
            }
        }
    }

    // {"object": "<id>"} of this template, or null (index -1).
    bool ResolveObject(const json& v, const std::string& at, int32_t& index) {
        if (v.is_null()) return true;
        if (!v.is_object() || !v.contains("object") || !v["object"].is_string())
            return Fail(at + ": expected {\"object\": \"<id>\"} or null");
        auto it = ids_.find(v["object"].get<std::string>());
        if (it == ids_.end())
            return Fail(at + ": refers to object id " + v["object"].get<std::string>() + ", which is not in this template");
        index = it->second;
        return true;
    }

    // A module name as `require` takes it ("UI.Badge" or "UI/Badge") among the packed modules.
    bool HasLuaModule(std::string module) const {
        std::replace(module.begin(), module.end(), '.', '/');
        return !module.empty() && content_.byName.count({std::string(kLuaRoot) + "/" + module, AssetKind::Lua}) > 0;
    }

    bool ResolveAsset(const json& v, const engine::FieldInfo& info, const std::string& at, int32_t& index) {
        if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
            return Fail(at + ": expected {\"asset\": \"<path below Assets/ABResources>\"} or null");
        for (auto& [key, value] : v.items())
            if (key != "asset" && key != "kind") return Fail(at + ": unknown member \"" + key + "\"");
        std::string path = v["asset"].get<std::string>();
        AssetKind kind = info.assetKind;
        if (v.contains("kind")) {
            auto k = v["kind"].is_string() ? engine::ParseAssetKind(v["kind"].get<std::string>()) : std::nullopt;
            if (!k || *k == AssetKind::Any) return Fail(at + ": unknown asset kind");
            if (kind != AssetKind::Any && *k != kind)
                return Fail(at + ": the field takes " + engine::AssetKindName(kind) + " assets");
            kind = *k;
        }
        std::string name = AssetNameOf(path);
        const SourceAsset* found = nullptr;
        AssetKind foundKind = kind;
        auto find = [&](AssetKind k) {
            auto it = content_.byName.find({name, k});
            if (it != content_.byName.end()) {
                found = &content_.assets[it->second];
                foundKind = k;
            }
        };
        if (kind != AssetKind::Any) {
            find(kind);
        } else {
            for (uint32_t k = 1; k <= engine::ASSET_KIND_LAST && !found; ++k) find(static_cast<AssetKind>(k));
            if (found && foundKind == AssetKind::Texture) foundKind = AssetKind::Sprite;  // images: the sprite
        }
        if (!found)
            return Fail(at + ": asset " + path + " (" + engine::AssetKindName(kind) + ") does not exist in the content");
        for (size_t i = 0; i < data_.assets.size(); ++i)
            if (data_.assets[i].name == name && data_.assets[i].kind == foundKind) {
                index = static_cast<int32_t>(i);
                return true;
            }
        index = static_cast<int32_t>(data_.assets.size());
        data_.assets.push_back({found->bundle, name, foundKind});
        return true;
    }

    const Content& content_;
    const SourceAsset& self_;
    std::vector<std::string>& errors_;
    engine::TemplateData data_;
    std::map<std::string, int32_t> ids_;
    std::vector<std::pair<int32_t, const json*>> pending_;
};

bool CheckLua(const std::string& file, const Bytes& bytes, std::vector<std::string>& errors) {
    lua_State* L = luaL_newstate();
    if (!L) return true;
    std::string chunk = "@" + file;
    int rc = luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunk.c_str(), "t");
    if (rc != LUA_OK) errors.push_back(file + ": " + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot compile"));
    lua_close(L);
    return rc == LUA_OK;
}

}  // namespace

std::string AssetNameOf(const std::string& pathBelowAssetRoot) {
    std::string s = pathBelowAssetRoot;
    if (size_t dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
    return std::string(kAssetRoot) + "/" + s;
}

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

std::string Hex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

PKey LoadSigningKey(const std::string& path, std::string& error) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = path + ": cannot open the signing key";
        return nullptr;
    }
    PKey key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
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
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &length, message.data(), message.size()) != 1)
        return {};
    return Hex(signature, length);
}
}  // namespace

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
    fs::create_directories(dir, ec);
    const std::string privatePath = (fs::path(dir) / "content-private.pem").string();
    const std::string publicPath = (fs::path(dir) / "content-public.pem").string();
    auto write = [&](const std::string& path, bool secret) {
        std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), std::fclose);
        if (!file) return false;
        if (secret) fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
        return secret ? PEM_write_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
                      : PEM_write_PUBKEY(file.get(), key.get()) == 1;
    };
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
    publicHex = Hex(raw, length);
    return true;
}

PackResult Pack(const PackOptions& options, const ProgressFn& progress) {
    // Templates may use every component type the framework registers (once per process).
    Marrowby::InitializeFramework();
    PackResult result;
    auto& errors = result.errors;
    const fs::path contentRoot(options.content);
    int32_t version[4];
    if (!ParseVersion(options.version, version))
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
        if (a.kind == AssetKind::Texture) kinds.push_back(AssetKind::Sprite);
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
    for (const fs::path& p : FilesBelow(assetRoot)) {
        std::string rel = fs::relative(p, assetRoot, ec).generic_string();
        SourceAsset a;
        a.file = std::string(kAssetRoot) + "/" + rel;
        std::string fileName = p.filename().string();
        size_t dot = fileName.rfind('.');
        if (dot == std::string::npos || dot == 0) {
            errors.push_back(a.file + ": file has no extension, so no asset name can be derived");
            continue;
        }
        std::string ext = Lower(fileName.substr(dot));
        if (ext == ".meta") continue;
        if (ext == ".jpg" || ext == ".jpeg") {
            errors.push_back(a.file + ": unsupported image format (use PNG)");
            continue;
        }
        if (!ReadBytes(p, a.bytes)) {
            errors.push_back(a.file + ": cannot read file");
            continue;
        }
        a.name = AssetNameOf(rel);
        a.kind = KindOfExtension(ext);
        bool perFolder = a.kind == AssetKind::Texture;
        a.bundle = BundleNameOf(a.name, perFolder);
        if (a.kind == AssetKind::Texture) {
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            std::string why;
            if (!engine::DecodePng(a.bytes, w, h, rgba, &why)) {
                errors.push_back(a.file + ": unreadable image: " + why);
                continue;
            }
        }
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

    // Install-only files.
    std::map<std::string, Bytes> installFiles;
    for (const char* name : kInstallFiles) {
        fs::path p = contentRoot / name;
        if (!fs::exists(p, ec)) {
            result.warnings.push_back(std::string(name) + ": missing from the content folder");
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
            auto j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                errors.push_back(n + ": not a JSON object");
                continue;
            }
            // The boot reads the header info from here, so it must match the files written.
            j["ABHeadInfo"] = options.headInfo;
            bytes = ToBytes(j.dump(2) + "\n");
        }
        installFiles[n] = std::move(bytes);
    }

    // Bundles: payloads, then templates (which need the table of every asset).
    std::map<std::string, engine::BundleWriter> writers;
    auto writer = [&](const std::string& name) -> engine::BundleWriter& {
        return writers.try_emplace(name, engine::BundleWriter(name)).first->second;
    };
    for (auto& a : content.assets) {
        content.directDeps[a.bundle];
        if (a.kind == AssetKind::Template) {
            std::string payload;
            if (TemplateCompiler(content, a, errors).Compile(payload, content.directDeps[a.bundle]))
                writer(a.bundle).Add(a.name, AssetKind::Template, payload);
        } else if (a.kind == AssetKind::Texture) {
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            engine::DecodePng(a.bytes, w, h, rgba, nullptr);
            Bytes sprite;
            for (float f : {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 0.5f, 0.5f}) {
                uint32_t v = std::bit_cast<uint32_t>(f);
                for (int i = 0; i < 4; ++i) sprite.push_back(static_cast<uint8_t>(v >> (8 * i)));
            }
            writer(a.bundle).Add(a.name, AssetKind::Texture, a.bytes);
            writer(a.bundle).Add(a.name, AssetKind::Sprite, std::move(sprite));
        } else {
            writer(a.bundle).Add(a.name, a.kind, a.bytes);
        }
    }
    if (!errors.empty()) return result;

    engine::AssetBundleManifest::DependencyTable direct;
    for (auto& [bundle, deps] : content.directDeps) direct[bundle] = std::vector<std::string>(deps.begin(), deps.end());
    direct["resources"];
    direct["code"];
    writer("code");
    writer("resources").Add("AssetBundleManifest", AssetKind::Manifest,
                            engine::AssetBundleManifest::Serialize(engine::AssetBundleManifest::Close(direct)));

    // Serialise every bundle; the install and server trees are written after all succeeded.
    std::map<std::string, Bytes> bundleBytes;
    size_t done = 0;
    for (auto& [name, w] : writers) {
        std::string why;
        if (!w.Write(bundleBytes[name], &why)) errors.push_back("bundle " + name + ": " + why);
        result.assets += w.Count();
        if (progress) progress(++done, writers.size(), name);
    }
    if (!errors.empty()) return result;

    // The manifest describes every bundle as the content server serves it: zlib-compressed.
    nlohmann::ordered_json src;
    src["assetType"] = -2;
    src["version"] = {{"m_Series", {version[0], version[1], version[2], version[3]}}};
    src["description"] = "";
    src["tag"] = "";
    src["entries"] = nlohmann::ordered_json::array();
    std::map<std::string, Bytes> served;
    for (auto& [name, bytes] : bundleBytes) {
        Bytes z = Compress(bytes);
        if (z.empty() || z.size() > static_cast<size_t>(INT32_MAX)) {
            errors.push_back("bundle " + name + ": cannot compress");
            return result;
        }
        nlohmann::ordered_json entry = {{"RelativeName", "resources/" + name},
                                        {"Size", static_cast<int32_t>(z.size())},
                                        {"MD5", Md5Hex(z)},
                                        {"crc", Crc32(z)}};
        if (signKey) entry["sha256"] = Marrowby::ContentSecurity::Sha256Hex(z);
        src["entries"].push_back(std::move(entry));
        served[name] = std::move(z);
        result.bundles.push_back(name);
    }
    src["extras"] = nlohmann::ordered_json::array();
    const Bytes srcJson = ToBytes(src.dump());
    const Bytes versionTxt = ToBytes(options.version);
    std::string signature;
    if (signKey) {
        signature = SignHex(signKey.get(), srcJson);
        if (signature.empty()) {
            errors.push_back(options.signKey + ": signing failed");
            return result;
        }
    }

    // Removes bundle files of an earlier run that this run does not write.
    auto clearStale = [&](const fs::path& folder, const std::set<std::string>& keep) {
        for (auto& p : FilesBelow(folder))
            if (p.extension() == ".ab" && p.parent_path() == folder && !keep.count(p.filename().string()))
                fs::remove(p, ec);
    };

    const fs::path install(options.install);
    const bool headed = !options.headInfo.empty();
    std::set<std::string> installNames;
    if (headed) {
        // Protected install folder: prefixed, compressed files; bundles under mapped names with
        // the header text in front; the name map in abcast.json.
        nlohmann::ordered_json map;
        map["headInfo"] = options.headInfo;
        map["origin"] = nlohmann::ordered_json::array();
        map["now"] = nlohmann::ordered_json::array();
        for (auto& [name, bytes] : bundleBytes) {
            std::string stored = Md5Hex(ToBytes(options.headInfo + "_" + name));
            Bytes file = ToBytes(options.headInfo);
            file.insert(file.end(), bytes.begin(), bytes.end());
            WriteAtomic(install / "resources" / (stored + ".ab"), file, errors);
            installNames.insert(stored + ".ab");
            map["origin"].push_back(name);
            map["now"].push_back(stored);
        }
        auto prefixed = [&](const std::string& name, const Bytes& bytes) {
            WriteAtomic(install / (options.headInfo + "_" + name), Compress(bytes), errors);
        };
        prefixed("version.txt", versionTxt);
        prefixed("src.json", srcJson);
        prefixed("abcast.json", ToBytes(map.dump()));
        for (auto& [name, bytes] : installFiles) {
            if (name == "builder.json") {
                WriteAtomic(install / name, bytes, errors);  // read before the header info is known
            } else {
                prefixed(name, bytes);
            }
        }
    } else {
        for (auto& [name, bytes] : bundleBytes) {
            WriteAtomic(install / "resources" / (name + ".ab"), bytes, errors);
            installNames.insert(name + ".ab");
        }
        WriteAtomic(install / "version.txt", versionTxt, errors);
        WriteAtomic(install / "src.json", srcJson, errors);
        for (auto& [name, bytes] : installFiles) WriteAtomic(install / name, bytes, errors);
    }
    clearStale(install / "resources", installNames);

    if (!options.server.empty()) {
        const fs::path server(options.server);
        std::set<std::string> serverNames;
        for (auto& [name, z] : served) {
            WriteAtomic(server / "resources" / (name + ".ab"), z, errors);
            serverNames.insert(name + ".ab");
        }
        WriteAtomic(server / "version.txt", versionTxt, errors);
        WriteAtomic(server / "src.json", srcJson, errors);
        if (signKey) {
            WriteAtomic(server / "src.json.sig", ToBytes(signature), errors);
        } else {
            fs::remove(server / "src.json.sig", ec);  // a stale signature would refuse the new manifest
        }
        clearStale(server / "resources", serverNames);
    }
    return result;
}

int RunPack(int argc, char** argv, std::ostream& out, std::ostream& err) {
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
    app.add_option("--head-info", options.headInfo, "header text of a protected install folder");
    app.add_flag("--quiet", quiet, "no progress lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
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
        err << "error: CONTENT, --install and --version are required\n" << app.help();
        return 2;
    }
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
