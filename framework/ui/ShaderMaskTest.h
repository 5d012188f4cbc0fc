#pragma once
// A full-screen test effect on a camera: while the primary pointer button is held, `pos`
// follows the pointer (0..1 across the screen); every frame the camera's image is copied
// through `material` with "_Pos" = (pos.x, pos.y, 0, 0), "_Size" = size and "_EdgeBlurLength"
// = edgeBlurLength. Without a material the image is left as drawn. The component never makes
// its material: the scripts or the template give it one (of `myShader`, say).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace Marrowby {

class ShaderMaskTest : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShaderMaskTest";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("myShader", &ShaderMaskTest::myShader);
        d.Field("material", &ShaderMaskTest::material);
        d.Field("size", &ShaderMaskTest::size);
        d.Field("edgeBlurLength", &ShaderMaskTest::edgeBlurLength);
        d.Field("pos", &ShaderMaskTest::pos);
    }
    std::string myShader;
    engine::Handle<engine::Material> material;
    float size = 5;
    float edgeBlurLength = 0.05f;
    engine::Vector2 pos{0.5f, 0.5f};

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Material* applied_ = nullptr;  // the post effect this component put on its camera
};

}  // namespace Marrowby
