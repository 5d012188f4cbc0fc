#pragma once
// Templates: serialised object trees ("template objects") stored in bundles.
//
// A template lists its objects depth first (the root first, every object after its parent),
// each with name, active flag, transform and components; every component names a type of the
// ComponentRegistry and carries values for its registered fields. A field may refer to another
// object of the same tree (by index) or to an asset of any bundle (by bundle, asset name and
// kind). docs/content.md gives the JSON payload and the authored form the content tool reads.
//
// Loading a template from a bundle resolves its asset references against the bundles open at
// that moment (AssetBundle::FindLoaded); a reference whose bundle is not open stays empty and
// is logged as a warning. Instantiate makes a live copy whose object references point inside
// the copy.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class SceneObject;

// Deepest nesting a template may have (the root is level 1). Trees of real content stay far
// below it; deeper ones come from damaged or hostile files and are refused.
inline constexpr int32_t MAX_TEMPLATE_DEPTH = 1024;
// The JSON nesting such a tree takes (an object and its "children" list per level), with room
// left so that the tree's own depth check is the one that refuses it.
inline constexpr JsonLimits TEMPLATE_JSON_LIMITS{.maxDepth = 2 * MAX_TEMPLATE_DEPTH + 16};

struct TemplateAssetRef {
    std::string bundle;
    std::string name;
    AssetKind kind = AssetKind::Any;
};

struct TemplateField {
    std::string name;
    FieldType type = FieldType::Bool;
    FieldValue value;          // plain values
    int32_t assetIndex = -1;   // Asset fields: index into TemplateData::assets, -1 = none
    int32_t objectIndex = -1;  // Object and Component fields: index into TemplateData::objects, -1 = none
    std::string componentType;  // Component fields: the type of the referred component on that object
    // ObjectMap fields: names with indexes into TemplateData::objects (-1 = none).
    std::vector<std::pair<std::string, int32_t>> objectMap;
    // List fields: one entry per item (no name), of the element type. Record fields: the
    // record's fields that were given, each with its name.
    std::vector<TemplateField> items;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::vector<TemplateField> fields;
};

struct TemplateObject {
    std::string name;
    bool active = true;
    int32_t parent = -1;
    Vector3 position;
    Vector3 rotation;  // Euler angles in degrees
    Vector3 scale = Vector3::One();
    int32_t layer = 0;                      // 0..31
    std::string tag = std::string(UNTAGGED);
    std::vector<TemplateComponent> components;
};

struct TemplateData {
    std::vector<TemplateAssetRef> assets;
    std::vector<TemplateObject> objects;
};

// Payload codec. Parse rejects a malformed tree (with `error`), also one nested deeper than
// MAX_TEMPLATE_DEPTH; component types or fields that
// are not registered are dropped with a line in `warnings`. Reads the ComponentRegistry only.
std::optional<TemplateData> ParseTemplate(std::span<const uint8_t> payload, std::string* error,
                                          std::vector<std::string>* warnings);
std::string SerializeTemplate(const TemplateData& data);

// JSON form of plain field values (bool, number, text, [x, y], [x, y, z], [r, g, b, a], any
// JSON value for Json fields). References and lists are read and written by the template codec.
bool FieldValueFromJson(const nlohmann::json& json, FieldType type, FieldValue& out, std::string* error);
nlohmann::json FieldValueToJson(const FieldValue& value);

class Template : public Asset {
public:
    Template(TemplateData data, std::vector<Handle<Asset>> assets);
    std::string TypeName() const override { return "engine.Template"; }
    static constexpr AssetKind KIND = AssetKind::Template;
    AssetKind Kind() const override { return KIND; }
    void CollectReferences(std::vector<Asset*>& out) const override;

    const TemplateData& Data() const { return data_; }
    // The resolved asset references, in the order of Data().assets (empty handles for missing).
    const std::vector<Handle<Asset>>& Assets() const { return assets_; }
    const std::string& RootName() const;
    bool RootActive() const;

    // Builds a live copy: the root is named after the template's root plus CLONE_SUFFIX, keeps
    // the root's own active flag, and goes under `parent` (none: a root of the active scene).
    // Fields are set before the copy is attached, so Awake already sees them.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    TemplateData data_;
    std::vector<Handle<Asset>> assets_;
};

}  // namespace engine
