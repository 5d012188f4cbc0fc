/*
 * Keeps one process-wide table with two independent parts: names for numbered layers, used to
 * build bit masks, and the list of sorting layers in drawing order. Both Configure functions take
 * project JSON and either apply all of it or leave their part as it was. Lookups scan the table
 * linearly. The table is created on first use, which also registers a hook that puts the built-in
 * contents back when the engine shuts down or resets.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct LayerTable {
    std::array<std::string, LAYER_COUNT> names;
    std::vector<SortingLayerInfo> sorting;  // in drawing order; `value` is the index
};

// Number 3 is absent, so a project may name it like the layers from 6 up.
constexpr std::pair<int, const char*> kBuiltInLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

bool IsBuiltIn(int layer) {
    return std::any_of(std::begin(kBuiltInLayers), std::end(kBuiltInLayers), [&](auto& b) { return b.first == layer; });
}

void ResetTable(LayerTable& t) {
    t.names = {};
    for (auto& [index, name] : kBuiltInLayers) t.names[static_cast<size_t>(index)] = name;
    t.sorting = {{SortingLayers::DEFAULT_ID, "Default", 0}};
}

LayerTable& Table() {
    static LayerTable table = [] {
        LayerTable t;
        ResetTable(t);
        return t;
    }();
    // A static initialiser runs once, so the hook is added a single time however often Table is
    // called. It resets the contents in place; the table object itself stays.
    static bool hooked = (Engine::AddResetHook([] { ResetTable(table); }), true);
    (void)hooked;
    return table;
}
}  // namespace

namespace LayerMask {

int NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = Table().names;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Table().names[static_cast<size_t>(layer)];
}

// Names that match no layer are skipped. "Default" and "UI" are layers 0 and 5, giving 1 | 32 =
// 33. The bits are gathered unsigned because layer 31 uses the sign bit.
int32_t GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (auto& n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int32_t>(mask);
}

bool SetLayerName(int layer, const std::string& name, std::string& error) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        error = "layer " + std::to_string(layer) + " is not a layer number (0 to 31)";
        return false;
    }
    if (IsBuiltIn(layer)) {
        error = "layer " + std::to_string(layer) + " is the built-in layer " + LayerToName(layer);
        return false;
    }
    int other = NameToLayer(name);
    // Giving a layer the name it already has is allowed. An empty name finds no layer, so it
    // passes too and clears the entry.
    if (other >= 0 && other != layer) {
        error = "layer name " + name + " is already layer " + std::to_string(other);
        return false;
    }
    Table().names[static_cast<size_t>(layer)] = name;
    return true;
}

bool Configure(const nlohmann::json& layers, std::string& error) {
    if (!layers.is_object()) {
        error = "layers must be an object of layer numbers and names";
        return false;
    }
    // Names are written into the live table as they are checked, so this copy is what a bad entry
    // rolls back to. The reset makes the new object replace earlier project names instead of
    // adding to them.
    auto saved = Table().names;
    ResetProjectLayers();
    for (auto& [key, value] : layers.items()) {
        int layer = -1;
        // At most two digits reach stoi, so it can neither throw nor overflow. A number such as 45
        // passes here and is refused by SetLayerName.
        bool number = !key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (number) layer = std::stoi(key);
        std::string why;
        if (!number || !value.is_string() || value.get_ref<const std::string&>().empty()) {
            why = "layers." + key + ": a layer number (0 to 31) with a name";
        } else if (!SetLayerName(layer, value.get<std::string>(), why)) {
            why = "layers." + key + ": " + why;
        }
        if (!why.empty()) {
            Table().names = saved;
            error = why;
            return false;
        }
    }
    return true;
}

void ResetProjectLayers() {
    auto& t = Table();
    // ResetTable clears both parts, so the sorting layers are set aside and put back.
    auto sorting = t.sorting;
    ResetTable(t);
    t.sorting = std::move(sorting);
}

}  // namespace LayerMask

namespace SortingLayers {

int NameToID(std::string_view name) {
    for (auto& l : Table().sorting)
        if (l.name == name) return l.id;
    // An unknown name gives the same answer as "Default", so the result alone does not tell
    // whether the name exists.
    return DEFAULT_ID;
}

std::string IDToName(int id) {
    for (auto& l : Table().sorting)
        if (l.id == id) return l.name;
    return {};
}

bool IsValid(int id) {
    auto& s = Table().sorting;
    return std::any_of(s.begin(), s.end(), [&](auto& l) { return l.id == id; });
}

// An unknown id sorts as the Default layer does, wherever that stands in the order.
int GetLayerValueFromID(int id) {
    auto& s = Table().sorting;
    for (auto& l : s)
        if (l.id == id) return l.value;
    for (auto& l : s)
        if (l.id == DEFAULT_ID) return l.value;
    return 0;
}

std::vector<SortingLayerInfo> All() { return Table().sorting; }

bool Configure(const nlohmann::json& names, std::string& error) {
    if (!names.is_array()) {
        error = "sortingLayers must be a list of names in drawing order";
        return false;
    }
    std::vector<std::string> order;
    for (auto& n : names) {
        if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
            error = "sortingLayers: every layer needs a name";
            return false;
        }
        if (std::find(order.begin(), order.end(), n.get<std::string>()) != order.end()) {
            error = "sortingLayers: " + n.get<std::string>() + " is listed twice";
            return false;
        }
        order.push_back(n.get<std::string>());
    }
    // A list without "Default" gets it in front, so it is drawn first and the table always has an
    // entry for the fallback id.
    if (std::find(order.begin(), order.end(), "Default") == order.end()) order.insert(order.begin(), "Default");
    std::vector<SortingLayerInfo> layers;
    // Ids are handed out in list order and skip Default: Back, Default, Front get ids 1,
    // DEFAULT_ID, 2 and values 0, 1, 2. Inserting a name therefore shifts the ids of those after
    // it.
    int nextId = 1;
    for (size_t i = 0; i < order.size(); ++i)
        layers.push_back({order[i] == "Default" ? DEFAULT_ID : nextId++, order[i], static_cast<int>(i)});
    Table().sorting = std::move(layers);
    return true;
}

void Reset() { Table().sorting = {{DEFAULT_ID, "Default", 0}}; }

}  // namespace SortingLayers

}  // namespace engine
