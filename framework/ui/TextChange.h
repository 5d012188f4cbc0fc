#pragma once
// State lists that switch a look by index: TextChange gives an outlined text the colour and
// outline style of a state, ImageChange gives an image the picture and colour of a state. An
// index past a list (or below 0) leaves that property as it is.
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/OutlineEx.h"

namespace Marrowby {

class TextChange : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TextChange";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("text", &TextChange::text);
        d.Field("colors", &TextChange::colors);
        d.Field("outlineConfigs", &TextChange::outlineConfigs);
    }
    engine::Handle<engine::Text> text;
    std::vector<engine::Color> colors;
    std::vector<OutlineExConfig> outlineConfigs;

    // The colour of state `index`, and its outline style (set on the text's OutlineEx and
    // refreshed).
    void ChangeStatus(int32_t index);
};

class ImageChange : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.ImageChange";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("image", &ImageChange::image);
        d.Field("sprites", &ImageChange::sprites);
        d.Field("colors", &ImageChange::colors);
    }
    engine::Handle<engine::Image> image;
    std::vector<engine::Handle<engine::Sprite>> sprites;
    std::vector<engine::Color> colors;

    void ShowImage(int32_t index);

protected:
    // Empties both lists and takes the picture off the image.
    void OnDestroy() override;
};

}  // namespace Marrowby
