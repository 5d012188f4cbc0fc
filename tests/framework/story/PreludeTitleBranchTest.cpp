// The prelude, the title and the branch choices on real templates, stepped on unscaled time
// (the game's clock stands still): sentence indexes, the title's hold, the countdown's display
// and its default choice, taps during a countdown and the refused slots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/story/BranchSelection.h"
#include "framework/story/PreludeStory.h"
#include "framework/story/TitleAnimEvent.h"
#include "StoryFixture.h"

using namespace Marrowby;
using storytest::StoryTest;

namespace {

// A sentence fades in on the trigger "show".
const char* const kSentenceController = R"({
  "parameters": [{"name": "show", "type": "Trigger"}],
  "clips": [{"name": "fade", "length": 0.5}],
  "layers": [{"name": "Base", "defaultState": "Hidden", "states": [
    {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"parameter": "show", "mode": "If"}]}]},
    {"name": "Shown", "clip": "fade"}]}]
})";

// "Base" is the inactive pattern that each sentence is copied from, and "Area" receives the
// copies. The object references inside "Base" must point into the copy afterwards, so that each
// sentence has its own label and animator. The animator runs on unscaled time because the tests
// hold the time scale at 0.
const char* const kPrelude = R"({
  "name": "Prelude",
  "components": [{"type": "Marrowby.PreludeStory", "fields": {"wordBase": {"object": "base"}, "wordArea": {"object": "area"}}}],
  "children": [
    {"name": "Area", "id": "area"},
    {"name": "Base", "id": "base", "active": false, "components": [
      {"type": "engine.Animator", "fields": {"runtimeAnimatorController": {"asset": "Prelude/sentence.controller"}, "unscaledTime": true}},
      {"type": "Marrowby.PreludeSentence", "fields": {"anime": {"object": "base"}, "label": {"object": "label"}}}],
     "children": [{"name": "Label", "id": "label", "components": [{"type": "engine.Text"}]}]}
  ]
})";

// Sentences are addressed by their position in the list, and each plays on its own animator:
// triggering index 1 must leave 0 and 2 in "Hidden".
TEST_F(StoryTest, PreludeSentencesPlayByIndexAndClearStartsAgainAtZero) {
    auto* controller = engine::AnimatorController::FromJson(kSentenceController, nullptr);
    ASSERT_NE(controller, nullptr);
    engine::SceneObject* root = Instance(kPrelude, nullptr, {{"Prelude/sentence.controller", controller}});
    auto* prelude = root->GetComponent<PreludeStory>();
    for (const char* s : {"first\\n", "second", "third"}) prelude->AddSentence(s);
    ASSERT_EQ(prelude->sentence.size(), 3u);
    // The C++ literal holds a backslash and an "n", not a line break, and the label must show
    // exactly those two characters.
    EXPECT_EQ(prelude->sentence[0]->label->GetText(), "first\\n") << "sentences are not unescaped";
    EXPECT_TRUE(prelude->sentence[0]->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(prelude->sentence[0]->GetSceneObject()->GetParent(), root->Find("Area"));
    prelude->PlaySenetence(1, "show");
    StepUnscaled(1);
    std::vector<std::string> states;
    for (auto& s : prelude->sentence) states.push_back(s->anime->GetCurrentStateName());
    EXPECT_EQ(states, (std::vector<std::string>{"Hidden", "Shown", "Hidden"}));
    // With three sentences the valid indexes are 0 to 2. Both 3, just past the end, and -1 are
    // logged and otherwise ignored.
    prelude->PlaySenetence(3, "show");
    prelude->PlaySenetence(-1, "show");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index of sentences error : 3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index of sentences error : -1"));
    // The handle is taken while the object is alive, since the list that leads to it is emptied by
    // Clear. It tests false once the object is destroyed, where a raw pointer would dangle.
    engine::Handle<engine::SceneObject> first(prelude->sentence[0]->GetSceneObject());
    prelude->Clear();
    StepUnscaled(1);
    EXPECT_FALSE(first) << "Clear destroys the sentence objects";
    EXPECT_TRUE(prelude->sentence.empty());
    prelude->AddSentence("again");
    prelude->PlaySenetence(0, "show");
    StepUnscaled(1);
    EXPECT_EQ(prelude->sentence[0]->anime->GetCurrentStateName(), "Shown");
}

// "TitleIn" and "TitleOut", half a second each, started by their triggers from anywhere.
const char* const kTitleController = R"({
  "parameters": [{"name": "TitleIn", "type": "Trigger"}, {"name": "TitleOut", "type": "Trigger"}],
  "clips": [{"name": "TitleIn", "length": 0.5}, {"name": "TitleOut", "length": 0.5}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle"}, {"name": "In", "clip": "TitleIn"}, {"name": "Out", "clip": "TitleOut"}],
    "anyState": [{"to": "In", "conditions": [{"parameter": "TitleIn", "mode": "If"}]},
                 {"to": "Out", "conditions": [{"parameter": "TitleOut", "mode": "If"}]}]}]
})";

