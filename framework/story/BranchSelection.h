#pragma once
// Up to four story choices on buttons, each slot holding the script's callback, with an
// optional countdown (unscaled time) that presses the default choice's button when it runs out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Marrowby {

class BranchSelection : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.BranchSelection";
    std::string TypeName() const override { return kTypeName; }
    static constexpr int32_t SLOT_COUNT = 4;
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("btns", &BranchSelection::btns);
        d.Field("texts", &BranchSelection::texts);
        d.Field("countdownTxt", &BranchSelection::countdownTxt);
        d.Field("countdownRoot", &BranchSelection::countdownRoot);
        d.Field("waitTime", &BranchSelection::waitTime);
        d.Field("waitTimeMark", &BranchSelection::waitTimeMark);
        d.Field("oneSecondMark", &BranchSelection::oneSecondMark);
        d.Field("endResultIndex", &BranchSelection::endResultIndex);
    }
    std::vector<engine::Handle<engine::Button>> btns;
    std::vector<engine::Handle<engine::Text>> texts;
    engine::Handle<engine::Text> countdownTxt;
    engine::Handle<engine::SceneObject> countdownRoot;
    float waitTime = 0;
    float waitTimeMark = 0;
    float oneSecondMark = 0;
    std::vector<std::function<void()>> actions;
    int32_t endResultIndex = 0;

    // A slot outside 0..3 or a button beyond `btns` is logged as an error and changes nothing
    // (also for SetCountdown's default and a non-finite time).
    void SetMsg(int32_t index, const std::string& msg, std::function<void()> action);
    void SetCountdown(bool isOpen, float waitSecond, int32_t endResultIndex);
    void Hide(int32_t index);
    void Clear();

protected:
    void Awake() override;
    void Update() override;

private:
    bool ValidSlot(int32_t index, const char* operation) const;
};

}  // namespace Marrowby
