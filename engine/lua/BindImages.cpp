// Assets, textures, sprites and images as scripts see them.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/assets/SpriteImport.h"
#include "engine/assets/Texture.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureReadback.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaTask.h"

namespace engine::lua {

void BindImages(State& lua) {
    Class<Asset, Object>(lua, "engine.Asset");
    Class<Texture2D, Asset>(lua, "engine.Texture2D")
        .Constructor([](int w, int h, std::optional<int> format) {
            // Sizes come from scripts: the same budget as decoded images, so a script cannot ask
            // for gigabytes outside the interpreter's own allocator.
            std::string error;
            if (!CheckImageSize(w > 0 ? uint64_t(w) : 0, h > 0 ? uint64_t(h) : 0, &error))
                throw std::runtime_error("engine.Texture2D(" + std::to_string(w) + ", " + std::to_string(h) + "): " + error);
            int f = format.value_or(int(TextureFormat::RGBA32));
            if (f != int(TextureFormat::RGB24) && f != int(TextureFormat::RGBA32) && f != int(TextureFormat::ARGB32))
                throw std::runtime_error("engine.Texture2D: unknown format " + std::to_string(f));
            HostMemoryCharge charge = ChargeHostMemory(uint64_t(w) * uint64_t(h) * 4, "engine.Texture2D");
            Texture2D* t = Texture2D::Create(w, h);
            t->scriptCharge = std::move(charge);
            t->format = TextureFormat(f);
            if (t->format == TextureFormat::RGB24)
                for (size_t i = 3; i < t->Pixels().size(); i += 4) t->Pixels()[i] = 255;
            return t;
        })
        .Doc("A blank texture of a size and format (sizes are checked against the image budget).", {"width", "height", "format"})
        .Property("format", [](const Texture2D& t) { return int(t.format); })
        // Pixels of the active render texture (or the screen) into this texture; an error for
        // the caller when there is nothing to read.
        .Method("ReadPixels", [](Texture2D& t, Rect rect, int x, int y) {
            std::string error;
            if (!ReadPixelsInto(t, rect, x, y, &error)) throw std::runtime_error("Texture2D:ReadPixels: " + error);
        })
        .Doc("Copies pixels of the current render target inside `rect` to (x, y) of this texture.", {"rect", "x", "y"})
        .Method("Apply", [](Texture2D& t) { t.Apply(); })
        .Doc("Hands pixels written since the last call to the renderer.")
        .Method("EncodeToJPG", [](const Texture2D& t, std::optional<int> quality) {
            std::vector<uint8_t> jpeg;
            EncodeJpeg(t.Width(), t.Height(), t.Pixels(), jpeg, quality.value_or(75));
            return jpeg;
        })
        .Doc("The texture as JPEG bytes (quality 1..100).", {"quality"})
        .Property("width", &Texture2D::Width)
        .Property("height", &Texture2D::Height)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Doc("The colour of a pixel.", {"x", "y"})
        .Method("SetPixel", &Texture2D::SetPixel)
        .Doc("Sets the colour of a pixel (Apply shows it).", {"x", "y", "color"})
        .Method("LoadImage", [](Texture2D& t, const std::vector<uint8_t>& png) { return t.LoadImage(png); })
        .Doc("Decodes PNG data into this texture, which takes the image's size.", {"data"})
        .Method("EncodeToPNG", [](const Texture2D& t) {
            std::vector<uint8_t> png;
            EncodePng(t.Width(), t.Height(), t.Pixels(), png);
            return png;
        })
        .Doc("The texture as PNG bytes.");
    Namespace(lua, "engine").Enum("TextureFormat", {{"RGB24", lua_Integer(TextureFormat::RGB24)},
                                                    {"RGBA32", lua_Integer(TextureFormat::RGBA32)},
                                                    {"ARGB32", lua_Integer(TextureFormat::ARGB32)}});
    Class<RenderTexture, Asset>(lua, "engine.RenderTexture")
        .Constructor([](int w, int h, std::optional<int> depth) {
            // Colour and depth storage, charged before anything is made (a refused size costs nothing).
            int d = depth.value_or(24);
            uint64_t bytes = uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0)) * (4 + uint64_t(std::clamp(d, 0, 32)) / 8);
            HostMemoryCharge charge = ChargeHostMemory(bytes, "engine.RenderTexture");
            std::string error;
            RenderTexture* rt = RenderTexture::Create(w, h, d, &error);
            if (!rt) throw std::runtime_error("engine.RenderTexture(" + std::to_string(w) + ", " + std::to_string(h) + "): " + error);
            rt->scriptCharge = std::move(charge);
            return rt;
        })
        .Doc("A render target of a size, with a depth buffer of `depth` bits.", {"width", "height", "depth"})
        .Property("width", &RenderTexture::Width)
        .Property("height", &RenderTexture::Height)
        .Property("depth", &RenderTexture::Depth)
        .StaticProperty("active", [] { return RenderTexture::GetActive(); },
                        [](RenderTexture* rt) { RenderTexture::SetActive(rt); });
    Class<Sprite, Asset>(lua, "engine.Sprite")
        .Function("Create", [](Texture2D* tex, Rect rect, std::optional<Vector2> pivot, std::optional<Vector4> border) {
            // The checks content gets from the content tool and the bundle reader.
            SpriteShape shape{rect, pivot.value_or(Vector2(0.5f, 0.5f)), border.value_or(Vector4())};
            std::string error;
            if (!tex) throw std::runtime_error("engine.Sprite.Create: no texture");
            if (!CheckSpriteShape(shape, tex->Width(), tex->Height(), error))
                throw std::runtime_error("engine.Sprite.Create: " + error);
            return Sprite::Create(tex, shape.rect, shape.pivot, shape.border);
        })
        .Doc("A sprite over a rectangle of a texture, with its pivot (0..1) and border.", {"texture", "rect", "pivot", "border"})
        .Property("texture", &Sprite::GetTexture)
        .Property("rect", &Sprite::GetRect)
        .Property("pivot", &Sprite::GetPivot)
        .Property("border", &Sprite::GetBorder);
    // engine.Image is bound with the other graphics (BindUI.cpp).
}

}  // namespace engine::lua
