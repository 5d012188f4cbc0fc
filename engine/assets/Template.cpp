/*
 * Converts serialised object trees between JSON and TemplateData, and builds live scene objects
 * from them. ParseTemplate checks the payload's structure, reads the asset list first, then walks
 * the objects in order and hands each component field to ReadStoredField, which relies on
 * FieldValueFromJson for plain values. SerializeTemplate goes the other way through StoredField
 * and FieldValueToJson. Between the two, references are plain indexes into the asset and object
 * lists; Template::Instantiate turns them into handles on the new copy. Field types, enum names
 * and component factories come from ComponentRegistry, so component types must be registered
 * before a template is parsed or instantiated.
 */
#include "engine/assets/Template.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Layers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

using nlohmann::json;

namespace {
// Shortest decimal text of a float, as a double, so that 0.1f is written 0.1.
double FloatForJson(float f) {
    // A plain cast would turn 0.1f into 0.10000000149011612. The shortest text that identifies the
    // float is "0.1", and reading that text back as a double gives 0.1. No terminator is written,
    // so r.ptr marks the end of the text.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// A number that a 32-bit float holds (beyond that range it would turn into infinity).
bool FloatNumber(const json& j) {
    // The type test comes first because get<double>() throws on a value that is not a number.
    // 1e39, for example, is a valid double but is refused here.
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// Reads an array of exactly n numbers. On failure `out` may already hold the leading elements, so
// callers pass a scratch buffer and use it only after a true result.
bool Floats(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!FloatNumber(j[i])) return false;
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

// Each value is shortened on its own through FloatForJson, so {0.1f, 2, 0} is written
// [0.1,2.0,0.0].
json FloatArray(std::initializer_list<float> values) {
    json a = json::array();
    for (float v : values) a.push_back(FloatForJson(v));
    return a;
}

// A missing key gives the fallback and counts as success. A key that is present must hold three
// numbers, so an explicit null is an error; in that case `out` is left as it was.
bool ReadVector3(const json& obj, const char* key, Vector3& out, Vector3 fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        out = fallback;
        return true;
    }
    float v[3];
    if (!Floats(*it, 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
// What ReadStoredField needs to know of the template around a field.
struct StoredFieldContext {
    // Both counts are exclusive upper limits for the indexes a field may store.
    int64_t assetCount = 0;
    int64_t objectCount = 0;
    // Borrowed from the object being read, so a context must not outlive that object;
    // ParseTemplate builds a temporary one for each field.
    const std::string& objectName;
    // May be null, in which case unknown record fields are dropped silently.
    std::vector<std::string>* warnings;
};

// Reads one stored field value of `type` (the field's own type, or its element type for the
// items of a list) into `field`; `why` says what is wrong with the field at `path`
// ("test.Route.waves", "test.Route.wave.delay").
bool ReadStoredField(const json& v, FieldType type, const FieldInfo& info, const StoredFieldContext& ctx,
                     const std::string& path, TemplateField& field, std::string& why) {
    const int64_t assetCount = ctx.assetCount, objectCount = ctx.objectCount;
    const std::string where = path + " in " + ctx.objectName;
    // Returns false so that a failing check can set the message and leave in one return statement.
    auto wrong = [&](const std::string& what) {
        why = what + " " + where;
        return false;
    };
    // Reads {key: index} into `out`. Null is a valid empty reference and leaves `out` at its
    // initial -1. Otherwise the index must be a JSON integer from 0 to limit - 1: with 3 objects,
    // 2 is accepted, 3 is out of range and 1.0 is a bad reference.
    auto index = [&](const json& ref, const char* key, int64_t limit, int32_t& out) {
        if (ref.is_null()) return true;
        if (!ref.is_object() || !ref.contains(key) || !ref[key].is_number_integer()) return wrong("bad reference");
        int64_t idx = ref[key].get<int64_t>();
        if (idx < 0 || idx >= limit) return wrong("reference out of range");
        out = static_cast<int32_t>(idx);
        return true;
    };
    field.type = type;
    // Reference, list and record fields keep this default in `value`; their content goes into the
    // index, objectMap or items members instead.
    field.value = DefaultFieldValue(type);
    switch (type) {
        case FieldType::Asset: return index(v, "asset", assetCount, field.assetIndex);
        case FieldType::Object: return index(v, "object", objectCount, field.objectIndex);
        case FieldType::Component:
            // {"object": <object index>, "type": "<component type>"} or null; without "type" (written
            // when the field was an object reference) the field's own type.
            field.componentType = info.componentType;
            // The member must be known to be text before the next check reads it as a string. A
            // stored type that differs from the registered one refuses the field even if the
            // object index itself would be valid.
            if (!v.is_null() && v.is_object() && v.contains("type") && !v["type"].is_string()) return wrong("bad reference");
            if (!v.is_null() && v.is_object() && v.contains("type") && v["type"].get<std::string>() != info.componentType)
                return wrong("reference to a " + v["type"].get<std::string>() + " (not " + info.componentType + ")");
            return index(v, "object", objectCount, field.objectIndex);
        case FieldType::ObjectMap:
            // {"objects": {"<name>": <object index> or null}}
            if (!v.is_object() || !v.contains("objects") || !v["objects"].is_object()) return wrong("bad object map");
            // Each bare index is wrapped as {"object": index} so that it passes through the same
            // range check as a single reference. A null entry skips the check and keeps its name
            // with -1.
            for (auto& [name, ref] : v["objects"].items()) {
                int32_t idx = -1;
                if (!ref.is_null() && !index(json{{"object", ref}}, "object", objectCount, idx)) return false;
                field.objectMap.emplace_back(name, idx);
            }
            return true;
        case FieldType::List:
            if (!v.is_array()) return wrong("bad list");
            // Items are read with the list's own `info`, since that is where the enum names,
            // component type and record fields of the elements are found. One bad item fails the
            // whole list, and the message carries the path of the list, not the item's position.
            for (auto& item : v) {
                TemplateField entry;
                if (!ReadStoredField(item, info.elementType, info, ctx, path, entry, why)) return false;
                field.items.push_back(std::move(entry));
            }
            return true;
        case FieldType::Record:
            // {"<field>": <stored value>, ...} of the record's own fields
            if (!v.is_object()) return wrong("bad record");
            // An unknown name costs only that entry and a warning, while a bad value under a known
            // name fails the record. The path grows with each level, so a nested error names the
            // inner field.
            for (auto& [name, stored] : v.items()) {
                const FieldInfo* sub = info.FindRecordField(name);
                if (!sub) {
                    if (ctx.warnings)
                        ctx.warnings->push_back("template object " + ctx.objectName + ": " + path + " has no field " + name);
                    continue;
                }
                TemplateField entry;
                entry.name = name;
                if (!ReadStoredField(stored, sub->type, *sub, ctx, path + "." + name, entry, why)) return false;
                field.items.push_back(std::move(entry));
            }
            return true;
        default:
            // The optional checkJson runs only after the value has the right basic type, and an
            // empty result from it means accepted. Either check leaves its reason in `why`, which
            // is then wrapped with the field's path and object name.
            if (!FieldValueFromJson(v, type, field.value, &why) || (info.checkJson && !(why = info.checkJson(v)).empty())) {
                why = "bad value of " + where + ": " + why;
                return false;
            }
            // FieldValueFromJson only ensures that an enum value is text, because it has no access
            // to the names; they are matched here, where `info` is at hand.
            if (type == FieldType::Enum && !info.EnumValue(std::get<std::string>(field.value))) {
                why = "unknown name " + std::get<std::string>(field.value) + " of " + where;
                return false;
            }
            return true;
    }
}

// Whether the stored field `f` has the type `info` declares (list items included).
bool StoredMatches(const TemplateField& f, const FieldInfo& info) {
    // Guards Instantiate against a registry whose declaration differs from the stored data. Only
    // one level of items is compared: an empty list matches, and the fields inside a record are
    // checked when resolve descends into them.
    if (f.type != info.type) return false;
    if (f.type != FieldType::List) return true;
    return std::all_of(f.items.begin(), f.items.end(), [&](auto& item) { return item.type == info.elementType; });
}

// Writes the forms that ReadStoredField accepts. A negative index becomes null, which reads back
// as -1; asset index 3 becomes {"asset": 3}. Insertion order is kept by ordered_json, so the order
// of the statements here decides the bytes.
nlohmann::ordered_json StoredField(const TemplateField& f) {
    using ojson = nlohmann::ordered_json;
    switch (f.type) {
        case FieldType::Asset: return f.assetIndex < 0 ? ojson(nullptr) : ojson{{"asset", f.assetIndex}};
        case FieldType::Object: return f.objectIndex < 0 ? ojson(nullptr) : ojson{{"object", f.objectIndex}};
        case FieldType::Component:
            return f.objectIndex < 0 ? ojson(nullptr) : ojson{{"object", f.objectIndex}, {"type", f.componentType}};
        case FieldType::ObjectMap: {
            ojson named = ojson::object();
            for (auto& [name, index] : f.objectMap) named[name] = index < 0 ? ojson(nullptr) : ojson(index);
            return ojson{{"objects", std::move(named)}};
        }
        case FieldType::List: {
            ojson items = ojson::array();
            for (auto& item : f.items) items.push_back(StoredField(item));
            return items;
        }
        case FieldType::Record: {
            // In name order, as a component's fields, so equal records give equal bytes.
            std::map<std::string, ojson> byName;
            // If two items share a name, the later one replaces the earlier.
            for (auto& item : f.items) byName[item.name] = StoredField(item);
            ojson record = ojson::object();
            for (auto& [name, value] : byName) record[name] = std::move(value);
            return record;
        }
        // FieldValueToJson returns the ordinary json type, so the plain value is carried over to
        // ordered_json through its text.
        default: return ojson::parse(FieldValueToJson(f.value).dump());
    }
}
}  // namespace

// Handles only values that stand on their own, without the asset and object lists. `out` is
// assigned only on success, and `error` may be null.
bool FieldValueFromJson(const json& j, FieldType type, FieldValue& out, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string("expected ") + what;
        return false;
    };
    float v[4];
    switch (type) {
        case FieldType::Bool:
            if (!j.is_boolean()) return fail("true or false");
            out = j.get<bool>();
            return true;
        case FieldType::Int:
            // A number written with a fraction, such as 3.0, is not a JSON integer and is refused.
            if (!j.is_number_integer()) return fail("an integer");
            out = j.get<int64_t>();
            return true;
        case FieldType::Float:
            // The value is kept as a double but must still lie within the range of a 32-bit float.
            if (!FloatNumber(j)) return fail("a number");
            out = j.get<double>();
            return true;
        case FieldType::String:
            if (!j.is_string()) return fail("a text");
            out = j.get<std::string>();
            return true;
        case FieldType::Vector2:
            if (!Floats(j, 2, v)) return fail("[x, y]");
            out = Vector2{v[0], v[1]};
            return true;
        case FieldType::Vector3:
            if (!Floats(j, 3, v)) return fail("[x, y, z]");
            out = Vector3{v[0], v[1], v[2]};
            return true;
        case FieldType::Color:
            if (!Floats(j, 4, v)) return fail("[r, g, b, a]");
            out = Color{v[0], v[1], v[2], v[3]};
            return true;
        case FieldType::Json:
            // Any JSON is accepted, null included; further rules can come from the field's
            // checkJson in ReadStoredField.
            out = j;
            return true;
        case FieldType::Curve:
            // [[time, value, inTangent, outTangent], ...]: tangents may be left out, times increase.
            if (!j.is_array()) return fail("[[time, value, inTangent, outTangent], ...]");
            // An empty curve is valid. Each key needs two to four finite numbers, and the time
            // must be strictly greater than the one before: [[0,1],[0,2]] is refused because 0 > 0
            // is false. Reading j[i - 1][0] is sound because the previous pass has already checked
            // that key.
            for (size_t i = 0; i < j.size(); ++i) {
                const json& key = j[i];
                if (!key.is_array() || key.size() < 2 || key.size() > 4 ||
                    !std::all_of(key.begin(), key.end(),
                                 [](const json& n) { return n.is_number() && std::isfinite(n.get<double>()); }))
                    return fail("[[time, value, inTangent, outTangent], ...]");
                if (i > 0 && !(key[0].get<double>() > j[i - 1][0].get<double>()))
                    return fail("keys in increasing time");
            }
            out = j;
            return true;
        case FieldType::Enum:  // stored by name; the field's names are checked by the reader
            if (!j.is_string()) return fail("a name");
            out = j.get<std::string>();
            return true;
        // These need index limits or the field's registry entry, which only ReadStoredField has.
        case FieldType::Asset:
        case FieldType::Object:
        case FieldType::ObjectMap:
        case FieldType::Component:
        case FieldType::List:
        case FieldType::Record:
            return fail("a plain value");
    }
    // Reached only by a type value that none of the cases lists.
    return fail("a known field type");
}

json FieldValueToJson(const FieldValue& value) {
    // The branches are chosen at compile time for the type the variant holds, so a new alternative
    // falls into the last one and is written as null until it gets a branch of its own.
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int64_t> || std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, double>) {
                // Already a double, so it needs none of the shortening that the 32-bit vector and
                // color members get.
                return v;
            } else if constexpr (std::is_same_v<V, Vector2>) {
                return FloatArray({v.x, v.y});
            } else if constexpr (std::is_same_v<V, Vector3>) {
                return FloatArray({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<V, Color>) {
                return FloatArray({v.r, v.g, v.b, v.a});
            } else if constexpr (std::is_same_v<V, JsonValue>) {
                return v.Get();
            } else {
                return nullptr;  // references are written by SerializeTemplate
            }
        },
        value);
}

// Stops at the first structural error and returns nothing, so a caller never sees a partly read
// template. Unregistered component types and fields are the exception: they are skipped with a
// warning. Both output pointers may be null.
std::optional<TemplateData> ParseTemplate(std::span<const uint8_t> payload, std::string* error,
                                          std::vector<std::string>* warnings) {
    auto fail = [&](const std::string& why) -> std::optional<TemplateData> {
        if (error) *error = "malformed template: " + why;
        return std::nullopt;
    };
    auto warn = [&](const std::string& text) {
        if (warnings) warnings->push_back(text);
    };
    json root = engine::ParseBoundedJson<json>(payload.begin(), payload.end(), nullptr, TEMPLATE_JSON_LIMITS);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != 1) return fail("unknown format");
    auto assets = root.find("assets");
    auto objects = root.find("objects");
    if (assets == root.end() || !assets->is_array()) return fail("no \"assets\" list");
    // At least one object is required because entry 0 is the root; the asset list may be empty.
    if (objects == root.end() || !objects->is_array() || objects->empty()) return fail("no \"objects\" list");

    TemplateData data;
    for (auto& a : *assets) {
        if (!a.is_object() || !a.contains("bundle") || !a["bundle"].is_string() || !a.contains("name") ||
            !a["name"].is_string() || !a.contains("kind") || !a["kind"].is_string())
            return fail("bad asset reference");
        // A stored reference must name a concrete kind, so Any is refused just like an unknown
        // word.
        auto kind = ParseAssetKind(a["kind"].get<std::string>());
        if (!kind || *kind == AssetKind::Any) return fail("bad asset kind " + a["kind"].get<std::string>());
        data.assets.push_back({a["bundle"].get<std::string>(), a["name"].get<std::string>(), *kind});
    }
    // Both counts are fixed before the first object is read, so a field may refer to an object
    // that comes later in the list.
    const int64_t objectCount = static_cast<int64_t>(objects->size());
    const int64_t assetCount = static_cast<int64_t>(data.assets.size());
    auto& registry = ComponentRegistry::Get();
    std::vector<int32_t> depth;  // nesting level of each object read so far
    depth.reserve(objects->size());
    for (int64_t i = 0; i < objectCount; ++i) {
        const json& o = (*objects)[static_cast<size_t>(i)];
        if (!o.is_object()) return fail("object " + std::to_string(i) + " is not an object");
        TemplateObject obj;
        if (!o.contains("name") || !o["name"].is_string()) return fail("object " + std::to_string(i) + " has no name");
        obj.name = o["name"].get<std::string>();
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) return fail("bad active flag of " + obj.name);
            obj.active = o["active"].get<bool>();
        }
        // An absent parent equals -1, the value SerializeTemplate writes for the root, so both
        // forms are accepted for object 0 and refused for the others.
        int64_t parent = -1;
        if (o.contains("parent")) {
            if (!o["parent"].is_number_integer()) return fail("bad parent of " + obj.name);
            parent = o["parent"].get<int64_t>();
        }
        // The root has no parent; every other object comes after its parent.
        if ((i == 0 && parent != -1) || (i > 0 && (parent < 0 || parent >= i)))
            return fail("bad parent of " + obj.name);
        obj.parent = static_cast<int32_t>(parent);
        // The check above guarantees parent < i, so the parent's level is already in the list.
        // Parents -1, 0, 1 give levels 1, 2, 3.
        depth.push_back(parent < 0 ? 1 : depth[static_cast<size_t>(parent)] + 1);
        if (depth.back() > MAX_TEMPLATE_DEPTH)
            return fail("object " + obj.name + " lies deeper than " + std::to_string(MAX_TEMPLATE_DEPTH) + " levels");
        // Missing parts fall back to the identity transform; scale must default to one, since zero
        // would collapse the object.
        if (!ReadVector3(o, "position", obj.position, Vector3::Zero()) ||
            !ReadVector3(o, "rotation", obj.rotation, Vector3::Zero()) ||
            !ReadVector3(o, "scale", obj.scale, Vector3::One()))
            return fail("bad transform of " + obj.name);
        if (auto layer = o.find("layer"); layer != o.end()) {
            if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() >= LAYER_COUNT)
                return fail("bad layer of " + obj.name);
            obj.layer = static_cast<int32_t>(layer->get<int64_t>());
        }
        if (auto tag = o.find("tag"); tag != o.end()) {
            // An empty tag is an error, whereas leaving the member out keeps UNTAGGED.
            if (!tag->is_string() || tag->get_ref<const std::string&>().empty()) return fail("bad tag of " + obj.name);
            obj.tag = tag->get<std::string>();
        }
        if (auto comps = o.find("components"); comps != o.end()) {
            if (!comps->is_array()) return fail("bad components of " + obj.name);
            for (auto& c : *comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return fail("component without type in " + obj.name);
                TemplateComponent comp;
                comp.type = c["type"].get<std::string>();
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) return fail("bad enabled flag in " + obj.name);
                    comp.enabled = c["enabled"].get<bool>();
                }
                // The lookup comes before the fields are read, so a component of an unregistered
                // type is dropped whole and the contents of its fields are not examined.
                const ComponentType* type = registry.Find(comp.type);
                if (!type) {
                    warn("template object " + obj.name + ": unknown component type " + comp.type);
                    continue;
                }
                if (c.contains("fields")) {
                    if (!c["fields"].is_object()) return fail("bad fields of " + comp.type + " in " + obj.name);
                    for (auto& [fname, fvalue] : c["fields"].items()) {
                        const FieldInfo* info = type->FindField(fname);
                        if (!info) {
                            warn("template object " + obj.name + ": " + comp.type + " has no field " + fname);
                            continue;
                        }
                        TemplateField field;
                        field.name = fname;
                        std::string why;
                        // Unlike an unknown name, a bad value in a known field refuses the whole
                        // template.
                        if (!ReadStoredField(fvalue, info->type, *info, {assetCount, objectCount, obj.name, warnings},
                                             comp.type + "." + fname, field, why))
                            return fail(why);
                        comp.fields.push_back(std::move(field));
                    }
                }
                obj.components.push_back(std::move(comp));
            }
        }
        data.objects.push_back(std::move(obj));
    }
    return data;
}

