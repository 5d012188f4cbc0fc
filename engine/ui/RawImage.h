/*
 * Holds a texture and the part of it to draw; the setters mark what has to be rebuilt, and
 * OnPopulateMesh and MainTexture hand the two values to the drawing side. The codec above the
 * class turns a rectangle into a JSON array of four numbers and back, and its shape check also
 * guards the uvRect property.
 */
#pragma once
// A graphic drawing a whole texture (or the part uvRect names: 0..1, v up), not a sprite.
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle field is stored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static constexpr FieldType type = FieldType::Json;
    static FieldValue To(const Rect& r) { return FieldValue(nlohmann::json::array({r.x, r.y, r.width, r.height})); }
    static void From(const FieldValue& f, Rect& r) {
        const auto& j = std::get<nlohmann::json>(f);
        // A value of the wrong shape leaves `r` as it was.
        if (CheckShape(j).empty()) r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
    // Gives an empty string for a fitting value and otherwise the message to report.
    static std::string CheckShape(const nlohmann::json& j) {
        if (!j.is_array() || j.size() != 4) return "expected [x, y, width, height]";
        for (const auto& v : j)
            if (!v.is_number()) return "expected [x, y, width, height]";
        return {};
    }
};

class RawImage : public Graphic {
public:
    static constexpr const char* kTypeName = "engine.RawImage";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("texture", &RawImage::GetTexture, &RawImage::SetTexture).Kind(AssetKind::Texture);
        Graphic::DescribeFields(d);
        d.Property("uvRect", &RawImage::GetUvRect, &RawImage::SetUvRect).CheckJson(&FieldCodec<Rect>::CheckShape);
    }

    Texture2D* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture2D* texture) {
        texture_ = texture;
        SetAllDirty();
    }
    Rect GetUvRect() const { return uvRect_; }
    void SetUvRect(Rect r) {
        // Setting the same part again marks nothing dirty.
        if (r == uvRect_) return;
        uvRect_ = r;
        SetVerticesDirty();
    }
    Texture2D* MainTexture() const override { return GetTexture(); }

protected:
    void OnPopulateMesh(Mesh& mesh) override;

private:
    Handle<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
