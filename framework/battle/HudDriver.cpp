/*
 * Runs a pool of animated HUD units that pop up beside an actor and return when their animation
 * ends. Init stores the animation names and template and fills the pool over several frames; Jump
 * moves a unit from listUnUsed to dicUsing, places it and starts it. The unit's Update follows the
 * animator from the empty state through jump and leave back to empty, then calls onAnimOver, which
 * leads to HandBack. A unit's parked_ flag must agree with the list it is in, and the worker
 * queue's counts must be cancelled once per Jump.
 */
#include "framework/battle/HudDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/luahost/Common.h"

namespace Marrowby {

namespace {
// Coordinate given on both axes to units waiting in the pool.
constexpr float PARK = -10000;

// Puts `name` in place of the first {0}: "a/{0}/b" with "x" gives "a/x/b". A pattern without the
// marker comes back unchanged.
std::string SlotPath(const std::string& pattern, const std::string& name) {
    std::string out = pattern;
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, name);
    return out;
}
}  // namespace

// ---- HudWorkerQueue ----

int32_t HudWorkerQueue::Record(int32_t actorPos, int32_t skeletonAnchor) {
    // A new pair starts at 0, so the first unit recorded for it gets 1. Jump turns this number
    // into a vertical offset.
    int32_t& count = dicDiffRecords[DiffFlag{actorPos, skeletonAnchor}];
    if (count < INT32_MAX) ++count;
    return count;
}

int32_t HudWorkerQueue::Cancel(int32_t actorPos, int32_t skeletonAnchor) {
    // An unknown pair is not added, and a known one stops at 0, so an extra cancel cannot push
    // later units below their base position.
    auto it = dicDiffRecords.find(DiffFlag{actorPos, skeletonAnchor});
    if (it == dicDiffRecords.end()) return 0;
    if (it->second > 0) --it->second;
    return it->second;
}

// ---- HudUnit ----

void HudUnit::InitHudUnit(const std::vector<std::string>& arrJumpAnims, const std::vector<std::string>& arrLeaveAnimNames,
                          const std::vector<std::string>& arrJumpObjNames, std::function<void()> onActionOver) {
    engine::SceneObject* self = GetSceneObject();
    // One index selects the same kind in all the lists, so only the length they share is used:
    // sizes 3, 3 and 2 give two kinds.
    const size_t kinds = std::min({arrJumpAnims.size(), arrLeaveAnimNames.size(), arrJumpObjNames.size()});
    for (size_t i = 0; i < kinds; ++i) {
        listJumpAnims.push_back(arrJumpAnims[i]);
        listLeaveAnims.push_back(arrLeaveAnimNames[i]);
        listJumpObjNames.push_back(arrJumpObjNames[i]);
        // A slot that is not found is still stored, as null, to keep the indices aligned.
        listCacheSlots.emplace_back(self ? self->Find(SlotPath(strJumpSlotPath, arrJumpObjNames[i])) : nullptr);
    }
    if (!anim_controller && self) {
        if (engine::SceneObject* root = self->Find(anim_controller_component_path))
            anim_controller = root->GetComponent<engine::Animator>();
        jump_type_hashID = engine::AnimatorStringToHash(jump_type_param);
        leave_hashID = engine::AnimatorStringToHash(leave_param);
        if (engine::Animator* a = anim_controller.Get()) {
            a->SetIntegerByHash(jump_type_hashID, -1);
            a->SetBoolByHash(leave_hashID, false);
        }
    }
    IsWaitToDeath = false;
    cur_stay_time_count = 0;
    curSelectShownAnimIndex = -1;
    is_anim_running = false;
    anim_over_flag = 0;
    // An empty callback keeps the one set earlier.
    if (onActionOver) onAnimOver = std::move(onActionOver);
}

