// The typewriters on a real dialogue box template, stepped on unscaled time (the game's clock
// stands still): the reveal position and its line, taps against the ignore time, the end action
// and the automatic advance, the frame skipped after Show, and the vertical grid and its steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/story/TypeWriter.h"
#include "framework/story/VTypeWriter.h"
#include "StoryFixture.h"

using namespace Marrowby;
using storytest::kFrame;
using storytest::StoryTest;

namespace {

// A dialogue box under a "GUIContainer" canvas whose reference height is the screen's (canvas
// units are pixels vertically); the line area is 400 wide.
const char* const kBox = R"({
  "name": "GUIContainer",
  "components": [
    {"type": "engine.RectTransform"},
    {"type": "engine.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
    {"type": "engine.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1334, 750]}}
  ],
  "children": [{
    "name": "Box", "id": "box",
    "components": [
      {"type": "engine.RectTransform", "fields": {"sizeDelta": [600, 300]}},
      {"type": "engine.Image"},
      {"type": "engine.Button"},
      {"type": "Marrowby.TypeWriter", "fields": {
        "showName": {"object": "name"}, "text": {"object": "line"}, "next": {"object": "next"},
        "content": {"object": "content"}, "speed": 100, "delay": 0.5,
        "VMask": {"object": "vmask"}, "HMask": {"object": "hmask"}}}
    ],
    "children": [
      {"name": "Content", "id": "content", "components": [{"type": "engine.RectTransform"}], "children": [
        {"name": "Name", "id": "name", "components": [
          {"type": "engine.RectTransform", "fields": {"sizeDelta": [300, 40]}},
          {"type": "engine.Text", "fields": {"fontSize": 24}}]},
        {"name": "Line", "id": "line", "components": [
          {"type": "engine.RectTransform", "fields": {"sizeDelta": [400, 200]}},
          {"type": "engine.Text", "fields": {"fontSize": 24, "alignment": "UpperLeft"}}]},
        {"name": "VMask", "id": "vmask", "components": [
          {"type": "engine.RectTransform", "fields": {"sizeDelta": [400, 10]}}]},
        {"name": "HMask", "id": "hmask", "components": [
          {"type": "engine.RectTransform", "fields": {"sizeDelta": [400, 10]}},
          {"type": "engine.Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}}]},
        {"name": "Next", "id": "next", "active": false, "components": [{"type": "engine.RectTransform"}]}
      ]}
    ]
  }]
})";

class TypeWriterTest : public storytest::StoryTest {
protected:
    TypeWriter* tw = nullptr;
    engine::SceneObject* next = nullptr;
    engine::Image* hmask = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        engine::SceneObject::Create("Main Camera")->AddComponent<engine::CameraComponent>();
        engine::SceneObject* root = Instance(kBox);
        ASSERT_NE(root, nullptr);
        // The name is set again on the instance because the typewriter looks for an object called
        // "GUIContainer" that has a canvas scaler.
        root->SetName("GUIContainer");
        tw = root->Find("Box")->GetComponent<TypeWriter>();
        next = root->Find("Box/Content/Next");
        hmask = root->Find("Box/Content/HMask")->GetComponent<engine::Image>();
        ASSERT_NE(tw, nullptr);
        StepUnscaled(1);
        tw->Init();  // finds the button (the first PlayString would)
    }
    // Steps until the line's clock shows `seconds` (frames of 1/8 s).
    void StepTo(float seconds) {
        // Frames are counted from the line's present time, so from 0.5 to 1.5 it steps 8. The
        // target must lie ahead and be a multiple of 1/8 s; the check below catches other values.
        int frames = static_cast<int>(std::lround((seconds - tw->time) / kFrame));
        StepUnscaled(frames);
        ASSERT_FLOAT_EQ(tw->time, seconds);
    }
    // This presses the button that Init stored in btn, so Init has to come first; SetUp sees to
    // that.
    void Tap() { tw->btn->Press(); }
};

TEST_F(TypeWriterTest, NothingShowsDuringTheDelayThenTheLineRevealsAtItsSpeed) {
    // The text passed in holds a backslash and a "t" as two characters, which the typewriter
    // itself turns into one tab.
    tw->PlayString("Ann", "Hello\\tthere", 0);
    EXPECT_EQ(tw->showName->GetText(), "Ann");
    EXPECT_EQ(tw->text->GetText(), "Hello\tthere") << "escapes become characters";
    EXPECT_FALSE(next->ActiveSelf());
    // The delay in the template is 0.5 s, so the reveal is only about to begin here.
    StepTo(0.5f);
    EXPECT_FLOAT_EQ(tw->curParam.x, 0);
    EXPECT_FLOAT_EQ(hmask->GetFillAmount(), 0);
    // The delay does not count toward the position: (1.5 - 0.5) s at 100 px per second is 100 px,
    // a quarter of the 400 wide line.
    StepTo(1.5f);
    EXPECT_FLOAT_EQ(tw->curParam.x, 100) << "100 px at 1.5 s";
    EXPECT_FLOAT_EQ(hmask->GetFillAmount(), 100.0f / 400.0f);
    EXPECT_TRUE(tw->play);
}

TEST_F(TypeWriterTest, ThePositionFindsItsLineAndAFullLineStaysOnIt) {
    struct Case {
        float speed;
        float position;  // after 1 s
        int line;
        float x;
    } cases[] = {{950, 950, 2, 150}, {400, 400, 0, 400}, {800, 800, 1, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        tw->SetDelay(0);
        tw->speed = c.speed;
        // The reveal moves by realSpeed, so it is set here along with speed.
        tw->realSpeed = c.speed;
        tw->PlayString("", "one\ntwo\nthree\nfour", 0);
        StepTo(1.0f);
        ASSERT_TRUE(tw->play);
        EXPECT_FLOAT_EQ(tw->curParam.x, c.x);
        EXPECT_FLOAT_EQ(hmask->GetFillAmount(), c.x / 400.0f);
        const auto& lines = tw->text->CachedTextGenerator().Lines();
        // The lines are indexed next, so a different count must stop the test here.
        ASSERT_EQ(lines.size(), 4u);
        float top0 = lines[0].topY, topL = lines[static_cast<size_t>(c.line)].topY;
        // The mask's y is the drop from the first line's top to the current one's, scaled to
        // canvas units and less the offset; it is 0 when the first line's top is 0.
        float y = top0 != 0 ? (top0 - topL) * tw->heightRatio - tw->heightOffset : 0;
        EXPECT_FLOAT_EQ(tw->curParam.y, y);
        EXPECT_FLOAT_EQ(tw->lineHeight, tw->heightRatio * lines[static_cast<size_t>(c.line)].height - 1);
    }
}

TEST_F(TypeWriterTest, ALineAreaOfNoWidthCompletesAtOnceWithoutNaN) {
    tw->SetDelay(0);
    tw->PlayString("", "text", 0);
    // The width is forced to 0 after the line has started, so the next frame has no width to
    // divide by.
    tw->width = 0;
    StepUnscaled(1);
    EXPECT_FALSE(tw->play);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_FALSE(std::isnan(hmask->GetFillAmount()));
    // A new line does not restore the width, so the tap must cope with 0 too. The fill then ends
    // at 1 and not at the 1/400 a tap gives on the normal box.
    tw->PlayString("", "text", 0);
    Tap();
    EXPECT_FLOAT_EQ(hmask->GetFillAmount(), 1);
}

TEST_F(TypeWriterTest, TapsBeforeTheIgnoreTimeAreIgnoredAndALaterTapFinishesTheLine) {
    int over = 0, calls = 0;
    // The third argument is the ignore time, counted on the line's clock from its start.
    tw->PlayString("", "a line", 0.5f);
    tw->SetAutoPlay(true, 3);
    // The over action is a single one, while callbacks given to AddTypeOver add up, so the tap
    // below runs one of the first kind and both of the second.
    tw->SetPlayOverAction([&] { ++over; });
    tw->AddTypeOver([&] { ++calls; });
    tw->AddTypeOver([&] { ++calls; });
    StepTo(0.25f);
    Tap();
    EXPECT_TRUE(tw->play) << "a tap at 0.25 s with an ignore time of 0.5";
    StepTo(0.625f);
    Tap();
    EXPECT_FALSE(tw->play);
    EXPECT_TRUE(next->ActiveSelf());
    // A tap does not leave the position where the reveal had got to, but puts it at a fixed x of
    // 1, from which the fill of 1/400 follows.
    EXPECT_EQ(tw->curParam, (engine::Vector2{1, 300}));
    EXPECT_FLOAT_EQ(hmask->GetFillAmount(), 1.0f / 400.0f);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(tw->onTypeOverCallBack);
    EXPECT_FLOAT_EQ(tw->waitTimeMark, 0) << "a tap starts no countdown, even in automatic mode";
}

TEST_F(TypeWriterTest, TheEndActionRunsOncePerSetEndAction) {
    // SetUp has already called Init. If the button were hooked up twice, the first tap below would
    // both finish the line and run the end action.
    tw->Init();  // again: the button still taps once
    int ends = 0;
    tw->PlayString("", "line", 0);
    tw->SetEndAction([&] { ++ends; });
    Tap();
    EXPECT_EQ(ends, 0) << "the tap finished the line and did not also end it";
    // The new action replaces the one still waiting. The first of the two taps uses it up and the
    // second finds none, so the count is 1.
    tw->SetEndAction([&] { ++ends; });
    Tap();
    Tap();
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(tw->waitTimeMark, -1);
    // The line is still complete, so a fresh action needs just one tap to run.
    tw->SetEndAction([&] { ++ends; });
    Tap();
    EXPECT_EQ(ends, 2);
}

// No line is playing here, which counts as complete. The countdown then starts whether the mode is
// switched on or off.
TEST_F(TypeWriterTest, SetAutoPlayOnACompleteLineAdvancesOnceAfterTheWait) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        int ends = 0;
        tw->SetEndAction([&] { ++ends; });
        tw->SetAutoPlay(automatic, 3);
        // Frames are 1/8 s, so 23 of them are 2.875 s and the next one reaches the 3 s wait. The
        // 40 after that, 5 s more, must not run the action again.
        StepUnscaled(23);
        EXPECT_EQ(ends, 0) << "2.875 s";
        StepUnscaled(1);
        EXPECT_EQ(ends, 1) << "3 s";
        StepUnscaled(40);
        EXPECT_EQ(ends, 1);
    }
    // During a line either call stops the countdown.
    tw->SetAutoPlay(false, 3);
    tw->PlayString("", "x", 0);
    tw->SetAutoPlay(true, 3);
    EXPECT_FLOAT_EQ(tw->waitTimeMark, 0);
}

TEST_F(TypeWriterTest, AnAutomaticLineAdvancesByItselfAndAnEndActionMayStartTheNextLine) {
    tw->SetDelay(0);
    tw->SetAutoPlay(true, 1);
    // SetAutoPlay has just started a countdown, as no line is playing. Clearing it leaves only the
    // wait that begins when the line below completes.
    tw->waitTimeMark = 0;
    std::vector<std::string> said;
    tw->realSpeed = 100000;  // past every line at the first frame
    tw->PlayString("", "x", 0);
    // The action starts another line and sets its own successor while it runs, so the typewriter
    // has to let go of the old action before calling it; clearing it afterwards would lose the new
    // one.
    tw->SetEndAction([&] {
        said.push_back("end 1");
        tw->PlayString("", "y", 0);
        tw->SetEndAction([&] { said.push_back("end 2"); });
    });
    // The first frame completes the line and sets the wait to 1 s, and the next eight frames use
    // it up. The second line repeats this pattern with one frame and then eight.
    StepUnscaled(1);
    EXPECT_FALSE(tw->play);
    EXPECT_FLOAT_EQ(tw->waitTimeMark, 1);
    StepUnscaled(8);
    EXPECT_EQ(said, (std::vector<std::string>{"end 1"}));
    EXPECT_TRUE(tw->endAction) << "the action the callback set is kept";
    StepUnscaled(1);
    StepUnscaled(8);
    EXPECT_EQ(said, (std::vector<std::string>{"end 1", "end 2"}));
}

TEST_F(TypeWriterTest, AnOverCallbackMaySetUpTheNextLine) {
    int second = 0;
    tw->PlayString("", "first", 0);
    // The callbacks set in here belong to the second line. They must survive the rest of the first
    // tap's work without running in it, and the second tap then runs each once, which makes 2.
    tw->SetPlayOverAction([&] {
        tw->PlayString("", "second", 0);
        tw->SetPlayOverAction([&] { ++second; });
        tw->AddTypeOver([&] { ++second; });
    });
    Tap();
    EXPECT_TRUE(tw->play) << "the callback started the next line";
    ASSERT_TRUE(tw->playOverAction);
    ASSERT_TRUE(tw->onTypeOverCallBack);
    Tap();
    EXPECT_EQ(second, 2);
}

TEST_F(TypeWriterTest, TheFrameAfterShowIsSkipped) {
    tw->SetDelay(0);
    tw->PlayString("", "one\ntwo", 0);
    // Show makes the typewriter pass over one frame, so the line's clock starts with the second
    // one.
    tw->Show(true);
    StepUnscaled(1);
    EXPECT_FLOAT_EQ(tw->time, 0) << "skipped";
    StepUnscaled(1);
    EXPECT_FLOAT_EQ(tw->time, kFrame);
    tw->Show(false);
    StepUnscaled(5);
    EXPECT_FLOAT_EQ(tw->time, kFrame) << "hidden: every frame skipped";
}

// Each call with a value that is not finite is refused as a whole: SetAutoPlay leaves the mode off
// too, and PlayString starts no line.
TEST_F(TypeWriterTest, NonFiniteTimesAreRefused) {
    tw->SetSpeed(NAN);
    tw->SetDelay(INFINITY);
    tw->SetAutoPlay(true, NAN);
    tw->PlayString("", "x", NAN);
    EXPECT_FLOAT_EQ(tw->speed, 100);
    EXPECT_FLOAT_EQ(tw->delay, 0.5f);
    EXPECT_FALSE(tw->openAuto);
    EXPECT_FALSE(tw->play);
    EXPECT_EQ(log.Count("TypeWriter: speed must be a finite number; left unchanged"), 1u);
}

TEST_F(StoryTest, MissingReferencesAreLoggedOnceAndTheirStepsSkipped) {
    auto* o = engine::SceneObject::Create("bare");
    auto* tw = o->AddComponent<TypeWriter>();
    // The line is played twice to show that each missing reference is reported once per typewriter
    // and not once per call.
    tw->PlayString("a", "b", 0);
    tw->PlayString("a", "b", 0);
    StepUnscaled(8);
    EXPECT_FALSE(tw->play) << "no text: nothing to reveal";
    for (const char* what :
         {"text", "VMask", "HMask", "next", "content", "the button", "\"GUIContainer\" with a canvas scaler"})
        EXPECT_EQ(log.Count(std::string("TypeWriter on bare: ") + what + " is not set; the step that needs it is skipped"), 1u)
            << what;
}

// The vertical typewriter's grid: 16-bit units, right to left by default.
TEST_F(StoryTest, VerticalTextBecomesAGridOfColumns) {
    // The conversion needs none of the component's references, so a bare object will do.
    auto* v = engine::SceneObject::Create("v")->AddComponent<VTypeWriter>();
    // Each input line becomes a column, and by default the first line is the rightmost. For "ab"
    // and "cde" the rows are "ca", "db" and "e" with a full-width space filling the short column.
    // The column counts follow the input order in both directions, leave out empty lines and count
    // text units, so the pair makes "a😀" count 3 and adds a padded third row.
    struct Case {
        std::string in;
        bool isLeft;
        std::string out;
        std::vector<int32_t> cols;
        int32_t max;
    } cases[] = {
        {"ab\ncde", false, "ca\ndb\ne\u3000\n", {2, 3}, 3},
        {"ab\ncde", true, "ac\nbd\n\u3000e\n", {2, 3}, 3},
        {"ab\n\ncd", false, "c a\nd b\n", {2, 2}, 2},  // an empty middle line: a column of spaces
        {"a😀", false, "a\n😀\n\u3000\n", {3}, 3},    // the pair sits whole in one cell
        {"", false, "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // One component serves all cases, so each call has to replace the counts and the maximum
        // of the one before.
        EXPECT_EQ(v->TransToVerticalText(c.in, c.isLeft), c.out);
        EXPECT_EQ(v->colsNumArray, c.cols);
        EXPECT_EQ(v->max, c.max);
    }
    // The grid is as tall as the longest line and has a column per line: 2000 by 601 is over a
    // million cells from a text of only 3200 units. Such a text is refused and leaves no counts
    // behind.
    std::string huge(2000, 'x');
    for (int i = 0; i < 600; ++i) huge += "\ny";
    EXPECT_EQ(v->TransToVerticalText(huge, false), "");
    EXPECT_TRUE(v->colsNumArray.empty());
}

TEST_F(StoryTest, VerticalStepsUncoverEachColumnAndEndAfterTheLast) {
    const char* box = R"({"name": "VBox", "components": [
        {"type": "engine.RectTransform"}, {"type": "engine.Canvas"},
        {"type": "Marrowby.VTypeWriter", "fields": {"writeText": {"object": "text"}, "vMask": {"object": "v"},
                                                    "hMask": {"object": "h"}, "bg": {"object": "bg"}}}],
      "children": [
        {"name": "Bg", "id": "bg", "components": [{"type": "engine.RectTransform"}, {"type": "engine.Image"}]},
        {"name": "Text", "id": "text", "components": [{"type": "engine.RectTransform", "fields": {"sizeDelta": [300, 300]}},
                                                     {"type": "engine.Text", "fields": {"fontSize": 20}}]},
        {"name": "V", "id": "v", "components": [{"type": "engine.RectTransform", "fields": {"sizeDelta": [5, 250]}},
                                               {"type": "engine.Image", "fields": {"type": "Filled", "fillMethod": "Vertical"}}]},
        {"name": "H", "id": "h", "components": [{"type": "engine.RectTransform", "fields": {"sizeDelta": [7, 260]}},
                                               {"type": "engine.Image"}]}]})";
    engine::SceneObject* root = Instance(box);
    auto* v = root->GetComponent<VTypeWriter>();
    auto* vrect = root->Find("V")->GetComponent<engine::RectTransform>();
    auto* hrect = root->Find("H")->GetComponent<engine::RectTransform>();
    int ends = 0;
    std::vector<int> endSteps;
    v->SetEndAction([&] { ++ends; });
    v->PlayString("ab\nc\ndef", nullptr, {10, 20, 0});
    EXPECT_EQ(root->localPosition, (engine::Vector3{10, 20, 0}));
    EXPECT_EQ(v->colsNumArray, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(vrect->GetSizeDelta(), (engine::Vector2{30, 250})) << "font size + half of it, authored height";
    // The template's width of 7 is replaced by 0, as no column has been uncovered yet, while the
    // height stays.
    EXPECT_EQ(hrect->GetSizeDelta(), (engine::Vector2{0, 260}));
    auto* vimage = root->Find("V")->GetComponent<engine::Image>();
    float lastFill = 0;
    // A column takes its character count plus two steps, so the three end at steps 4, 7 and 12.
    // The end action comes at step 13, and step 14 shows that nothing follows.
    for (int step = 1; step <= 14; ++step) {
        StepUnscaled(4);  // 0.5 s: one step
        if (ends && endSteps.empty()) endSteps.push_back(step);
        if (step == 1) {
            EXPECT_GT(vimage->GetFillAmount(), 0) << "the first character";
        }
        // The first column is done: the horizontal mask has grown by one font size to 20, and the
        // vertical one now spans two columns plus half a font size, 50 after the initial 30, with
        // its fill back at 0 for the second column.
        if (step == 4) {
            EXPECT_EQ(v->moveColIndex, 1);
            EXPECT_FLOAT_EQ(vrect->GetSizeDelta().x, 20 * 2 + 10);
            EXPECT_FLOAT_EQ(hrect->GetSizeDelta().x, 20);
            EXPECT_FLOAT_EQ(vimage->GetFillAmount(), 0);
        }
        // The fill is kept from the last column's final step, to compare once the end has passed.
        if (step == 12) lastFill = vimage->GetFillAmount();
    }
    EXPECT_EQ(endSteps, (std::vector<int>{13})) << "(2+2) + (1+2) + (3+2) + 1 steps: 6.5 s";
    EXPECT_EQ(ends, 1) << "the steps stop after the end";
    EXPECT_FLOAT_EQ(vimage->GetFillAmount(), lastFill) << "the last column stays as its last step left it";
    // PlayEnd sets the horizontal mask to its full width at once, 3 * 20 + 2 * 10 = 80. It also
    // runs the end action again, as this typewriter keeps the action after use.
    v->PlayEnd();
    EXPECT_FLOAT_EQ(hrect->GetSizeDelta().x, 3 * 20 + 10 * 2);
    EXPECT_EQ(ends, 2);
}

}  // namespace
