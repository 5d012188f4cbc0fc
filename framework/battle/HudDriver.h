#pragma once
// The battle's floating combat numbers: a pool of HudUnit display objects made from one
// template, one per frame ahead of need and more at once when a burst needs them. Each new
// number takes a free unit; numbers alive at the same anchor of the same actor stack one
// hudSpacing above the other (counts are not re-packed when an earlier one ends). A unit comes
// back to the free list, parked under the driver, when its animation is over; units idle
// through enough ageing passes are destroyed when the scripts ask.
//
// A hand-back is idempotent: a unit is never in the free list twice nor lent to two numbers.
// Units destroyed with the parent they were shown under leave the lists and the anchor counts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/Font.h"
#include "framework/battle/HudUnit.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

// The key of one actor anchor.
struct DiffFlag {
    int32_t ActorPos = 0;
    int32_t SkeletonAnchor = 0;
    bool operator==(const DiffFlag&) const = default;
    bool operator<(const DiffFlag& o) const {
        return ActorPos != o.ActorPos ? ActorPos < o.ActorPos : SkeletonAnchor < o.SkeletonAnchor;
    }
};

// Live-number counts per actor anchor.
class HudWorkerQueue {
public:
    // The anchor's count after adding one.
    int32_t Record(int32_t actorPos, int32_t skeletonAnchor);
    // The anchor's count after taking one away (not below 0; 0 for an anchor never recorded).
    int32_t Cancel(int32_t actorPos, int32_t skeletonAnchor);
    std::map<DiffFlag, int32_t> dicDiffRecords;
};

class HudDriver : public ExistedSceneSinglton<HudDriver> {
public:
    static constexpr const char* FullTypeName = "Marrowby.HudDriver";
    static constexpr const char* kTypeName = FullTypeName;
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("hudUnitTemplate", &HudDriver::hudUnitTemplate);
        d.Field("arrBattleFonts", &HudDriver::arrBattleFonts);
        d.Field("hudSpacing", &HudDriver::hudSpacing);
        d.Field("mHUDUnitUseLimit", &HudDriver::mHUDUnitUseLimit);
    }
    // Most units one Init may ask the filling task for.
    static constexpr int32_t MAX_POOL_SIZE = 4096;

    engine::Handle<HudUnit> hudUnitTemplate;
    std::vector<engine::Handle<HudUnit>> listUnUsed;  // taken from the front, returned to the back
    std::vector<std::pair<int32_t, engine::Handle<HudUnit>>> dicUsing;  // by unit id
    std::unordered_map<int32_t, bool> dicAddUseLimitFlag;
    std::vector<engine::Handle<engine::Font>> arrBattleFonts;
    std::optional<std::map<std::string, engine::Handle<engine::Font>>> dicBattleFonts;
    int32_t poolSize = 0;
    float hudSpacing = 25;
    std::optional<HudWorkerQueue> workerQueue;
    int32_t mHUDUnitUseLimit = 2;
    int32_t hudUnit_additive_flag = 0;
    std::optional<std::vector<std::string>> arrJumpAnims, arrLeaveAnims, arrJumpObjAnims;

    HudUnit* HudUnitTemplate() const { return hudUnitTemplate.Get(); }
    void SetHudUnitTemplate(HudUnit* unit) { hudUnitTemplate = unit; }

    // The name lists must have one length (else the call is refused with an error log).
    void Init(const std::vector<std::string>& listJumpAnims, const std::vector<std::string>& listLeaveAnims,
              const std::vector<std::string>& listJumpObjNames, engine::SceneObject* templateObject, int32_t init_size);
    // Shows a number of kind `anim_path_index` with the look `slot_child_select` under `parent`
    // at (pos_x, pos_y), stacked on the live numbers of the same actor anchor; the chosen look,
    // or none (no template: error log).
    engine::SceneObject* Jump(int32_t anim_path_index, const std::string& slot_child_select, engine::SceneObject* parent,
                              int32_t actorPos, int32_t skeletonAnchor, float pos_x, float pos_y);
    engine::Font* GetFont(const std::string& font_name) const;
    // Hands back every unit in use, then destroys the free units marked for destruction.
    void ReverseAllWorker();
    // Ages every free unit by one pass.
    void ReduceTotalUnitsUseLimit();

    void Initialize() override {}
    void Terminate() override;

private:
    friend class HudUnit;
    HudUnit* MakeUnit();
    void HandBack(HudUnit* unit);
    // A unit being destroyed leaves every list.
    void Forget(HudUnit* unit);
    bool filling_ = false;
};

}  // namespace Marrowby
