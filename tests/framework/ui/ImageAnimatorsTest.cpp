// The image animators stepped on the manual clock: the timed changes on their clocks, the
// shake, the filling bars, the clock-format number roll and the outlined text's mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "framework/Startup.h"
#include "framework/ui/FillBar.h"
#include "framework/ui/IMGAnime.h"
#include "framework/ui/IMGFade.h"
#include "framework/ui/IMGShaker.h"
#include "framework/ui/LabelRollAnimation.h"
#include "framework/ui/OutlineEx.h"
#include "support/EngineFixture.h"
#include "support/SkeletonFixture.h"

using namespace Marrowby;
using engine::Color;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Steps the animators by hand and compares colours, positions, texture rectangles, texts and
// meshes with values worked out beforehand. Colour and alpha changes advance on fixed steps of
// 0.02 s, while moves, scales, the shake, the layer timers and the bars advance on frames, so the
// step length a test passes has to suit the clock of what it checks. Most tests walk a table of
// cases, making a fresh object for each one and destroying it afterwards. The Lua fixture at the
// end repeats a few of these calls from scripts, where overload choice and object lifetime matter
// too.
constexpr double kFixed = 0.02;
// Frames of 1/8 s keep the frame-time members exact.
constexpr double kFrame = 0.125;
// value = progress: straight tangents make the Hermite segment the line itself.
const std::string kLine = "[[0,0,1,1],[1,1,1,1]]";
// Ends at 1 like the line but is 0 at the half (an ease in).
const std::string kEaseIn = "[[0,0,0,0],[1,1,2,2]]";

// The fixed step is set again before each test, so 25 steps are half a second and 50 a whole one
// throughout the tables.
class ImageAnimatorsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        engine::Time::SetFixedDeltaTime(kFixed);
    }
    // An image with `C` on its object, in colour `color`.
    template <class C>
    SceneObject* Animated(Color color) {
        SceneObject* o = SceneObject::Create("img");
        o->AddComponent<engine::Image>()->SetColor(color);
        o->AddComponent<C>();
        return o;
    }
    static Color ColorOf(SceneObject* o) { return o->GetComponent<engine::Image>()->GetColor(); }
};

// The small tolerance takes up the rounding that builds up when a duration is summed from dozens
// of float steps.
void ExpectColor(Color actual, Color expected, const std::string& when) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << when;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << when;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << when;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << when;
}

