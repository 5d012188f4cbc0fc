/*
 * Turns the bytes of one authored JSON template into a flat TemplateData and hands its serialized
 * form to the PackContext. The work runs in stages that depend on each other: CollectIds checks
 * the tree's shape and gathers the object ids, AddObject numbers the objects parent first,
 * AddComponents compiles component fields against the registry, and CheckComponentReferences runs
 * last. Between stages the compiler keeps its state in data_, ids_ and pending_. A failing step
 * stores its message through Fail and callers pass the false straight up, so the first problem
 * ends the compile before a template entry is added.
 */
#include "engine/assets/TemplateCompiler.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Layers.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
using nlohmann::json;

// Compiles one authored template (docs/content.md) into the payload the engine reads.
class TemplateCompiler {
public:
    // One instance serves one Compile call: the collected objects, ids and pending components are
    // members that are not cleared. The source, content and error references must outlive it.
    TemplateCompiler(const PackSource& self, PackContext& content, std::string& error)
        : self_(self), content_(content), error_(error) {}

    // Runs CollectIds before AddObject because AddObject reads "id" and "children" without
    // checking their types again. The parsed root stays a local here for the whole compile, since
    // pending_ keeps pointers into it.
    bool Compile() {
        json root = engine::ParseBoundedJson<json>(self_.bytes.begin(), self_.bytes.end(), nullptr, TEMPLATE_JSON_LIMITS);
        if (root.is_discarded()) return Fail("not valid JSON");
        if (!root.is_object()) return Fail("the template must be a JSON object");
        // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept;
        // "ui/Button" gives "Button". It names the root when the template gives no name.
        std::string stem = self_.name.substr(self_.name.rfind('/') + 1);
        if (!CollectIds(root, "", 1)) return false;
        if (!AddObject(root, -1, stem)) return false;
        std::string payload = SerializeTemplate(data_);
        content_.Add(AssetKind::Template, std::vector<uint8_t>(payload.begin(), payload.end()));
        for (auto& a : data_.assets)
            if (a.bundle != self_.bundle) content_.UseBundle(a.bundle);
        return true;
    }

private:
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // First pass: every "id" of the tree, so references may point forward. It also bounds the
    // nesting (the engine refuses deeper templates), which keeps both passes' recursion short.
    bool CollectIds(const json& o, const std::string& path, int32_t depth) {
        // Compile starts the root at depth 1, so a tree with exactly MAX_TEMPLATE_DEPTH levels
        // still passes.
        if (depth > MAX_TEMPLATE_DEPTH)
            return Fail("objects are nested deeper than " + std::to_string(MAX_TEMPLATE_DEPTH) + " levels");
        if (!o.is_object()) return Fail(path + ": an object must be a JSON object");
        if (auto id = o.find("id"); id != o.end()) {
            if (!id->is_string() || id->get<std::string>().empty()) return Fail(path + ": \"id\" must be a non-empty text");
            // The -1 only reserves the id; AddObject replaces it with the object's index. emplace
            // refuses a key that is already there, which is how a duplicate shows.
            if (!ids_.emplace(id->get<std::string>(), -1).second)
                return Fail(path + ": object id " + id->get<std::string>() + " is used twice");
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            if (!ch->is_array()) return Fail(path + ": \"children\" must be a list");
            // The path grows with each level and serves only the messages: the third child of the
            // root's first child is "/children[0]/children[2]".
            for (size_t i = 0; i < ch->size(); ++i)
                if (!CollectIds((*ch)[i], path + "/children[" + std::to_string(i) + "]", depth + 1)) return false;
        }
        return true;
    }

