#pragma once
// The component that plays an animation state machine on its object: parameters set by scripts
// drive transitions between states, each state's clip moves properties of the object and its
// children, and clip events call handlers on the object's components. Advanced in the frame's
// Animation phase (before tweens made later), on game or unscaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class SceneObject;

// Components that answer clip events implement this; the animator calls every one on its
// object for each event, with the event's function name inside.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "engine.Animator";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("runtimeAnimatorController", &Animator::GetController, &Animator::SetController)
            .Kind(AssetKind::AnimatorController);
        d.Field("speed", &Animator::speed);
        d.Field("unscaledTime", &Animator::unscaledTime);
    }

    Animator();
    ~Animator() override;

    float speed = 1;
    bool unscaledTime = false;

    AnimatorController* GetController() const { return controller_.Get(); }
    // Binds the controller (or none): states go to their defaults, parameters to their defaults.
    void SetController(AnimatorController* controller);
    // Binds the current controller again (after the hierarchy changed or clips were overridden).
    void Rebind();

    // Parameters by name or hash; unknown names or a parameter of another type are ignored
    // (reads give 0 / false).
    void SetFloat(std::string_view name, float v) { SetFloatByHash(AnimatorStringToHash(name), v); }
    void SetInteger(std::string_view name, int32_t v) { SetIntegerByHash(AnimatorStringToHash(name), v); }
    void SetBool(std::string_view name, bool v) { SetBoolByHash(AnimatorStringToHash(name), v); }
    void SetTrigger(std::string_view name) { SetTriggerByHash(AnimatorStringToHash(name), true); }
    void ResetTrigger(std::string_view name) { SetTriggerByHash(AnimatorStringToHash(name), false); }
    float GetFloat(std::string_view name) const { return GetFloatByHash(AnimatorStringToHash(name)); }
    int32_t GetInteger(std::string_view name) const { return GetIntegerByHash(AnimatorStringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBoolByHash(AnimatorStringToHash(name)); }
    void SetFloatByHash(int32_t hash, float v);
    void SetIntegerByHash(int32_t hash, int32_t v);
    void SetBoolByHash(int32_t hash, bool v);
    void SetTriggerByHash(int32_t hash, bool set);
    float GetFloatByHash(int32_t hash) const;
    int32_t GetIntegerByHash(int32_t hash) const;
    bool GetBoolByHash(int32_t hash) const;

    // Jumps to a state (layer -1: the first layer that has it) at a normalised time; false when
    // no such state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Cross-fades to a state over `duration` seconds.
    bool CrossFade(std::string_view state, float duration, int layer = -1);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // The current state's name (empty without a controller or for a bad layer) and its time in
    // lengths of its clip (1.5: half-way through the second loop).
    std::string GetCurrentStateName(int layer = 0) const;
    // The current state's name hash (AnimatorStringToHash; 0 without a controller or for a bad
    // layer): for callers that watch states every frame without copying names.
    int32_t GetCurrentStateHash(int layer = 0) const;
    float GetCurrentNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Poses `layer` as state `from` at `fromSeconds` into its clip, cross-faded towards state
    // `to` (empty: none) at `toSeconds` by `weight` (0: only `from`), without clip events or
    // transitions; the layer stays in the heavier of the two. False for an unknown state or layer.
    bool Pose(int layer, std::string_view from, double fromSeconds, std::string_view to, double toSeconds, float weight);
    // Set while a timeline poses the animator: its own update leaves it alone meanwhile.
    bool heldByTimeline = false;

    // A listener told of every clip event after the receivers (scripts use this).
    std::function<void(const AnimationEvent&)> onEvent;

    // Advances by `seconds` (what the Animation phase does with the frame's time).
    void Update(float seconds);

protected:
    using Component::Update;  // the per-frame event stays; Update(seconds) is the manual step
    void OnEnable() override;

private:
    struct Binding;
    struct LayerRun {
        int32_t current = -1;
        double time = 0;  // seconds played in the current state
        int32_t next = -1;  // state being faded to, or -1
        double nextTime = 0;
        double fadeElapsed = 0;
        double fadeDuration = 0;
        bool currentFresh = true;  // events at the state's first instant still to fire
        bool nextFresh = true;
        float weight = 1;
    };
    struct ParamValue {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    void Bind();
    int FindParam(int32_t hash) const;
    const AnimationClip* ClipOf(int layer, int32_t state) const;
    double LengthOf(int layer, int32_t state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StartTransition(int layer, const AnimatorTransition& t);
    // Fires the events of a clip between two times; false when the animator changed under it.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool fresh);
    void BindProperties();
    void Evaluate();

    Handle<AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    // Every animated property of every clip, and per layer and state the bindings its curves use.
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::vector<std::vector<std::vector<int32_t>>> curveBindings_;  // [layer][state][curve]
    std::vector<std::vector<std::shared_ptr<const AnimationClip>>> stateClips_;  // [layer][state]
    // Per-frame scratch, one entry per binding.
    std::vector<float> layerValue_, result_;
    std::vector<uint8_t> layerTouched_, touched_;
    uint32_t generation_ = 0;  // changes whenever the animator is bound again
    bool propertiesBound_ = false;
};

}  // namespace engine
