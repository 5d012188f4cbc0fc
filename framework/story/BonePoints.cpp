/*
 * Gives a world skeleton the data of a template's UI skeleton and hangs named follower objects on
 * its bones. The Init methods fill Datas, CreateBones checks names against Datas and stores the
 * points in Bones, and Get looks them up by key. Datas must therefore be filled before points are
 * made, or no bone name will match.
 */
#include "framework/story/BonePoints.h"

#include <stdexcept>
#include <variant>

#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/battle/Emiter.h"
#include "framework/resources/PrefabManager.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

void BonePoints::InitSkeletonData(const std::string& fullName) { InitData(fullName, nullptr); }

void BonePoints::InitSkeletonDataWithSkin(const std::string& fullName, const std::string& skinName) {
    InitData(fullName, &skinName);
}

// Shared body of both public forms. A null skinName leaves the skin setting alone, which differs
// from passing an empty name.
void BonePoints::InitData(const std::string& fullName, const std::string* skinName) {
    engine::Template* prefab = PrefabManager::GetPrefab(fullName);
    if (!prefab) {
        engine::Log::Error("BonePoints.InitSkeletonData: no template " + fullName + "; nothing changes");
        return;
    }
    const auto [data, flipX] = engine::FirstStoredSkeletonGraphic(*prefab);
    if (!data) {
        engine::Log::Error("BonePoints.InitSkeletonData: template " + fullName +
                           " has no UI skeleton with data; nothing changes");
    } else if (!anime) {
        engine::Log::Error("BonePoints.InitSkeletonData: anime is not set; nothing changes");
    } else {
        // Data, flip and skin are set ahead of Initialize, and the bones are listed after it
        // because they are read from the skeleton.
        anime->SetSkeletonDataAsset(data);
        anime->SetInitialFlipX(flipX);
        if (skinName) anime->SetInitialSkinName(*skinName);
        anime->Initialize(false);
        Datas = BoneEntries(anime->GetSkeleton());
    }
    // Reached by both error branches as well as by success, so the reference from GetPrefab is
    // given back once on each path that obtained a template.
    ResourceManager::Unload(prefab);
}

// Returns null when Datas lacks the bone or anime is unset; no object has been created by then.
engine::SceneObject* BonePoints::MakePoint(const std::string& boneName) {
    bool found = false;
    for (const BoneEntry& b : Datas)
        if (b.name == boneName) {
            found = true;
            break;
        }
    if (!found || !anime) return nullptr;
    auto* point = engine::SceneObject::Create(boneName);
    point->SetParent(anime->GetSceneObject(), false);
    auto* follower = point->AddComponent<engine::BoneFollower>();
    follower->skeletonRenderer = anime;
    follower->boneName = boneName;
    follower->followBoneRotation = true;
    follower->followLocalScale = true;
    return point;
}

void BonePoints::CreateBones(const std::vector<std::string>& keys, const std::vector<std::string>& names) {
    // Three keys with two names are refused, while two keys with three names make two points and
    // leave the third name unused.
    if (names.size() < keys.size()) {
        engine::Log::Error("BonePoints.CreateBones: " + std::to_string(keys.size()) + " keys but only " +
                           std::to_string(names.size()) + " bone names; nothing is made");
        return;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        // Points made for earlier keys stay when this throws. A key repeated within one call also
        // ends here, at its second use.
        if (Bones.count(keys[i])) throw std::runtime_error("BonePoints.CreateBones: the key \"" + keys[i] + "\" is already used");
        // A bone that was not found still occupies its key with an empty handle, and Get then
        // returns the component's own object.
        Bones.emplace(keys[i], engine::Handle<engine::SceneObject>(MakePoint(names[i])));
    }
}

engine::SceneObject* BonePoints::Get(const std::string& key) const {
    auto it = Bones.find(key);
    if (it != Bones.end() && it->second && !it->second->IsDestroyPending()) return it->second.Get();
    return GetSceneObject();
}

engine::Vector3 BonePoints::Front() const {
    const engine::SceneObject* o = anime ? anime->GetSceneObject() : GetSceneObject();
    // With no rotation this gives (1, 0, 0); half a turn about the vertical axis gives (-1, 0, 0).
    return o->GetRotation() * engine::Vector3(1, 0, 0);
}

void BonePoints::HideAllBones() {
    for (Emiter* e : engine::Engine::Get().GetScenes().FindObjectsOfType<Emiter>(true))
        if (auto* o = e->GetSceneObject()) o->SetActive(false);
}

}  // namespace Marrowby
