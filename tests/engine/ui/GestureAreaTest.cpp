// Gesture recognisers on a UI object take only fingers that go down inside its rectangle.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/device/Gestures.h"
#include "engine/device/Input.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GestureAreaTest : public testsupport::EngineTest {};

TEST_F(GestureAreaTest, FingersMustGoDownInsideTheRectangle) {
    ComponentRegistry::Get();  // the UI layer's area test comes with the engine's components
    auto* canvas = uitest::MakeCanvas("Canvas");
    auto* zone = SceneObject::Create("zone", canvas->GetSceneObject());
    uitest::Place(zone, {100, 100, 300, 200});
    auto* twist = zone->AddComponent<TwistRecognizer>();
    int reports = 0;
    twist->onTwist = [&](const TwistGesture&) { ++reports; };
    struct Case {
        Vector2 a, b;
        int expected;
    };
    // One finger outside is enough to keep the pair from forming.
    for (Case c : {Case{{600, 500}, {700, 500}, 0}, Case{{150, 200}, {700, 500}, 0}, Case{{150, 200}, {350, 200}, 2}}) {
        reports = 0;
        Input::InjectPointer(1, TouchPhase::Began, c.a);
        Input::InjectPointer(2, TouchPhase::Began, c.b);
        Step();
        Input::InjectPointer(2, TouchPhase::Moved, {c.b.x, c.b.y + 60});
        Step();
        Input::InjectPointer(1, TouchPhase::Ended, c.a);
        Input::InjectPointer(2, TouchPhase::Ended, {c.b.x, c.b.y + 60});
        Step();
        Step();
        EXPECT_EQ(reports, c.expected) << c.a.x << "," << c.b.x;
    }
}

}  // namespace
