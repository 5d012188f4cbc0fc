/*
 * Registers the shakers, the skeleton actor components and the skeleton operations of CSTool with
 * the Lua state. BindBattle is the entry point: it binds both shakers through one shared template,
 * then the skeleton classes, and ends by handing the same state to BindBattlePresentation for the
 * remaining battle bindings. Nothing is kept here between calls; callbacks given by scripts are
 * moved into the components or passed on to their methods.
 */
#include "framework/battle/BindBattle.h"

#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/battle/Shaker.h"
#include "framework/battle/SkeletonActor.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

namespace {
// Play, Show and Hide on either shaker; a refused Play returns false (logged by Play), as the
// image shaker's does.
template <class S, class C>
void BindShakeMethods(C&& cls) {
    // `S` is the shaker type and has to be named by the caller, as nothing in the arguments spells
    // it out; `C` is deduced from the class object. Any `S` will do that has Show, Hide and a Play
    // taking four floats and two curve texts, with a result that suits a script. A method added
    // here reaches both shakers at once.
    cls.Method("Play",
               [](S& s, float _duration, float _delay, float _space, float _offset, const std::string& jsonCurveX,
                  const std::string& jsonCurveY) {
                   return s.Play(_duration, _delay, _space, _offset, jsonCurveX, jsonCurveY);
               })
        .Doc("Shakes the camera along two curves (JSON) for a duration after a delay; false when a curve does not read.", {"duration", "delay", "space", "offset", "jsonCurveX", "jsonCurveY"})
        .Method("Show", [](S& s) { s.Show(); })
        .Doc("Shows the shaker's object.")
        .Method("Hide", [](S& s) { s.Hide(); })
        .Doc("Hides the shaker's object.");
}
}  // namespace

