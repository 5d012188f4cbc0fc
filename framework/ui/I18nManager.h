#pragma once
// Localised pictures: textures and sprites live under a folder per language,
// "Textures/Txt/<language>/<name>". I18nManager (static) makes the path and loads through the
// asset loader; I18nEffect gives particle systems their localised texture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace Marrowby {

struct I18nManager {
    static constexpr const char* DEFAULT_LANGUAGE = "multi_language";
    static constexpr const char* DEFAULT_PATH_FORMAT = "Textures/Txt/{0}/{1}";
    static std::string curLanguage;
    // {0}: the language, {1}: the picture's name. A malformed format is used as it stands.
    static std::string pathFormat;

    static std::string GetTexturePath(const std::string& path);
    // Loaded through the asset loader (each owns one reference, given back with Unload); none
    // when missing.
    static engine::Texture2D* GetTexture(const std::string& path);
    static engine::Sprite* GetSprite(const std::string& path);
};

// Before its first frame, the shared material of each particle system gets the localised
// texture of the path at the same position as its main texture (every user of that material
// sees the change).
class I18nEffect : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.I18nEffect";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("particles", &I18nEffect::particles);
        d.Field("paths", &I18nEffect::paths);
    }
    std::vector<engine::Handle<engine::ParticleSystem>> particles;
    std::vector<std::string> paths;

protected:
    void Start() override;
};

}  // namespace Marrowby
