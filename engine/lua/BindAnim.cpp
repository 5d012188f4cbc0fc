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

// Turns the reference a binding receives back into a shared pointer that joins the tween's
// existing ownership; building a new shared_ptr from the address would start a second count and
// delete the tween twice. The static cast goes down from the class that shared_from_this belongs
// to, and is right because `t` is already a T. The tween must be held by a shared_ptr when this
// runs.
template <class T>
std::shared_ptr<T> Self(T& t) {
    return std::static_pointer_cast<T>(t.shared_from_this());
}

// The settings and callbacks every tween has, returning the tween as its own class so calls
// chain: obj:TweenMove(v, 1):SetEase(engine.Ease.OutBack):OnComplete(done).
template <class T, class C>
void Settings(C& cls) {
    using Cb = std::function<void()>;
    // BindAnim calls this for Tween, Tweener and Sequence in turn, so T fixes the C++ type that a
    // setting returns. The lambdas share one shape: forward the arguments to the tween, then
    // return Self(t). A new setting has to keep that last step, or a script chain breaks off at
    // it. SetEase is registered twice under one name, for an Ease value and for a curve, and the
    // argument decides which one runs. SetAutoKill without an argument means true.
    cls.Method("SetDelay", [](T& t, float s) { t.SetDelay(s); return Self(t); })
        .Doc("Waits this many seconds before the tween plays (set before it starts).", {"seconds"})
        .Method("SetLoops", [](T& t, int loops, std::optional<LoopType> type) {
            // An omitted loop type arrives as an empty optional, so SetLoops(3) plays three
            // Restart loops. The count is passed on as it is, -1 included.
            t.SetLoops(loops, type.value_or(LoopType::Restart));
            return Self(t);
        })
        .Doc("Plays `loops` times (-1 for ever) with the loop type (Restart by default).", {"loops", "loopType"})
        .Method("SetEase", [](T& t, Ease e) { t.SetEase(e); return Self(t); })
        .Doc("Shapes the progress with an ease (engine.Ease).", {"ease"})
        .Method("SetEase", [](T& t, const AnimationCurve& c) { t.SetEase(c); return Self(t); })
        .Doc("Shapes the progress by the curve's value over 0..1.", {"curve"})
        .Method("SetUpdate", [](T& t, bool unscaled) { t.SetUpdate(unscaled); return Self(t); })
        .Doc("Advances by unscaled time when true, by game time otherwise.", {"unscaled"})
        .Method("SetId", [](T& t, std::string id) { t.SetId(std::move(id)); return Self(t); })
        .Doc("Sets the id that engine.Tweens.Kill/Pause/Play find the tween by.", {"id"})
        .Method("SetTarget", [](T& t, Object* o) { t.SetTarget(o); return Self(t); })
        .Doc("Sets the object the tween belongs to (it dies with it).", {"target"})
        .Method("SetAutoKill", [](T& t, std::optional<bool> b) { t.SetAutoKill(b.value_or(true)); return Self(t); })
        .Doc("False keeps a completed tween so it can be rewound or restarted.", {"autoKill"})
        .Method("SetTimeScale", [](T& t, float s) { t.SetTimeScale(s); return Self(t); })
        .Doc("Multiplies the time this tween advances by (0 or more).", {"scale"})
        .Method("OnStart", [](T& t, Cb cb) { t.OnStart(std::move(cb)); return Self(t); })
        .Doc("Calls the function when the tween starts playing (after its delay).", {"callback"})
        .Method("OnUpdate", [](T& t, Cb cb) { t.OnUpdate(std::move(cb)); return Self(t); })
        .Doc("Calls the function after every update of the tween.", {"callback"})
        .Method("OnStepComplete", [](T& t, Cb cb) { t.OnStepComplete(std::move(cb)); return Self(t); })
        .Doc("Calls the function at the end of every loop.", {"callback"})
        .Method("OnComplete", [](T& t, Cb cb) { t.OnComplete(std::move(cb)); return Self(t); })
        .Doc("Calls the function once when the tween completes.", {"callback"})
        .Method("OnKill", [](T& t, Cb cb) { t.OnKill(std::move(cb)); return Self(t); })
        .Doc("Calls the function once when the tween is killed.", {"callback"});
}

// The one body behind the four overloads of engine.Tweens.To, with V as float, Vector2, Vector3 or
// Color. The parameters are spelled as std::function because the address of this function is what
// gets registered, and its parameter list is the signature the script call has to fit.
template <class V>
std::shared_ptr<Tweener> To(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    // The setter moves into a wrapper that tests it at each write, since calling an empty
    // std::function throws std::bad_function_call. Without a setter the tween therefore still runs
    // for its whole duration and simply stores nothing.
    return TweenTo<V>(std::move(get), [set = std::move(set)](const V& v) { if (set) set(v); }, end, duration);
}

}  // namespace

