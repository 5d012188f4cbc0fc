/*
 * Converts an authored material file into a bundle payload, and that payload back into a live
 * Material. When packing, CompileMaterialFile validates the JSON, sorts the properties by type
 * into a MaterialData and encodes it. When loading, DecodeMaterialPayload rebuilds the same
 * struct, its textures are listed as dependencies, and the materialize step sets every value on a
 * new Material. MaterialAssetKind ties these steps together. Encoder and decoder must agree on the
 * payload's layout, so a change to one needs the same change in the other.
 */
#include "engine/render/MaterialFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace engine {

namespace {
using json = nlohmann::json;

// 1..4 finite numbers within the float range into `out` (the rest left as they are).
bool ReadNumbers(const json& j, size_t minCount, size_t maxCount, float* out, size_t& count) {
    // `out` must have room for maxCount floats. On failure `count` is untouched, though the
    // numbers before the bad one are already written.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        double d = j[i].get<double>();
        // The bound lies just under the largest float (about 3.4e38), so the cast below cannot
        // overflow: 1e39 is a valid double but is refused.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
        out[i] = static_cast<float>(d);
    }
    count = j.size();
    return true;
}

// Ignores case: "_Color", "glowcolor" and "color" itself match, "_ColorA" does not. The unsigned
// char parameter keeps non-ASCII bytes from reaching tolower as negative values, which is
// undefined.
bool IsColorName(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == "color";
}

// Each float widens to double exactly, so the decoder's cast gives back the same value.
json Numbers(std::initializer_list<float> values) {
    json a = json::array();
    for (float v : values) a.push_back(v);
    return a;
}
}  // namespace

// The entry is added as the very last step, so a file that fails any check adds no material.
bool CompileMaterialFile(const PackSource& source, PackContext& content, std::string& error) {
    json j = engine::ParseBoundedJson<json>(source.bytes.begin(), source.bytes.end());
    if (j.is_discarded() || !j.is_object()) {
        error = "a material file must be a JSON object";
        return false;
    }
    // Refusing unknown members reports a typo such as "propertys" instead of silently losing the
    // properties.
    for (auto& [key, value] : j.items())
        if (key != "shader" && key != "properties") {
            error = "unknown member \"" + key + "\"";
            return false;
        }
    // The type is tested before get, which would throw for a non-string. The name is not checked
    // against the registered shaders.
    auto shader = j.find("shader");
    if (shader == j.end() || !shader->is_string() || shader->get<std::string>().empty()) {
        error = "\"shader\" must name a shader";
        return false;
    }
    MaterialData data;
    data.shader = shader->get<std::string>();
    if (auto props = j.find("properties"); props != j.end()) {
        if (!props->is_object()) {
            error = "\"properties\" must be an object";
            return false;
        }
        for (auto& [name, value] : props->items()) {
            const std::string where = "properties." + name + ": ";
            // The zeros fill what a short vector leaves out: [1, 2] is stored as (1, 2, 0, 0).
            float n[4] = {0, 0, 0, 0};
            size_t count = 0;
            if (name.empty()) {
                error = "properties: a property needs a name";
                return false;
            }
            if (value.is_number()) {
                // Wrapped in an array so that a single number passes the same range check as the
                // longer forms.
                if (!ReadNumbers(json::array({value}), 1, 1, n, count)) {
                    error = where + "number out of range";
                    return false;
                }
                data.floats[name] = n[0];
            } else if (value.is_string()) {
                std::string path = value.get<std::string>();
                auto texture = content.FindByPath(path, AssetKind::Texture);
                if (!texture) {
                    error = where + "texture " + path + " is not in the content";
                    return false;
                }
                if (texture->bundle != source.bundle) content.UseBundle(texture->bundle);
                data.textures[name] = *texture;
            } else if (IsColorName(name) && ReadNumbers(value, 3, 4, n, count)) {
                // Three numbers get an alpha of 1: [1, 0, 0] becomes opaque red, not the
                // transparent red that the zeros in `n` would give.
                data.colors[name] = Color{n[0], n[1], n[2], count == 4 ? n[3] : 1.0f};
            } else if (!IsColorName(name) && ReadNumbers(value, 2, 4, n, count)) {
                // The name is tested again so that a malformed colour, such as "_Color": [1, 0],
                // ends in the error below instead of being stored as a vector.
                data.vectors[name] = Vector4{n[0], n[1], n[2], n[3]};
            } else {
                error = where + "unknown property type (a number, [x, y, z, w], a colour for a name ending in "
                                "\"Color\", or the path of a PNG)";
                return false;
            }
        }
    }
    content.Add(AssetKind::Material, EncodeMaterialPayload(data));
    return true;
}