// Writes the data as it stands without checking it: an index out of range goes into the text and
// is refused only when ParseTemplate reads it back.
std::string SerializeTemplate(const TemplateData& data) {
    nlohmann::ordered_json root;
    root["format"] = 1;
    root["assets"] = nlohmann::ordered_json::array();
    for (auto& a : data.assets)
        root["assets"].push_back({{"bundle", a.bundle}, {"name", a.name}, {"kind", AssetKindName(a.kind)}});
    root["objects"] = nlohmann::ordered_json::array();
    for (auto& o : data.objects) {
        nlohmann::ordered_json obj;
        obj["name"] = o.name;
        obj["active"] = o.active;
        obj["parent"] = o.parent;
        obj["position"] = FloatArray({o.position.x, o.position.y, o.position.z});
        obj["rotation"] = FloatArray({o.rotation.x, o.rotation.y, o.rotation.z});
        obj["scale"] = FloatArray({o.scale.x, o.scale.y, o.scale.z});
        // Written only when set, so templates without them keep their bytes.
        if (o.layer != 0) obj["layer"] = o.layer;
        if (o.tag != UNTAGGED) obj["tag"] = o.tag;
        obj["components"] = nlohmann::ordered_json::array();
        for (auto& c : o.components) {
            nlohmann::ordered_json comp;
            comp["type"] = c.type;
            comp["enabled"] = c.enabled;
            // Fields in name order, so equal templates give equal bytes.
            std::map<std::string, nlohmann::ordered_json> fields;
            // A repeated field name keeps its last value.
            for (auto& f : c.fields) fields[f.name] = StoredField(f);
            comp["fields"] = nlohmann::ordered_json::object();
            for (auto& [name, value] : fields) comp["fields"][name] = value;
            obj["components"].push_back(std::move(comp));
        }
        root["objects"].push_back(std::move(obj));
    }
    return root.dump();
}

