#pragma once
// One pooled floating combat number: a display object whose animation state machine (on the
// child "anim_root") plays a jump, stays, plays a leave and returns to "Empty". The unit drives
// it through the integer parameter "JumpType" (the kind of number, -1: none) and the bool
// "Leave", addressed by precomputed ids, and watches the state names of one layer; when the
// leave has been seen and the machine is back in "Empty", the number is over and onAnimOver
// (the driver's hand-back) is called.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

class HudDriver;

class HudUnit : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.HudUnit";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("strJumpSlotPath", &HudUnit::strJumpSlotPath);
        d.Field("base_layer_id", &HudUnit::base_layer_id);
        d.Field("anim_controller_component_path", &HudUnit::anim_controller_component_path);
        d.Field("shown_stay_time", &HudUnit::shown_stay_time);
        d.Field("jump_type_param", &HudUnit::jump_type_param);
        d.Field("leave_param", &HudUnit::leave_param);
        d.Field("mEmptyAnimName", &HudUnit::mEmptyAnimName);
    }

    int32_t ActorPos = 0;
    int32_t SkeletonAnchor = 0;
    std::string strJumpSlotPath = "anim_root/{0}/slot";
    std::vector<std::string> listJumpAnims, listLeaveAnims, listJumpObjNames;
    std::vector<engine::Handle<engine::SceneObject>> listCacheSlots;  // per kind; empty when not found
    engine::Handle<engine::SceneObject> CurSelectSlotChild;
    int32_t base_layer_id = 0;
    bool is_anim_running = false;
    engine::Handle<engine::Animator> anim_controller;
    std::string anim_controller_component_path = "anim_root";
    float shown_stay_time = 0.8f;
    float cur_stay_time_count = 0;
    int32_t curSelectShownAnimIndex = -1;
    uint32_t anim_over_flag = 0;
    std::function<void()> onAnimOver;
    std::string jump_type_param = "JumpType";
    int32_t jump_type_hashID = engine::AnimatorStringToHash("JumpType");
    std::string leave_param = "Leave";
    int32_t leave_hashID = engine::AnimatorStringToHash("Leave");
    std::string mEmptyAnimName = "Empty";
    int32_t unique_id = -1;
    int32_t mHUDUseLimit = 0;
    bool IsWaitToDeath = false;

    void InitHudUnit(const std::vector<std::string>& arrJumpAnims, const std::vector<std::string>& arrLeaveAnimNames,
                     const std::vector<std::string>& arrJumpObjNames, std::function<void()> onActionOver);
    // Scale 1, no rotation, anchored at (pos_x, pos_y) under its parent.
    void SetPos(float pos_x, float pos_y);
    // Starts number kind `selectAnimIndex` with the look `slot_child_name` (not while running).
    void Jump(int32_t selectAnimIndex, const std::string& slot_child_name);
    bool IsAnimRunning() const { return is_anim_running; }
    // Hands the number back early: its run ends too (parameters reset, the state machine put
    // back to "Empty"), so the end of its animation does not hand it back a second time.
    void Reverse();
    void AddUseLimit();
    void ReduceUseLimit();
    void SetAnimOverEvent(std::function<void()> callback) {
        if (callback) onAnimOver = std::move(callback);
    }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class HudDriver;
    void ShowLook(const std::string& name);
    // Ends the current run without telling anyone.
    void EndRun();
    engine::Handle<HudDriver> driver_;  // the driver that made it
    bool parked_ = false;               // in the driver's free list
};

}  // namespace Marrowby
