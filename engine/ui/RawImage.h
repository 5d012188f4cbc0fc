#pragma once
// A graphic drawing a whole texture (or the part uvRect names: 0..1, v up), not a sprite.
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle field is stored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static constexpr FieldType type = FieldType::Json;
    static FieldValue To(const Rect& r);
    static void From(const FieldValue& f, Rect& r);
    static std::string CheckShape(const nlohmann::json& j);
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
