#pragma once
// Looping skeleton animations on the tracks (layers 0 to 4) of a UI skeleton, each with an
// optional timer: Play loops an animation on a layer and, when given a positive duration, calls
// its onComplete once when that many seconds (frame time, after every frame's updates) have
// passed; the animation keeps looping. Idle loops an animation without touching the timer.
//
// The skeleton graphic is reached through two connections (`findGraphic`, `loopAnimation`):
// by default the engine.SkeletonGraphic on the object, its animation looped on the layer's
// track; tests and other graphics may replace them. Without a graphic the timers still run and
// nothing is looped.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class SceneObject;
}

namespace Marrowby {

class IMGAnime : public engine::Component {
public:
    static constexpr const char* kTypeName = "IMGAnime";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("ticker", &IMGAnime::ticker);
    }

    static constexpr int LAYERS = 5;
    IMGAnime() {
        for (int i = 0; i < LAYERS; ++i) states[static_cast<size_t>(i)].index = i + 1;
    }
    struct State {
        int32_t index = 0;  // 1 to 5 for layers 0 to 4
        float duration = 0;
        bool loop = false;
        std::shared_ptr<engine::TrackEntry> entry;  // the running animation's track entry (Play)
        std::function<void()> onComplete;
    };

    // The UI skeleton on an object, and looping an animation on one of its tracks (its track
    // entry, none when the graphic runs no track entries).
    static std::function<engine::Component*(engine::SceneObject&)> findGraphic;
    static std::function<std::shared_ptr<engine::TrackEntry>(engine::Component& graphic, int track,
                                                             const std::string& animeName)>
        loopAnimation;

    // The skeleton driven (the one on this object when not set). Not authored: its component
    // type belongs to the skeleton runtime.
    engine::Handle<engine::Component> graphicAnime;
    std::array<State, LAYERS> states;
    float ticker = 0;  // kept for the scripts; not used

    static void Idle(engine::SceneObject* obj, const std::string& animeName, int layer);
    // A negative duration never completes.
    static void Play(engine::SceneObject* obj, const std::string& animeName, int layer, float duration,
                     std::function<void()> onComplete);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // False (with the error log) for a layer outside 0..4.
    static bool ValidLayer(int layer);
    std::shared_ptr<engine::TrackEntry> Loop(int layer, const std::string& animeName);
};

}  // namespace Marrowby