namespace {
// The skeleton actor components and CSTool's skeleton operations (the CSTool table is shared
// with the other topics' operations).
void BindSkeletonActors(engine::lua::State& lua) {
    using engine::Vector3;
    // Reading onReachCallBack hands out a copy of the stored function, and assigning it replaces
    // the one held by the component. Move takes a callback of the same type as its last argument,
    // so a script can supply one with the call itself. The lambda takes it by value and moves it
    // on, which spares a second copy.
    engine::lua::ComponentClass<SkeletonMove>(lua, "Marrowby.SkeletonMove")
        .Property("onReachCallBack", [](const SkeletonMove& m) { return m.onReachCallBack; },
                  [](SkeletonMove& m, std::function<void(Vector3)> cb) { m.onReachCallBack = std::move(cb); })
        .Property("Front", &SkeletonMove::Front)
        .Method("Move", [](SkeletonMove& m, Vector3 pos, float duration, const std::string& curveJson, bool look,
                           std::function<void(Vector3)> cb) { m.Move(pos, duration, curveJson, look, std::move(cb)); })
        .Doc("Moves the skeleton to a position over `duration` along a curve (JSON), turning to face the way when `look`.", {"position", "duration", "curveJson", "look", "callback"})
        .Method("Teleport", &SkeletonMove::Teleport)
        .Doc("Turns by the sign of the point's own x (if `look`) and stands there at once.", {"position", "look"})
        .Method("Forward", &SkeletonMove::Forward)
        .Doc("Faces left or right by the direction's x.", {"direction"});
    // Both methods are bound straight to the C++ members, so a change to a member's parameters
    // changes the script call as well. The names listed in Doc are plain text and have to be kept
    // in step by hand.
    engine::lua::ComponentClass<SkeletonAnime>(lua, "Marrowby.SkeletonAnime")
        .Method("Action", &SkeletonAnime::Action)
        .Doc("Plays an animation on a track now.", {"name", "layer", "loop"})
        .Method("AddAction", &SkeletonAnime::AddAction)
        .Doc("Queues an animation on a track after `delay` seconds.", {"name", "layer", "loop", "delay"});
    // mpb has a getter and no setter, so scripts can read it but not replace it through this
    // property; ColorAsync is the method offered for changing the alpha.
    engine::lua::ComponentClass<SkeletonColor>(lua, "Marrowby.SkeletonColor")
        .Property("mpb", [](const SkeletonColor& c) { return c.mpb; })
        .Method("ColorAsync", [](SkeletonColor& c, float target, float duration, float delay, std::function<void()> onComplete) {
            // `onComplete` is this lambda's own copy and is not used again here, so it can be
            // moved.
            c.ColorAsync(target, duration, delay, std::move(onComplete));
        })
        .Doc("Tweens the alpha to `target` over `duration` after `delay`, then calls `onComplete`.", {"alpha", "duration", "delay", "onComplete"});
    // These are free-standing functions that find their skeleton from the `trans` or other object
    // passed in, so a script needs no component reference first. The quoted names are what scripts
    // call: renaming a C++ function leaves scripts working as long as its string stays the same.
    // Names with Graphic mostly serve the UI skeleton and those with Animation the world one, so
    // the two sets are not interchangeable.
    engine::lua::Namespace(lua, "Marrowby.CSTool")
        .Function("PlaySkeletonGraphic", &CSTool::PlaySkeletonGraphic)
        .Doc("Plays an animation on the UI skeleton under `trans`; calls `endCallback` when it completes.", {"trans", "trackIndex", "animationName", "loop", "endCallback"})
        .Function("AddPlaySkeletonGraphic", &CSTool::AddPlaySkeletonGraphic)
        .Doc("Queues an animation on the UI skeleton under `trans`.", {"trans", "trackIndex", "animationName", "loop", "delay"})
        .Function("ClearSkeletonGraphicTrack", &CSTool::ClearSkeletonGraphicTrack)
        .Doc("Stops a track of the UI skeleton under `trans`.", {"trans", "trackIndex"})
        .Function("SetSkeletionGraphicColor", &CSTool::SetSkeletionGraphicColor)
        .Doc("Tints the UI skeleton under `trans`.", {"trans", "r", "g", "b", "a"})
        .Function("SetSkeletionGraphicMaterial", &CSTool::SetSkeletionGraphicMaterial)
        .Doc("Sets the material of the UI skeleton under `trans`.", {"trans", "material"})
        .Function("SetSkeletionGraphicFreeze", &CSTool::SetSkeletionGraphicFreeze)
        .Doc("Freezes or unfreezes the UI skeleton under `trans`.", {"trans", "freeze"})
        .Function("UpdateGraphic", &CSTool::UpdateGraphic)
        .Doc("Advances the UI skeleton under `trans` by `delta` seconds.", {"trans", "delta"})
        .Function("PlaySkeletonAnimation", &CSTool::PlaySkeletonAnimation)
        .Doc("Plays an animation on the world skeleton under `trans`; calls `endCallback` when it completes.", {"trans", "trackIndex", "animationName", "loop", "endCallback"})
        .Function("UpdateAnimation", &CSTool::UpdateAnimation)
        .Doc("Advances the world skeleton under `trans` by `delta` seconds.", {"trans", "delta"})
        .Function("OverrideSkeletonAnimationMaterial", &CSTool::OverrideSkeletonAnimationMaterial)
        .Doc("A copy of the skeleton's material that it draws instead (to change per object).", {"trans"})
        .Function("LoadDataFromGraphicToAnimation", &CSTool::LoadDataFromGraphicToAnimation)
        .Doc("Gives the world skeleton the data and flip of the template's UI skeleton; false when missing.", {"anime", "fullName"})
        .Function("InitStoryRole", &CSTool::InitStoryRole)
        .Doc("Adds the story role components (colour, alpha, move, scale, animation, shaker).", {"role"});
}
}  // namespace

void BindBattle(engine::lua::State& lua) {
    // The class object is a temporary, which the forwarding parameter of BindShakeMethods can bind
    // to. The shaker type appears twice, once for the class and once for `S`, and the two must
    // match.
    BindShakeMethods<CameraShaker>(engine::lua::ComponentClass<CameraShaker>(lua, "Marrowby.CameraShaker"));
    BindShakeMethods<TransShaker>(engine::lua::ComponentClass<TransShaker>(lua, "Marrowby.TransShaker"));
    BindSkeletonActors(lua);
    BindBattlePresentation(lua);
}

}  // namespace Marrowby
