#pragma once
// Greying and tinting of images and texts for the screens: the scene's one UIHelper (placed in
// the scene, it records itself) holds the grey material.
#include <cstdint>
#include <string>

#include "engine/render/Material.h"
#include "framework/boot/Singleton.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Marrowby {

class UIHelper : public ExistedSceneSinglton<UIHelper> {
public:
    static constexpr const char* FullTypeName = "Marrowby.UIHelper";
    static constexpr const char* kTypeName = FullTypeName;
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("grayMat", &UIHelper::grayMat).Kind(engine::AssetKind::Material);
    }
    engine::Handle<engine::Material> grayMat;

    // The graphic draws with the grey material (nothing for a missing graphic).
    void SetImageGray(engine::Image* image);
    void SetTextGray(engine::Text* text);
    // The colour becomes (R/255, G/255, B/255, 1).
    void SetImageColor(engine::Image* image, int32_t R, int32_t G, int32_t B);
    void SetTextGray(engine::Text* text, int32_t R, int32_t G, int32_t B);
};

}  // namespace Marrowby
