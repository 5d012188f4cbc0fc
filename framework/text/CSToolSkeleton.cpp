// CSTool: playing, queueing, clearing and advancing skeleton animations on an object, tinting,
// material swaps, freezing, copying skeleton data from a template, equipping a story role.
#include <memory>
#include <stdexcept>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SkeletonGraphic.h"
#include "framework/resources/PrefabManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

namespace {
// Turns a null object and an object without a T into the same exception, so callers can use the
// returned reference without a check. The operation name goes into the message, for example
// "CSTool.UpdateGraphic: the object has no " followed by the type's name.
template <class T>
T& SkeletonOn(engine::SceneObject* trans, const char* operation) {
    T* s = trans ? trans->GetComponent<T>() : nullptr;
    if (!s) throw std::runtime_error(std::string("CSTool.") + operation + ": the object has no " + T::kTypeName);
    return *s;
}

// Calls `endCallback` on the entry's first completion only: the handler removes itself first.
void CallOnFirstCompletion(const std::shared_ptr<engine::TrackEntry>& entry, std::function<void()> endCallback) {
    // The handler needs its own id to remove itself, but On returns that id only once the handler
    // has been passed in. The shared int bridges the gap: the lambda holds the pointer and the
    // value is filled in afterwards.
    auto id = std::make_shared<int>(0);
    *id = entry->On(engine::TrackEntry::EventType::Complete, [id, endCallback](engine::TrackEntry& e) {
        e.Remove(*id);
        endCallback();
    });
}

// Shared by the graphic and the animation variants. A null state is not an error here: nothing
// plays and the callback is never called.
void Play(engine::AnimationState* state, int32_t trackIndex, const std::string& animationName, bool loop,
          std::function<void()> endCallback) {
    if (!state) return;
    auto entry = state->SetAnimation(trackIndex, animationName, loop);
    // A looping animation drops its callback, as does a request for which SetAnimation gives no
    // entry. Script code waiting on the callback must therefore pass loop as false.
    if (entry && !loop && endCallback) CallOnFirstCompletion(entry, std::move(endCallback));
}
}  // namespace

void CSTool::PlaySkeletonGraphic(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                 bool loop, std::function<void()> endCallback) {
    auto& g = SkeletonOn<engine::SkeletonGraphic>(trans, "PlaySkeletonGraphic");
    // Must come before GetAnimationState, so that Play receives the state as it stands after
    // initialization.
    g.Initialize(false);
    Play(g.GetAnimationState(), trackIndex, animationName, loop, std::move(endCallback));
}

// Takes no end callback and does not initialize the graphic. A missing component throws, but a
// graphic that has no state yet ignores the request.
void CSTool::AddPlaySkeletonGraphic(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                    bool loop, float delay) {
    auto& g = SkeletonOn<engine::SkeletonGraphic>(trans, "AddPlaySkeletonGraphic");
    if (engine::AnimationState* s = g.GetAnimationState()) s->AddAnimation(trackIndex, animationName, loop, delay);
}

void CSTool::ClearSkeletonGraphicTrack(engine::SceneObject* trans, int32_t trackIndex) {
    auto& g = SkeletonOn<engine::SkeletonGraphic>(trans, "ClearSkeletonGraphicTrack");
    if (engine::AnimationState* s = g.GetAnimationState()) s->ClearTrack(trackIndex);
}

void CSTool::SetSkeletionGraphicColor(engine::SceneObject* trans, float r, float g, float b, float a) {
    SkeletonOn<engine::SkeletonGraphic>(trans, "SetSkeletionGraphicColor").SetColor({r, g, b, a});
}

void CSTool::SetSkeletionGraphicMaterial(engine::SceneObject* trans, engine::Material* material) {
    SkeletonOn<engine::SkeletonGraphic>(trans, "SetSkeletionGraphicMaterial").SetMaterial(material);
}

