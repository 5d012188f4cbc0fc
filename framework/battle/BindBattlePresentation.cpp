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

// Binds the effect side: a script registers an emitter with EffectDriver's CacheEffect, borrows it
// by name through ShowEffect, and can follow the loan on an EffectUnit. Buff, Effectx,
// ParticleGroup and the small classes after them are separate components that scripts use
// directly.
void BindEffects(lua::State& lua) {
    // Published as integers because EffectUnit's UseStatus property casts the same enum to
    // int32_t, so a script can compare the two directly. Taking the values from the enum keeps
    // them right if its numbering changes.
    lua::Namespace(lua, "Marrowby.EffectUseStatus")
        .Constant("WaitUse", int32_t(EffectUseStatus::WaitUse))
        .Constant("Using", int32_t(EffectUseStatus::Using))
        .Constant("Destroing", int32_t(EffectUseStatus::Destroing));
    // Both callbacks are properties with a getter and a setter: reading gives a copy of the stored
    // function, assigning replaces it, so there is one listener for each event and not a list.
    // Most methods go through lambdas, which fix the parameter list that scripts see whatever
    // defaults or overloads the C++ member has; the last five are bound directly.
    lua::ComponentClass<Emiter>(lua)
        .Property("onReachCallBack", [](const Emiter& e) { return e.onReachCallBack; },
                  [](Emiter& e, std::function<void(Vector3)> cb) { e.onReachCallBack = std::move(cb); })
        .Property("onLifeTimeOver", [](const Emiter& e) { return e.onLifeTimeOver; },
                  [](Emiter& e, std::function<void()> cb) { e.onLifeTimeOver = std::move(cb); })
        .Method("Show", [](Emiter& e) { e.Show(); })
        .Doc("Shows the emitter's object.")
        .Method("Hide", [](Emiter& e) { e.Hide(); })
        .Doc("Hides the emitter's object.")
        .Method("SetTime", [](Emiter& e, float d, float t) { e.SetTime(d, t); })
        .Doc("Sets the flight's duration and the playhead.", {"duration", "time"})
        .Method("SetParent", [](Emiter& e, SceneObject* p) { e.SetParent(p); })
        .Doc("Moves the emitter under `parent`, keeping its world pose.", {"parent"})
        .Method("SetParent2", [](Emiter& e, SceneObject* p) { e.SetParent2(p); })
        .Doc("Moves the emitter under `parent` at its origin.", {"parent"})
        .Method("SetLocation", [](Emiter& e, Vector3 v) { e.SetLocation(v); })
        .Doc("Moves the emitter to a world position.", {"position"})
        .Method("SetCurve", [](Emiter& e, const std::string& json) { e.SetCurve(json); })
        .Doc("Sets the flight curve from JSON; an error for text that does not parse.", {"json"})
        .Method("SetBullet", [](Emiter& e, SceneObject* b) { e.SetBullet(b); })
        .Doc("Sets the object flown as the bullet.", {"bullet"})
        .Method("Rotate", [](Emiter& e, Vector3 v) { e.Rotate(v); })
        .Doc("Turns the emitter by Euler angles.", {"euler"})
        .Method("SyncPosition", [](Emiter& e) { e.SyncPosition(); })
        .Doc("Copies the root's position to the emitter.")
        .Method("SyncRotation", [](Emiter& e) { e.SyncRotation(); })
        .Doc("Copies the root's rotation to the emitter.")
        .Method("SyncScale", [](Emiter& e) { e.SyncScale(); })
        .Doc("Copies the root's scale to the emitter.")
        .Method("SetDirection", &Emiter::SetDirection)
        .Doc("Sets the root's local scale to `forward` (a mirror).", {"forward"})
        .Method("SetForward", &Emiter::SetForward)
        .Doc("Faces the root by the front's x.", {"front"})
        .Method("SetFront", &Emiter::SetFront)
        .Doc("Faces the root to (front.x, 1, 1).", {"front"})
        .Method("SetAngle", &Emiter::SetAngle)
        .Doc("Sets the launch angle.", {"angle"})
        .Method("Launch", &Emiter::Launch)
        .Doc("Launches towards `target` (plus `offset`) after `delay` seconds.", {"target", "offset", "delay"});
    // All six properties have a getter only, so a script changes a unit through the methods below
    // and not by assignment. UseStatus and DynamicUseCnt call into the unit on each read and so
    // give the state at that moment; a value kept in a script variable does not follow later
    // changes.
    lua::Class<EffectUnit>(lua, "Marrowby.EffectUnit")
        .Property("EffectName", [](const EffectUnit& u) { return u.EffectName; })
        .Property("EmiterMB", [](const EffectUnit& u) { return u.EmiterMB.Get(); })
        .Property("UseStatus", [](const EffectUnit& u) { return static_cast<int32_t>(u.UseStatus()); })
        .Property("LifeTime", [](const EffectUnit& u) { return u.LifeTime; })
        .Property("TrackTime", [](const EffectUnit& u) { return u.TrackTime; })
        .Property("DynamicUseCnt", [](const EffectUnit& u) { return u.DynamicUseCnt(); })
        .Method("Show", &EffectUnit::Show)
        .Doc("Lends the effect out under `parent` at world `position`.", {"parent", "position"})
        .Method("SetLocation", &EffectUnit::SetLocation)
        .Doc("Moves the effect to a world position.", {"x", "y", "z"})
        .Method("TriggerDestroing", &EffectUnit::TriggerDestroing)
        .Doc("Marks the effect to be destroyed once its uses are spent.")
        .Method("ResetDynamicUseCnt", &EffectUnit::ResetDynamicUseCnt)
        .Doc("Resets the effect's use count.");
    // Instance runs its lambda when it is read, so the driver need not exist yet while the
    // bindings are made. CheckTimeSapcing is written through SetCheckTimeSapcing and not straight
    // into a field, so whatever that setter does applies to scripts too.
    lua::ComponentClass<EffectDriver>(lua)
        .StaticProperty("Instance", [] { return EffectDriver::Instance(); })
        .Property("CheckTimeSapcing", &EffectDriver::CheckTimeSapcing, &EffectDriver::SetCheckTimeSapcing)
        .Method("CacheEffect", &EffectDriver::CacheEffect)
        .Doc("Registers an emitter under a name.", {"effectName", "emiter"})
        .Method("ShowEffect", &EffectDriver::ShowEffect)
        .Doc("Lends out a cached effect under `parent` at a position; none when not cached.", {"effectName", "parent", "position"})
        .Method("IsInCache", &EffectDriver::IsInCache)
        .Doc("True when an effect of that name is cached.", {"effectName"});
    lua::ComponentClass<Effectx>(lua).Method("Active", &Effectx::Active)
        .Doc("Shows the effect for `duration` seconds (0 or less: until hidden).", {"duration"});
    // The buff addresses its effects by index: SetChildren files an effect under a number, and
    // Active takes that same number to show it.
    lua::ComponentClass<Buff>(lua)
        .Property("Children", [](const Buff& b) {
            // A fresh map is built on each read, so changing the result in a script does not
            // change the buff; SetChildren does that.
            std::map<int32_t, Effectx*> out;
            for (const auto& [i, c] : b.Children)
                if (c) out.emplace(i, c.Get());
            return out;
        })
        .Method("SetLocation", &Buff::SetLocation)
        .Doc("Moves the buff to a world position.", {"location"})
        .Method("SetParent", &Buff::SetParent)
        .Doc("Reparents the buff under `target`, keeping its world pose.", {"target"})
        .Method("SetChildren", &Buff::SetChildren)
        .Doc("Makes `target` the child effect `index` (under the buff, at its origin).", {"index", "target"})
        .Method("Active", &Buff::Active)
        .Doc("Shows child `index` for `duration` seconds (0 or less: until hidden).", {"index", "duration"})
        .Method("Delete", &Buff::Delete)
        .Doc("Destroys the buff's object after `delay` seconds of game time.", {"delay"})
        .Method("Hide", &Buff::Hide)
        .Doc("Hides every child.");
    lua::ComponentClass<ParticleGroup>(lua)
        .Property("particles", [](const ParticleGroup& g) {
            // Unlike Children above, this list skips nothing: each handle adds one entry, so
            // position N here is position N in the group, even where a handle yields no object.
            std::vector<engine::ParticleSystem*> out;
            for (const auto& p : g.particles) out.push_back(p.Get());
            return out;
        })
        .Property("speeds", [](const ParticleGroup& g) { return g.speeds; })
        .Method("Play", &ParticleGroup::Play)
        .Doc("Plays every particle system of the group.")
        .Method("Stop", &ParticleGroup::Stop)
        .Doc("Stops every particle system of the group.");
    // A single stored function: assigning EndAction replaces the earlier one, and reading it
    // returns a copy.
    lua::ComponentClass<EFFAnimEndCtrl>(lua).Property(
        "EndAction", [](const EFFAnimEndCtrl& c) { return c.EndAction; },
        [](EFFAnimEndCtrl& c, std::function<void()> cb) { c.EndAction = std::move(cb); });
    lua::ComponentClass<DisSortArea>(lua).Method("Set", &DisSortArea::Set)
        .Doc("Reparents `target` under the area, keeping its world pose.", {"target"});
}

