#pragma once
// The sprite layer of an EmojiFont: draws the inline sprites of its text from the atlas picture
// of its SpriteAsset, four corners per sprite, in its own colour. It only draws: pointer hit
// tests pass through it. Each EmojiFont needs a layer of its own.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "framework/ui/MeshInfo.h"
#include "framework/ui/SpriteAsset.h"

namespace Marrowby {

class SpriteGraphic : public engine::Graphic {
public:
    static constexpr const char* kTypeName = "Marrowby.SpriteGraphic";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("m_spriteAsset", &SpriteGraphic::m_spriteAsset).Kind(SpriteAsset::KIND);
        engine::Graphic::DescribeFields(d);
    }

    SpriteGraphic() { SetRaycastTarget(false); }

    engine::Handle<SpriteAsset> m_spriteAsset;

    const std::shared_ptr<MeshInfo>& GetMeshInfo() const { return _meshInfo; }
    // Stores the record; none empties the lists of the record held (which stays held). Either
    // way the graphic is rebuilt at the next UI rebuild.
    void SetMeshInfo(std::shared_ptr<MeshInfo> info);

    // The atlas picture (none without an asset: white).
    engine::Texture2D* MainTexture() const override;

protected:
    void OnPopulateMesh(engine::Mesh& mesh) override;

private:
    std::shared_ptr<MeshInfo> _meshInfo;
};

}  // namespace Marrowby
