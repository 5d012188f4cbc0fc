#pragma once
// Forwards two-finger twists and pinches heard from the recognisers on its object to script
// callbacks: `twistAction` gets each update's turn in degrees, `pinchAction` each update's change
// of finger distance in centimetres. Only gestures that started while the helper existed count.
// The optional status line shows what happened (numbers in the general format).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/device/Gestures.h"
#include "engine/ui/Text.h"

namespace Marrowby {

class GestureHelper : public engine::Component, public engine::ITwistGestureHandler, public engine::IPinchGestureHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.GestureHelper";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("text", &GestureHelper::text);
    }
    engine::Handle<engine::Text> text;
    std::function<void(float)> twistAction, pinchAction;

    void OnTwist(const engine::TwistGesture& gesture) override;
    void OnPinch(const engine::PinchGesture& gesture) override;
    bool Rotating() const { return rotating_; }
    bool Pinching() const { return pinching_; }

private:
    void Status(const std::string& line);
    bool rotating_ = false;
    bool pinching_ = false;
};

}  // namespace Marrowby