// HudDriver owns the flow and HudUnit is one number on screen. Init prepares the units from a
// template, the driver's Jump puts one to use, and ReverseAllWorker hands back those in use. The
// unit's own methods let a script work on a single unit.
void BindHud(lua::State& lua) {
    // ActorPos and SkeletonAnchor are the only writable properties and go straight into the
    // fields, with no range check in the binding. The others have just a getter: mHUDUseLimit, for
    // one, is changed through AddUseLimit and ReduceUseLimit.
    lua::ComponentClass<HudUnit>(lua)
        .Property("ActorPos", [](const HudUnit& u) { return u.ActorPos; }, [](HudUnit& u, int32_t v) { u.ActorPos = v; })
        .Property("SkeletonAnchor", [](const HudUnit& u) { return u.SkeletonAnchor; },
                  [](HudUnit& u, int32_t v) { u.SkeletonAnchor = v; })
        .Property("CurSelectSlotChild", [](const HudUnit& u) { return u.CurSelectSlotChild.Get(); })
        .Property("IsWaitToDeath", [](const HudUnit& u) { return u.IsWaitToDeath; })
        .Property("unique_id", [](const HudUnit& u) { return u.unique_id; })
        .Property("mHUDUseLimit", [](const HudUnit& u) { return u.mHUDUseLimit; })
        .Method("InitHudUnit", &HudUnit::InitHudUnit)
        .Doc("Sets the unit's jump and leave animations and objects; `onActionOver` runs at each end.", {"arrJumpAnims", "arrLeaveAnimNames", "arrJumpObjNames", "onActionOver"})
        .Method("SetPos", &HudUnit::SetPos)
        .Doc("Places the unit at (x, y) under its parent, scale 1, no rotation.", {"x", "y"})
        .Method("Jump", &HudUnit::Jump)
        .Doc("Starts jump animation `selectAnimIndex` with the look `slotChildName` (not while running).", {"selectAnimIndex", "slotChildName"})
        .Method("IsAnimRunning", &HudUnit::IsAnimRunning)
        .Doc("True while the unit's animation runs.")
        .Method("Reverse", &HudUnit::Reverse)
        .Doc("Hands the unit back early.")
        .Method("AddUseLimit", &HudUnit::AddUseLimit)
        .Doc("Raises the unit's use limit.")
        .Method("ReduceUseLimit", &HudUnit::ReduceUseLimit)
        .Doc("Lowers the unit's use limit.")
        .Method("SetAnimOverEvent", &HudUnit::SetAnimOverEvent)
        .Doc("Sets the function called when the animation ends.", {"callback"});
    // Both counts are taken from the containers at each read, so they follow the units as they
    // move between free and in use: with 3 entries in listUnUsed and 2 in dicUsing a script reads
    // 3 and 2. The cast turns the unsigned size into a signed integer, the form used for script
    // numbers here.
    lua::ComponentClass<HudDriver>(lua)
        .StaticProperty("Instance", [] { return HudDriver::Instance(); })
        .Property("HudUnitTemplate", &HudDriver::HudUnitTemplate, &HudDriver::SetHudUnitTemplate)
        .Property("FreeCount", [](const HudDriver& d) { return static_cast<int64_t>(d.listUnUsed.size()); })
        .Property("UsingCount", [](const HudDriver& d) { return static_cast<int64_t>(d.dicUsing.size()); })
        .Method("Init", &HudDriver::Init)
        .Doc("Prepares `initSize` units from a template with the animation lists.", {"listJumpAnims", "listLeaveAnims", "listJumpObjNames", "templateObject", "initSize"})
        .Method("Jump", &HudDriver::Jump)
        .Doc("Shows a damage number of a kind and look under `parent` at (posX, posY), stacked on the live ones.", {"animPathIndex", "slotChildSelect", "parent", "actorPos", "skeletonAnchor", "posX", "posY"})
        .Method("GetFont", &HudDriver::GetFont)
        .Doc("A font of the HUD by name, or none.", {"fontName"})
        .Method("ReverseAllWorker", &HudDriver::ReverseAllWorker)
        .Doc("Hands back every unit in use, then destroys the free units marked for destruction.")
        .Method("ReduceTotalUnitsUseLimit", &HudDriver::ReduceTotalUnitsUseLimit)
        .Doc("Ages every free unit by one pass.");
}