void HudUnit::SetPos(float pos_x, float pos_y) {
    engine::SceneObject* self = GetSceneObject();
    if (!self) return;
    if (!std::isfinite(pos_x) || !std::isfinite(pos_y)) {
        engine::Log::Error("HudUnit.SetPos: the position must be finite");
        return;
    }
    // Scale and rotation are local, so they are reset here for whichever parent the unit has just
    // been moved under.
    self->localScale = {1, 1, 1};
    self->localRotation = engine::Quaternion::Identity();
    if (auto* rect = self->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({pos_x, pos_y});
    } else {
        // Without a RectTransform the local x and y are set and z is kept.
        self->localPosition.x = pos_x;
        self->localPosition.y = pos_y;
    }
}

void HudUnit::ShowLook(const std::string& name) {
    // An index outside the slot list gives no slot, and the look is then left unchanged.
    const engine::SceneObject* slot =
        curSelectShownAnimIndex >= 0 && static_cast<size_t>(curSelectShownAnimIndex) < listCacheSlots.size()
            ? listCacheSlots[static_cast<size_t>(curSelectShownAnimIndex)].Get()
            : nullptr;
    if (!slot) return;
    for (size_t i = 0; i < slot->ChildCount(); ++i) {
        engine::SceneObject* child = slot->GetChild(i);
        const bool match = child->GetName() == name;
        // Children with other names are switched off, so a look left from an earlier jump does not
        // stay visible.
        child->SetActive(match);
        if (match) CurSelectSlotChild = child;
    }
}

void HudUnit::Jump(int32_t selectAnimIndex, const std::string& slot_child_name) {
    // A running unit ignores a new jump; EndRun or the end of its animation must come first.
    if (is_anim_running) return;
    anim_over_flag = 0;
    cur_stay_time_count = 0;
    // Must precede ShowLook, which finds the slot through this index.
    curSelectShownAnimIndex = selectAnimIndex;
    ShowLook(slot_child_name);
    is_anim_running = true;
}

void HudUnit::EndRun() {
    is_anim_running = false;
    anim_over_flag = 0;
    cur_stay_time_count = 0;
    curSelectShownAnimIndex = -1;
    // Returns the animator's parameters to their resting values and goes straight to the empty
    // state, skipping the leave animation. The owner is not told here; Reverse does that.
    if (engine::Animator* a = anim_controller.Get()) {
        a->SetIntegerByHash(jump_type_hashID, -1);
        a->SetBoolByHash(leave_hashID, false);
        a->Play(mEmptyAnimName, base_layer_id);
    }
}

void HudUnit::Reverse() {
    if (is_anim_running) EndRun();
    // Called even when nothing was running; HandBack ignores a unit that is already parked.
    if (onAnimOver) {
        auto over = onAnimOver;
        over();
    }
}

void HudUnit::AddUseLimit() {
    IsWaitToDeath = false;
    if (mHUDUseLimit < INT32_MAX) ++mHUDUseLimit;
}

void HudUnit::ReduceUseLimit() {
    if (mHUDUseLimit > INT32_MIN) --mHUDUseLimit;
    // At 0 or below the unit is only marked. ReverseAllWorker destroys marked units found waiting,
    // and AddUseLimit takes the mark away.
    if (mHUDUseLimit <= 0) IsWaitToDeath = true;
}