Template::Template(TemplateData data, std::vector<Handle<Asset>> assets)
    : data_(std::move(data)), assets_(std::move(assets)) {
    // Gives each asset reference exactly one handle: missing ones are added empty and surplus ones
    // cut off. Instantiate indexes this list with assetIndex and has no range check of its own.
    // The size comes from data_ because the parameter has been moved from.
    assets_.resize(data_.assets.size());
}

void Template::CollectReferences(std::vector<Asset*>& out) const {
    // Appends to `out` without clearing it and skips empty handles; an asset referenced by two
    // entries is added twice.
    for (auto& h : assets_)
        if (auto* a = h.Get()) out.push_back(a);
}

const std::string& Template::RootName() const {
    // The function returns a reference, so an empty template needs a string that outlives the
    // call.
    static const std::string kEmpty;
    return data_.objects.empty() ? kEmpty : data_.objects[0].name;
}

bool Template::RootActive() const { return !data_.objects.empty() && data_.objects[0].active; }

// Works in four steps: create the objects, add the components, set the fields, attach the tree.
// Returns null for a template without objects. The indexes are used unchecked and rely on the
// limits that ParseTemplate enforces.
SceneObject* Template::Instantiate(SceneObject* parent) const {
    if (data_.objects.empty()) return nullptr;
    auto& registry = ComponentRegistry::Get();
    auto root = SceneObject::CreateDetached(data_.objects[0].name + std::string(CLONE_SUFFIX));
    // Live objects by template index; parents and object references are both looked up here.
    std::vector<SceneObject*> made;
    made.reserve(data_.objects.size());
    for (size_t i = 0; i < data_.objects.size(); ++i) {
        // The parent's entry in `made` exists already because parents precede their children:
        // object 3 with parent 1 finds made[1] filled.
        const TemplateObject& o = data_.objects[i];
        // The tree is detached while it is built, so no life event runs yet.
        SceneObject* obj = i == 0 ? root.get() : SceneObject::Create(o.name, made[static_cast<size_t>(o.parent)]);
        obj->SetActive(o.active);
        obj->localPosition = o.position;
        obj->localRotation = Quaternion::Euler(o.rotation);
        obj->localScale = o.scale;
        obj->SetLayer(o.layer);
        obj->SetTag(o.tag);
        made.push_back(obj);
    }
    // Fields are set once every object has its components, so that component references may
    // point anywhere in the tree.
    struct Made {
        Component* component;
        const ComponentType* type;
        // Points into data_, which stays unchanged during this const call.
        const TemplateComponent* source;
    };
    std::vector<Made> components;
    for (size_t i = 0; i < data_.objects.size(); ++i) {
        for (auto& c : data_.objects[i].components) {
            const ComponentType* type = registry.Find(c.type);
            // A type that the registry does not know now is left out, and the rest of the object
            // is still built.
            if (!type) continue;
            auto comp = type->create();
            comp->SetEnabled(c.enabled);
            components.push_back({made[i]->AddComponent(std::move(comp)), type, &c});
        }
    }
    // The live value of a stored field (or list item) of `info`.
    auto resolve = [&](const TemplateField& f, const FieldInfo& info, auto& self) -> FieldValue {
        // A lambda cannot name itself, so it receives itself as `self` to recurse into lists and
        // records. The stored type has been matched against `info` by the caller, or by the record
        // case below.
        switch (f.type) {
            case FieldType::Asset: {
                Asset* a = f.assetIndex >= 0 ? assets_[static_cast<size_t>(f.assetIndex)].Get() : nullptr;
                // An asset of another kind than the field declares is treated as missing, so the
                // field gets an empty handle.
                if (a && !KindMatches(info.assetKind, a->Kind())) a = nullptr;
                return Handle<Asset>(a);
            }
            case FieldType::Object:
                return Handle<SceneObject>(f.objectIndex >= 0 ? made[static_cast<size_t>(f.objectIndex)] : nullptr);
            case FieldType::Component: {
                SceneObject* o = f.objectIndex >= 0 ? made[static_cast<size_t>(f.objectIndex)] : nullptr;
                // The component is searched by the registered type, not by the stored
                // componentType. This works for targets later in the tree because all components
                // were added beforehand; if the object has none of that type, the handle is empty.
                return Handle<Component>(o ? FindComponentOfType(*o, info.componentType) : nullptr);
            }
            case FieldType::ObjectMap: {
                ObjectMap named;
                // Names without an object stay in the map with an empty target.
                for (auto& [name, index] : f.objectMap)
                    named.emplace_back(name, index >= 0 ? made[static_cast<size_t>(index)] : nullptr);
                return named;
            }
            case FieldType::List: {
                FieldList items;
                // As in ReadStoredField, items are resolved with the list's own `info`.
                for (auto& item : f.items) items.push_back(self(item, info, self));
                return items;
            }
            case FieldType::Record: {
                // Fields the record no longer has, or has with another type, keep its defaults.
                FieldRecord record;
                for (auto& item : f.items) {
                    const FieldInfo* sub = info.FindRecordField(item.name);
                    if (!sub || !StoredMatches(item, *sub)) continue;
                    record.names.push_back(item.name);
                    record.values.push_back(self(item, *sub, self));
                }
                return record;
            }
            case FieldType::Enum: {
                // Enums are stored by name and become numbers only here. A name the field does not
                // know, or a value that is not text, yields 0.
                auto* name = std::get_if<std::string>(&f.value);
                return name ? info.EnumValue(*name).value_or(0) : int64_t{0};
            }
            default: return f.value;
        }
    };
    for (auto& [component, type, source] : components) {
        for (auto& f : source->fields) {
            const FieldInfo* info = type->FindField(f.name);
            // A field that is no longer registered, or has changed type, is skipped, so the
            // component keeps what its factory gave it.
            if (!info || !StoredMatches(f, *info)) continue;
            info->set(*component, resolve(f, *info, resolve));
        }
    }
    // Attaching must come last: it ends the detached state that holds back life events, and Awake
    // would otherwise run on components whose fields are not yet set.
    return SceneObject::AttachDetached(std::move(root), parent);
}

}  // namespace engine