// Binds the battlefield from the smallest part up: Anchor is one place, Board finds anchors by row
// and column, and Formation asks the same questions with a camp in front. The classes after them
// place or order scene objects.
void BindLayout(lua::State& lua) {
    // The numbers are typed in here and not taken from C++, so they must be kept in step with the
    // code that interprets them. Mind the order: in Anchor's Dir right is 1 and left is 2, while
    // in Board's Type left is 1 and right is 2, so a value from one must not be passed as the
    // other.
    lua::ComponentClass<Anchor>(lua)
        .Enum("Type", {{"none", 0}, {"front", 1}, {"behind", 2}})
        .Enum("Dir", {{"none", 0}, {"right", 1}, {"left", 2}})
        .Method("Set", &Anchor::Set)
        .Doc("Moves `rootTrans` to this anchor's world position.", {"rootTrans"});
    // Search is overloaded in C++, so a plain &Board::Search would not say which version is meant.
    // Each lambda settles that by its parameters: two integers for row and column, one for an
    // index.
    lua::ComponentClass<Board>(lua)
        .Enum("Type", {{"none", 0}, {"left", 1}, {"right", 2}})
        .Method("Search", [](const Board& b, int32_t row, int32_t column) { return b.Search(row, column); })
        .Doc("The anchor at a row and column (or an index), or none.", {"row", "column"})
        .Method("Search", [](const Board& b, int32_t index) { return b.Search(index); })
        .Doc("The first root active in the scene named `head`.", {"index"})
        .Method("RowCenter", &Board::RowCenter)
        .Doc("Mean world position of a row's anchors.", {"row"})
        .Method("ColumnCenter", &Board::ColumnCenter)
        .Doc("Mean world position of a column's anchors.", {"column"})
        .Method("RowCenterPos", &Board::RowCenterPos)
        .Doc("Mid-point of anchor `pos` and its partner in the other column.", {"pos"})
        .Method("ColumnCenterPos", &Board::ColumnCenterPos)
        .Doc("The middle anchor of anchor `pos`'s column.", {"pos"});
    // The methods mirror Board's with the camp as first argument, so Search(1, 2, 3) means camp 1,
    // row 2, column 3, while Search(1, 2) means camp 1, index 2. Dropping the camp by mistake
    // therefore still looks like a valid call.
    lua::ComponentClass<Formation>(lua)
        .Method("Search", [](const Formation& f, int32_t camp, int32_t row, int32_t column) { return f.Search(camp, row, column); })
        .Doc("The anchor of a camp at a row and column (or an index), or none.", {"camp", "row", "column"})
        .Method("Search", [](const Formation& f, int32_t camp, int32_t index2) { return f.Search(camp, index2); })
        .Doc("The first root active in the scene named `head`.", {"camp", "index"})
        .Method("Center", &Formation::Center)
        .Doc("The centre anchor of a camp, or none.", {"camp"})
        .Method("RowCenter", &Formation::RowCenter)
        .Doc("Mean world position of a camp's row.", {"camp", "row"})
        .Method("ColumnCenter", &Formation::ColumnCenter)
        .Doc("Mean world position of a camp's column.", {"camp", "column"})
        .Method("RowCenterPos", &Formation::RowCenterPos)
        .Doc("Mid-point of a camp's anchor `pos` and its partner in the other column.", {"camp", "pos"})
        .Method("ColumnCenterPos", &Formation::ColumnCenterPos)
        .Doc("The middle anchor of a camp's column.", {"camp", "pos"})
        .Method("Mirror", &Formation::Mirror)
        .Doc("Turns the formation object by 180 degrees about its vertical axis.");
    // Close destroys the arena object, so a script should make it the last call on that arena and
    // drop its reference afterwards.
    lua::ComponentClass<Arena>(lua).Method("SetBG", &Arena::SetBG)
        .Doc("Puts `target` under BG, keeping its local position, rotation and scale.", {"target"}).Method("Close", &Arena::Close)
        .Doc("Destroys the arena object.");
    lua::ComponentClass<Area>(lua).Method("Set", &Area::Set)
        .Doc("Moves `rootTrans` to the area's world position.", {"rootTrans"});
    lua::ComponentClass<Scenery>(lua).Method("Set", &Scenery::Set)
        .Doc("Moves `rootTrans` to the scenery's world position.", {"rootTrans"});
    lua::ComponentClass<ZProject>(lua).Method("Refresh", &ZProject::Refresh)
        .Doc("Sets every renderer's sorting order from its vertical distance to LT.", {"LT"});
}