    // Appends the object and then recurses into its children, so a parent's index is smaller than
    // those of its descendants. A root with children A and B, where A has child C, is stored as
    // root 0, A 1, C 2, B 3. The call for the root, the one with a negative parent, goes on to
    // compile the components once the recursion is done.
    bool AddObject(const json& o, int32_t parent, const std::string& defaultName) {
        static const std::set<std::string> kMembers = {"name", "id", "active", "position", "rotation", "scale",
                                                       "layer", "tag", "components", "children"};
        TemplateObject obj;
        obj.parent = parent;
        obj.name = defaultName;
        if (auto n = o.find("name"); n != o.end()) {
            if (!n->is_string()) return Fail("object name must be a text");
            obj.name = n->get<std::string>();
        }
        const std::string where = "object " + obj.name;
        // Unknown members are refused rather than ignored, so a misspelt "postion" fails the
        // compile instead of leaving the default position. A new member must also be added to
        // kMembers.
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
            FieldValue v;
            std::string why;
            if (!FieldValueFromJson(*it, FieldType::Vector3, v, &why))
                return Fail(where + ": \"" + key + "\" " + why);
            *target = std::get<Vector3>(v);
        }
        if (auto layer = o.find("layer"); layer != o.end()) {
            // Stays -1 for everything the two branches do not accept: a fraction, a boolean, an
            // integer out of range. A name counts as unknown when NameToLayer returns a negative
            // number.
            int number = -1;
            if (layer->is_number_integer() && layer->get<int64_t>() >= 0 && layer->get<int64_t>() < LAYER_COUNT)
                number = static_cast<int>(layer->get<int64_t>());
            else if (layer->is_string())
                number = LayerMask::NameToLayer(layer->get<std::string>());
            if (number < 0)
                return Fail(where + ": \"layer\" must be a layer number (0 to 31) or the name of a layer");
            obj.layer = number;
        }
        if (auto tag = o.find("tag"); tag != o.end()) {
            if (!tag->is_string() || tag->get_ref<const std::string&>().empty())
                return Fail(where + ": \"tag\" must be a non-empty text");
            obj.tag = tag->get<std::string>();
        }
        int32_t index = static_cast<int32_t>(data_.objects.size());
        if (auto id = o.find("id"); id != o.end()) ids_[id->get<std::string>()] = index;
        data_.objects.push_back(obj);
        // Components are read after the whole tree is numbered (see the end of Compile).
        pending_.push_back({index, &o});
        if (auto ch = o.find("children"); ch != o.end())
            for (auto& c : *ch)
                if (!AddObject(c, index, "GameObject")) return false;
        // True only for the root, whose call reaches this point after the recursion has added each
        // descendant. All ids then have their final index, and a field may refer to an object
        // later in the tree. The reference check waits for a second round because it looks at the
        // target's components, which might not have been compiled yet.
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
    // Walks nested items first, so a reference inside a list or record is checked with its own
    // path, such as "Opener.parts[1]" for a list item and "Opener.slot.target" for a record field.
    bool CheckComponentReference(const TemplateField& field, const std::string& at) {
        for (size_t i = 0; i < field.items.size(); ++i) {
            const TemplateField& item = field.items[i];
            std::string itemAt = field.type == FieldType::Record ? at + "." + item.name : at + "[" + std::to_string(i) + "]";
            if (!CheckComponentReference(item, itemAt)) return false;
        }
        if (field.type != FieldType::Component || field.objectIndex < 0) return true;
        auto& target = data_.objects[static_cast<size_t>(field.objectIndex)];
        const ComponentRegistry& registry = ComponentRegistry::Get();
        bool found = std::any_of(target.components.begin(), target.components.end(),
                                 [&](auto& c) { return registry.TypeIsKind(c.type, field.componentType); });
        return found || Fail(at + ": object " + target.name + " has no " + field.componentType);
    }