// The animator and TitleAnimEvent share the root object, so "anim" refers back to the root by its
// id. The text is a child.
const char* const kTitle = R"({
  "name": "Title",
  "components": [
    {"type": "engine.Animator", "fields": {"runtimeAnimatorController": {"asset": "Title/title.controller"}, "unscaledTime": true}},
    {"type": "Marrowby.TitleAnimEvent", "fields": {"titleTxt": {"object": "text"}, "anim": {"object": "title"}}}],
  "id": "title",
  "children": [{"name": "Text", "id": "text", "components": [{"type": "engine.Text"}]}]
})";

// Follows one title through its phases in frames of 1/8 s: the trigger, 0.5 s of "TitleIn", the
// hold, then 0.5 s of "TitleOut" and the callback. The counts sit one frame either side of each
// change, so an added or lost frame fails the test.
TEST_F(StoryTest, ATitleHoldsForItsTimeInRealTimeBetweenItsAnimations) {
    auto* controller = engine::AnimatorController::FromJson(kTitleController, nullptr);
    engine::SceneObject* root = Instance(kTitle, nullptr, {{"Title/title.controller", controller}});
    auto* title = root->GetComponent<TitleAnimEvent>();
    auto* animator = root->GetComponent<engine::Animator>();
    // One frame lets the animator settle in "Idle" before the trigger is set.
    StepUnscaled(1);
    int outs = 0;
    title->PlayTitle("Chapter One", 2, [&] { ++outs; });
    EXPECT_EQ(title->titleTxt->GetText(), "Chapter One");
    StepUnscaled(5);  // the trigger's frame, then 0.5 s: "TitleIn" has ended
    // The hold is loaded when "TitleIn" ends, not when PlayTitle is called, so the mark still has
    // its full 2 s here.
    EXPECT_FLOAT_EQ(title->waitTimeMark, 2);
    // 15 frames are 1.875 s; the next one completes 2 s and fires "TitleOut".
    StepUnscaled(15);
    EXPECT_EQ(animator->GetCurrentStateName(), "In") << "still held at 1.875 s of the hold";
    StepUnscaled(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Out") << "the hold of 2 s ran out";
    // "TitleOut" lasts four frames. After three, 0.375 s have passed and the callback must still
    // wait.
    StepUnscaled(3);
    EXPECT_EQ(outs, 0);
    StepUnscaled(1);
    EXPECT_EQ(outs, 1) << "after \"TitleOut\" ended";
    // One more second shows that the callback runs once per title, although outDo stays set.
    StepUnscaled(8);
    EXPECT_EQ(outs, 1);
    EXPECT_TRUE(title->outDo) << "kept after the call";
    // A hold of 0 leaves the title in place.
    title->PlayTitle("Stay", 0, [&] { ++outs; });
    // 40 frames are 5 s, far longer than either clip. A hold of 0 means no automatic exit, so
    // "TitleOut" is not triggered and the new callback does not run.
    StepUnscaled(40);
    EXPECT_EQ(animator->GetCurrentStateName(), "In");
    EXPECT_EQ(outs, 1);
}

// The end of an animation is heard through its clip, so a controller lacking the clips cannot
// report it. Each absent clip is logged once, and PlayTitle still sets the text.
TEST_F(StoryTest, ATitleControllerWithoutItsClipsIsLoggedAndStillTriggers) {
    const char* bare = R"({"parameters": [{"name": "TitleIn", "type": "Trigger"}], "clips": [{"name": "other", "length": 1}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    engine::SceneObject* root =
        Instance(kTitle, nullptr, {{"Title/title.controller", engine::AnimatorController::FromJson(bare, nullptr)}});
    auto* title = root->GetComponent<TitleAnimEvent>();
    StepUnscaled(1);
    title->PlayTitle("T", 1, {});
    EXPECT_EQ(title->titleTxt->GetText(), "T");
    EXPECT_EQ(log.Count("TitleAnimEvent: the controller has no clip \"TitleIn\"; its end is never heard"), 1u);
    EXPECT_EQ(log.Count("TitleAnimEvent: the controller has no clip \"TitleOut\"; its end is never heard"), 1u);
}

// A slot number indexes both "btns" and "texts", and here both lists name the same objects, since
// each carries a button and a text. The buttons start inactive and the count starts active, so the
// tests can see which of them the component switches.
const char* const kBranch = R"({
  "name": "Choices",
  "components": [{"type": "Marrowby.BranchSelection", "fields": {
    "btns": [{"object": "b0"}, {"object": "b1"}, {"object": "b2"}, {"object": "b3"}],
    "texts": [{"object": "b0"}, {"object": "b1"}, {"object": "b2"}, {"object": "b3"}],
    "countdownTxt": {"object": "count"}, "countdownRoot": {"object": "count"}}}],
  "children": [
    {"name": "B0", "id": "b0", "active": false, "components": [{"type": "engine.Image"}, {"type": "engine.Button"}, {"type": "engine.Text"}]},
    {"name": "B1", "id": "b1", "active": false, "components": [{"type": "engine.Image"}, {"type": "engine.Button"}, {"type": "engine.Text"}]},
    {"name": "B2", "id": "b2", "active": false, "components": [{"type": "engine.Image"}, {"type": "engine.Button"}, {"type": "engine.Text"}]},
    {"name": "B3", "id": "b3", "active": false, "components": [{"type": "engine.Image"}, {"type": "engine.Button"}, {"type": "engine.Text"}]},
    {"name": "Count", "id": "count", "components": [{"type": "engine.Text"}]}
  ]
})";

