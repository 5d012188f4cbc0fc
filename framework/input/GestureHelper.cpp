/*
 * Turns gesture phases into script calls: a start sets that gesture's flag, updates are forwarded
 * while it is set, and any other phase clears it. Twist and pinch keep separate flags, so they can
 * overlap.
 */
#include "framework/input/GestureHelper.h"

#include "framework/story/StoryText.h"

namespace Marrowby {

void GestureHelper::Status(const std::string& line) {
    if (text) text->SetText(line);
}

void GestureHelper::OnTwist(const engine::TwistGesture& g) {
    using P = engine::GesturePhase;
    if (g.phase == P::Started) {
        Status("Twist gesture started");
        rotating_ = true;
        return;
    }
    // Updates and endings whose start was not seen here are dropped.
    if (!rotating_) return;
    if (g.phase == P::Updated) {
        Status("Rotation updated by " + StoryText::FormatGeneral(g.deltaRotation) + " degrees");
        if (twistAction) {
            auto call = twistAction;  // the callback may replace itself
            call(g.deltaRotation);
        }
        return;
    }
    Status("Rotation gesture ended. Total rotation: " + StoryText::FormatGeneral(g.totalRotation));
    rotating_ = false;
}

void GestureHelper::OnPinch(const engine::PinchGesture& g) {
    using P = engine::GesturePhase;
    if (g.phase == P::Started) {
        pinching_ = true;
        return;
    }
    if (!pinching_) return;
    if (g.phase == P::Updated) {
        if (pinchAction) {
            // Copied as in OnTwist: assigning pinchAction during the call would otherwise destroy
            // the function being run.
            auto call = pinchAction;
            call(engine::Gestures::PixelsToCentimetres(g.delta));
        }
        return;
    }
    pinching_ = false;
}

}  // namespace Marrowby