TEST_F(ImageAnimatorsTest, ColourChangesReachTheirValuesOnFixedSteps) {
    struct Checkpoint {
        // Counted from the call and not from the previous checkpoint, so the list must be in
        // ascending order. Zero reads what the call itself changed before a step has run.
        int steps;  // fixed steps of 0.02 s since the call
        Color color;
    };
    struct Case {
        std::string name;
        Color start;
        std::function<void(SceneObject*)> call;
        std::vector<Checkpoint> checkpoints;
    };
    const Color white{1, 1, 1, 1};
    // The expected values follow from start + (target - start) * curve. kEaseIn is the square of
    // the progress, 0.25 at the half, so a fade from 1 to 0 shows 0.75 there. Alpha Fade2 adds
    // instead: 0.2 + 0.5 * 0.5 = 0.45, ending at 0.7. Colour Fade with a curve starts from black
    // whatever the image shows, so one step of 0.02 s gives red 0.02. The 0.9 and 0.3 passed to
    // the default-curve colour fade and the mask fade do not show up in the alpha.
    const std::vector<Case> cases = {
        {"alpha fade with the default curve", {0.2f, 0.4f, 0.6f, 1}, [](SceneObject* o) { IMGAlpha::Fade(o, 0, 1, ""); },
         {{0, {0.2f, 0.4f, 0.6f, 1}}, {25, {0.2f, 0.4f, 0.6f, 0.5f}}, {50, {0.2f, 0.4f, 0.6f, 0}}, {60, {0.2f, 0.4f, 0.6f, 0}}}},
        {"alpha fade along a curve", white, [](SceneObject* o) { IMGAlpha::Fade(o, 0, 1, kEaseIn); },
         {{25, {1, 1, 1, 0.75f}}, {50, {1, 1, 1, 0}}}},
        {"alpha fade2 adds its value", {1, 1, 1, 0.2f}, [](SceneObject* o) { IMGAlpha::Fade2(o, 0.5f, 1, kLine); },
         {{25, {1, 1, 1, 0.45f}}, {50, {1, 1, 1, 0.7f}}}},
        {"alpha fade2 without a curve does nothing", {1, 1, 1, 0.2f}, [](SceneObject* o) { IMGAlpha::Fade2(o, 0.5f, 1, ""); },
         {{50, {1, 1, 1, 0.2f}}}},
        {"alpha fade of no duration applies at once", white, [](SceneObject* o) { IMGAlpha::Fade(o, 0.25f, 0, ""); },
         {{0, {1, 1, 1, 0.25f}}, {5, {1, 1, 1, 0.25f}}}},
        {"alpha set keeps the colour", {0.5f, 0, 0, 1}, [](SceneObject* o) { IMGAlpha::Set2(o, 0.3f); }, {{0, {0.5f, 0, 0, 0.3f}}}},
        {"colour fade with a curve starts from black", {0, 1, 1, 0.5f},
         [](SceneObject* o) { IMGColor::Fade(o, 1, 0, 0, 1, kLine); },
         {{1, {0.02f, 0, 0, 0.5f}}, {25, {0.5f, 0, 0, 0.5f}}, {50, {1, 0, 0, 0.5f}}}},
        {"colour fade by default curve from the current colour", {1, 0, 0, 0.5f},
         [](SceneObject* o) { IMGColor::Fade(o, 0, 0, 1, 0.9f, 1.0f); },
         {{25, {0.5f, 0, 0.5f, 0.5f}}, {50, {0, 0, 1, 0.5f}}}},
        {"colour fade2 from the current colour", {1, 1, 1, 1}, [](SceneObject* o) { IMGColor::Fade2(o, 0, 0.5f, 1, 1, kLine); },
         {{25, {0.5f, 0.75f, 1, 1}}, {50, {0, 0.5f, 1, 1}}}},
        {"colour fade without a curve does nothing", {1, 1, 1, 1}, [](SceneObject* o) { IMGColor::Fade(o, 0, 0, 0, 1, ""); },
         {{50, white}}},
        {"colour set2 keeps alpha", {1, 1, 1, 0.5f}, [](SceneObject* o) { IMGColor::Set2(o, 0, 1, 0); }, {{0, {0, 1, 0, 0.5f}}}},
        {"mask fade sets the colour at once and alpha by the curve", {1, 1, 1, 1},
         [](SceneObject* o) { IMGMask::Fade(o, 0, 0, 1, 0.3f, 1, "[[0,1,-1,-1],[1,0,-1,-1]]"); },
         {{0, {0, 0, 1, 1}}, {25, {0, 0, 1, 0.5f}}, {50, {0, 0, 1, 0}}}},
        {"mask fade without a curve changes nothing", {1, 1, 1, 1},
         [](SceneObject* o) { IMGMask::Fade(o, 0, 0, 1, 0.3f, 1, ""); }, {{0, white}, {50, white}}},
    };
    // The three animators sit on one object, so a case may call whichever it needs, and the two
    // that are not called must leave the colour alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("img");
        o->AddComponent<engine::Image>()->SetColor(c.start);
        o->AddComponent<IMGAlpha>();
        o->AddComponent<IMGColor>();
        o->AddComponent<IMGMask>();
        c.call(o);
        int stepped = 0;
        for (const Checkpoint& at : c.checkpoints) {
            // Only the difference is stepped: checkpoints 0, 25, 50 and 60 run 0, 25, 25 and 10
            // steps.
            Step(at.steps - stepped, kFixed);
            stepped = at.steps;
            ExpectColor(ColorOf(o), at.color, "after " + std::to_string(at.steps) + " steps");
        }
        engine::Destroy(o);
    }
}