void HudUnit::Update() {
    if (!is_anim_running) return;
    engine::Animator* a = anim_controller.Get();
    if (!a) return;
    // States are watched by their names' hashes (the same 32-bit hash the controller keeps for
    // each state): nothing is copied or allocated per frame.
    const int32_t state = a->GetCurrentStateHash(base_layer_id);
    const bool kindKnown = curSelectShownAnimIndex >= 0 && static_cast<size_t>(curSelectShownAnimIndex) < listJumpAnims.size();
    const size_t kind = kindKnown ? static_cast<size_t>(curSelectShownAnimIndex) : 0;
    const int32_t empty = engine::AnimatorStringToHash(mEmptyAnimName);
    // The empty state is seen both before the jump and after the leave. The flag, set once the
    // leave state has been seen, tells the two apart: without it the run would end before it
    // began.
    if (anim_over_flag) {
        if (state != empty) return;
        // The run is cleared before the callback, so the unit can be handed back or started again
        // from inside it.
        is_anim_running = false;
        anim_over_flag = 0;
        cur_stay_time_count = 0;
        curSelectShownAnimIndex = -1;
        if (onAnimOver) {
            auto over = onAnimOver;
            over();
        }
    } else if (state == empty) {
        a->SetBoolByHash(leave_hashID, false);
        // Repeated on each frame until the controller leaves the empty state.
        a->SetIntegerByHash(jump_type_hashID, curSelectShownAnimIndex);
    } else if (kindKnown && state == engine::AnimatorStringToHash(listJumpAnims[kind])) {
        cur_stay_time_count += static_cast<float>(engine::Time::DeltaTime());
        // With shown_stay_time at 1 and frames of 0.25 seconds, the leave is requested on the
        // fourth frame in the jump state.
        if (cur_stay_time_count >= shown_stay_time) {
            a->SetIntegerByHash(jump_type_hashID, -1);
            a->SetBoolByHash(leave_hashID, true);
        }
    } else if (kindKnown && state == engine::AnimatorStringToHash(listLeaveAnims[kind])) {
        anim_over_flag = 1;
    }
}

void HudUnit::OnDestroy() {
    // Takes the dying unit out of the driver's lists, which Jump relies on to hold live units.
    if (HudDriver* d = driver_.Get()) d->Forget(this);
}

// ---- HudDriver ----

void HudDriver::Init(const std::vector<std::string>& listJumpAnims, const std::vector<std::string>& listLeaveAnims,
                     const std::vector<std::string>& listJumpObjNames, engine::SceneObject* templateObject,
                     int32_t init_size) {
    if (listJumpAnims.size() != listLeaveAnims.size() || listJumpAnims.size() != listJumpObjNames.size()) {
        engine::Log::Error("HudDriver.Init: the jump, leave and object name lists must have one length");
        return;
    }
    // The first Init fixes the lists; later calls keep them and can still change the pool size.
    if (!arrJumpAnims) arrJumpAnims = listJumpAnims;
    if (!arrLeaveAnims) arrLeaveAnims = listLeaveAnims;
    if (!arrJumpObjAnims) arrJumpObjAnims = listJumpObjNames;
    if (!workerQueue) workerQueue.emplace();
    if (!hudUnitTemplate && templateObject)
        if (auto* unit = templateObject->GetComponent<HudUnit>()) hudUnitTemplate = unit;
    if (!dicBattleFonts) {
        dicBattleFonts.emplace();
        for (const auto& f : arrBattleFonts)
            if (f) dicBattleFonts->emplace(f->GetName(), f);  // the first of a name wins
    }
    if (init_size > MAX_POOL_SIZE) {
        engine::Log::Error("HudDriver.Init: a pool of " + std::to_string(init_size) + " units is more than " +
                           std::to_string(MAX_POOL_SIZE) + "; making " + std::to_string(MAX_POOL_SIZE));
        init_size = MAX_POOL_SIZE;
    }
    // The fill task reads poolSize on each pass, so a later Init changes the goal of a running
    // task, and the test below avoids starting a second one.
    poolSize = init_size;
    if (filling_) return;
    filling_ = true;
    StartTask([](engine::Handle<HudDriver> self) -> engine::Task {
        while (HudDriver* d = self.Get()) {
            // Makes one unit per frame until enough are waiting. Units lent out meanwhile do not
            // count, so they are made up for. The driver is fetched again after each wait because
            // it may have been destroyed.
            if (static_cast<int64_t>(d->listUnUsed.size()) >= d->poolSize || !d->MakeUnit()) break;
            co_await engine::NextFrame{};
        }
        if (HudDriver* d = self.Get()) d->filling_ = false;
    }(engine::Handle<HudDriver>(this)));
}