// Every group is written even when empty, because the decoder refuses a payload that lacks one.
std::vector<uint8_t> EncodeMaterialPayload(const MaterialData& data) {
    json j;
    j["shader"] = data.shader;
    j["floats"] = json::object();
    for (auto& [n, v] : data.floats) j["floats"][n] = v;
    j["vectors"] = json::object();
    for (auto& [n, v] : data.vectors) j["vectors"][n] = Numbers({v.x, v.y, v.z, v.w});
    j["colors"] = json::object();
    for (auto& [n, c] : data.colors) j["colors"][n] = Numbers({c.r, c.g, c.b, c.a});
    j["textures"] = json::object();
    // The kind is not written; the decoder puts AssetKind::Texture back.
    for (auto& [n, t] : data.textures) j["textures"][n] = {{"bundle", t.bundle}, {"name", t.name}};
    std::string text = j.dump();
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Stricter than the authored form: vectors and colours need exactly four numbers, since the
// encoder has already filled them up. The result is empty with `error` set at the first bad entry.
std::optional<MaterialData> DecodeMaterialPayload(std::span<const uint8_t> payload, std::string& error) {
    json j = engine::ParseBoundedJson<json>(payload.begin(), payload.end());
    auto fail = [&](const std::string& why) {
        error = "malformed material: " + why;
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // `contains` comes first because operator[] on a mutable JSON object would insert the missing
    // key as null.
    if (!j.contains("shader") || !j["shader"].is_string()) return fail("no shader");
    MaterialData data;
    data.shader = j["shader"].get<std::string>();
    for (const char* group : {"floats", "vectors", "colors", "textures"})
        if (!j.contains(group) || !j[group].is_object()) return fail(std::string("no \"") + group + "\"");
    for (auto& [n, v] : j["floats"].items()) {
        // Needs no initial value here or in the loops below: ReadNumbers succeeds only after
        // filling every element that is read.
        float f[4];
        size_t count = 0;
        if (!ReadNumbers(json::array({v}), 1, 1, f, count)) return fail("bad float " + n);
        data.floats[n] = f[0];
    }
    for (auto& [n, v] : j["vectors"].items()) {
        float f[4];
        size_t count = 0;
        if (!ReadNumbers(v, 4, 4, f, count)) return fail("bad vector " + n);
        data.vectors[n] = {f[0], f[1], f[2], f[3]};
    }
    for (auto& [n, v] : j["colors"].items()) {
        float f[4];
        size_t count = 0;
        if (!ReadNumbers(v, 4, 4, f, count)) return fail("bad colour " + n);
        data.colors[n] = {f[0], f[1], f[2], f[3]};
    }
    for (auto& [n, v] : j["textures"].items()) {
        if (!v.is_object() || !v.contains("bundle") || !v["bundle"].is_string() || !v.contains("name") ||
            !v["name"].is_string())
            return fail("bad texture " + n);
        data.textures[n] = {v["bundle"].get<std::string>(), v["name"].get<std::string>(), AssetKind::Texture};
    }
    return data;
}

AssetKindInfo MaterialAssetKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Material;
    k.name = "Material";
    k.description = "`Material`: a shader name and float, vector, colour and texture properties (payload below); "
                    "its textures are loaded first";
    k.extensions = {".mat.json"};
    k.compile = CompileMaterialFile;
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto data = DecodeMaterialPayload(payload, error);
        if (!data) return nullptr;
        return std::make_unique<DecodedValue<MaterialData>>(std::move(*data));
    };
    // A texture that is not available leaves its property unset (a warning), as a template's
    // missing asset leaves its reference empty.
    k.dependencies = [](const DecodedAsset& d, std::string_view) {
        // Listed in the map's name order, which materialize walks again to match each loaded asset
        // to its property.
        std::vector<AssetDependency> deps;
        for (auto& [name, t] : static_cast<const DecodedValue<MaterialData>&>(d).value.textures)
            deps.push_back({t.bundle, t.name, AssetKind::Texture, false});
        return deps;
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string&) -> std::unique_ptr<Asset> {
        const MaterialData& data = static_cast<DecodedValue<MaterialData>&>(d).value;
        auto m = std::make_unique<Material>(data.shader);
        for (auto& [n, v] : data.floats) m->SetFloat(n, v);
        for (auto& [n, v] : data.vectors) m->SetVector(n, v);
        // A "_Color" in the file replaces the white set by Material's constructor; without one the
        // white stays.
        for (auto& [n, v] : data.colors) m->SetColor(n, v);
        size_t i = 0;
        for (auto& [n, t] : data.textures) {
            // The i-th dependency belongs to the i-th texture: with "_MainTex" and "_Noise", slot
            // 0 is "_MainTex". The index advances even for an empty slot, or the later textures
            // would shift onto the wrong properties. A null or an asset of another type fails the
            // cast and sets nothing.
            Asset* loaded = i < c.dependencies.size() ? c.dependencies[i] : nullptr;
            ++i;
            if (auto* texture = dynamic_cast<Texture2D*>(loaded)) m->SetTexture(n, texture);
        }
        return m;
    };
    return k;
}

}  // namespace engine
