#pragma once
// Layers and sorting layers by name.
//
// Layers (0..31) sort scene objects into groups that cameras draw or leave out by a culling mask
// (bit n for layer n). The built-in layers are "Default" 0, "TransparentFX" 1, "Ignore Raycast"
// 2, "Water" 4 and "UI" 5; a project names its own among the others (builder.json "layers",
// docs/content.md). Sorting layers order world renderers: each has an id, a name and a place in
// the drawing order; "Default" has id 0 and is always there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

inline constexpr int LAYER_COUNT = 32;
// A culling mask with every layer.
inline constexpr int32_t EVERYTHING_MASK = -1;

namespace LayerMask {
// The layer of that name, or -1.
int NameToLayer(std::string_view name);
// The name of a layer, or "" for an unnamed layer or a number outside 0..31.
std::string LayerToName(int layer);
// The mask with the bits of the named layers; unknown names add nothing.
int32_t GetMask(const std::vector<std::string>& names);
// Names (or with "" unnames) a project layer. Refused with `error`: a number outside 0..31, a
// built-in layer, a name another layer has.
bool SetLayerName(int layer, const std::string& name, std::string& error);
// Project layers from {"8": "Ground", "9": "Characters"}; all or nothing, `error` names the
// first bad member. Earlier project layers are dropped first.
bool Configure(const nlohmann::json& layers, std::string& error);
// Back to the built-in layers only (also on an engine reset).
void ResetProjectLayers();
inline bool Contains(int32_t mask, int layer) {
    return layer >= 0 && layer < LAYER_COUNT && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}
}  // namespace LayerMask

struct SortingLayerInfo {
    int id = 0;
    std::string name;
    int value = 0;  // place in the drawing order: lower values draw first
};

namespace SortingLayers {
inline constexpr int DEFAULT_ID = 0;
// The id of a sorting layer by name; 0 (Default) for an unknown name.
int NameToID(std::string_view name);
// The name of a sorting layer by id; "" for an unknown id.
std::string IDToName(int id);
bool IsValid(int id);
// The place in the drawing order of a sorting layer; Default's for an unknown id.
int GetLayerValueFromID(int id);
// Every sorting layer in drawing order.
std::vector<SortingLayerInfo> All();
// The project's sorting layers in drawing order: ["Background", "Default", "Front"]. "Default"
// may stand anywhere (first when left out); the others take ids 1, 2, ... in the order given.
// Refused with `error`: an empty or repeated name, a value that is not a list of texts.
bool Configure(const nlohmann::json& namesInOrder, std::string& error);
// Back to "Default" alone (also on an engine reset).
void Reset();
}  // namespace SortingLayers

}  // namespace engine