TEST_F(ImageAnimatorsTest, MalformedCurveTextIsAnErrorAndChangesNothing) {
    SceneObject* o = Animated<IMGAlpha>({1, 1, 1, 1});
    // The text is refused before a fade begins: the ten steps that follow would otherwise show
    // alpha at 0.8.
    EXPECT_THROW(IMGAlpha::Fade(o, 0, 1, "[[0,0"), std::runtime_error);
    Step(10, kFixed);
    ExpectColor(ColorOf(o), {1, 1, 1, 1}, "after the refused fade");
    // An object without the animator is left alone.
    SceneObject* bare = SceneObject::Create("bare");
    // The empty curve is valid for this call, as it selects the default one, so nothing but the
    // missing animator stops the fade. A null object is likewise ignored and does not crash.
    IMGAlpha::Fade(bare, 0, 1, "");
    IMGColor::Set(nullptr, 1, 0, 0, 1);
}

TEST_F(ImageAnimatorsTest, MovesAndScalesRunOnFrameTime) {
    struct Case {
        std::string name;
        std::function<void(SceneObject*)> call;
        std::function<Vector3(SceneObject*)> read;
        // Two frames of 1/8 s are 0.25 s, half of the 0.5 s that the fades last.
        Vector3 half, end;  // after 2 and after 4 frames of 1/8 s (a fade of 0.5 s)
    };
    // Both local moves start at (2, 2), so halfway to (8, 4) is (5, 3). The world move starts at
    // (4, 2), the parent's 2 added to the child's own, so halfway to (10, 0) is (7, 1). As with
    // some colour fades, an empty curve leaves the local move standing still.
    const std::vector<Case> cases = {
        {"local move", [](SceneObject* o) { IMGMove::Fade(o, 8, 4, 0, 0.5f, kLine); },
         [](SceneObject* o) { return o->localPosition; }, {5, 3, 0}, {8, 4, 0}},
        {"local move without a curve", [](SceneObject* o) { IMGMove::Fade(o, 8, 4, 0, 0.5f, ""); },
         [](SceneObject* o) { return o->localPosition; }, {2, 2, 0}, {2, 2, 0}},
        {"local scale", [](SceneObject* o) { IMGScale::Fade(o, 3, 3, 1, 0.5f, kLine); },
         [](SceneObject* o) { return o->localScale; }, {2, 2, 1}, {3, 3, 1}},
        {"world move by the default curve",
         [](SceneObject* o) { o->GetComponent<IMGMove2>()->Fade(10, 0, 0, 0.5f); },
         [](SceneObject* o) { return o->GetPosition(); }, {7, 1, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("parent");
        // The parent's offset keeps local and world positions apart. With the parent at the
        // origin, a move that confused the two would still pass.
        parent->localPosition = {2, 0, 0};
        SceneObject* o = SceneObject::Create("img", parent);
        o->localPosition = {2, 2, 0};
        o->AddComponent<IMGMove>();
        o->AddComponent<IMGScale>();
        o->AddComponent<IMGMove2>();
        c.call(o);
        Step(2, kFrame);
        const Vector3 half = c.read(o);
        EXPECT_NEAR(half.x, c.half.x, 1e-5f);
        EXPECT_NEAR(half.y, c.half.y, 1e-5f);
        // These four frames come on top of the first two, 0.75 s in all, so the check also shows
        // that the change rests at its end value after its time is over.
        Step(4, kFrame);
        const Vector3 end = c.read(o);
        EXPECT_NEAR(end.x, c.end.x, 1e-5f);
        EXPECT_NEAR(end.y, c.end.y, 1e-5f);
        engine::Destroy(parent);
    }
}

TEST_F(ImageAnimatorsTest, WorldMoveCallsOnOverOnceWhenItsTimeRunsOut) {
    struct Case {
        std::string name;
        float duration;
        // Half a second is four frames of 1/8 s, so three pass without a call and the fourth makes
        // it. With -1 no frame is stepped, because a fade of no duration must call onOver from
        // within Fade itself.
        int framesBeforeOver;  // frames of 1/8 s with no call yet
    };
    for (const Case& c : {Case{"half a second", 0.5f, 3}, Case{"no duration", 0, -1}}) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("img");
        auto* move = o->AddComponent<IMGMove2>();
        int calls = 0;
        Vector3 seenAtCall{-1, -1, -1};
        // The callback records the position at the moment of the call. A handler that reads the
        // object there still gets the place from before the final step, not the target.
        move->onOver = [&] {
            ++calls;
            seenAtCall = o->GetPosition();
        };
        move->Fade(10, 0, 0, c.duration);
        if (c.framesBeforeOver >= 0) {
            Step(c.framesBeforeOver, kFrame);
            EXPECT_EQ(calls, 0);
            Step(1, kFrame);
        }
        EXPECT_EQ(calls, 1);
        // The count is checked first because the initial -1 would also pass this comparison if the
        // callback had never run.
        EXPECT_LT(seenAtCall.x, 10) << "onOver runs before the final position is applied";
        EXPECT_FLOAT_EQ(o->GetPosition().x, 10);
        // A further second of frames shows that a finished move does not report its end again.
        Step(8, kFrame);
        EXPECT_EQ(calls, 1);
        engine::Destroy(o);
    }
}

TEST_F(ImageAnimatorsTest, ShakeReplaysItsCurvesAroundTheAnchorAndStaysWhereTheLastFrameLeftIt) {
    SceneObject* o = SceneObject::Create("img");
    o->localPosition = {5, 6, 7};
    auto* shaker = o->AddComponent<IMGShaker>();
    // 1 s, no delay, period 0.5 s, amplitude 4; x ramps with the phase, y stays at 1.
    ASSERT_TRUE(IMGShaker::Play(o, 1, 0, 0.5f, 4, kLine, "[[0,1,0,0]]"));
    // The anchor is taken from the local position when Play is called, so the offsets below are
    // measured from (5, 6).
    EXPECT_EQ(shaker->anchor, (Vector3{5, 6, 7}));
    // One frame is a quarter of the 0.5 s period, so the phase runs 0.25, 0.5, 0.75 and back to 0.
    // Times the amplitude 4 this gives 1, 2, 3, 0, twice over in the one second. The y curve stays
    // at 1, hence 6 + 4 = 10 throughout. The depth becomes 0 from the first frame, although the
    // anchor holds 7.
    const float xs[] = {1, 2, 3, 0, 1, 2, 3, 0};
    for (float x : xs) {
        Step(1, kFrame);
        EXPECT_NEAR(o->localPosition.x, 5 + x, 1e-5f);
        EXPECT_NEAR(o->localPosition.y, 10, 1e-5f);
        EXPECT_EQ(o->localPosition.z, 0);
    }
    EXPECT_FALSE(shaker->execute);
    Step(3, kFrame);
    EXPECT_NEAR(o->localPosition.x, 5, 1e-5f) << "not moved back to the anchor's depth or place";
    EXPECT_EQ(o->localPosition.z, 0);

    // NaN has its own case because it compares false with everything: a bare test for a period of
    // zero or less would let it through.
    for (float period : {0.0f, -1.0f, NAN}) {
        EXPECT_FALSE(IMGShaker::Play(o, 1, 0, period, 4, kLine, kLine));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IMGShaker.Play refused: the period must be a positive number and every time finite"));
    }
    // Malformed curve text makes Play return false, where IMGAlpha::Fade throws, so callers have
    // to look at the result.
    EXPECT_FALSE(IMGShaker::Play(o, 1, 0, 0.5f, 4, "[[", kLine));
}

TEST_F(ImageAnimatorsTest, SkeletonLayerTimersCompleteOnceAndBadLayersAreRefused) {
    // The skeleton connection records what it is asked to loop on the graphic found.
    struct Graphic : engine::Component {};
    std::vector<std::pair<int, std::string>> looped;
    // Both hooks are static and shared by the whole program, so they are saved here and put back
    // at the end. The replacement for loopAnimation holds a reference to the local list and must
    // not outlive this test.
    auto findSkeleton = IMGAnime::findGraphic;
    auto loopSkeleton = IMGAnime::loopAnimation;
    IMGAnime::findGraphic = [](SceneObject& o) -> engine::Component* { return o.GetComponent<Graphic>(); };
    IMGAnime::loopAnimation = [&](engine::Component&, int track, const std::string& name) {
        looped.emplace_back(track, name);
        // The entry is null, so Play has to run its layer timer without a track entry to rely on.
        return std::shared_ptr<engine::TrackEntry>();
    };
    struct Case {
        std::string name;
        int layer;
        float duration;
        int calls;  // after 40 frames of 1/8 s
        int callFrame;  // the frame of the call (from 1), 0 for none
    };
    // Three seconds at 1/8 s a frame end on frame 24, and the 40 frames stepped cover 5 s. A
    // duration of -1 loops without ever completing, and 5 and -1 lie just outside the valid layers
    // 0 to 4.
    const std::vector<Case> cases = {
        {"three seconds", 2, 3, 1, 24},
        {"never", 2, -1, 0, 0},
        {"no layer above 4", 5, 3, 0, 0},
        {"no layer below 0", -1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("hero");
        o->AddComponent<Graphic>();
        o->AddComponent<IMGAnime>();
        looped.clear();
        log.Clear();
        int calls = 0, callFrame = 0;
        IMGAnime::Play(o, "idle", c.layer, c.duration, [&] { ++calls; });
        for (int frame = 1; frame <= 40; ++frame) {
            Step(1, kFrame);
            // Only the first frame with a call is kept, while the count would still reveal a
            // second one.
            if (calls && !callFrame) callFrame = frame;
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(callFrame, c.callFrame);
        const bool valid = c.layer >= 0 && c.layer <= 4;
        // A refused layer must not reach the skeleton at all: no animation is looped, no callback
        // comes later, and the error names the layer.
        EXPECT_EQ(looped.size(), valid ? 1u : 0u);
        if (valid) {
            EXPECT_EQ(looped[0], std::make_pair(c.layer, std::string("idle")));
        }
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "layer " + std::to_string(c.layer) + " is out of range..."), !valid);
        engine::Destroy(o);
    }
    // Idle loops without touching the layer's timer.
    SceneObject* o = SceneObject::Create("hero");
    o->AddComponent<Graphic>();
    o->AddComponent<IMGAnime>();
    int calls = 0;
    IMGAnime::Play(o, "attack", 1, 1, [&] { ++calls; });
    Step(4, kFrame);
    // Idle arrives halfway through the one second of "attack" on the same layer. If it restarted
    // or stopped the timer, the callback would not have come after the second four frames.
    IMGAnime::Idle(o, "idle", 1);
    Step(4, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(looped.back(), std::make_pair(1, std::string("idle")));
    IMGAnime::findGraphic = findSkeleton;
    IMGAnime::loopAnimation = loopSkeleton;
}

TEST_F(ImageAnimatorsTest, FillBarSmoothsTowardsItsFillWithoutPassingItAndGlowsWhileMoving) {
    struct Case {
        FillDirection direction;
        float fill, target;
    };
    // The texture rectangle's x is one minus the fill, negative for left: 1 - 0.5 = 0.5 to the
    // right and -(1 - 0.25) = -0.75 to the left.
    for (const Case c : {Case{FillDirection::right, 0.5f, 0.5f}, Case{FillDirection::left, 0.25f, -0.75f}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        SceneObject* o = SceneObject::Create("bar");
        auto* img = o->AddComponent<engine::RawImage>();
        auto* bar = o->AddComponent<FillBar>();
        bar->direction = c.direction;
        bar->duration = 0.3f;
        bar->Fill(1);  // the full bar: the texture rectangle at x 0 is already there
        Step(1, 1.0 / 60);
        EXPECT_EQ(bar->GetMat(), nullptr) << "no glow while the bar stands";
        bar->Fill(c.fill);
        Step(1, 1.0 / 60);
        ASSERT_NE(bar->GetMat(), nullptr) << "the glow material is made on the first frame of movement";
        EXPECT_EQ(img->GetMaterial(), bar->GetMat());
        EXPECT_EQ(bar->GetMat()->ShaderName(), "QEN/UI/AdditiveColor");
        // The glow's strength is the size of the smoothing velocity, so it fades out as the bar
        // slows down, whichever way it moves.
        EXPECT_NEAR(bar->GetMat()->GetFloat("_Power"), std::abs(bar->v), 1e-6f);
        // Absolute values let one loop check both directions: the distance from 0 may grow or
        // stand still, but it may not shrink or exceed the target's.
        float last = 0;
        for (int frame = 0; frame < 240; ++frame) {
            Step(1, 1.0 / 60);
            const float x = img->GetUvRect().x;
            ASSERT_LE(std::abs(x), std::abs(c.target)) << "frame " << frame << ": passed the target";
            ASSERT_GE(std::abs(x), std::abs(last)) << "frame " << frame << ": moved back";
            last = x;
        }
        EXPECT_NEAR(img->GetUvRect().x, c.target, 1e-6f);
        EXPECT_NEAR(bar->v, 0, 1e-4f);
        engine::Destroy(o);
    }
}

TEST_F(ImageAnimatorsTest, SmoothingStopsAtTheTargetWhenItsVelocityWouldCarryItPast) {
    struct Case {
        std::string name;
        float current, target, velocity, smoothTime;
        // NaN in velocityAfter means that the velocity is only required to be finite.
        float low, high, velocityAfter;  // the result lies in low..high
    };
    // A velocity of 100 against a distance of 0.1 would overshoot within one frame, so the result
    // is held exactly at the target and the velocity is cleared. Otherwise the next frame would
    // push past it again. A smoothing time of zero must not lead to a division by zero, and the
    // result lands just short of the target.
    const std::vector<Case> cases = {
        {"carried past upwards", 0, 0.1f, 100, 0.3f, 0.1f, 0.1f, 0},
        {"carried past downwards", 0, -0.5f, -100, 0.3f, -0.5f, -0.5f, 0},
        {"a zero smoothing time nearly reaches the target", 0, 0.5f, 0, 0, 0.4999f, 0.5f, NAN},
        {"from rest it moves part of the way", 0, 0.5f, 0, 0.3f, 0.001f, 0.1f, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SmoothDamp changes this variable through its reference: it passes the velocity in and
        // gets the new one back, so a caller has to keep it between frames.
        float v = c.velocity;
        const float r = SmoothDamp(c.current, c.target, v, c.smoothTime, 1.0f / 60);
        EXPECT_GE(r, c.low);
        EXPECT_LE(r, c.high);
        if (!std::isnan(c.velocityAfter)) {
            EXPECT_EQ(v, c.velocityAfter);
        }
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(ImageAnimatorsTest, FillExRawImageJumpsToItsFillAndSetsItsMaterial) {
    struct Case {
        FillDirection direction;
        float value, x;
    };
    // The same mapping as for FillBar, but applied at once without a frame being stepped. A
    // direction outside the enumeration gives x = 0.
    for (const Case c : {Case{FillDirection::left, 0.25f, -0.75f}, Case{FillDirection::right, 0.25f, 0.75f},
                         Case{static_cast<FillDirection>(7), 0.25f, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        SceneObject* o = SceneObject::Create("img");
        auto* img = o->AddComponent<FillExRawImage>();
        img->direction = c.direction;
        // Starting at 0.5 proves that the 0 expected for the unknown direction was written by Fill
        // and was not simply there before.
        img->SetUvRect({0.5f, 0, 1, 1});
        img->Fill(c.value);
        EXPECT_EQ(img->GetUvRect().x, c.x);
        engine::Destroy(o);
    }
    SceneObject* o = SceneObject::Create("img");
    auto* img = o->AddComponent<FillExRawImage>();
    img->SetFloat("_Power", 3);  // no material yet: nothing happens
    img->SetMaterial(std::string("UI/Grey"));
    ASSERT_NE(img->GetMaterial(), nullptr);
    EXPECT_EQ(img->GetMaterial()->ShaderName(), "UI/Grey");
    // The magnitude is stored, so -3 is read back as 3.
    img->SetFloat("_Power", -3);
    EXPECT_EQ(img->GetMaterial()->GetFloat("_Power"), 3);
    // An unknown shader name is logged and the material in use stays, so a mistyped name does not
    // blank the image.
    img->SetMaterial(std::string("No/Such/Shader"));
    EXPECT_EQ(img->GetMaterial()->ShaderName(), "UI/Grey");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FillExRawImage.SetMaterial: no shader named No/Such/Shader"));
}

TEST_F(ImageAnimatorsTest, ClockFormatWritesMinutesSecondsAndHundredthsWithoutLeadingZeros) {
    // Hundredths are cut off, not rounded, and written without padding. 61050 ms is 1 minute, 1
    // second and 5 hundredths, shown as "01:01.5"; 9 ms gives 0, and 599999 ms stays at 99.
    // Minutes run on past 59, as there is no field for hours.
    const std::pair<int64_t, const char*> cases[] = {
        {61234, "01:01.23"}, {61050, "01:01.5"}, {60000, "01:00.0"}, {0, "00:00.0"},
        {9, "00:00.0"},      {599999, "09:59.99"}, {3600000, "60:00.0"}, {10, "00:00.1"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(LabelRollAnimation::FormatClock(ms), text) << ms;
}

TEST_F(ImageAnimatorsTest, NumberRollShowsValuesAtItsIntervalAndEndsWithTheEndValue) {
    SceneObject* o = SceneObject::Create("label");
    auto* label = o->AddComponent<engine::Text>();
    label->SetText("before");
    auto* roll = o->AddComponent<LabelRollAnimation>();
    // BeginRoll has not been called yet: the component starts a roll of its own with its default
    // values and overwrites the text "before".
    Step(1, 1.0 / 32);
    EXPECT_EQ(label->GetText(), "00:00.1") << "the first frame starts a roll from 10 ms at once";
    EXPECT_EQ(roll->endValue, 10000000);

    // Rolls from 0 to 60000 ms over 2 s, with a new value every 0.1 s after a delay of 0.5 s. It
    // is over after about 2.5 s, well inside the 100 frames.
    roll->BeginRoll(0, 60000, 2, 0.1f, 0.5f);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 100; ++frame) {  // 3.125 s in frames of 1/32 s
        Step(1, 1.0 / 32);
        if (shown.empty() || shown.back() != label->GetText()) shown.push_back(label->GetText());
        // Frame 14 is the fifteenth, at 15/32 = 0.47 s, the last full frame before the delay of
        // 0.5 s ends.
        if (frame == 14) {
            EXPECT_EQ(shown.size(), 1u) << "nothing new before the delay";
        }
    }
    EXPECT_EQ(label->GetText(), "01:00.0");
    EXPECT_EQ(roll->state, 0);
    // 2 s at one value per 0.1 s (frames of 1/32 s: every fourth frame, 0.125 s).
    EXPECT_GE(shown.size(), 16u);
    // Every fourth frame gives 2 / 0.125 = 16 values, and exact spacing would give 20. The bounds
    // admit both, with a little room for the first and last texts.
    EXPECT_LE(shown.size(), 22u);
}

TEST_F(ImageAnimatorsTest, OutlineDrawsEightCopiesBehindAFaceInItsStyle) {
    SceneObject* o = SceneObject::Create("label");
    auto* outline = o->AddComponent<OutlineEx>();
    outline->config.outlineWidth = 2;
    outline->config.outline = {0, 0, 1, 1};
    outline->config.overrideFace = true;
    outline->config.face = {1, 0, 0, 0.5f};
    engine::Mesh mesh;
    mesh.AddQuad({0, 0, 10, 10}, Color{1, 1, 1, 1});
    outline->ModifyMesh(mesh);
    // Nine quads, the face and its eight copies, have 9 * 4 = 36 vertices and 9 * 6 = 54 triangle
    // indices. The last six indices, 48 to 53, belong to the face.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    ASSERT_EQ(mesh.triangles.size(), 54u);
    // The face's triangles come last, drawn over the copies, in the face colour.
    for (size_t i = 48; i < 54; ++i) ExpectColor(mesh.vertices[mesh.triangles[i]].color, {1, 0, 0, 0.5f}, "face");
    ExpectColor(mesh.vertices[4].color, {0, 0, 1, 0.5f}, "a copy takes the outline colour and the face's alpha");
    // Vertex 4 is the first after the original quad's four, and it is shifted left by the outline
    // width of 2.
    EXPECT_FLOAT_EQ(mesh.vertices[4].position.x, mesh.vertices[0].position.x - 2);

    // A fresh config drops the width and the face override, so the gradient is tested alone. It
    // must work without an outline and must add no vertices.
    outline->config = OutlineExConfig{};
    outline->config.useGradual = true;
    engine::Mesh plain;
    plain.AddQuad({0, 0, 10, 10}, Color{1, 1, 1, 1});
    outline->ModifyMesh(plain);
    ASSERT_EQ(plain.vertices.size(), 4u) << "no outline at width 0";
    for (const auto& v : plain.vertices) {
        // The quad's corners lie at y 0 and y 10, so 5 merely separates the top pair from the
        // bottom pair.
        const float expected = v.position.y > 5 ? 1.0f : 0.0f;  // white at the top, black below
        EXPECT_FLOAT_EQ(v.color.r, expected);
    }
}

// The animators as scripts reach them.
class ImageAnimatorsLuaTest : public luatest::LuaTest {
protected:
    // The framework's modules are added before the Lua fixture is set up, the reverse of the order
    // in the C++ fixture above.
    void SetUp() override {
        InitializeFramework();  // adds the framework's script modules
        LuaTest::SetUp();
        engine::Time::SetFixedDeltaTime(kFixed);
    }
};

TEST_F(ImageAnimatorsLuaTest, StaticFadesPickTheirOverloadAndOnOverIsCalledOnce) {
    // This Fade and the later one both pass six arguments, so their number cannot tell the
    // overloads apart. The type of the last one does: text is a curve, a number is the duration.
    Run(R"(
        o = engine.SceneObject("img")
        img = o:AddComponent("engine.Image")
        img.color = engine.Color(0, 1, 1, 0.5)
        o:AddComponent("IMGColor")
        Marrowby.IMGColor.Fade(o, 1, 0, 0, 1, "[[0,0,1,1],[1,1,1,1]]")
        m = engine.SceneObject("mover"):AddComponent("IMGMove2")
        calls = 0
        m.onOver = function() calls = calls + 1 end
        m:Fade(10, 0, 0, 0.1)
    )");
    // One second of fixed steps covers both the colour fade of 1 s and the mover's 0.1 s.
    Step(50, kFixed);
    EXPECT_NEAR(Eval<float>("img.color.r"), 1, 1e-5f);
    EXPECT_NEAR(Eval<float>("img.color.g"), 0, 1e-5f);
    EXPECT_NEAR(Eval<float>("img.color.a"), 0.5f, 1e-5f);
    EXPECT_EQ(Eval<int>("calls"), 1);
    Run(R"(Marrowby.IMGColor.Fade(o, 0, 0, 1, 0.5, 1))");  // six numbers: the default curve, from the current colour
    Step(50, kFixed);
    EXPECT_NEAR(Eval<float>("img.color.b"), 1, 1e-5f);
    EXPECT_NEAR(Eval<float>("img.color.r"), 0, 1e-5f);
}

TEST_F(ImageAnimatorsLuaTest, ScriptsSeeEachLayersRecordAndTheEntryPlayStarted) {
    auto* o = SceneObject::Create("hero");
    auto* g = o->AddComponent<engine::SkeletonGraphic>();
    // This test uses a real skeleton and the standard hooks, since the script reads the animation
    // name and track from the entry that Play started. The graphic is initialized first, so it is
    // ready to play when the script runs.
    g->SetSkeletonDataAsset(testsupport::MakeSkeletonData(testsupport::kFigureJson));
    g->Initialize(false);
    o->AddComponent<IMGAnime>();
    // Lua counts the records from 1 while layers start at 0, so layer 2 is states[3] and its entry
    // reports track 2. Layers that have not played have neither an entry nor a callback.
    Run(R"(
        hero = engine.SceneObject.Find("hero")
        anime = hero:GetComponent("IMGAnime")
        calls = 0
        Marrowby.IMGAnime.Play(hero, "turn", 2, 1, function() calls = calls + 1 end)
        local states = anime.states
        assert(#states == 5 and states[1].index == 1 and states[5].index == 5)
        local s = states[3]
        assert(s.loop and s.duration == 1 and s.entry and s.entry.animationName == "turn" and s.entry.trackIndex == 2)
        assert(states[1].entry == nil and states[1].onComplete == nil)
        s.duration = 0.25  -- the records are the layer's own: this shortens its timer
    )");
    // Two frames are 0.25 s, just the shortened duration. Had the script changed a copy of the
    // record, the timer would still run for 1 s and the count would be 0.
    Step(2, 0.125);
    EXPECT_EQ(Eval<int>("calls"), 1);
    EXPECT_TRUE(Eval<bool>("anime.states[3].entry == hero:GetComponent('engine.SkeletonGraphic').AnimationState:GetCurrent(2)"));
    // The script still holds its variable after the object is gone. Reading a property through it
    // must raise a Lua error, which Error returns as text.
    engine::DestroyImmediate(o);
    EXPECT_NE(Error("local d = anime.states"), "");
}

}  // namespace
