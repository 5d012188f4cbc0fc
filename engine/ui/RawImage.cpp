/*
 * Stores a Rect field as a four-number JSON array and builds a raw image's mesh as one quad over
 * its rectangle.
 */
#include "engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

FieldValue FieldCodec<Rect>::To(const Rect& r) { return FieldValue(nlohmann::json::array({r.x, r.y, r.width, r.height})); }

void FieldCodec<Rect>::From(const FieldValue& f, Rect& r) {
    const auto& j = std::get<JsonValue>(f).Get();
    // A value of the wrong shape leaves r unchanged.
    if (CheckShape(j).empty()) r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

std::string FieldCodec<Rect>::CheckShape(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) return "expected [x, y, width, height]";
    for (const auto& v : j)
        if (!v.is_number()) return "expected [x, y, width, height]";
    return {};
}

void RawImage::OnPopulateMesh(Mesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // GetRect is relative to the pivot: a 100 x 100 rectangle with pivot 0.5, 0.5 starts at -50,
    // -50.
    mesh.AddQuad(rt->GetRect(), GetColor(), uvRect_);
}

}  // namespace engine