void CSTool::SetSkeletionGraphicFreeze(engine::SceneObject* trans, bool freeze) {
    SkeletonOn<engine::SkeletonGraphic>(trans, "SetSkeletionGraphicFreeze").SetFreeze(freeze);
}

void CSTool::UpdateGraphic(engine::SceneObject* trans, float delta) {
    SkeletonOn<engine::SkeletonGraphic>(trans, "UpdateGraphic").UpdateBy(delta);
}

// Unlike PlaySkeletonGraphic, this does not initialize the component first, so without a state the
// call has no effect.
void CSTool::PlaySkeletonAnimation(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                   bool loop, std::function<void()> endCallback) {
    auto& a = SkeletonOn<engine::SkeletonAnimation>(trans, "PlaySkeletonAnimation");
    Play(a.GetAnimationState(), trackIndex, animationName, loop, std::move(endCallback));
}

void CSTool::UpdateAnimation(engine::SceneObject* trans, float delta) {
    SkeletonOn<engine::SkeletonAnimation>(trans, "UpdateAnimation").UpdateBy(delta);
}

engine::Material* CSTool::OverrideSkeletonAnimationMaterial(engine::SceneObject* trans) {
    auto& a = SkeletonOn<engine::SkeletonAnimation>(trans, "OverrideSkeletonAnimationMaterial");
    engine::Material* shared = a.DrawMaterial();
    // One copy per material and renderer: a second call hands out the copy the first one made.
    if (engine::Material* made = a.GetMaterialOverride(shared); made && a.OwnsMaterial(made)) return made;
    // Reached when there is no override for this material, or when the override is one the
    // renderer does not own. Such a foreign override is replaced, not handed out for editing.
    engine::Material* copy = engine::Material::CreateCopy(*shared);
    copy->SetName(shared->GetName() + " (Override)");
    // Registered under the shared material because that is the key the lookup above uses; with
    // another key, each call would make a new copy.
    a.SetMaterialOverride(shared, copy, true);
    return copy;
}

// Failures differ by kind: an object without the animation component throws, while a missing
// template or one without data is logged and returns false, leaving the component as it was.
bool CSTool::LoadDataFromGraphicToAnimation(engine::SceneObject* anime, const std::string& fullName) {
    auto& a = SkeletonOn<engine::SkeletonAnimation>(anime, "LoadDataFromGraphicToAnimation");
    engine::Template* prefab = PrefabManager::GetPrefab(fullName);
    if (!prefab) {
        engine::Log::Error("CSTool.LoadDataFromGraphicToAnimation: no template " + fullName);
        return false;
    }
    const auto [data, flipX] = engine::FirstStoredSkeletonGraphic(*prefab);
    if (data) {
        a.SetSkeletonDataAsset(data);
        a.SetInitialFlipX(flipX);
        // Runs after the data and the flip are set so that the skeleton is set up from the new
        // values.
        a.Initialize(true);
    } else {
        engine::Log::Error("CSTool.LoadDataFromGraphicToAnimation: template " + fullName + " has no skeleton graphic with data");
    }
    // Both outcomes above reach this line, so a template that was found is unloaded even when it
    // held no data. Nothing may read the template after it; the return only compares the data
    // pointer with null.
    ResourceManager::Unload(prefab);
    return data != nullptr;
}

// A null role throws, but an unregistered component type is only logged and skipped, so a role can
// end up with some of the listed components and not others.
void CSTool::InitStoryRole(engine::SceneObject* role) {
    if (!role) throw std::runtime_error("CSTool.InitStoryRole: no object");
    for (const char* type : {"IMGColor", "IMGAlpha", "IMGMove", "IMGScale", "IMGAnime", "IMGShaker"}) {
        const engine::ComponentType* t = engine::ComponentRegistry::Get().Find(type);
        if (!t || !t->create) {
            engine::Log::Error(std::string("CSTool.InitStoryRole: component type ") + type + " is not registered");
            continue;
        }
        role->AddComponent(t->create());
    }
}

}  // namespace Marrowby
