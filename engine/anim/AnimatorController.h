#pragma once
// Animation state machines as assets: parameters, layers of states with clips, transitions, and
// the clips themselves (property curves and events). Packed from JSON ".controller" files by the
// content tool (format in docs/content.md); an override controller replaces clips by name.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/assets/Asset.h"

namespace engine {

// The number scripts may use instead of a parameter's or state's name (32-bit FNV-1a of the name).
int32_t AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    std::string name;
    int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int32_t parameter = 0;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int32_t to = 0;  // state index in the same layer
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the state it leaves
    float duration = 0;  // seconds of cross-fade
    float offset = 0;    // normalised start time in the state it enters
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int32_t hash = 0;
    std::string clip;  // clip name; empty: a state that animates nothing (its length is 1 s)
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // the first layer always counts fully
    int32_t defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// One animated property: `property` of the object at `path` (relative, "/"-separated, empty: the
// animator's own object). Properties: "localPosition.x" (and y, z), "localScale.*",
// "localEulerAngles.*", "active" (on above 0.5), or "<component type>.<field>" for a registered
// float field, with ".r" ".g" ".b" ".a" / ".x" ".y" ".z" for a colour or vector field.
struct ClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
};

struct AnimationClip {
    // Shorter clips are refused: a loop of a few nanoseconds would ask for billions of cycles of
    // events in one frame.
    static constexpr float MIN_LENGTH = 0.001f;
    std::string name;
    float length = 1;  // seconds, at least MIN_LENGTH
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // in time order
};

struct AnimatorControllerData {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
};

// Reads and checks the JSON form; none with `error` naming what is wrong.
std::optional<AnimatorControllerData> ParseAnimatorController(std::span<const uint8_t> json, std::string* error);

class AnimatorController : public Asset {
public:
    static constexpr AssetKind KIND = AssetKind::AnimatorController;
    AssetKind Kind() const override { return KIND; }
    std::string TypeName() const override { return "engine.AnimatorController"; }

    explicit AnimatorController(AnimatorControllerData data);
    // A controller made by code from the JSON form (owned by the asset store); none with `error`.
    static AnimatorController* FromJson(std::string_view json, std::string* error);

    const std::vector<AnimatorParameter>& Parameters() const { return data_->parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return data_->layers; }
    // The clip a state names, after overrides; none when absent.
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }

protected:
    friend class AnimatorOverrideController;
    AnimatorController(std::shared_ptr<const AnimatorControllerData> data, std::vector<std::shared_ptr<const AnimationClip>> clips);
    std::shared_ptr<const AnimatorControllerData> data_;
    // Clips by their original name's position in data_->clips (overrides replace entries).
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

// The same state machine with some clips replaced (a hero sharing a controller with its own moves).
class AnimatorOverrideController : public AnimatorController {
public:
    std::string TypeName() const override { return "engine.AnimatorOverrideController"; }
    // Made by code, owned by the asset store.
    static AnimatorOverrideController* Create(AnimatorController* base);
    // Plays `clip` wherever the base plays the clip named `original`; false when the base has no
    // such clip. A none clip puts the original back.
    bool SetClip(std::string_view original, std::shared_ptr<const AnimationClip> clip);
    // Plays a copy of the clip named `clipName` (as this controller plays it, overrides kept)
    // with `event` added after the events at the same or earlier times; false when the
    // controller has no such clip. Animators bound to this controller see it once they bind it
    // again (SetController or Rebind).
    bool AddClipEvent(std::string_view clipName, const AnimationEvent& event);
    AnimatorController* BaseController() const { return base_.Get(); }

private:
    AnimatorOverrideController(AnimatorController& base);
    Handle<AnimatorController> base_;
};

}  // namespace engine