// Registers the animation API on one Lua state. Base classes come before the classes that name
// them: Tween before Tweener and Sequence, AnimatorController before AnimatorOverrideController. A
// member pointer is passed where the C++ function fits the script call as it is. A lambda stands
// where a default has to be filled in, an object has to be passed as a pointer or a result has to
// be converted; default arguments in particular are not part of a C++ function's type, so a plain
// member pointer would make scripts pass every argument.
void BindAnim(State& lua) {
    // Ease and LoopType are registered from their C++ types, but RotateMode and PathType are
    // written out as pairs of name and number. Scripts pass these numbers back into the optional
    // RotateMode and PathType parameters further down, so the pairs have to agree with the C++
    // enumerators: whoever renumbers or extends those enums must change the pairs here too.
    Namespace(lua, "engine")
        .Enum<Ease>("Ease")
        .Enum<LoopType>("LoopType")
        .Enum("RotateMode", {{"Fast", 0}, {"FastBeyond360", 1}})
        .Enum("PathType", {{"Linear", 0}, {"CatmullRom", 1}});

    // Kept in a named variable because Settings needs the class object to register on before the
    // methods of the class itself are chained. Tweener and Sequence below do the same.
    Class<Tween> tween(lua, "engine.Tween");
    Settings<Tween>(tween);
    // Complete, Kill and Goto return nothing, so they end a chain, unlike the settings. Their
    // omitted flags differ on purpose of use: Complete() runs the callbacks, Kill() does not
    // complete first and Goto(2) does not play on. The three time queries count the loops by
    // default: for a tween of 2 seconds with 3 loops, Duration() gives 6 and Duration(false) gives
    // 2.
    tween.Method("Play", &Tween::Play)
        .Doc("Plays the tween (no effect on a killed tween or one inside a sequence).")
        .Method("Pause", &Tween::Pause)
        .Doc("Pauses the tween where it is.")
        .Method("TogglePause", &Tween::TogglePause)
        .Doc("Pauses a playing tween, plays a paused one.")
        .Method("Restart", &Tween::Restart)
        .Doc("Back to the start (values and delay) and plays again.")
        .Method("Rewind", &Tween::Rewind)
        .Doc("Back to the start, paused, without callbacks.")
        .Method("Complete", [](Tween& t, std::optional<bool> withCallbacks) { t.Complete(withCallbacks.value_or(true)); })
        .Doc("Jumps to the end (a tween looping for ever cannot complete).", {"withCallbacks"})
        .Method("Kill", [](Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
        .Doc("Removes the tween, completing it first when asked (OnKill fires).", {"complete"})
        .Method("Goto", [](Tween& t, float s, std::optional<bool> andPlay) { t.Goto(s, andPlay.value_or(false)); })
        .Doc("Moves to `seconds` after the delay (loops included) and plays on when `andPlay`.", {"seconds", "andPlay"})
        .Property("isActive", &Tween::IsActive)
        .Property("isPlaying", &Tween::IsPlaying)
        .Property("isComplete", &Tween::IsComplete)
        .Property("id", [](const Tween& t) { return t.Id(); })
        .Property("target", &Tween::Target)
        .Property("delay", &Tween::Delay)
        .Method("Duration", [](const Tween& t, std::optional<bool> loops) { return t.Duration(loops.value_or(true)); })
        .Doc("Duration of one loop, or of every loop (infinity when looping for ever).", {"includeLoops"})
        .Method("Elapsed", [](const Tween& t, std::optional<bool> loops) { return t.Elapsed(loops.value_or(true)); })
        .Doc("Time played since the delay ran out (of this loop, or of every loop).", {"includeLoops"})
        .Method("ElapsedPercentage",
                [](const Tween& t, std::optional<bool> loops) { return t.ElapsedPercentage(loops.value_or(true)); })
        .Doc("Elapsed time over duration (0..1).", {"includeLoops"})
        .Method("CompletedLoops", &Tween::CompletedLoops)
        .Doc("Number of loops completed so far.")
        .Method("Loops", &Tween::Loops)
        .Doc("Number of loops set (-1: for ever).");

    Class<Tweener, Tween> tweener(lua, "engine.Tweener");
    // Registers names that Tween already has, now with Tweener as the result. That lets a setting
    // found just on Tweener follow a shared one, as in TweenMoveX(2, 1):SetEase(e):SetRelative().
    Settings<Tweener>(tweener);
    // The omitted flag turns SetRelative and SetSpeedBased on, but leaves From absolute. Suppose x
    // is 3 and the tween's value is 5. Plainly it runs from 3 to 5; with SetRelative() it runs
    // from 3 to 8; with From() x jumps to 5 and runs back to 3. With SetSpeedBased() a duration of
    // 4 means 4 units per second, so a distance of 10 takes 2.5 seconds.
    tweener.Method("SetRelative", [](Tweener& t, std::optional<bool> b) { t.SetRelative(b.value_or(true)); return Self(t); })
        .Doc("The end value is added to the start value read when the tween starts.", {"relative"})
        .Method("SetSpeedBased", [](Tweener& t, std::optional<bool> b) { t.SetSpeedBased(b.value_or(true)); return Self(t); })
        .Doc("The duration given is units per second (ignored inside a sequence).", {"speedBased"})
        .Method("From", [](Tweener& t, std::optional<bool> relative) { t.From(relative.value_or(false)); return Self(t); })
        .Doc("Plays from the given value (the target jumps there) back to the current one.", {"relative"});

    using Cb = std::function<void()>;
    // A sequence is built by calls whose order matters, because Append, Join and AppendInterval
    // work from what was added before. Take Append(a):Join(b):AppendInterval(0.5):Append(c), with
    // a lasting 2 seconds and b lasting 1: a and b both begin at 0, the pause runs from 2 to 2.5,
    // and c begins at 2.5. Insert and InsertCallback take their time from the start of the
    // sequence instead, and Prepend shifts what is already there.
    Class<Sequence, Tween> sequence(lua, "engine.Sequence");
    Settings<Sequence>(sequence);
    // The builders return the sequence and not the tween that was added, so a setting chained
    // after Append(a) applies to the whole sequence. Settings meant for a alone have to be made
    // before it is passed in.
    sequence.Method("Append", [](Sequence& s, std::shared_ptr<Tween> t) { s.Append(t); return Self(s); })
        .Doc("Adds a tween at the end of the sequence.", {"tween"})
        .Method("Prepend", [](Sequence& s, std::shared_ptr<Tween> t) { s.Prepend(t); return Self(s); })
        .Doc("Adds a tween at the start, moving everything else later.", {"tween"})
        .Method("Join", [](Sequence& s, std::shared_ptr<Tween> t) { s.Join(t); return Self(s); })
        .Doc("Plays a tween together with the last appended or joined one.", {"tween"})
        .Method("Insert", [](Sequence& s, float at, std::shared_ptr<Tween> t) { s.Insert(at, t); return Self(s); })
        .Doc("Places a tween at `seconds` from the sequence's start.", {"seconds", "tween"})
        .Method("AppendInterval", [](Sequence& s, float d) { s.AppendInterval(d); return Self(s); })
        .Doc("Adds a pause of `seconds` at the end.", {"seconds"})
        .Method("PrependInterval", [](Sequence& s, float d) { s.PrependInterval(d); return Self(s); })
        .Doc("Adds a pause of `seconds` at the start.", {"seconds"})
        .Method("AppendCallback", [](Sequence& s, Cb cb) { s.AppendCallback(std::move(cb)); return Self(s); })
        .Doc("Calls the function when the sequence reaches its end so far.", {"callback"})
        .Method("InsertCallback", [](Sequence& s, float at, Cb cb) { s.InsertCallback(at, std::move(cb)); return Self(s); })
        .Doc("Calls the function when the sequence reaches `seconds`.", {"seconds", "callback"});

    // Overloads share one name, and their order shows in the annotation file: WriteFunction takes
    // the parameter lines from the first overload and writes the later ones as @overload lines.
    // That is why the first one has the Doc text and the others just give Names. Kill, Pause and
    // Play accept either a target object or an id text. As on a single tween, Kill leaves the
    // values where they are unless asked to complete, while Complete runs the callbacks unless
    // told not to.
    Namespace(lua, "engine.Tweens")
        .Function("To", &To<float>)
        .Doc("Tweens a value through a getter and a setter to `endValue` over `duration` seconds.", {"getter", "setter", "endValue", "duration"})
        .Function("To", &To<Vector2>)
        .Names({"getter", "setter", "endValue", "duration"})
        .Function("To", &To<Vector3>)
        .Names({"getter", "setter", "endValue", "duration"})
        .Function("To", &To<Color>)
        .Names({"getter", "setter", "endValue", "duration"})
        .Function("Sequence", [] { return Sequence::Create(); })
        .Doc("Makes an empty sequence to append tweens to.")
        .Function("Kill", [](Object* target, std::optional<bool> complete) { return TweenManager::Kill(target, complete.value_or(false)); })
        .Doc("Kills the tweens of a target (or with an id); gives how many it reached.", {"target", "complete"})
        .Function("Kill", [](std::string id, std::optional<bool> complete) { return TweenManager::KillById(id, complete.value_or(false)); })
        .Names({"id", "complete"})
        .Function("KillAll", [](std::optional<bool> complete) { return TweenManager::KillAll(complete.value_or(false)); })
        .Doc("Kills every running tween; gives how many.", {"complete"})
        .Function("Complete", [](Object* target, std::optional<bool> cbs) { return TweenManager::Complete(target, cbs.value_or(true)); })
        .Doc("Completes the tweens of a target; gives how many it reached.", {"target", "withCallbacks"})
        .Function("Pause", [](Object* target) { return TweenManager::Pause(target); })
        .Doc("Pauses the tweens of a target (or with an id); gives how many.", {"target"})
        .Function("Pause", [](std::string id) { return TweenManager::PauseById(id); })
        .Names({"id"})
        .Function("Play", [](Object* target) { return TweenManager::Play(target); })
        .Doc("Plays the paused tweens of a target (or with an id); gives how many.", {"target"})
        .Function("Play", [](std::string id) { return TweenManager::PlayById(id); })
        .Names({"id"})
        .Function("TweensOf", [](Object* target) { return TweenManager::TweensOf(target); })
        .Doc("The running tweens (not killed) of a target.", {"target"})
        .StaticProperty("runningCount", [] { return static_cast<int64_t>(TweenManager::RunningCount()); })
        .Constant("defaultEase", static_cast<lua_Integer>(DEFAULT_EASE));

    // Transform shortcuts on scene objects (components reach them through `transform`).
    using V3 = Vector3;
    // Fills in the rotation mode for the two Euler methods below. They capture this helper by
    // value, which is necessary: the bound lambdas run when a script calls them, long after
    // BindAnim has returned, and a captured reference would then point to a dead local.
    auto mode = [](std::optional<RotateMode> m) { return m.value_or(RotateMode::Fast); };
    // The same for paths, captured by value for the same reason: without a path type the object
    // moves in straight lines from point to point.
    auto path = [](std::optional<PathType> p) { return p.value_or(PathType::Linear); };
    // Inside these lambdas a name such as TweenMove is the C++ free function, which takes the
    // object's address; the text before it is the name scripts use. The new tween is returned, so
    // settings can be chained onto it. A rotation in the default Fast mode takes the short way on
    // each axis, so from 350 to 10 degrees it turns by 20 and not by 340. TweenScale also takes
    // one number: TweenScale(0.5, 1) becomes a tween to V3(0.5, 0.5, 0.5).
    Class<SceneObject, Object>(lua, "engine.SceneObject")
        .Method("TweenMove", [](SceneObject& o, V3 v, float d) { return TweenMove(&o, v, d); })
        .Doc("Moves the object to a world position over `duration` seconds.", {"endValue", "duration"})
        .Method("TweenMoveX", [](SceneObject& o, float v, float d) { return TweenMoveX(&o, v, d); })
        .Doc("Moves the object's world x to a value.", {"endValue", "duration"})
        .Method("TweenMoveY", [](SceneObject& o, float v, float d) { return TweenMoveY(&o, v, d); })
        .Doc("Moves the object's world y to a value.", {"endValue", "duration"})
        .Method("TweenMoveZ", [](SceneObject& o, float v, float d) { return TweenMoveZ(&o, v, d); })
        .Doc("Moves the object's world z to a value.", {"endValue", "duration"})
        .Method("TweenLocalMove", [](SceneObject& o, V3 v, float d) { return TweenLocalMove(&o, v, d); })
        .Doc("Moves the object to a local position over `duration` seconds.", {"endValue", "duration"})
        .Method("TweenLocalMoveX", [](SceneObject& o, float v, float d) { return TweenLocalMoveX(&o, v, d); })
        .Doc("Moves the object's local x to a value.", {"endValue", "duration"})
        .Method("TweenLocalMoveY", [](SceneObject& o, float v, float d) { return TweenLocalMoveY(&o, v, d); })
        .Doc("Moves the object's local y to a value.", {"endValue", "duration"})
        .Method("TweenLocalMoveZ", [](SceneObject& o, float v, float d) { return TweenLocalMoveZ(&o, v, d); })
        .Doc("Moves the object's local z to a value.", {"endValue", "duration"})
        .Method("TweenRotate", [mode](SceneObject& o, V3 v, float d, std::optional<RotateMode> m) { return TweenRotate(&o, v, d, mode(m)); })
        .Doc("Turns the object to world Euler angles (Fast: each axis the short way).", {"euler", "duration", "mode"})
        .Method("TweenLocalRotate",
                [mode](SceneObject& o, V3 v, float d, std::optional<RotateMode> m) { return TweenLocalRotate(&o, v, d, mode(m)); })
        .Doc("Turns the object to local Euler angles (Fast: each axis the short way).", {"euler", "duration", "mode"})
        .Method("TweenRotateQuaternion", [](SceneObject& o, Quaternion q, float d) { return TweenRotateQuaternion(&o, q, d); })
        .Doc("Turns the object to a world rotation.", {"rotation", "duration"})
        .Method("TweenLocalRotateQuaternion", [](SceneObject& o, Quaternion q, float d) { return TweenLocalRotateQuaternion(&o, q, d); })
        .Doc("Turns the object to a local rotation.", {"rotation", "duration"})
        .Method("TweenScale", [](SceneObject& o, V3 v, float d) { return TweenScale(&o, v, d); })
        .Doc("Scales the object to a local scale (a vector, or one number for every axis).", {"endValue", "duration"})
        .Method("TweenScale", [](SceneObject& o, float s, float d) { return TweenScale(&o, V3(s, s, s), d); })
        .Names({"scale", "duration"})
        .Method("TweenScaleX", [](SceneObject& o, float v, float d) { return TweenScaleX(&o, v, d); })
        .Doc("Scales the object's x to a value.", {"endValue", "duration"})
        .Method("TweenScaleY", [](SceneObject& o, float v, float d) { return TweenScaleY(&o, v, d); })
        .Doc("Scales the object's y to a value.", {"endValue", "duration"})
        .Method("TweenScaleZ", [](SceneObject& o, float v, float d) { return TweenScaleZ(&o, v, d); })
        .Doc("Scales the object's z to a value.", {"endValue", "duration"})
        .Method("TweenAlongPath", [path](SceneObject& o, std::vector<V3> pts, float d, std::optional<PathType> p) {
            // The vector belongs to this call, so it is moved on without copying the points. The
            // object's own position is the start of the path and need not be listed. From (0, 0,
            // 0) through (3, 0, 0) and (3, 1, 0), a linear path is 4 units long; over 2 seconds at
            // an even speed the first point is reached after 1.5 seconds, before an ease reshapes
            // the progress.
            return TweenAlongPath(&o, std::move(pts), d, path(p));
        })
        .Doc("Moves the object from its position through world points at an even speed.", {"points", "duration", "pathType"})
        .Method("TweenAlongLocalPath", [path](SceneObject& o, std::vector<V3> pts, float d, std::optional<PathType> p) {
            // Differs from TweenAlongPath in the space of the points: these are local positions,
            // relative to the object's parent.
            return TweenAlongLocalPath(&o, std::move(pts), d, path(p));
        })
        .Doc("Moves the object from its position through local points at an even speed.", {"points", "duration", "pathType"})
        .Method("KillTweens", [](SceneObject& o, std::optional<bool> complete) { return TweenManager::Kill(&o, complete.value_or(false)); })
        .Doc("Kills the object's tweens; gives how many.", {"complete"})
        .Method("CompleteTweens", [](SceneObject& o, std::optional<bool> cbs) { return TweenManager::Complete(&o, cbs.value_or(true)); })
        .Doc("Completes the object's tweens; gives how many.", {"withCallbacks"})
        .Method("PauseTweens", [](SceneObject& o) { return TweenManager::Pause(&o); })
        .Doc("Pauses the object's tweens; gives how many.")
        .Method("PlayTweens", [](SceneObject& o) { return TweenManager::Play(&o); })
        .Doc("Plays the object's paused tweens; gives how many.");

    // Graphic shortcuts (every UI graphic: images, raw images, texts) and canvas groups' alpha.
    Class<Graphic, Component>(lua, Graphic::kTypeName)
        .Method("TweenColor", [](Graphic& g, Color c, float d) { return TweenColor(&g, c, d); })
        .Doc("Tweens the graphic's colour.", {"endValue", "duration"})
        .Method("TweenFade", [](Graphic& g, float a, float d) { return TweenFade(&g, a, d); })
        .Doc("Tweens the graphic's alpha.", {"alpha", "duration"})
        .Method("KillTweens", [](Graphic& g, std::optional<bool> complete) { return TweenManager::Kill(&g, complete.value_or(false)); })
        .Doc("Kills the graphic's tweens; gives how many.", {"complete"});
    // The pointer type of `&g` selects the fade meant for canvas groups, as it selects the one for
    // graphics above. In both classes KillTweens passes the component itself as the target, not
    // its scene object, so it is a different call from the scene object's own KillTweens, and
    // stopping the tweens of both takes both calls.
    Class<CanvasGroup, Component>(lua, CanvasGroup::kTypeName)
        .Method("TweenFade", [](CanvasGroup& g, float a, float d) { return TweenFade(&g, a, d); })
        .Doc("Tweens the group's alpha.", {"alpha", "duration"})
        .Method("KillTweens", [](CanvasGroup& g, std::optional<bool> complete) { return TweenManager::Kill(&g, complete.value_or(false)); })
        .Doc("Kills the group's tweens; gives how many.", {"complete"});

    // The `tween` property asks the component anew at each access. A script should read it again
    // after RestartTweens instead of keeping an old result, because a killed tween is replaced by
    // a new one there. Changed fields likewise take effect when the tween is made anew.
    ComponentClass<TweenAnimation>(lua)
        .Enum<TweenAnimation::Type>("Type")
        .Property("tween", [](const TweenAnimation& a) { return a.GetTween(); })
        .Method("PlayTweens", &TweenAnimation::PlayTweens)
        .Doc("Plays the component's tween.")
        .Method("PauseTweens", &TweenAnimation::PauseTweens)
        .Doc("Pauses the component's tween.")
        .Method("RestartTweens", &TweenAnimation::RestartTweens)
        .Doc("Plays again from the start (made anew if it was killed, so changed fields take effect).")
        .Method("RewindTweens", &TweenAnimation::RewindTweens)
        .Doc("Back to the start of the tween, paused.")
        .Method("CompleteTweens", &TweenAnimation::CompleteTweens)
        .Doc("Jumps the tween to its end.")
        .Method("KillTweens", &TweenAnimation::KillTweens)
        .Doc("Kills the component's tween.");

    // Animation state machines.
    Class<AnimatorController, Asset>(lua, "engine.AnimatorController")
        .Function("FromJson", [](std::string_view text) {
            // The C++ loader reports failure as a null pointer plus a message. Here that becomes
            // an exception with the script function's name in front, so a script gets an error
            // that says where it came from and need not test the result for nil. The returned
            // pointer carries no ownership, since the asset store owns the controller.
            std::string error;
            AnimatorController* c = AnimatorController::FromJson(text, &error);
            if (!c) throw std::runtime_error("engine.AnimatorController.FromJson: " + error);
            return c;
        })
        .Doc("A controller made by code from the JSON form (owned by the asset store); an error when it does not read.", {"text"})
        .Property("layerCount", [](const AnimatorController& c) { return static_cast<int64_t>(c.Layers().size()); })
        .Method("GetClipNames", [](const AnimatorController& c) {
            // Builds a fresh list at each call, in the order of Clips(), so a script may change
            // the result without touching the controller. A loop that needs the names repeatedly
            // should keep the list.
            std::vector<std::string> names;
            for (const auto& clip : c.Clips()) names.push_back(clip->name);
            return names;
        })
        .Doc("The names of the controller's clips.");
    Class<AnimatorOverrideController, AnimatorController>(lua, "engine.AnimatorOverrideController")
        .Function("Create", [](AnimatorController* base) {
            // A missing base arrives as a null pointer and is refused here, under the script
            // function's name, before Create gets it.
            if (!base) throw std::runtime_error("engine.AnimatorOverrideController.Create: no base controller");
            return AnimatorOverrideController::Create(base);
        })
        .Doc("An override controller over `base`, made by code and owned by the asset store.", {"base"})
        .Property("baseController", &AnimatorOverrideController::BaseController)
        // Plays `from`'s clip `clipName` where the base plays `original` (none `from`: the original).
        .Method("SetClip", [](AnimatorOverrideController& o, std::string_view original, AnimatorController* from,
                              std::optional<std::string> clipName) {
            // An empty clip is a meaningful value here: it stays empty when no `from` is given,
            // and passing it on brings the original clip back. A failed lookup must therefore
            // return false at once, or a misspelt clip name would quietly remove the current
            // override instead of being reported. Without `clipName` the original's name is looked
            // up in `from`, so SetClip("Walk", other) plays the "Walk" clip of `other`.
            std::shared_ptr<const AnimationClip> clip;
            if (from) {
                clip = from->FindClip(clipName.value_or(std::string(original)));
                if (!clip) return false;
            }
            return o.SetClip(original, std::move(clip));
        })
        .Doc("Plays the clip `clipName` of `from` in place of the original clip; false when either is missing.", {"original", "from", "clipName"});
    // Parameters can be reached by name or by hash under the same method name: a text argument
    // picks the first overload and an integer the second. A script that touches a parameter in
    // each frame can call StringToHash once and keep the number. SetTrigger and ResetTrigger by
    // hash share one C++ function and differ just in the true or false they pass. Layer numbers
    // are handed on unchanged, so scripts count layers from 0 and not from 1 as Lua lists do.
    ComponentClass<Animator>(lua)
        .Function("StringToHash", [](std::string_view name) { return AnimatorStringToHash(name); })
        .Doc("The hash of a parameter or state name (for the hash overloads).", {"name"})
        .Method("SetFloat", [](Animator& a, std::string_view n, float v) { a.SetFloat(n, v); })
        .Doc("Sets a float parameter by name or hash.", {"name", "value"})
        .Method("SetFloat", [](Animator& a, int32_t h, float v) { a.SetFloatByHash(h, v); })
        .Names({"hash", "value"})
        .Method("SetInteger", [](Animator& a, std::string_view n, int32_t v) { a.SetInteger(n, v); })
        .Doc("Sets an integer parameter by name or hash.", {"name", "value"})
        .Method("SetInteger", [](Animator& a, int32_t h, int32_t v) { a.SetIntegerByHash(h, v); })
        .Names({"hash", "value"})
        .Method("SetBool", [](Animator& a, std::string_view n, bool v) { a.SetBool(n, v); })
        .Doc("Sets a boolean parameter by name or hash.", {"name", "value"})
        .Method("SetBool", [](Animator& a, int32_t h, bool v) { a.SetBoolByHash(h, v); })
        .Names({"hash", "value"})
        .Method("SetTrigger", [](Animator& a, std::string_view n) { a.SetTrigger(n); })
        .Doc("Sets a trigger by name or hash.", {"name"})
        .Method("SetTrigger", [](Animator& a, int32_t h) { a.SetTriggerByHash(h, true); })
        .Names({"hash"})
        .Method("ResetTrigger", [](Animator& a, std::string_view n) { a.ResetTrigger(n); })
        .Doc("Resets a trigger by name or hash.", {"name"})
        .Method("ResetTrigger", [](Animator& a, int32_t h) { a.SetTriggerByHash(h, false); })
        .Names({"hash"})
        .Method("GetFloat", [](const Animator& a, std::string_view n) { return a.GetFloat(n); })
        .Doc("A float parameter by name or hash.", {"name"})
        .Method("GetFloat", [](const Animator& a, int32_t h) { return a.GetFloatByHash(h); })
        .Names({"hash"})
        .Method("GetInteger", [](const Animator& a, std::string_view n) { return a.GetInteger(n); })
        .Doc("An integer parameter by name or hash.", {"name"})
        .Method("GetInteger", [](const Animator& a, int32_t h) { return a.GetIntegerByHash(h); })
        .Names({"hash"})
        .Method("GetBool", [](const Animator& a, std::string_view n) { return a.GetBool(n); })
        .Doc("A boolean parameter by name or hash.", {"name"})
        .Method("GetBool", [](const Animator& a, int32_t h) { return a.GetBoolByHash(h); })
        .Names({"hash"})
        .Method("Play", [](Animator& a, std::string_view state, std::optional<int> layer, std::optional<float> t) {
            // An omitted layer goes on as -1 here and in CrossFade, but as 0 in the state queries
            // below, so the two defaults must not be merged. The time is in lengths of the clip:
            // 0, the default, is its start, and 0.5 begins a clip of 4 seconds at 2 seconds.
            return a.Play(state, layer.value_or(-1), t.value_or(0));
        })
        .Doc("Plays a state of a layer (0 by default) from a normalized time; false for an unknown state.", {"stateName", "layer", "normalizedTime"})
        .Method("CrossFade", [](Animator& a, std::string_view state, float duration, std::optional<int> layer) {
            // The duration is in seconds, unlike the normalized time that Play takes, and it has
            // to be given. The result tells a script whether the state was found.
            return a.CrossFade(state, duration, layer.value_or(-1));
        })
        .Doc("Cross-fades to a state over `duration` seconds; false for an unknown state.", {"stateName", "duration", "layer"})
        .Method("GetCurrentStateName", [](const Animator& a, std::optional<int> l) { return a.GetCurrentStateName(l.value_or(0)); })
        .Doc("The current state's name of a layer (empty without a controller).", {"layer"})
        .Method("GetCurrentNormalizedTime",
                [](const Animator& a, std::optional<int> l) { return a.GetCurrentNormalizedTime(l.value_or(0)); })
        .Doc("The current state's time in lengths of its clip.", {"layer"})
        .Method("IsInTransition", [](const Animator& a, std::optional<int> l) { return a.IsInTransition(l.value_or(0)); })
        .Doc("True while the layer moves between two states.", {"layer"})
        .Method("GetLayerWeight", &Animator::GetLayerWeight)
        .Doc("The weight of a layer.", {"layer"})
        .Method("SetLayerWeight", &Animator::SetLayerWeight)
        .Doc("Sets the weight of a layer.", {"layer", "weight"})
        .Property("layerCount", [](const Animator& a) { return static_cast<int64_t>(a.LayerCount()); })
        .Method("Rebind", &Animator::Rebind)
        .Doc("Binds the current controller again (after the hierarchy changed or clips were overridden).")
        .Method("Update", [](Animator& a, float seconds) { a.Update(seconds); })
        .Doc("Advances the state by `seconds` (unless frozen) and poses the skeleton.", {"seconds"})
        // fn(functionName, stringParameter, floatParameter, intParameter, time) for every clip event.
        .Method("OnEvent", [](Animator& a, std::function<void(std::string, std::string, float, int32_t, float)> fn) {
            // The animator has one slot for this, so a new listener replaces the old one. An empty
            // function has to be caught here: wrapped in the lambda below it would make the slot
            // look filled, and the next event would call an empty std::function, which throws.
            if (!fn) {
                a.onEvent = nullptr;
                return;
            }
            // Unpacks the event into plain values, so scripts need no class for it. The arguments
            // are positional, with the float before the integer and the time last; changing their
            // order would break existing listeners without an error at registration.
            a.onEvent = [fn = std::move(fn)](const AnimationEvent& e) {
                fn(e.functionName, e.stringParameter, e.floatParameter, e.intParameter, e.time);
            };
        })
        .Doc("Calls the function for each animation event (name, text, float, integer, time); nil removes it.", {"listener"});

    // Timelines.
    Class<TimelineAsset, Asset>(lua, "engine.TimelineAsset")
        .Function("FromJson", [](std::string_view text) {
            // Follows the same contract as AnimatorController.FromJson: null becomes an exception
            // that carries the loader's message, and a timeline that did load stays in the asset
            // store's ownership.
            std::string error;
            TimelineAsset* t = TimelineAsset::FromJson(text, &error);
            if (!t) throw std::runtime_error("engine.TimelineAsset.FromJson: " + error);
            return t;
        })
        .Doc("A timeline made by code from the JSON form (owned by the asset store); an error when it does not read.", {"text"})
        .Property("duration", &TimelineAsset::Duration)
        .Method("GetTrackNames", [](const TimelineAsset& t) {
            // Copies the names in track order. They are the texts that a script passes as `track`
            // to the director's SetBinding, GetBinding and ClearBinding.
            std::vector<std::string> names;
            for (const auto& track : t.Tracks()) names.push_back(track.name);
            return names;
        })
        .Doc("The names of the timeline's tracks.");
    // Bound as a plain value with no base class. The constructor fills the struct by brace
    // initialization, so its values must keep the order in which the struct declares its fields,
    // with the track before the object.
    Class<TrackBinding>(lua, "engine.TrackBinding")
        .Constructor([](std::string track, SceneObject* object) { return TrackBinding{std::move(track), object}; })
        .Doc("A track name bound to a scene object (for the director's bindings).", {"track", "object"})
        .Field("track", &TrackBinding::track)
        .Field("object", &TrackBinding::object);
    using DirectorNotice = std::function<void(TimelineDirector*)>;
    // Builds the binding for one callback slot, so OnPlayed, OnPaused and OnStopped share their
    // handling of nil. The code runs at three different times: the outer lambda once per slot
    // during registration, the returned one whenever a script sets a listener, and the innermost
    // one when the director gives the notice. The slot is a pointer to a member and is captured by
    // value, so it names a field and not a certain director.
    auto notice = [](std::function<void(TimelineDirector&)> TimelineDirector::*slot) {
        return [slot](TimelineDirector& d, DirectorNotice fn) {
            // An empty function clears the slot instead of being wrapped, for the same reason as
            // in the animator's OnEvent. The wrapper also turns the director's reference into the
            // pointer that the script function's signature takes.
            if (!fn) d.*slot = nullptr;
            else d.*slot = [fn = std::move(fn)](TimelineDirector& self) { fn(&self); };
        };
    };
    // The `state` property casts the C++ state to a number, so the PlayState pairs have to agree
    // with that enum: a script compares `state` with PlayState.Playing, which is 1. To show a
    // chosen moment without playing, a script sets `time` and then calls Evaluate, which runs the
    // timeline at the current time. Stop differs from Pause in that it drops the graph and puts
    // the time back to the initial time, so Resume is meant to follow Pause.
    ComponentClass<TimelineDirector>(lua)
        .Enum<DirectorWrapMode>("WrapMode")
        .Enum<DirectorUpdateMode>("UpdateMode")
        .Enum("PlayState", {{"Stopped", 0}, {"Playing", 1}, {"Paused", 2}})
        .Property("time", &TimelineDirector::GetTime, &TimelineDirector::SetTime)
        .Property("duration", &TimelineDirector::Duration)
        .Property("state", [](const TimelineDirector& d) { return static_cast<int64_t>(d.State()); })
        .Method("Play", &TimelineDirector::Play)
        .Doc("Plays the timeline from the current time.")
        .Method("Pause", &TimelineDirector::Pause)
        .Doc("Pauses the timeline.")
        .Method("Resume", &TimelineDirector::Resume)
        .Doc("Plays a paused timeline on.")
        .Method("Stop", &TimelineDirector::Stop)
        .Doc("Drops the graph and puts the time back to initialTime.")
        .Method("Evaluate", &TimelineDirector::Evaluate)
        .Doc("Runs the timeline at the current time now.")
        .Method("SetBinding", &TimelineDirector::SetBinding)
        .Doc("Binds a track to a scene object.", {"track", "object"})
        .Method("GetBinding", &TimelineDirector::GetBinding)
        .Doc("The object bound to a track, or none.", {"track"})
        .Method("ClearBinding", &TimelineDirector::ClearBinding)
        .Doc("Removes a track's binding.", {"track"})
        // fn(director) on each notice; nil removes it.
        .Method("OnPlayed", notice(&TimelineDirector::onPlayed))
        .Doc("Calls the function when the director starts playing; nil removes it.", {"listener"})
        .Method("OnPaused", notice(&TimelineDirector::onPaused))
        .Doc("Calls the function when the director pauses; nil removes it.", {"listener"})
        .Method("OnStopped", notice(&TimelineDirector::onStopped))
        .Doc("Calls the function when the director stops; nil removes it.", {"listener"})
        // fn(trackName, signalName) for every signal of a signal track; nil removes it.
        .Method("OnSignal", [](TimelineDirector& d, std::function<void(std::string, std::string)> fn) {
            // Handles nil like the notices above, but is written out because the signal callback
            // has a different signature and does not fit the `notice` helper.
            if (!fn) {
                d.onSignal = nullptr;
                return;
            }
            // The director is left unnamed and is not passed on, so the script gets the track
            // first and the signal second. A listener that serves several directors has to hold
            // the director in its own closure.
            d.onSignal = [fn = std::move(fn)](TimelineDirector&, const std::string& track, const std::string& signal) {
                fn(track, signal);
            };
        })
        .Doc("Calls the function for each signal the timeline passes (track, signal name); nil removes it.", {"listener"});

    // No constructor is bound here; a script gets its timer from engine.Timers.Register below. The
    // three time queries speak of the current period and so begin again with each round of a
    // looped timer. One second into a period of 4 seconds, the elapsed time is 1, the remaining
    // time 3 and the ratio 0.25.
    Class<Timer>(lua, "engine.Timer")
        .Method("Cancel", &Timer::Cancel)
        .Doc("Stops the timer for good.")
        .Method("Pause", &Timer::Pause)
        .Doc("Pauses the timer.")
        .Method("Resume", &Timer::Resume)
        .Doc("Resumes a paused timer.")
        .Property("isDone", &Timer::IsDone)
        .Property("isCancelled", &Timer::IsCancelled)
        .Property("isCompleted", &Timer::IsCompleted)
        .Property("isPaused", &Timer::IsPaused)
        .Property("isLooped", &Timer::IsLooped)
        .Property("usesRealTime", &Timer::UsesRealTime)
        .Property("duration", &Timer::Duration)
        .Method("GetTimeElapsed", &Timer::GetTimeElapsed)
        .Doc("Seconds into the current period.")
        .Method("GetTimeRemaining", &Timer::GetTimeRemaining)
        .Doc("Seconds left of the current period.")
        .Method("GetRatioComplete", &Timer::GetRatioComplete)
        .Doc("Progress of the current period (0..1).");
    Namespace(lua, "engine.Timers")
        .Function("Register", [](float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate,
                                 std::optional<bool> isLooped, std::optional<bool> useRealTime, Object* owner) {
            // Omitted flags become false, so a plain Register(2, done) fires once, after 2 seconds
            // that are not counted in real time. The arguments are positional and the owner comes
            // last, so a script that wants just a callback and an owner fills the gap with nil:
            // Register(2, done, nil, nil, nil, owner). The callbacks are moved on, since this call
            // has no further use for them.
            return TimerService::Register(duration, std::move(onComplete), std::move(onUpdate), isLooped.value_or(false),
                                          useRealTime.value_or(false), owner);
        })
        .Doc("Calls `onComplete` after `duration` seconds (again every period when looped); ends with its owner.", {"duration", "onComplete", "onUpdate", "isLooped", "useRealTime", "owner"})
        .Function("CancelAll", &TimerService::CancelAll)
        .Doc("Cancels every timer.")
        .StaticProperty("runningCount", [] { return static_cast<int64_t>(TimerService::RunningCount()); });
}

}  // namespace engine::lua
