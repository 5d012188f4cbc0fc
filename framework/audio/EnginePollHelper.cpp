/*
 * Passes the engine's frame and focus callbacks on to the voice context, and makes or removes the
 * object that receives them. The context comes from a global getter, so the helper keeps no state
 * of its own and a second helper would poll the same context again.
 */
#include "framework/audio/EnginePollHelper.h"

#include <fmt/format.h>

#include "engine/audio/VoiceSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
std::string Describe(const EnginePollHelper* helper) {
    return fmt::format("{},{} ({})", helper->GetSceneObject()->GetInstanceID(), EnginePollHelper::OBJECT_NAME,
                       EnginePollHelper::kTypeName);
}
}  // namespace

EnginePollHelper* EnginePollHelper::CreateEnginePollHelper() {
    auto* object = engine::SceneObject::Create(OBJECT_NAME);
    // A scene change would otherwise take the object with it and end the polling.
    engine::Scenes().DontDestroyOnLoad(object);
    auto* helper = object->AddComponent<EnginePollHelper>();
    engine::Log::Info("CreateEnginePollHelper:" + Describe(helper));
    return helper;
}

bool EnginePollHelper::DestroyEnginePollHelper(EnginePollHelper* helper) {
    if (!helper) return true;
    // Logged first, because Describe reads the object that is about to go.
    engine::Log::Info("DestroyEnginePollHelper:" + Describe(helper));
    engine::Destroy(helper->GetSceneObject());
    return true;
}

void EnginePollHelper::Update() { engine::voice::Context::Get().Poll(); }

void EnginePollHelper::OnApplicationFocus(bool focused) {
    if (focused) engine::voice::Context::Get().Resume();
    else engine::voice::Context::Get().Pause();
}

}  // namespace Marrowby
