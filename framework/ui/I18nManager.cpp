/*
 * Turns a picture name into a path for the current language and loads by that path. The path is
 * built anew on each call, so a change of curLanguage affects later loads but not textures already
 * set.
 */
#include "framework/ui/I18nManager.h"

#include <algorithm>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "framework/boot/DebugLog.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

std::string I18nManager::curLanguage = I18nManager::DEFAULT_LANGUAGE;
std::string I18nManager::pathFormat = I18nManager::DEFAULT_PATH_FORMAT;

std::string I18nManager::GetTexturePath(const std::string& path) {
    return DebugLog::Format(pathFormat, curLanguage, path);
}

engine::Texture2D* I18nManager::GetTexture(const std::string& path) {
    return ResourceManager::LoadTexture(GetTexturePath(path));
}

engine::Sprite* I18nManager::GetSprite(const std::string& path) {
    return ResourceManager::LoadSprite(GetTexturePath(path));
}

void I18nEffect::Start() {
    // Unequal lists pair up to the shorter one: 3 particle systems with 2 paths leave the third as
    // it was.
    size_t n = std::min(particles.size(), paths.size());
    for (size_t i = 0; i < n; ++i) {
        engine::ParticleSystem* ps = particles[i].Get();
        engine::Material* m = ps ? ps->GetSharedMaterial() : nullptr;
        if (!m) continue;
        m->SetTexture("_MainTex", I18nManager::GetTexture(paths[i]));
    }
}

}  // namespace Marrowby
