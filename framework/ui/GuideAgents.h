#pragma once
// The guide's pointer hands: each moves its `hand` picture through the hand's world-position
// animator. GuideClickAgent and GuiderBlowAgent place, move and scale the hand where the
// player should tap or press; GuideDragAgent loops a drag demonstration (Locate): the hand
// moves from the start to the end over the duration and starts again at the start, until
// another Locate (or while the hand is hidden, when its animator does not run). With a
// duration of 0 or less there is nothing to show moving: the hand is held at the end.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/ui/IMGFade.h"

namespace engine {
class Button;
}

namespace Marrowby {

// What the three hands share: the animator and showing it.
class GuideHand : public engine::Component {
public:
    engine::Handle<IMGMove2> hand;
    void ShowHand(bool visible);

protected:
    IMGMove2* Hand() const { return hand.Get(); }
};

class GuideClickAgent : public GuideHand {
public:
    static constexpr const char* kTypeName = "Marrowby.GuideClickAgent";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("hand", static_cast<engine::Handle<IMGMove2> GuideClickAgent::*>(&GuideHand::hand));
    }
    void Set(float x, float y, float z);
    void Fade(float x, float y, float z, float duration);
    void Scale(float x, float y, float z);
    void AddButton(engine::Button* target) { (void)target; }
};

class GuiderBlowAgent : public GuideClickAgent {
public:
    static constexpr const char* kTypeName = "Marrowby.GuiderBlowAgent";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("hand", static_cast<engine::Handle<IMGMove2> GuiderBlowAgent::*>(&GuideHand::hand));
    }
};

class GuideDragAgent : public GuideHand {
public:
    static constexpr const char* kTypeName = "Marrowby.GuideDragAgent";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("hand", static_cast<engine::Handle<IMGMove2> GuideDragAgent::*>(&GuideHand::hand));
    }
    void Locate(float fx, float fy, float fz, float tx, float ty, float tz, float duration);

protected:
    void LateUpdate() override;

private:
    bool held_ = false;  // a Locate without time: the hand is kept at the end
    engine::Vector3 end_;
};

}  // namespace Marrowby