    bool AddComponents(int32_t index, const json& o) {
        auto comps = o.find("components");
        if (comps == o.end()) return true;
        const std::string where = "object " + data_.objects[static_cast<size_t>(index)].name;
        if (!comps->is_array()) return Fail(where + ": \"components\" must be a list");
        auto& registry = ComponentRegistry::Get();
        for (auto& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return Fail(where + ": every component needs a \"type\"");
            TemplateComponent comp;
            comp.type = c["type"].get<std::string>();
            for (auto& [key, value] : c.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    return Fail(where + ": " + comp.type + ": unknown member \"" + key + "\"");
            const ComponentType* type = registry.Find(comp.type);
            if (!type) return Fail(where + ": unknown component type " + comp.type);
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) return Fail(where + ": " + comp.type + ": \"enabled\" must be true or false");
                comp.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) return Fail(where + ": " + comp.type + ": \"fields\" must be an object");
                // nlohmann::json keeps object members sorted by key, so fields are compiled in
                // name order, not in the order they were written; the first reported problem
                // follows that order as well.
                for (auto& [fname, fvalue] : c["fields"].items()) {
                    const FieldInfo* info = type->FindField(fname);
                    const std::string at = where + ": " + comp.type + "." + fname;
                    if (!info) return Fail(at + ": no such field");
                    TemplateField field;
                    field.name = fname;
                    if (!CompileField(fvalue, info->type, *info, at, field)) return false;
                    // Checks that need the content tool's knowledge (a behaviour's module is packed).
                    if (std::string why = content_.CheckField(comp.type, fname, field.value); !why.empty())
                        return Fail(at + ": " + why);
                    comp.fields.push_back(std::move(field));
                }
            }
            data_.objects[static_cast<size_t>(index)].components.push_back(std::move(comp));
        }
        return true;
    }

    // The authored value `v` of a field of `type` (the field's own, or its element type for the
    // items of a list) in its compiled form.
    bool CompileField(const json& v, FieldType type, const FieldInfo& info, const std::string& at,
                      TemplateField& field) {
        field.type = type;
        // Stays the stored value for the cases that put their result elsewhere, in objectIndex,
        // objectMap, assetIndex or items; only the default case overwrites it. AddComponents
        // passes the value of the outermost field to CheckField.
        field.value = DefaultFieldValue(type);
        switch (type) {
            case FieldType::Object: return ResolveObject(v, at, field.objectIndex);
            case FieldType::Component:
                // The component of the field's type on the referred object.
                field.componentType = info.componentType;
                return ResolveObject(v, at, field.objectIndex);
            case FieldType::ObjectMap:
                if (!v.is_object()) return Fail(at + ": expected {\"<name>\": {\"object\": \"<id>\"} or null, ...}");
                for (auto& [name, ref] : v.items()) {
                    // Starts at -1 for each name because ResolveObject leaves the index alone on
                    // null.
                    int32_t objectIndex = -1;
                    if (name.empty()) return Fail(at + ": a name must not be empty");
                    if (!ResolveObject(ref, at + "." + name, objectIndex)) return false;
                    field.objectMap.emplace_back(name, objectIndex);
                }
                return true;
            case FieldType::Asset: return v.is_null() || ResolveAsset(v, info, at, field.assetIndex);
            case FieldType::List:
                if (!v.is_array())
                    return Fail(at + ": expected a list of " + FieldTypeName(info.elementType) + " values");
                // Items share the list's own FieldInfo, so the asset kind, component type, enum
                // names and checkJson of the list apply to each item; only the type changes to
                // elementType.
                for (size_t i = 0; i < v.size(); ++i) {
                    TemplateField item;
                    if (!CompileField(v[i], info.elementType, info, at + "[" + std::to_string(i) + "]", item)) return false;
                    field.items.push_back(std::move(item));
                }
                return true;
            case FieldType::Record:
                // {"<field>": <value>, ...}: each of the record's fields compiled as a field of its own.
                if (!v.is_object()) return Fail(at + ": expected an object with the fields of " + info.recordType);
                for (auto& [name, value] : v.items()) {
                    const FieldInfo* sub = info.FindRecordField(name);
                    if (!sub) return Fail(at + "." + name + ": no such field of " + info.recordType);
                    TemplateField item;
                    item.name = name;
                    // Unlike list items, a record's field compiles with its own FieldInfo, so
                    // lists or further records inside it go through the same recursion. A field
                    // left out of the JSON gets no item.
                    if (!CompileField(value, sub->type, *sub, at + "." + name, item)) return false;
                    field.items.push_back(std::move(item));
                }
                return true;
            default: {
                std::string why;
                if (!FieldValueFromJson(v, type, field.value, &why)) return Fail(at + ": " + why);
                if (info.checkJson && !(why = info.checkJson(v)).empty()) return Fail(at + ": " + why);
                // An enum value is held as text, so a name outside enumNames is caught here, and
                // the message lists the accepted ones, for example "Left, Right".
                if (type == FieldType::Enum && !info.EnumValue(std::get<std::string>(field.value))) {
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

    // Finds the asset in the content and returns its index in data_.assets, adding an entry on
    // first use. The kind searched for is the field's, narrowed by an authored "kind" when the
    // field takes any.
    bool ResolveAsset(const json& v, const FieldInfo& info, const std::string& at, int32_t& index) {
        if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
            return Fail(at + ": expected {\"asset\": \"<path below Assets/ABResources>\"} or null");
        for (auto& [key, value] : v.items())
            if (key != "asset" && key != "kind") return Fail(at + ": unknown member \"" + key + "\"");
        std::string path = v["asset"].get<std::string>();
        AssetKind kind = info.assetKind;
        if (v.contains("kind")) {
            auto k = v["kind"].is_string() ? ParseAssetKind(v["kind"].get<std::string>()) : std::nullopt;
            if (!k || *k == AssetKind::Any) return Fail(at + ": unknown asset kind");
            if (kind != AssetKind::Any && *k != kind)
                return Fail(at + ": the field takes " + AssetKindName(kind) + " assets");
            kind = *k;
        }
        std::optional<ContentAsset> found = content_.FindByPath(path, kind);
        if (!found)
            return Fail(at + ": asset " + path + " (" + AssetKindName(kind) + ") does not exist in the content");
        // Replaces the found kind only when neither the field nor the author named one; with an
        // explicit kind the found kind is kept.
        if (kind == AssetKind::Any)
            if (const AssetKindInfo* k = AssetKinds::Find(found->kind); k && k->referenceKind != AssetKind::Any)
                found->kind = k->referenceKind;  // an image: its sprite
        const std::string& name = found->name;
        const AssetKind foundKind = found->kind;
        // Name and kind together identify an entry. Three fields that refer to the same sprite
        // share one index, while one name under two kinds takes two entries.
        for (size_t i = 0; i < data_.assets.size(); ++i)
            if (data_.assets[i].name == name && data_.assets[i].kind == foundKind) {
                index = static_cast<int32_t>(i);
                return true;
            }
        index = static_cast<int32_t>(data_.assets.size());
        data_.assets.push_back({found->bundle, name, foundKind});
        return true;
    }

    const PackSource& self_;
    PackContext& content_;
    std::string& error_;
    TemplateData data_;
    // Object id to index in data_.objects; -1 between the two passes.
    std::map<std::string, int32_t> ids_;
    // Object index and its JSON, which points into the root held by Compile.
    std::vector<std::pair<int32_t, const json*>> pending_;
};
}  // namespace

// Builds a fresh compiler for each call, so no state carries over from one template to the next.
bool CompileTemplate(const PackSource& source, PackContext& content, std::string& error) {
    return TemplateCompiler(source, content, error).Compile();
}

}  // namespace engine
