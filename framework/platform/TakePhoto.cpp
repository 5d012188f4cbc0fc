/*
 * Copies a render texture into an ordinary texture and writes textures to disk as PNG. The two
 * steps are independent: CreateFrom's result can go to Save, which takes other textures too, and
 * neither keeps anything between calls.
 */
#include "framework/platform/TakePhoto.h"

#include "engine/assets/Texture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureReadback.h"

namespace Marrowby {

// Reads from the texture it is given, so the active render texture plays no part, unlike in
// ShareHelper::Capture.
engine::Texture2D* TakePhoto::CreateFrom(engine::RenderTexture* renderTexture) {
    if (!renderTexture || !renderTexture->Owner()) {
        engine::Log::Error("TakePhoto.CreateFrom: no render texture to read");
        return nullptr;
    }
    engine::Texture2D* tex = engine::Texture2D::Create(renderTexture->Width(), renderTexture->Height());
    tex->format = engine::TextureFormat::ARGB32;
    engine::CopyPixelsInto(*tex, renderTexture->ReadPixels(), renderTexture->Width(), renderTexture->Height(),
                           {0, 0, float(renderTexture->Width()), float(renderTexture->Height())}, 0, 0);
    tex->Apply();
    return tex;
}

bool TakePhoto::Save(const std::string& path, engine::Texture2D* texture2D) {
    engine::Log::Info("Save Path:" + path);
    std::vector<uint8_t> png;
    std::string why = "no texture";
    // The null test must stay first, since the encoder call reads the texture; the file is written
    // only after encoding succeeds.
    if (!texture2D || !engine::EncodePng(texture2D->Width(), texture2D->Height(), texture2D->Pixels(), png) ||
        !engine::WriteFileAtomic(path, png, why)) {
        engine::Log::Error("TakePhoto.Save: cannot write " + path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace Marrowby
