// Script bindings of the battle presentation's pooled effects, HUD numbers, battlefield layout,
// test-battle records and skill player.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/battle/BattleLayout.h"
#include "framework/battle/BattleRecords.h"
#include "framework/battle/BindBattle.h"
#include "framework/battle/EffectDriver.h"
#include "framework/battle/EffectParts.h"
#include "framework/battle/Emiter.h"
#include "framework/battle/HudDriver.h"
#include "framework/battle/SkillTimeline.h"

namespace Marrowby {

namespace {
using engine::SceneObject;
using engine::Vector3;
namespace lua = engine::lua;

void BindEffects(lua::State& lua) {
    lua::Namespace(lua, "Marrowby.EffectUseStatus")
        .Constant("WaitUse", int32_t(EffectUseStatus::WaitUse))
        .Constant("Using", int32_t(EffectUseStatus::Using))
        .Constant("Destroing", int32_t(EffectUseStatus::Destroing));
    lua::ComponentClass<Emiter>(lua)
        .Property("onReachCallBack", [](const Emiter& e) { return e.onReachCallBack; },
                  [](Emiter& e, std::function<void(Vector3)> cb) { e.onReachCallBack = std::move(cb); })
        .Property("onLifeTimeOver", [](const Emiter& e) { return e.onLifeTimeOver; },
                  [](Emiter& e, std::function<void()> cb) { e.onLifeTimeOver = std::move(cb); })
        .Method("Show", [](Emiter& e) { e.Show(); })
        .Method("Hide", [](Emiter& e) { e.Hide(); })
        .Method("SetTime", [](Emiter& e, float d, float t) { e.SetTime(d, t); })
        .Method("SetParent", [](Emiter& e, SceneObject* p) { e.SetParent(p); })
        .Method("SetParent2", [](Emiter& e, SceneObject* p) { e.SetParent2(p); })
        .Method("SetLocation", [](Emiter& e, Vector3 v) { e.SetLocation(v); })
        .Method("SetCurve", [](Emiter& e, const std::string& json) { e.SetCurve(json); })
        .Method("SetBullet", [](Emiter& e, SceneObject* b) { e.SetBullet(b); })
        .Method("Rotate", [](Emiter& e, Vector3 v) { e.Rotate(v); })
        .Method("SyncPosition", [](Emiter& e) { e.SyncPosition(); })
        .Method("SyncRotation", [](Emiter& e) { e.SyncRotation(); })
        .Method("SyncScale", [](Emiter& e) { e.SyncScale(); })
        .Method("SetDirection", &Emiter::SetDirection)
        .Method("SetForward", &Emiter::SetForward)
        .Method("SetFront", &Emiter::SetFront)
        .Method("SetAngle", &Emiter::SetAngle)
        .Method("Launch", &Emiter::Launch);
    lua::Class<EffectUnit>(lua, "Marrowby.EffectUnit")
        .Property("EffectName", [](const EffectUnit& u) { return u.EffectName; })
        .Property("EmiterMB", [](const EffectUnit& u) { return u.EmiterMB.Get(); })
        .Property("UseStatus", [](const EffectUnit& u) { return static_cast<int32_t>(u.UseStatus()); })
        .Property("LifeTime", [](const EffectUnit& u) { return u.LifeTime; })
        .Property("TrackTime", [](const EffectUnit& u) { return u.TrackTime; })
        .Property("DynamicUseCnt", [](const EffectUnit& u) { return u.DynamicUseCnt(); })
        .Method("Show", &EffectUnit::Show)
        .Method("SetLocation", &EffectUnit::SetLocation)
        .Method("TriggerDestroing", &EffectUnit::TriggerDestroing)
        .Method("ResetDynamicUseCnt", &EffectUnit::ResetDynamicUseCnt);
    lua::ComponentClass<EffectDriver>(lua)
        .StaticProperty("Instance", [] { return EffectDriver::Instance(); })
        .Property("CheckTimeSapcing", &EffectDriver::CheckTimeSapcing, &EffectDriver::SetCheckTimeSapcing)
        .Method("CacheEffect", &EffectDriver::CacheEffect)
        .Method("ShowEffect", &EffectDriver::ShowEffect)
        .Method("IsInCache", &EffectDriver::IsInCache);
    lua::ComponentClass<Effectx>(lua).Method("Active", &Effectx::Active);
    lua::ComponentClass<Buff>(lua)
        .Property("Children", [](const Buff& b) {
            std::map<int32_t, Effectx*> out;
            for (const auto& [i, c] : b.Children)
                if (c) out.emplace(i, c.Get());
            return out;
        })
        .Method("SetLocation", &Buff::SetLocation)
        .Method("SetParent", &Buff::SetParent)
        .Method("SetChildren", &Buff::SetChildren)
        .Method("Active", &Buff::Active)
        .Method("Delete", &Buff::Delete)
        .Method("Hide", &Buff::Hide);
    lua::ComponentClass<ParticleGroup>(lua)
        .Property("particles", [](const ParticleGroup& g) {
            std::vector<engine::ParticleSystem*> out;
            for (const auto& p : g.particles) out.push_back(p.Get());
            return out;
        })
        .Property("speeds", [](const ParticleGroup& g) { return g.speeds; })
        .Method("Play", &ParticleGroup::Play)
        .Method("Stop", &ParticleGroup::Stop);
    lua::ComponentClass<EFFAnimEndCtrl>(lua).Property(
        "EndAction", [](const EFFAnimEndCtrl& c) { return c.EndAction; },
        [](EFFAnimEndCtrl& c, std::function<void()> cb) { c.EndAction = std::move(cb); });
    lua::ComponentClass<DisSortArea>(lua).Method("Set", &DisSortArea::Set);
}

void BindHud(lua::State& lua) {
    lua::ComponentClass<HudUnit>(lua)
        .Property("ActorPos", [](const HudUnit& u) { return u.ActorPos; }, [](HudUnit& u, int32_t v) { u.ActorPos = v; })
        .Property("SkeletonAnchor", [](const HudUnit& u) { return u.SkeletonAnchor; },
                  [](HudUnit& u, int32_t v) { u.SkeletonAnchor = v; })
        .Property("CurSelectSlotChild", [](const HudUnit& u) { return u.CurSelectSlotChild.Get(); })
        .Property("IsWaitToDeath", [](const HudUnit& u) { return u.IsWaitToDeath; })
        .Property("unique_id", [](const HudUnit& u) { return u.unique_id; })
        .Property("mHUDUseLimit", [](const HudUnit& u) { return u.mHUDUseLimit; })
        .Method("InitHudUnit", &HudUnit::InitHudUnit)
        .Method("SetPos", &HudUnit::SetPos)
        .Method("Jump", &HudUnit::Jump)
        .Method("IsAnimRunning", &HudUnit::IsAnimRunning)
        .Method("Reverse", &HudUnit::Reverse)
        .Method("AddUseLimit", &HudUnit::AddUseLimit)
        .Method("ReduceUseLimit", &HudUnit::ReduceUseLimit)
        .Method("SetAnimOverEvent", &HudUnit::SetAnimOverEvent);
    lua::ComponentClass<HudDriver>(lua)
        .StaticProperty("Instance", [] { return HudDriver::Instance(); })
        .Property("HudUnitTemplate", &HudDriver::HudUnitTemplate, &HudDriver::SetHudUnitTemplate)
        .Property("FreeCount", [](const HudDriver& d) { return static_cast<int64_t>(d.listUnUsed.size()); })
        .Property("UsingCount", [](const HudDriver& d) { return static_cast<int64_t>(d.dicUsing.size()); })
        .Method("Init", &HudDriver::Init)
        .Method("Jump", &HudDriver::Jump)
        .Method("GetFont", &HudDriver::GetFont)
        .Method("ReverseAllWorker", &HudDriver::ReverseAllWorker)
        .Method("ReduceTotalUnitsUseLimit", &HudDriver::ReduceTotalUnitsUseLimit);
}

void BindLayout(lua::State& lua) {
    lua::ComponentClass<Anchor>(lua)
        .Enum("Type", {{"none", 0}, {"front", 1}, {"behind", 2}})
        .Enum("Dir", {{"none", 0}, {"right", 1}, {"left", 2}})
        .Method("Set", &Anchor::Set);
    lua::ComponentClass<Board>(lua)
        .Enum("Type", {{"none", 0}, {"left", 1}, {"right", 2}})
        .Method("Search", [](const Board& b, int32_t row, int32_t column) { return b.Search(row, column); })
        .Method("Search", [](const Board& b, int32_t index) { return b.Search(index); })
        .Method("RowCenter", &Board::RowCenter)
        .Method("ColumnCenter", &Board::ColumnCenter)
        .Method("RowCenterPos", &Board::RowCenterPos)
        .Method("ColumnCenterPos", &Board::ColumnCenterPos);
    lua::ComponentClass<Formation>(lua)
        .Method("Search", [](const Formation& f, int32_t camp, int32_t row, int32_t column) { return f.Search(camp, row, column); })
        .Method("Search", [](const Formation& f, int32_t camp, int32_t index2) { return f.Search(camp, index2); })
        .Method("Center", &Formation::Center)
        .Method("RowCenter", &Formation::RowCenter)
        .Method("ColumnCenter", &Formation::ColumnCenter)
        .Method("RowCenterPos", &Formation::RowCenterPos)
        .Method("ColumnCenterPos", &Formation::ColumnCenterPos)
        .Method("Mirror", &Formation::Mirror);
    lua::ComponentClass<Arena>(lua).Method("SetBG", &Arena::SetBG).Method("Close", &Arena::Close);
    lua::ComponentClass<Area>(lua).Method("Set", &Area::Set);
    lua::ComponentClass<Scenery>(lua).Method("Set", &Scenery::Set);
    lua::ComponentClass<ZProject>(lua).Method("Refresh", &ZProject::Refresh);
}

// A record's table: New() (the defaults), FromJson(text) (nil, with an error log, for text
// that is not the record's JSON) and ToJson(record).
template <class R>
void BindRecord(lua::State& lua) {
    lua::Namespace(lua, R::kTypeName)
        .Function("New", [] { return R{}; })
        .Function("FromJson",
                  [](const std::string& text) -> std::optional<R> {
                      std::string error;
                      const auto json = nlohmann::json::parse(text, nullptr, false);
                      if (json.is_discarded()) error = std::string(R::kTypeName) + ": not JSON";
                      else if (auto r = BattleRecords::FromJson<R>(json, &error)) return r;
                      engine::Log::Error(error);
                      return std::nullopt;
                  })
        .Function("ToJson", [](const R& r) { return BattleRecords::ToJson(r).dump(); });
}

void BindSkills(lua::State& lua) {
    lua::Class<SkillPlayer>(lua, "Marrowby.SkillPlayer")
        // The process-wide instance, never freed.
        .StaticProperty("Instance", [] { return std::shared_ptr<SkillPlayer>(&SkillPlayer::Instance(), [](SkillPlayer*) {}); })
        .Property("onAction", [](const SkillPlayer& p) { return p.onAction; },
                  [](SkillPlayer& p, std::function<void(const std::string&)> cb) { p.onAction = std::move(cb); })
        .Method("Online", &SkillPlayer::Online);
}
}  // namespace

void BindBattlePresentation(lua::State& lua) {
    BindEffects(lua);
    BindHud(lua);
    BindLayout(lua);
    BindRecord<BattleFieldContent>(lua);
    BindRecord<BattleUnit>(lua);
    BindRecord<BattleEditorContent>(lua);
    BindSkills(lua);
}

}  // namespace Marrowby
