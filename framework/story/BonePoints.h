#pragma once
// Named follower points on the bones of a world skeleton (for effects that ride a hand or the
// head), the skeleton's data taken from a template's UI skeleton, and a switch that hides every
// effect emitter in the scene.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/story/CompanionBones.h"

namespace Marrowby {

class BonePoints : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.BonePoints";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("anime", &BonePoints::anime);
        d.Field("defaultBones", &BonePoints::defaultBones);
    }
    engine::Handle<engine::SkeletonAnimation> anime;
    // A bone-name filter kept for the scenes; no operation reads it.
    std::vector<std::string> defaultBones;
    // The bones after the last data initialisation.
    std::vector<BoneEntry> Datas;
    // Follower points by key (an empty handle: the bone was not found).
    std::map<std::string, engine::Handle<engine::SceneObject>> Bones;

    // Gives `anime` the data and initial flip of the template's UI skeleton (and the skin with
    // the second form), makes it and lists its bones. A missing template or one without a UI
    // skeleton is logged and changes nothing; the template's reference is given back either way.
    void InitSkeletonData(const std::string& fullName);
    void InitSkeletonDataWithSkin(const std::string& fullName, const std::string& skinName);
    // A point for the bone names[i] under keys[i], for every i. Fewer names than keys is refused
    // (logged, nothing made); a key already held throws before its point is made.
    void CreateBones(const std::vector<std::string>& keys, const std::vector<std::string>& names);
    // The point under `key` while it exists, else this component's own object.
    engine::SceneObject* Get(const std::string& key) const;
    // The skeleton object's right-pointing axis (its facing direction).
    engine::Vector3 Front() const;
    // Deactivates the object of every effect emitter in the scene, inactive ones included.
    static void HideAllBones();

private:
    void InitData(const std::string& fullName, const std::string* skinName);
    engine::SceneObject* MakePoint(const std::string& boneName);
};

}  // namespace Marrowby