// Starts each test with slots 0 and 1 filled and 2 and 3 empty. "chosen" records the actions in
// the order they run, which shows both which choice was made and how often.
class BranchTest : public StoryTest {
protected:
    BranchSelection* branch = nullptr;
    std::vector<std::string> chosen;
    void SetUp() override {
        StoryTest::SetUp();
        branch = Instance(kBranch)->GetComponent<BranchSelection>();
        ASSERT_NE(branch, nullptr);
        EXPECT_FALSE(branch->countdownRoot->ActiveSelf()) << "hidden when created";
        EXPECT_EQ(branch->actions.size(), 4u);
        // The text holds the six characters of the escape, not "!". Unlike the prelude's
        // sentences, choice texts are unescaped, so the label reads "Stay!".
        branch->SetMsg(0, "Stay\\u0021", [this] { chosen.push_back("stay"); });
        branch->SetMsg(1, "Go", [this] { chosen.push_back("go"); });
    }
    std::string Shown() const { return branch->countdownTxt->GetText(); }
};

// The display changes once per full second and shows the time left. When the time runs out, the
// default slot's action runs once.
TEST_F(BranchTest, TheCountdownShowsWholeSecondsAndPressesTheDefaultChoice) {
    EXPECT_EQ(branch->texts[0]->GetText(), "Stay!");
    // SetMsg also activates its button; slot 2 was given no message and stays hidden.
    EXPECT_TRUE(branch->btns[1]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(branch->btns[2]->GetSceneObject()->ActiveSelf());
    branch->SetCountdown(true, 10, 1);
    EXPECT_TRUE(branch->countdownRoot->ActiveSelf());
    // Seven frames are 0.875 s, so the text is still empty. The eighth completes the first second
    // and shows 10 - 1 = 9.
    StepUnscaled(7);
    EXPECT_EQ(Shown(), "") << "nothing before the first second";
    StepUnscaled(1);
    EXPECT_EQ(Shown(), "9");
    // Eight more seconds bring the total to 9 s and the display to 1; the default must not be
    // pressed yet.
    StepUnscaled(8 * 8);
    EXPECT_EQ(Shown(), "1");
    EXPECT_TRUE(chosen.empty());
    StepUnscaled(8);
    EXPECT_EQ(chosen, (std::vector<std::string>{"go"})) << "button 1 at 10 s";
    EXPECT_FLOAT_EQ(branch->waitTimeMark, 0);
    // Two further seconds make sure that the finished countdown does not press the button again.
    StepUnscaled(16);
    EXPECT_EQ(chosen.size(), 1u);
}

// A tap and the countdown are independent: pressing a button runs its action but leaves the timer
// going. Clear empties the slots and does not stop the timer either, so the countdown later ends
// on a slot without an action.
TEST_F(BranchTest, AClearedDefaultSlotSelectsNothingAndATapDoesNotStopTheCountdown) {
    // A fractional time shows that the display is the plain remainder and not a rounded count: 1.5
    // after one second and 0.5 after two. The end at 2.5 s falls between updates, so 0.5 stays.
    branch->SetCountdown(true, 2.5f, 1);
    StepUnscaled(4);
    branch->btns[0]->Press();
    EXPECT_EQ(chosen, (std::vector<std::string>{"stay"}));
    EXPECT_GT(branch->waitTimeMark, 0) << "the tap left the countdown running";
    branch->Clear();
    // 5 s more, well past the end. The display moved from empty to 0.5 in this stretch, which
    // proves that the countdown went on after Clear.
    StepUnscaled(40);
    EXPECT_EQ(chosen.size(), 1u) << "slot 1 was cleared: nothing is selected";
    EXPECT_EQ(Shown(), "0.5") << "the shortest form: 2.5 - 2";
    // Switching the countdown off hides its root but does not reset the text.
    branch->SetCountdown(false, 0, 0);
    EXPECT_FALSE(branch->countdownRoot->ActiveSelf());
    EXPECT_EQ(Shown(), "0.5") << "left as it was";
}

// Bad arguments are logged and change nothing. The slot is checked on both sides of its range, and
// a time that is not a finite number is refused even with a valid slot.
TEST_F(BranchTest, SlotsOutsideTheRangeAreRefused) {
    struct Case {
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {[&] { branch->SetMsg(4, "x", [] {}); }, "BranchSelection.SetMsg: no choice 4 (slots 0 to 3, 4 buttons); nothing changes"},
        {[&] { branch->SetMsg(-1, "x", [] {}); }, "BranchSelection.SetMsg: no choice -1 (slots 0 to 3, 4 buttons); nothing changes"},
        {[&] { branch->Hide(7); }, "BranchSelection.Hide: no choice 7 (slots 0 to 3, 4 buttons); nothing changes"},
        {[&] { branch->SetCountdown(true, 3, 5); }, "BranchSelection.SetCountdown: no choice 5 (slots 0 to 3, 4 buttons); nothing changes"},
        {[&] { branch->SetCountdown(true, NAN, 0); }, "BranchSelection.SetCountdown: the time must be a finite number; nothing changes"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the expected line can only come from the call under test.
        log.Clear();
        c.call();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
    }
    // Both refused SetCountdown calls must have left the timer at 0 and the root hidden, so no
    // countdown was half started.
    EXPECT_FLOAT_EQ(branch->waitTimeMark, 0);
    EXPECT_FALSE(branch->countdownRoot->ActiveSelf());
    // A valid slot as the counterpart: button 1 has been active since SetUp, so Hide is what
    // switches it off.
    branch->Hide(1);
    EXPECT_FALSE(branch->btns[1]->GetSceneObject()->ActiveSelf());
}

}  // namespace
