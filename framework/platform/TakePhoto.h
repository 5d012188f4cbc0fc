#pragma once
// Development helper on a camera object: reads render textures back and saves them as PNG.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Marrowby {

class TakePhoto : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TakePhoto";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}

    // A new ARGB32 texture of the render texture's size with its pixels; none (logged) when it
    // cannot be read.
    static engine::Texture2D* CreateFrom(engine::RenderTexture* renderTexture);
    // Logs "Save Path:" + path and writes the texture as PNG there, atomically; false (logged)
    // on failure.
    static bool Save(const std::string& path, engine::Texture2D* texture2D);
};

}  // namespace Marrowby
