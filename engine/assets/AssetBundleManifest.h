#pragma once
// The dependency manifest: for every bundle name, the names of all bundles it depends on,
// directly or through other bundles (the full transitive list, sorted by name).
// Stored as the "AssetBundleManifest" asset of the "resources" bundle; the payload is the
// JSON object {"bundles": {"<name>": ["<dependency>", ...], ...}} (docs/content.md).
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetBundleManifest : public Asset {
public:
    using DependencyTable = std::map<std::string, std::vector<std::string>>;

    std::string TypeName() const override { return "engine.AssetBundleManifest"; }
    static constexpr AssetKind KIND = AssetKind::Manifest;
    AssetKind Kind() const override { return KIND; }

    // All bundles `bundleName` depends on (transitively); empty for an unknown name.
    const std::vector<std::string>& GetAllDependencies(const std::string& bundleName) const;
    // Every bundle the manifest lists, sorted by name.
    std::vector<std::string> GetAllAssetBundles() const;
    const DependencyTable& Table() const { return table_; }
    void SetTable(DependencyTable table) { table_ = std::move(table); }

    // Payload codec. Parse rejects anything but the documented shape.
    static std::optional<DependencyTable> Parse(std::span<const uint8_t> payload, std::string* error);
    static std::string Serialize(const DependencyTable& table);
    // Turns direct dependencies into full transitive lists (a bundle never lists itself).
    static DependencyTable Close(const DependencyTable& direct);

private:
    DependencyTable table_;
};

}  // namespace engine
