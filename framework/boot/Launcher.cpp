/*
 * Starts the program's first screen. Start hides the image, then sets off two independent
 * activities: a timed switch to the next scene and an asynchronous read of the logo, neither of
 * which waits for the other. The sprite made from the logo is kept in shown_, through which
 * OnDestroy finds it again. MaxFPS works apart from all this.
 */
#include "framework/boot/Launcher.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/STREAMINGASSETS.h"

namespace Marrowby {

void Launcher::Start() {
    if (auto* img = launcherImg.Get()) img->CrossFadeAlpha(0, 0, true);
    StartTask(SwitchToInit());
    GetLogo();
}

engine::Task Launcher::SwitchToInit() {
    co_await engine::WaitForSeconds{waitTime};
    auto load = engine::Scenes().LoadSceneAsync("init");
    co_await std::static_pointer_cast<engine::AsyncOperation>(load);
    // Only reached when the launcher object survived the switch.
    if (auto* img = launcherImg.Get()) img->CrossFadeAlpha(0, 1, true);
}

void Launcher::GetLogo() {
    // The read may finish after the scene switch has destroyed this component, so the callback
    // keeps a handle and looks the launcher up again instead of using `this`.
    engine::Handle<Launcher> self(this);
    STREAMINGASSETS::Get(QENPath::Streaming() + "/launcher.png", [self](const std::vector<uint8_t>& bytes) {
        Launcher* launcher = self.Get();
        if (!launcher) return;
        engine::Image* img = launcher->launcherImg.Get();
        if (!img) return;
        // A missing or broken launcher image leaves the screen blank; the boot goes on.
        engine::Sprite* sprite = SpriteFromPng(bytes, 1334, 750);
        if (!sprite) {
            engine::Log::Warning("launcher.png is missing or not a valid image");
            return;
        }
        launcher->shown_ = sprite;
        img->SetSprite(sprite);
        img->CrossFadeAlpha(1, 1, true);
    });
}

void Launcher::OnDestroy() {
    engine::Sprite* sprite = shown_.Get();
    if (!sprite) return;
    // The texture is reached through the sprite, so it has to go first.
    if (engine::Texture2D* texture = sprite->GetTexture()) engine::Destroy(texture);
    engine::Destroy(sprite);
}

void MaxFPS::OnEnable() {
    engine::Application::SetTargetFrameRate(maxFPS);
    SetEnabled(false);
}

}  // namespace Marrowby
