#pragma once
// Outlined text: OutlineExConfig is an authored style record (outline width and colour, an
// optional face colour or a four-corner face gradient, a font and a material), and OutlineEx
// the mesh effect on a text's object that draws its `config`: eight copies of the glyphs in the
// outline colour, `outlineWidth` pixels around, behind the face. Switching styles is setting
// `config` and calling Refresh.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"

namespace Marrowby {

struct OutlineExConfig {
    static constexpr const char* kTypeName = "OutlineExConfig";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("outlineWidth", &OutlineExConfig::outlineWidth);
        d.Field("font", &OutlineExConfig::font).Kind(engine::AssetKind::Font);
        d.Field("sharedMaterial", &OutlineExConfig::sharedMaterial).Kind(engine::AssetKind::Material);
        d.Field("overrideFace", &OutlineExConfig::overrideFace);
        d.Field("face", &OutlineExConfig::face);
        d.Field("outline", &OutlineExConfig::outline);
        d.Field("useGradual", &OutlineExConfig::useGradual);
        d.Field("tl", &OutlineExConfig::tl);
        d.Field("tr", &OutlineExConfig::tr);
        d.Field("bl", &OutlineExConfig::bl);
        d.Field("br", &OutlineExConfig::br);
    }
    int32_t outlineWidth = 0;
    engine::Handle<engine::Font> font;
    engine::Handle<engine::Material> sharedMaterial;
    bool overrideFace = false;
    engine::Color face{1, 1, 1, 1};
    engine::Color outline{0, 0, 0, 1};
    bool useGradual = false;
    engine::Color tl{1, 1, 1, 1};
    engine::Color tr{1, 1, 1, 1};
    engine::Color bl{0, 0, 0, 1};
    engine::Color br{0, 0, 0, 1};
};

class OutlineEx : public engine::Component, public engine::MeshModifier {
public:
    static constexpr const char* kTypeName = "OutlineEx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("config", &OutlineEx::config);
    }
    OutlineExConfig config;

    // Applies the style's font and material (those it sets) to the graphic and rebuilds it.
    void Refresh();
    void ModifyMesh(engine::Mesh& mesh) override;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
};

}  // namespace Marrowby
