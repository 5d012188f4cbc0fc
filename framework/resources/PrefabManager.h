#pragma once
// Loads a template object and places a live copy of it in the scene, giving the template
// reference back at once so only the copy stays alive.
#include <functional>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

struct PrefabManager {
    static constexpr int SuffixLengthClone = 7;

    // A copy named exactly as the template, under `parent`, active or not as asked; none when
    // the template is missing.
    static engine::SceneObject* Load(const std::string& path, engine::SceneObject* parent, bool active);
    // The copy (at the top of the scene, name suffix kept) is passed to `callBack` when ready.
    static void LoadAsync(const std::string& path, std::function<void(engine::SceneObject*)> callBack);
    // The template itself; the caller holds one reference (give it back with the loader's Unload).
    static engine::Template* GetPrefab(const std::string& path);
    // An active copy of a loaded template under `parent`.
    static engine::SceneObject* GetInstance(engine::Template* prefab, engine::SceneObject* parent);

    // The asset file name of a template path: back-slashes become "/", ".prefab" appended.
    static std::string FileName(const std::string& path);

private:
    static engine::SceneObject* Instantiate(engine::Template* prefab, engine::SceneObject* parent, bool active);
};

}  // namespace Marrowby
