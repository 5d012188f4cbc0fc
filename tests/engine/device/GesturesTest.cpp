/*
 * Drives the twist and pinch recognisers with injected fingers and checks the events they send.
 * The fixture puts both recognisers and a listener on one object; a test places two fingers around
 * a centre, steps a frame after each placement, and compares the phases and amounts the listener
 * stored. Turning the pair leaves its gap alone and widening it leaves its angle alone, so a test
 * can move one gesture without the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/Gestures.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Two fingers around a centre: `radius` pixels from it, the line between them at `degrees`.
struct Pair {
    Vector2 a, b;
};
// The fingers sit on opposite sides of the centre, so the gap is twice the radius. Around (400,
// 300) with radius 100 at 0 degrees, a is (300, 300), b is (500, 300) and the gap is 200.
Pair Around(Vector2 c, float radius, float degrees) {
    float r = degrees * static_cast<float>(M_PI) / 180;
    Vector2 d{radius * std::cos(r), radius * std::sin(r)};
    return {{c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}};
}

// Hears both gestures as a component on the recognisers' object.
class GestureLog : public Component, public ITwistGestureHandler, public IPinchGestureHandler {
public:
    std::string TypeName() const override { return "test.GestureLog"; }
    std::vector<TwistGesture> twists;
    std::vector<PinchGesture> pinches;
    void OnTwist(const TwistGesture& g) override { twists.push_back(g); }
    void OnPinch(const PinchGesture& g) override { pinches.push_back(g); }
};

class GesturesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("gestures");
        twist = object->AddComponent<TwistRecognizer>();
        pinch = object->AddComponent<PinchRecognizer>();
        heard = object->AddComponent<GestureLog>();
    }
    // Both fingers are injected before the one step, so no frame falls between them with only one
    // finger moved.
    void Put(Pair p, TouchPhase phase) {
        Input::InjectPointer(1, phase, p.a);
        Input::InjectPointer(2, phase, p.b);
        Step();
    }
    // Reduces the events to their phases, so one comparison checks both the sequence and the count
    // before a test indexes into the list.
    static std::vector<GesturePhase> Phases(const std::vector<TwistGesture>& g) {
        std::vector<GesturePhase> out;
        for (auto& x : g) out.push_back(x.phase);
        return out;
    }
    static std::vector<GesturePhase> Phases(const std::vector<PinchGesture>& g) {
        std::vector<GesturePhase> out;
        for (auto& x : g) out.push_back(x.phase);
        return out;
    }
    SceneObject* object = nullptr;
    TwistRecognizer* twist = nullptr;
    PinchRecognizer* pinch = nullptr;
    GestureLog* heard = nullptr;
};

using P = GesturePhase;

TEST_F(GesturesTest, TwistStartsPastItsThresholdAndEndsWhenAFingerLifts) {
    std::vector<TwistGesture> scripted;
    // The callback and the handler interface are two ways to hear the same events; the sizes
    // compared below must agree.
    twist->onTwist = [&](const TwistGesture& g) { scripted.push_back(g); };
    Vector2 c{400, 300};
    Put(Around(c, 100, 0), TouchPhase::Began);
    Put(Around(c, 100, 3), TouchPhase::Moved);   // under the 5 degrees
    Put(Around(c, 100, 10), TouchPhase::Moved);  // started
    Put(Around(c, 100, 25), TouchPhase::Moved);  // +15
    Put(Around(c, 100, 20), TouchPhase::Moved);  // -5
    // Lifting one finger is enough to end the twist; finger 1 stays down.
    Input::InjectPointer(2, TouchPhase::Ended, Around(c, 100, 20).b);
    Step();
    ASSERT_EQ(Phases(heard->twists), (std::vector<P>{P::Started, P::Updated, P::Updated, P::Ended}));
    EXPECT_NEAR(heard->twists[1].deltaRotation, 15, 1e-3);
    EXPECT_NEAR(heard->twists[2].deltaRotation, -5, 1e-3);
    // The total counts from the first touch, not from the start event: 10 degrees before the start
    // was reported, then +15 and -5, make 20.
    EXPECT_NEAR(heard->twists[3].totalRotation, 20, 1e-3);
    EXPECT_EQ(scripted.size(), heard->twists.size());
    EXPECT_TRUE(heard->pinches.empty());  // the gap never changed
}

TEST_F(GesturesTest, PinchReportsPixelsAndACancelCancels) {
    Screen::SetDpi(254);  // 100 px to the centimetre
    // In centimetres: at 100 px each, the gap must change by more than 40 px, and the 60 px from
    // 200 to 260 is enough.
    pinch->SetThreshold(0.5f);
    Vector2 c{400, 300};
    Put(Around(c, 100, 0), TouchPhase::Began);   // gap 200
    Put(Around(c, 120, 0), TouchPhase::Moved);   // 240: 0.4 cm, not yet
    Put(Around(c, 130, 0), TouchPhase::Moved);   // 260: started
    Put(Around(c, 150, 0), TouchPhase::Moved);   // 300: +40
    // A cancel of one finger ends the gesture as Cancelled, not Ended, so listeners can tell the
    // two apart.
    Input::InjectPointer(1, TouchPhase::Canceled, Around(c, 150, 0).a);
    Step();
    ASSERT_EQ(Phases(heard->pinches), (std::vector<P>{P::Started, P::Updated, P::Cancelled}));
    EXPECT_NEAR(heard->pinches[0].gap, 260, 1e-3);
    EXPECT_NEAR(heard->pinches[1].delta, 40, 1e-3);
    EXPECT_NEAR(Gestures::PixelsToCentimetres(40), 0.4f, 1e-6);
    // The conversion uses the dpi set at the time of the call: 326 px at 326 dpi is one inch, 2.54
    // cm.
    Screen::SetDpi(326);
    EXPECT_NEAR(Gestures::PixelsToCentimetres(326), 2.54f, 1e-6);
}

TEST_F(GesturesTest, AThirdFingerDoesNotDisturbTheGesture) {
    Vector2 c{400, 300};
    Put(Around(c, 100, 0), TouchPhase::Began);
    Input::InjectPointer(3, TouchPhase::Began, {10, 10});
    Step();
    Put(Around(c, 100, 30), TouchPhase::Moved);
    Input::InjectPointer(3, TouchPhase::Moved, {900, 700});
    Step();
    Input::InjectPointer(3, TouchPhase::Ended, {900, 700});
    Step();
    // The last twist event was at 30 degrees, so this one reports 10. The third finger's touch,
    // move and lift in between add no event of their own.
    Put(Around(c, 100, 40), TouchPhase::Moved);
    ASSERT_EQ(Phases(heard->twists), (std::vector<P>{P::Started, P::Updated}));
    EXPECT_NEAR(heard->twists[1].deltaRotation, 10, 1e-3);
}

TEST_F(GesturesTest, AGestureThatNeverStartedEndsSilently) {
    Vector2 c{400, 300};
    Put(Around(c, 100, 0), TouchPhase::Began);
    Put(Around(c, 100, 2), TouchPhase::Moved);
    // The 2 degrees stayed under the threshold, so no start was sent, and an end without a start
    // must not be sent either.
    Put(Around(c, 100, 2), TouchPhase::Ended);
    EXPECT_TRUE(heard->twists.empty());
    EXPECT_TRUE(heard->pinches.empty());
}

TEST_F(GesturesTest, ACallbackDestroyingTheRecognizerEndsTheEventSafely) {
    int calls = 0;
    twist->onTwist = [&](const TwistGesture&) {
        ++calls;
        // Destroys the recogniser while it is still calling this callback, along with the listener
        // on the same object. The move to 60 degrees would otherwise be a second event, so a count
        // of 1 shows that nothing more was sent.
        Destroy(object);
    };
    Vector2 c{400, 300};
    Put(Around(c, 100, 0), TouchPhase::Began);
    Put(Around(c, 100, 30), TouchPhase::Moved);
    Put(Around(c, 100, 60), TouchPhase::Moved);
    EXPECT_EQ(calls, 1);
}

}  // namespace
