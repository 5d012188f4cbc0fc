#pragma once
// Mesh effects under a graphic: a shadow (the graphic's mesh again, moved by effectDistance, in
// effectColor) and an outline (four such copies, one per diagonal of effectDistance).
//
// The copies are appended after the graphic's own vertices, so vertex indices stay as the
// graphic made them (a text's character at unit i still owns vertices 4i .. 4i+3), and their
// triangles come first, so they draw underneath. The copy's alpha is effectColor's alpha times
// the vertex's own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Shadow : public Component, public MeshModifier {
public:
    static constexpr const char* kTypeName = "engine.Shadow";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("effectColor", &Shadow::GetEffectColor, &Shadow::SetEffectColor);
        d.Property("effectDistance", &Shadow::GetEffectDistance, &Shadow::SetEffectDistance);
    }

    Color GetEffectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    Vector2 GetEffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d);

    void ModifyMesh(Mesh& mesh) override;

protected:
    void OnEnable() override { GraphicChanged(); }
    void OnDisable() override { GraphicChanged(); }
    // Adds the copies moved by these offsets under the mesh.
    void AddCopies(Mesh& mesh, const std::vector<Vector2>& offsets) const;

private:
    void GraphicChanged();
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
};

class Outline : public Shadow {
public:
    static constexpr const char* kTypeName = "engine.Outline";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Shadow::DescribeFields(d);
    }
    void ModifyMesh(Mesh& mesh) override;
};

}  // namespace engine
