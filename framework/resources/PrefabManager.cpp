/*
 * Turns template paths into scene objects on top of ResourceManager's counted loads. A path is
 * first brought into one form, then the template is loaded, copied into the scene and released.
 * Because the loader unloads only after a countdown, placing the same template again soon reuses
 * the loaded one.
 */
#include "framework/resources/PrefabManager.h"

#include "framework/resources/ResourceManager.h"

namespace Marrowby {

std::string PrefabManager::FileName(const std::string& path) {
    std::string name = path;
    for (char& c : name)
        if (c == '\\') c = '/';
    // A path given with its extension names the same template.
    const std::string ext = ResourceManager::PrefabFileExt;
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) return name;
    // The loader cuts the extension off again, but without it a name such as "fx/boom.v2" would
    // lose ".v2" instead.
    return name + ext;
}

engine::SceneObject* PrefabManager::Instantiate(engine::Template* prefab, engine::SceneObject* parent, bool active) {
    if (!prefab) return nullptr;
    engine::SceneObject* copy = prefab->Instantiate(parent);
    if (!copy) return nullptr;
    copy->SetActive(active);
    const std::string& name = copy->GetName();
    // Drops the last seven characters: a 12-character name keeps its first 5, and one shorter than
    // seven becomes empty.
    copy->SetName(name.size() >= SuffixLengthClone ? name.substr(0, name.size() - SuffixLengthClone) : std::string());
    return copy;
}

engine::SceneObject* PrefabManager::Load(const std::string& path, engine::SceneObject* parent, bool active) {
    engine::Template* prefab = ResourceManager::Load<engine::Template>(FileName(path), "", false);
    engine::SceneObject* copy = Instantiate(prefab, parent, active);
    // A missing template needs no check here, since Unload() ignores null.
    ResourceManager::Unload(prefab);
    return copy;
}

void PrefabManager::LoadAsync(const std::string& path, std::function<void(engine::SceneObject*)> callBack) {
    AssetsLoadCallback cb;
    cb.fn = [callBack](const std::string&, engine::Asset* asset) {
        auto* prefab = dynamic_cast<engine::Template*>(asset);
        if (!prefab || !callBack) return;  // without a callback the reference stays taken
        // Copies directly rather than through Instantiate(), so neither the name nor the active
        // state is changed.
        engine::SceneObject* copy = prefab->Instantiate(nullptr);
        callBack(copy);
        ResourceManager::Unload(prefab);
    };
    ResourceManager::LoadPrefabAsync(FileName(path), std::move(cb));
}

engine::Template* PrefabManager::GetPrefab(const std::string& path) {
    return ResourceManager::Load<engine::Template>(FileName(path), "", false);
}

engine::SceneObject* PrefabManager::GetInstance(engine::Template* prefab, engine::SceneObject* parent) {
    return Instantiate(prefab, parent, true);
}

}  // namespace Marrowby
