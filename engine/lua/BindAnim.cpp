// Tweens, timers and the authored tween component as scripts see them.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timer.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/Tween.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/assets/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/ui/GraphicTweens.h"

namespace engine::lua {

namespace {

template <class T>
std::shared_ptr<T> Self(T& t) {
    return std::static_pointer_cast<T>(t.shared_from_this());
}

// The settings and callbacks every tween has, returning the tween as its own class so calls
// chain: obj:TweenMove(v, 1):SetEase(engine.Ease.OutBack):OnComplete(done).
template <class T, class C>
void Settings(C& cls) {
    using Cb = std::function<void()>;
    cls.Method("SetDelay", [](T& t, float s) { t.SetDelay(s); return Self(t); })
        .Method("SetLoops", [](T& t, int loops, std::optional<LoopType> type) {
            t.SetLoops(loops, type.value_or(LoopType::Restart));
            return Self(t);
        })
        .Method("SetEase", [](T& t, Ease e) { t.SetEase(e); return Self(t); })
        .Method("SetEase", [](T& t, const AnimationCurve& c) { t.SetEase(c); return Self(t); })
        .Method("SetUpdate", [](T& t, bool unscaled) { t.SetUpdate(unscaled); return Self(t); })
        .Method("SetId", [](T& t, std::string id) { t.SetId(std::move(id)); return Self(t); })
        .Method("SetTarget", [](T& t, Object* o) { t.SetTarget(o); return Self(t); })
        .Method("SetAutoKill", [](T& t, std::optional<bool> b) { t.SetAutoKill(b.value_or(true)); return Self(t); })
        .Method("SetTimeScale", [](T& t, float s) { t.SetTimeScale(s); return Self(t); })
        .Method("OnStart", [](T& t, Cb cb) { t.OnStart(std::move(cb)); return Self(t); })
        .Method("OnUpdate", [](T& t, Cb cb) { t.OnUpdate(std::move(cb)); return Self(t); })
        .Method("OnStepComplete", [](T& t, Cb cb) { t.OnStepComplete(std::move(cb)); return Self(t); })
        .Method("OnComplete", [](T& t, Cb cb) { t.OnComplete(std::move(cb)); return Self(t); })
        .Method("OnKill", [](T& t, Cb cb) { t.OnKill(std::move(cb)); return Self(t); });
}

template <class V>
std::shared_ptr<Tweener> To(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    return TweenTo<V>(std::move(get), [set = std::move(set)](const V& v) { if (set) set(v); }, end, duration);
}

}  // namespace

void BindAnim(State& lua) {
    Namespace(lua, "engine")
        .Enum("Ease", {{"Linear", 1},      {"InSine", 2},      {"OutSine", 3},      {"InOutSine", 4},
                       {"InQuad", 5},      {"OutQuad", 6},     {"InOutQuad", 7},    {"InCubic", 8},
                       {"OutCubic", 9},    {"InOutCubic", 10}, {"InQuart", 11},     {"OutQuart", 12},
                       {"InOutQuart", 13}, {"InQuint", 14},    {"OutQuint", 15},    {"InOutQuint", 16},
                       {"InExpo", 17},     {"OutExpo", 18},    {"InOutExpo", 19},   {"InCirc", 20},
                       {"OutCirc", 21},    {"InOutCirc", 22},  {"InBack", 23},      {"OutBack", 24},
                       {"InOutBack", 25},  {"InElastic", 26},  {"OutElastic", 27},  {"InOutElastic", 28},
                       {"InBounce", 29},   {"OutBounce", 30},  {"InOutBounce", 31}})
        .Enum("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}})
        .Enum("RotateMode", {{"Fast", 0}, {"FastBeyond360", 1}})
        .Enum("PathType", {{"Linear", 0}, {"CatmullRom", 1}});

    Class<Tween> tween(lua, "engine.Tween");
    Settings<Tween>(tween);
    tween.Method("Play", &Tween::Play)
        .Method("Pause", &Tween::Pause)
        .Method("TogglePause", &Tween::TogglePause)
        .Method("Restart", &Tween::Restart)
        .Method("Rewind", &Tween::Rewind)
        .Method("Complete", [](Tween& t, std::optional<bool> withCallbacks) { t.Complete(withCallbacks.value_or(true)); })
        .Method("Kill", [](Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
        .Method("Goto", [](Tween& t, float s, std::optional<bool> andPlay) { t.Goto(s, andPlay.value_or(false)); })
        .Property("isActive", &Tween::IsActive)
        .Property("isPlaying", &Tween::IsPlaying)
        .Property("isComplete", &Tween::IsComplete)
        .Property("id", [](const Tween& t) { return t.Id(); })
        .Property("target", &Tween::Target)
        .Property("delay", &Tween::Delay)
        .Method("Duration", [](const Tween& t, std::optional<bool> loops) { return t.Duration(loops.value_or(true)); })
        .Method("Elapsed", [](const Tween& t, std::optional<bool> loops) { return t.Elapsed(loops.value_or(true)); })
        .Method("ElapsedPercentage",
                [](const Tween& t, std::optional<bool> loops) { return t.ElapsedPercentage(loops.value_or(true)); })
        .Method("CompletedLoops", &Tween::CompletedLoops)
        .Method("Loops", &Tween::Loops);

    Class<Tweener, Tween> tweener(lua, "engine.Tweener");
    Settings<Tweener>(tweener);
    tweener.Method("SetRelative", [](Tweener& t, std::optional<bool> b) { t.SetRelative(b.value_or(true)); return Self(t); })
        .Method("SetSpeedBased", [](Tweener& t, std::optional<bool> b) { t.SetSpeedBased(b.value_or(true)); return Self(t); })
        .Method("From", [](Tweener& t, std::optional<bool> relative) { t.From(relative.value_or(false)); return Self(t); });

    using Cb = std::function<void()>;
    Class<Sequence, Tween> sequence(lua, "engine.Sequence");
    Settings<Sequence>(sequence);
    sequence.Method("Append", [](Sequence& s, std::shared_ptr<Tween> t) { s.Append(t); return Self(s); })
        .Method("Prepend", [](Sequence& s, std::shared_ptr<Tween> t) { s.Prepend(t); return Self(s); })
        .Method("Join", [](Sequence& s, std::shared_ptr<Tween> t) { s.Join(t); return Self(s); })
        .Method("Insert", [](Sequence& s, float at, std::shared_ptr<Tween> t) { s.Insert(at, t); return Self(s); })
        .Method("AppendInterval", [](Sequence& s, float d) { s.AppendInterval(d); return Self(s); })
        .Method("PrependInterval", [](Sequence& s, float d) { s.PrependInterval(d); return Self(s); })
        .Method("AppendCallback", [](Sequence& s, Cb cb) { s.AppendCallback(std::move(cb)); return Self(s); })
        .Method("InsertCallback", [](Sequence& s, float at, Cb cb) { s.InsertCallback(at, std::move(cb)); return Self(s); });

    Namespace(lua, "engine.Tweens")
        .Function("To", &To<float>)
        .Function("To", &To<Vector2>)
        .Function("To", &To<Vector3>)
        .Function("To", &To<Color>)
        .Function("Sequence", [] { return Sequence::Create(); })
        .Function("Kill", [](Object* target, std::optional<bool> complete) { return TweenManager::Kill(target, complete.value_or(false)); })
        .Function("Kill", [](std::string id, std::optional<bool> complete) { return TweenManager::KillById(id, complete.value_or(false)); })
        .Function("KillAll", [](std::optional<bool> complete) { return TweenManager::KillAll(complete.value_or(false)); })
        .Function("Complete", [](Object* target, std::optional<bool> cbs) { return TweenManager::Complete(target, cbs.value_or(true)); })
        .Function("Pause", [](Object* target) { return TweenManager::Pause(target); })
        .Function("Pause", [](std::string id) { return TweenManager::PauseById(id); })
        .Function("Play", [](Object* target) { return TweenManager::Play(target); })
        .Function("Play", [](std::string id) { return TweenManager::PlayById(id); })
        .Function("TweensOf", [](Object* target) { return TweenManager::TweensOf(target); })
        .StaticProperty("runningCount", [] { return static_cast<int64_t>(TweenManager::RunningCount()); })
        .Constant("defaultEase", static_cast<lua_Integer>(DEFAULT_EASE));

    // Transform shortcuts on scene objects (components reach them through `transform`).
    using V3 = Vector3;
    auto mode = [](std::optional<RotateMode> m) { return m.value_or(RotateMode::Fast); };
    auto path = [](std::optional<PathType> p) { return p.value_or(PathType::Linear); };
    Class<SceneObject, Object>(lua, "engine.SceneObject")
        .Method("TweenMove", [](SceneObject& o, V3 v, float d) { return TweenMove(&o, v, d); })
        .Method("TweenMoveX", [](SceneObject& o, float v, float d) { return TweenMoveX(&o, v, d); })
        .Method("TweenMoveY", [](SceneObject& o, float v, float d) { return TweenMoveY(&o, v, d); })
        .Method("TweenMoveZ", [](SceneObject& o, float v, float d) { return TweenMoveZ(&o, v, d); })
        .Method("TweenLocalMove", [](SceneObject& o, V3 v, float d) { return TweenLocalMove(&o, v, d); })
        .Method("TweenLocalMoveX", [](SceneObject& o, float v, float d) { return TweenLocalMoveX(&o, v, d); })
        .Method("TweenLocalMoveY", [](SceneObject& o, float v, float d) { return TweenLocalMoveY(&o, v, d); })
        .Method("TweenLocalMoveZ", [](SceneObject& o, float v, float d) { return TweenLocalMoveZ(&o, v, d); })
        .Method("TweenRotate", [mode](SceneObject& o, V3 v, float d, std::optional<RotateMode> m) { return TweenRotate(&o, v, d, mode(m)); })
        .Method("TweenLocalRotate",
                [mode](SceneObject& o, V3 v, float d, std::optional<RotateMode> m) { return TweenLocalRotate(&o, v, d, mode(m)); })
        .Method("TweenRotateQuaternion", [](SceneObject& o, Quaternion q, float d) { return TweenRotateQuaternion(&o, q, d); })
        .Method("TweenLocalRotateQuaternion", [](SceneObject& o, Quaternion q, float d) { return TweenLocalRotateQuaternion(&o, q, d); })
        .Method("TweenScale", [](SceneObject& o, V3 v, float d) { return TweenScale(&o, v, d); })
        .Method("TweenScale", [](SceneObject& o, float s, float d) { return TweenScale(&o, V3(s, s, s), d); })
        .Method("TweenScaleX", [](SceneObject& o, float v, float d) { return TweenScaleX(&o, v, d); })
        .Method("TweenScaleY", [](SceneObject& o, float v, float d) { return TweenScaleY(&o, v, d); })
        .Method("TweenScaleZ", [](SceneObject& o, float v, float d) { return TweenScaleZ(&o, v, d); })
        .Method("TweenAlongPath", [path](SceneObject& o, std::vector<V3> pts, float d, std::optional<PathType> p) {
            return TweenAlongPath(&o, std::move(pts), d, path(p));
        })
        .Method("TweenAlongLocalPath", [path](SceneObject& o, std::vector<V3> pts, float d, std::optional<PathType> p) {
            return TweenAlongLocalPath(&o, std::move(pts), d, path(p));
        })
        .Method("KillTweens", [](SceneObject& o, std::optional<bool> complete) { return TweenManager::Kill(&o, complete.value_or(false)); })
        .Method("CompleteTweens", [](SceneObject& o, std::optional<bool> cbs) { return TweenManager::Complete(&o, cbs.value_or(true)); })
        .Method("PauseTweens", [](SceneObject& o) { return TweenManager::Pause(&o); })
        .Method("PlayTweens", [](SceneObject& o) { return TweenManager::Play(&o); });

    // Graphic shortcuts (every UI graphic: images, raw images, texts) and canvas groups' alpha.
    Class<Graphic, Component>(lua, Graphic::kTypeName)
        .Method("TweenColor", [](Graphic& g, Color c, float d) { return TweenColor(&g, c, d); })
        .Method("TweenFade", [](Graphic& g, float a, float d) { return TweenFade(&g, a, d); })
        .Method("KillTweens", [](Graphic& g, std::optional<bool> complete) { return TweenManager::Kill(&g, complete.value_or(false)); });
    Class<CanvasGroup, Component>(lua, CanvasGroup::kTypeName)
        .Method("TweenFade", [](CanvasGroup& g, float a, float d) { return TweenFade(&g, a, d); })
        .Method("KillTweens", [](CanvasGroup& g, std::optional<bool> complete) { return TweenManager::Kill(&g, complete.value_or(false)); });

    ComponentClass<TweenAnimation>(lua)
        .Enum("Type", {{"Move", 0}, {"LocalMove", 1}, {"Rotate", 2}, {"LocalRotate", 3}, {"Scale", 4}, {"Color", 5}, {"Fade", 6}})
        .Property("tween", [](const TweenAnimation& a) { return a.GetTween(); })
        .Method("PlayTweens", &TweenAnimation::PlayTweens)
        .Method("PauseTweens", &TweenAnimation::PauseTweens)
        .Method("RestartTweens", &TweenAnimation::RestartTweens)
        .Method("RewindTweens", &TweenAnimation::RewindTweens)
        .Method("CompleteTweens", &TweenAnimation::CompleteTweens)
        .Method("KillTweens", &TweenAnimation::KillTweens);

    // Animation state machines.
    Class<AnimatorController, Asset>(lua, "engine.AnimatorController")
        .Function("FromJson", [](std::string_view text) {
            std::string error;
            AnimatorController* c = AnimatorController::FromJson(text, &error);
            if (!c) throw std::runtime_error("engine.AnimatorController.FromJson: " + error);
            return c;
        })
        .Property("layerCount", [](const AnimatorController& c) { return static_cast<int64_t>(c.Layers().size()); })
        .Method("GetClipNames", [](const AnimatorController& c) {
            std::vector<std::string> names;
            for (const auto& clip : c.Clips()) names.push_back(clip->name);
            return names;
        });
    Class<AnimatorOverrideController, AnimatorController>(lua, "engine.AnimatorOverrideController")
        .Function("Create", [](AnimatorController* base) {
            if (!base) throw std::runtime_error("engine.AnimatorOverrideController.Create: no base controller");
            return AnimatorOverrideController::Create(base);
        })
        .Property("baseController", &AnimatorOverrideController::BaseController)
        // Plays `from`'s clip `clipName` where the base plays `original` (none `from`: the original).
        .Method("SetClip", [](AnimatorOverrideController& o, std::string_view original, AnimatorController* from,
                              std::optional<std::string> clipName) {
            std::shared_ptr<const AnimationClip> clip;
            if (from) {
                clip = from->FindClip(clipName.value_or(std::string(original)));
                if (!clip) return false;
            }
            return o.SetClip(original, std::move(clip));
        });
    ComponentClass<Animator>(lua)
        .Function("StringToHash", [](std::string_view name) { return AnimatorStringToHash(name); })
        .Method("SetFloat", [](Animator& a, std::string_view n, float v) { a.SetFloat(n, v); })
        .Method("SetFloat", [](Animator& a, int32_t h, float v) { a.SetFloatByHash(h, v); })
        .Method("SetInteger", [](Animator& a, std::string_view n, int32_t v) { a.SetInteger(n, v); })
        .Method("SetInteger", [](Animator& a, int32_t h, int32_t v) { a.SetIntegerByHash(h, v); })
        .Method("SetBool", [](Animator& a, std::string_view n, bool v) { a.SetBool(n, v); })
        .Method("SetBool", [](Animator& a, int32_t h, bool v) { a.SetBoolByHash(h, v); })
        .Method("SetTrigger", [](Animator& a, std::string_view n) { a.SetTrigger(n); })
        .Method("SetTrigger", [](Animator& a, int32_t h) { a.SetTriggerByHash(h, true); })
        .Method("ResetTrigger", [](Animator& a, std::string_view n) { a.ResetTrigger(n); })
        .Method("ResetTrigger", [](Animator& a, int32_t h) { a.SetTriggerByHash(h, false); })
        .Method("GetFloat", [](const Animator& a, std::string_view n) { return a.GetFloat(n); })
        .Method("GetFloat", [](const Animator& a, int32_t h) { return a.GetFloatByHash(h); })
        .Method("GetInteger", [](const Animator& a, std::string_view n) { return a.GetInteger(n); })
        .Method("GetInteger", [](const Animator& a, int32_t h) { return a.GetIntegerByHash(h); })
        .Method("GetBool", [](const Animator& a, std::string_view n) { return a.GetBool(n); })
        .Method("GetBool", [](const Animator& a, int32_t h) { return a.GetBoolByHash(h); })
        .Method("Play", [](Animator& a, std::string_view state, std::optional<int> layer, std::optional<float> t) {
            return a.Play(state, layer.value_or(-1), t.value_or(0));
        })
        .Method("CrossFade", [](Animator& a, std::string_view state, float duration, std::optional<int> layer) {
            return a.CrossFade(state, duration, layer.value_or(-1));
        })
        .Method("GetCurrentStateName", [](const Animator& a, std::optional<int> l) { return a.GetCurrentStateName(l.value_or(0)); })
        .Method("GetCurrentNormalizedTime",
                [](const Animator& a, std::optional<int> l) { return a.GetCurrentNormalizedTime(l.value_or(0)); })
        .Method("IsInTransition", [](const Animator& a, std::optional<int> l) { return a.IsInTransition(l.value_or(0)); })
        .Method("GetLayerWeight", &Animator::GetLayerWeight)
        .Method("SetLayerWeight", &Animator::SetLayerWeight)
        .Property("layerCount", [](const Animator& a) { return static_cast<int64_t>(a.LayerCount()); })
        .Method("Rebind", &Animator::Rebind)
        .Method("Update", [](Animator& a, float seconds) { a.Update(seconds); })
        // fn(functionName, stringParameter, floatParameter, intParameter, time) for every clip event.
        .Method("OnEvent", [](Animator& a, std::function<void(std::string, std::string, float, int32_t, float)> fn) {
            if (!fn) {
                a.onEvent = nullptr;
                return;
            }
            a.onEvent = [fn = std::move(fn)](const AnimationEvent& e) {
                fn(e.functionName, e.stringParameter, e.floatParameter, e.intParameter, e.time);
            };
        });

    // Timelines.
    Class<TimelineAsset, Asset>(lua, "engine.TimelineAsset")
        .Function("FromJson", [](std::string_view text) {
            std::string error;
            TimelineAsset* t = TimelineAsset::FromJson(text, &error);
            if (!t) throw std::runtime_error("engine.TimelineAsset.FromJson: " + error);
            return t;
        })
        .Property("duration", &TimelineAsset::Duration)
        .Method("GetTrackNames", [](const TimelineAsset& t) {
            std::vector<std::string> names;
            for (const auto& track : t.Tracks()) names.push_back(track.name);
            return names;
        });
    Class<TrackBinding>(lua, "engine.TrackBinding")
        .Constructor([](std::string track, SceneObject* object) { return TrackBinding{std::move(track), object}; })
        .Field("track", &TrackBinding::track)
        .Field("object", &TrackBinding::object);
    using DirectorNotice = std::function<void(TimelineDirector*)>;
    auto notice = [](std::function<void(TimelineDirector&)> TimelineDirector::*slot) {
        return [slot](TimelineDirector& d, DirectorNotice fn) {
            if (!fn) d.*slot = nullptr;
            else d.*slot = [fn = std::move(fn)](TimelineDirector& self) { fn(&self); };
        };
    };
    ComponentClass<TimelineDirector>(lua)
        .Enum("WrapMode", {{"Hold", 0}, {"Loop", 1}, {"None", 2}})
        .Enum("UpdateMode", {{"GameTime", 0}, {"UnscaledGameTime", 1}, {"Manual", 2}})
        .Enum("PlayState", {{"Stopped", 0}, {"Playing", 1}, {"Paused", 2}})
        .Property("time", &TimelineDirector::GetTime, &TimelineDirector::SetTime)
        .Property("duration", &TimelineDirector::Duration)
        .Property("state", [](const TimelineDirector& d) { return static_cast<int64_t>(d.State()); })
        .Method("Play", &TimelineDirector::Play)
        .Method("Pause", &TimelineDirector::Pause)
        .Method("Resume", &TimelineDirector::Resume)
        .Method("Stop", &TimelineDirector::Stop)
        .Method("Evaluate", &TimelineDirector::Evaluate)
        .Method("SetBinding", &TimelineDirector::SetBinding)
        .Method("GetBinding", &TimelineDirector::GetBinding)
        .Method("ClearBinding", &TimelineDirector::ClearBinding)
        // fn(director) on each notice; nil removes it.
        .Method("OnPlayed", notice(&TimelineDirector::onPlayed))
        .Method("OnPaused", notice(&TimelineDirector::onPaused))
        .Method("OnStopped", notice(&TimelineDirector::onStopped))
        // fn(trackName, signalName) for every signal of a signal track; nil removes it.
        .Method("OnSignal", [](TimelineDirector& d, std::function<void(std::string, std::string)> fn) {
            if (!fn) {
                d.onSignal = nullptr;
                return;
            }
            d.onSignal = [fn = std::move(fn)](TimelineDirector&, const std::string& track, const std::string& signal) {
                fn(track, signal);
            };
        });

    Class<Timer>(lua, "engine.Timer")
        .Method("Cancel", &Timer::Cancel)
        .Method("Pause", &Timer::Pause)
        .Method("Resume", &Timer::Resume)
        .Property("isDone", &Timer::IsDone)
        .Property("isCancelled", &Timer::IsCancelled)
        .Property("isCompleted", &Timer::IsCompleted)
        .Property("isPaused", &Timer::IsPaused)
        .Property("isLooped", &Timer::IsLooped)
        .Property("usesRealTime", &Timer::UsesRealTime)
        .Property("duration", &Timer::Duration)
        .Method("GetTimeElapsed", &Timer::GetTimeElapsed)
        .Method("GetTimeRemaining", &Timer::GetTimeRemaining)
        .Method("GetRatioComplete", &Timer::GetRatioComplete);
    Namespace(lua, "engine.Timers")
        .Function("Register", [](float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate,
                                 std::optional<bool> isLooped, std::optional<bool> useRealTime, Object* owner) {
            return TimerService::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped.value_or(false),
                                          useRealTime.value_or(false), owner);
        })
        .Function("CancelAll", &TimerService::CancelAll)
        .StaticProperty("runningCount", [] { return static_cast<int64_t>(TimerService::RunningCount()); });
}

}  // namespace engine::lua