HudUnit* HudDriver::MakeUnit() {
    HudUnit* t = hudUnitTemplate.Get();
    engine::SceneObject* self = GetSceneObject();
    if (!t || !t->GetSceneObject() || !self) return nullptr;
    engine::SceneObject* copy = t->GetSceneObject()->Clone(self);
    HudUnit* unit = copy ? copy->GetComponent<HudUnit>() : nullptr;
    // A copy without a HudUnit could not be pooled, so it is destroyed rather than left in the
    // scene.
    if (!unit) {
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(true);
    // The unit needs its driver for the hand-back callback and for OnDestroy.
    unit->driver_ = this;
    unit->SetPos(PARK, PARK);
    if (hudUnit_additive_flag < INT32_MAX) ++hudUnit_additive_flag;
    // The id is the key for dicAddUseLimitFlag and for the entries in dicUsing.
    unit->unique_id = hudUnit_additive_flag;
    static const std::vector<std::string> none;
    // The hand-back lives in the unit it hands back, so the unit exists while it runs; it holds
    // nothing but that pointer, so calling it (a copy is made per call) allocates nothing.
    unit->InitHudUnit(arrJumpAnims ? *arrJumpAnims : none, arrLeaveAnims ? *arrLeaveAnims : none,
                      arrJumpObjAnims ? *arrJumpObjAnims : none, [unit] {
                          if (HudDriver* d = unit->driver_.Get()) d->HandBack(unit);
                      });
    for (int32_t i = 0; i < mHUDUnitUseLimit && i < MAX_POOL_SIZE; ++i) unit->AddUseLimit();
    // Flag and list change together here, as they do in Jump and HandBack.
    unit->parked_ = true;
    listUnUsed.emplace_back(unit);
    return unit;
}

engine::SceneObject* HudDriver::Jump(int32_t anim_path_index, const std::string& slot_child_select,
                                     engine::SceneObject* parent, int32_t actorPos, int32_t skeletonAnchor, float pos_x,
                                     float pos_y) {
    if (!std::isfinite(pos_x) || !std::isfinite(pos_y)) {
        engine::Log::Error("HudDriver.Jump: the position must be finite");
        return nullptr;
    }
    if (!hudUnitTemplate && listUnUsed.empty()) {
        engine::Log::Error("HudDriver.Jump: there is no unit template (Init first)");
        return nullptr;
    }
    if (!workerQueue) workerQueue.emplace();
    // An empty pool grows on demand, at once and even beyond poolSize.
    while (listUnUsed.empty())
        if (!MakeUnit()) {
            engine::Log::Error("HudDriver.Jump: the unit template could not be instanced");
            return nullptr;
        }
    // Units are taken from the front and handed back at the end, so they are used in turn.
    HudUnit* unit = listUnUsed.front().Get();
    listUnUsed.erase(listUnUsed.begin());
    unit->parked_ = false;
    dicUsing.emplace_back(unit->unique_id, unit);
    // Reparented before SetPos, whose coordinates are relative to the parent.
    unit->GetSceneObject()->SetParent(parent, false);
    unit->ActorPos = actorPos;
    unit->SkeletonAnchor = skeletonAnchor;
    const int32_t n = workerQueue->Record(actorPos, skeletonAnchor);
    // Stacks units that share an actor and anchor: with hudSpacing 30 the first sits at pos_y, the
    // second at pos_y + 30 and the third at pos_y + 60.
    unit->SetPos(pos_x, pos_y + hudSpacing * static_cast<float>(n - 1));
    // Gives back one use taken by ReduceTotalUnitsUseLimit while the unit was waiting: a limit cut
    // from 3 to 2 is 3 again. It happens once per reduction flag and also clears the destroy mark.
    if (auto it = dicAddUseLimitFlag.find(unit->unique_id); it != dicAddUseLimitFlag.end() && it->second) {
        it->second = false;
        unit->AddUseLimit();
    }
    unit->Jump(anim_path_index, slot_child_select);
    return unit->CurSelectSlotChild.Get();
}

void HudDriver::HandBack(HudUnit* unit) {
    // The parked_ test makes a second hand-back harmless; otherwise the unit would be listed twice
    // and its stack count cancelled twice.
    if (!unit || unit->parked_ || unit->IsDestroyPending()) return;
    // Uses the actor and anchor stored by Jump, so the same pair that was recorded is cancelled.
    if (workerQueue) workerQueue->Cancel(unit->ActorPos, unit->SkeletonAnchor);
    auto it = std::find_if(dicUsing.begin(), dicUsing.end(), [unit](const auto& e) { return e.second.Get() == unit; });
    if (it != dicUsing.end()) dicUsing.erase(it);
    unit->parked_ = true;
    listUnUsed.emplace_back(unit);
    if (engine::SceneObject* o = unit->GetSceneObject()) o->SetParent(GetSceneObject(), false);
    unit->SetPos(PARK, PARK);
}

void HudDriver::Forget(HudUnit* unit) {
    auto free = std::find_if(listUnUsed.begin(), listUnUsed.end(), [unit](const auto& h) { return h.Get() == unit; });
    if (free != listUnUsed.end()) listUnUsed.erase(free);
    auto used = std::find_if(dicUsing.begin(), dicUsing.end(), [unit](const auto& e) { return e.second.Get() == unit; });
    if (used != dicUsing.end()) {
        dicUsing.erase(used);
        // Only a lent unit still holds a stack count; a waiting one gave it up in HandBack.
        if (workerQueue) workerQueue->Cancel(unit->ActorPos, unit->SkeletonAnchor);
    }
    dicAddUseLimitFlag.erase(unit->unique_id);
    unit->parked_ = false;
}

engine::Font* HudDriver::GetFont(const std::string& font_name) const {
    if (dicBattleFonts)
        if (auto it = dicBattleFonts->find(font_name); it != dicBattleFonts->end() && it->second) return it->second.Get();
    engine::Log::Error("The Font Not Found ---> " + font_name);
    return nullptr;
}

void HudDriver::ReverseAllWorker() {
    engine::Log::Info("HUDDriver -- 回收所有正在工作的显示单元");
    // Works on a copy because Reverse leads to HandBack, which erases from dicUsing and would
    // invalidate a loop over it.
    std::vector<engine::Handle<HudUnit>> working;
    working.reserve(dicUsing.size());
    for (const auto& e : dicUsing) working.push_back(e.second);
    for (const auto& h : working)
        if (HudUnit* u = h.Get()) u->Reverse();
    // Units handed back just above are in this list too, so marked ones among them are also
    // destroyed. Going backwards, an erase shifts only entries already visited.
    for (size_t i = listUnUsed.size(); i-- > 0;) {
        HudUnit* u = listUnUsed[i].Get();
        if (!u || !u->IsWaitToDeath) continue;
        listUnUsed.erase(listUnUsed.begin() + static_cast<std::ptrdiff_t>(i));
        dicAddUseLimitFlag.erase(u->unique_id);
        u->parked_ = false;
        // The unit's records are removed here, so its OnDestroy has no driver left to call Forget
        // on.
        u->driver_.Reset();
        if (engine::SceneObject* o = u->GetSceneObject()) engine::Destroy(o);
    }
}

void HudDriver::ReduceTotalUnitsUseLimit() {
    // Only waiting units lose a use; those on show are not touched. A unit brought to 0 is
    // destroyed by the next ReverseAllWorker unless Jump takes it first.
    for (const auto& h : listUnUsed) {
        HudUnit* u = h.Get();
        if (!u) continue;
        u->ReduceUseLimit();
        dicAddUseLimitFlag[u->unique_id] = true;
    }
}

void HudDriver::Terminate() {
    StopAllTasks();
    // The stopped fill task no longer reaches its own reset of this flag; left true, it would keep
    // a later Init from filling the pool.
    filling_ = false;
}

}  // namespace Marrowby