// A record's table: New() (the defaults), FromJson(text) (nil, with an error log, for text
// that is not the record's JSON) and ToJson(record).
template <class R>
void BindRecord(lua::State& lua) {
    // Works for any default-constructible record that has kTypeName and can be visited field by
    // field. The table takes its name from kTypeName, the same text that FromJson puts in front of
    // its errors, so a log line names the table the script used.
    lua::Namespace(lua, R::kTypeName)
        .Function("New", [] { return R{}; })
        .Doc("An empty record.")
        .Function("FromJson",
                  [](const std::string& text) -> std::optional<R> {
                      // Filled on both failing paths, by the assignment below or by
                      // BattleRecords::FromJson, so the log call never gets an empty message.
                      std::string error;
                      // The last argument turns exceptions off: text that does not parse, such as
                      // "{", yields a discarded value in place of a throw through the Lua call.
                      // The nullptr means no parser callback.
                      const auto json = nlohmann::json::parse(text, nullptr, false);
                      // The discarded case must come first, as it gets its own message. Text like
                      // "[1]" is sound JSON, so it passes this test and is refused by
                      // BattleRecords::FromJson with "expected a JSON object". Success returns
                      // from inside the chain, so only failures reach the log.
                      if (json.is_discarded()) error = std::string(R::kTypeName) + ": not JSON";
                      else if (auto r = BattleRecords::FromJson<R>(json, &error)) return r;
                      engine::Log::Error(error);
                      return std::nullopt;
                  })
        .Doc("The record from JSON text, or nil when it does not read.", {"text"})
        .Function("ToJson", [](const R& r) { return BattleRecords::ToJson(r).dump(); })
        .Doc("The record as JSON text.", {"record"});
}

void BindSkills(lua::State& lua) {
    // Scripts hold the player through a shared_ptr, although the object is a single instance
    // reached by reference, which is why Instance wraps it below.
    lua::Class<SkillPlayer>(lua, "Marrowby.SkillPlayer")
        // The process-wide instance, never freed.
        .StaticProperty("Instance", [] { return std::shared_ptr<SkillPlayer>(&SkillPlayer::Instance(), [](SkillPlayer*) {}); })
        .Property("onAction", [](const SkillPlayer& p) { return p.onAction; },
                  [](SkillPlayer& p, std::function<void(const std::string&)> cb) { p.onAction = std::move(cb); })
        .Method("Online", &SkillPlayer::Online)
        .Doc("Starts the skill player.");
}
}  // namespace

// Called by BindBattle with the same state. Each function adds its own tables.
void BindBattlePresentation(lua::State& lua) {
    BindEffects(lua);
    BindHud(lua);
    BindLayout(lua);
    // A record has no script table until it is instantiated here, so a new record type needs its
    // own line beside these three.
    BindRecord<BattleFieldContent>(lua);
    BindRecord<BattleUnit>(lua);
    BindRecord<BattleEditorContent>(lua);
    BindSkills(lua);
}

}  // namespace Marrowby
