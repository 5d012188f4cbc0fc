/*
 * Holds the table from each bundle to the bundles it needs, and converts that table to and from
 * its JSON payload. Close expands direct dependencies into full lists, Serialize writes a table as
 * JSON text, and Parse rebuilds one from payload bytes. Lookups do no graph walk of their own:
 * they return what SetTable stored, so the table has to be closed before it is serialized or set.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace engine {

const std::vector<std::string>& AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const std::vector<std::string> kNone;
    auto it = table_.find(bundleName);
    return it == table_.end() ? kNone : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(table_.size());
    for (auto& [name, deps] : table_) out.push_back(name);
    return out;
}

std::optional<AssetBundleManifest::DependencyTable> AssetBundleManifest::Parse(std::span<const uint8_t> payload,
                                                                               std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<DependencyTable> {
        // `error` may be null; the reason is then dropped and the caller sees only the empty
        // result.
        if (error) *error = "malformed manifest: " + why;
        return std::nullopt;
    };
    auto json = engine::ParseBoundedJson(payload.begin(), payload.end());
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    auto bundles = json.find("bundles");
    if (bundles == json.end() || !bundles->is_object()) return fail("no \"bundles\" object");
    DependencyTable table;
    for (auto& [name, deps] : bundles->items()) {
        if (!deps.is_array()) return fail("dependencies of " + name + " are not a list");
        std::vector<std::string> list;
        for (auto& d : deps) {
            if (!d.is_string()) return fail("dependency of " + name + " is not a name");
            list.push_back(d.get<std::string>());
        }
        table.emplace(name, std::move(list));
    }
    return table;
}

std::string AssetBundleManifest::Serialize(const DependencyTable& table) {
    nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
    for (auto& [name, deps] : table) bundles[name] = deps;
    nlohmann::ordered_json root;
    root["bundles"] = std::move(bundles);
    return root.dump();
}

AssetBundleManifest::DependencyTable AssetBundleManifest::Close(const DependencyTable& direct) {
    DependencyTable out;
    for (auto& [name, deps] : direct) {
        // `seen` ends cycles and sorts the result. With a->b, b->c, c->a, the walk for a takes b,
        // then c, then skips a itself, giving [b, c].
        std::set<std::string> seen;
        std::vector<std::string> stack(deps.begin(), deps.end());
        while (!stack.empty()) {
            std::string d = std::move(stack.back());
            stack.pop_back();
            if (d == name || !seen.insert(d).second) continue;
            // A dependency with no entry of its own stays in the list as a leaf.
            if (auto it = direct.find(d); it != direct.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
        }
        out[name] = std::vector<std::string>(seen.begin(), seen.end());
    }
    return out;
}

}  // namespace engine
