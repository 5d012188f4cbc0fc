#include "framework/battle/BindBattle.h"

#include <stdexcept>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/battle/Shaker.h"
#include "framework/battle/SkeletonActor.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

namespace {
// Play, Show and Hide on either shaker; a refused Play is a script error.
template <class S, class C>
void BindShakeMethods(C&& cls) {
    cls.Method("Play",
               [](S& s, float _duration, float _delay, float _space, float _offset, const std::string& jsonCurveX,
                  const std::string& jsonCurveY) {
                   if (!s.Play(_duration, _delay, _space, _offset, jsonCurveX, jsonCurveY))
                       throw std::invalid_argument(std::string(S::kTypeName) +
                                                   ":Play refused: the period must be positive, every time finite "
                                                   "and both curves curve JSON");
               })
        .Method("Show", [](S& s) { s.Show(); })
        .Method("Hide", [](S& s) { s.Hide(); });
}
}  // namespace

namespace {
// The skeleton actor components and CSTool's skeleton operations (the CSTool table is shared
// with the other topics' operations).
void BindSkeletonActors(engine::lua::State& lua) {
    using engine::Vector3;
    engine::lua::ComponentClass<SkeletonMove>(lua)
        .Property("onReachCallBack", [](const SkeletonMove& m) { return m.onReachCallBack; },
                  [](SkeletonMove& m, std::function<void(Vector3)> cb) { m.onReachCallBack = std::move(cb); })
        .Property("Front", &SkeletonMove::Front)
        .Method("Move", [](SkeletonMove& m, Vector3 pos, float duration, const std::string& curveJson, bool look,
                           std::function<void(Vector3)> cb) { m.Move(pos, duration, curveJson, look, std::move(cb)); })
        .Method("Teleport", &SkeletonMove::Teleport)
        .Method("Forward", &SkeletonMove::Forward);
    engine::lua::ComponentClass<SkeletonAnime>(lua)
        .Method("Action", &SkeletonAnime::Action)
        .Method("AddAction", &SkeletonAnime::AddAction);
    engine::lua::ComponentClass<SkeletonColor>(lua)
        .Property("mpb", [](const SkeletonColor& c) { return c.mpb; })
        .Method("ColorAsync", [](SkeletonColor& c, float target, float duration, float delay, std::function<void()> onComplete) {
            c.ColorAsync(target, duration, delay, std::move(onComplete));
        });
    engine::lua::Namespace(lua, "Marrowby.CSTool")
        .Function("PlaySkeletonGraphic", &CSTool::PlaySkeletonGraphic)
        .Function("AddPlaySkeletonGraphic", &CSTool::AddPlaySkeletonGraphic)
        .Function("ClearSkeletonGraphicTrack", &CSTool::ClearSkeletonGraphicTrack)
        .Function("SetSkeletionGraphicColor", &CSTool::SetSkeletionGraphicColor)
        .Function("SetSkeletionGraphicMaterial", &CSTool::SetSkeletionGraphicMaterial)
        .Function("SetSkeletionGraphicFreeze", &CSTool::SetSkeletionGraphicFreeze)
        .Function("UpdateGraphic", &CSTool::UpdateGraphic)
        .Function("PlaySkeletonAnimation", &CSTool::PlaySkeletonAnimation)
        .Function("UpdateAnimation", &CSTool::UpdateAnimation)
        .Function("OverrideSkeletonAnimationMaterial", &CSTool::OverrideSkeletonAnimationMaterial)
        .Function("LoadDataFromGraphicToAnimation", &CSTool::LoadDataFromGraphicToAnimation)
        .Function("InitStoryRole", &CSTool::InitStoryRole);
}
}  // namespace

void BindBattle(engine::lua::State& lua) {
    BindShakeMethods<CameraShaker>(engine::lua::ComponentClass<CameraShaker>(lua));
    BindShakeMethods<TransShaker>(engine::lua::ComponentClass<TransShaker>(lua));
    BindSkeletonActors(lua);
    BindBattlePresentation(lua);
}

}  // namespace Marrowby
