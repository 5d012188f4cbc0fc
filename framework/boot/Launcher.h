#pragma once
// The first scene's component: fades in "launcher.png", waits, and switches to "init".
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace Marrowby {

class Launcher : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Launcher";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("waitTime", &Launcher::waitTime);
        d.Field("launcherImg", &Launcher::launcherImg);
    }
    float waitTime = 3;
    engine::Handle<engine::Image> launcherImg;
    // Requests "launcher.png" of the install folder and shows it when it arrives.
    void GetLogo();

protected:
    void Start() override;
    // The image it made goes with it: nothing else refers to it once the launcher is gone.
    void OnDestroy() override;

private:
    engine::Task SwitchToInit();
    engine::Handle<engine::Sprite> shown_;
};

// Sets the engine's target frame rate each time it is enabled, then disables itself.
class MaxFPS : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.MaxFPS";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("maxFPS", &MaxFPS::maxFPS);
    }
    int32_t maxFPS = 60;

protected:
    void OnEnable() override;
};

}  // namespace Marrowby
