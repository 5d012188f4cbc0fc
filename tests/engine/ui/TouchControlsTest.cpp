// The mouse (hover and wheel), scroll bars, input fields and the looping list, driven through
// the real event routing over laid-out canvases with injected input and stepped frames.
#include <gtest/gtest.h>

#include <functional>

#include "engine/device/Input.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/text/TextTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::MakeImage;
using uitest::Place;

namespace {

// Base fixture for the tests below, adding a mouse, a wheel and a control maker to the touch
// helpers. MouseTo and Wheel inject one input and then step a frame, so a test can check the
// effect as soon as they return.
class TouchControlsTest : public uitest::TouchTest {
protected:
    // Builds a control as a white image filling `r` and puts T on that same object, so the image
    // is the surface a pointer hits. Without a parent the control goes directly under the canvas.
    template <class T>
    T* Control(const char* name, Rect r, SceneObject* parent = nullptr) {
        auto* image = MakeImage(parent ? parent : canvas->GetSceneObject(), r, Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName(name);
        return image->GetSceneObject()->template AddComponent<T>();
    }
    void Tap(Vector2 p, int id = 1) {
        Down(p, id);
        Up(p, id);
    }
    void MouseTo(Vector2 p) {
        Input::InjectMouseMove(p);
        Step();
    }
    void Wheel(Vector2 steps) {
        Input::InjectScroll(steps);
        Step();
    }
};

// A scroll view: the viewport (100, 100)-(300, 300) on screen, content 200 wide and `height`
// tall (or `width` wide), its top-left corner at the viewport's.
struct ScrollView {
    ScrollRect* scroll;
    RectTransform* content;
};
ScrollView MakeScrollView(Canvas* canvas, float width, float height) {
    auto* view = MakeImage(canvas->GetSceneObject(), {100, 100, 200, 200}, Color{});
    view->GetSceneObject()->SetName("view");
    auto* scroll = view->GetSceneObject()->AddComponent<ScrollRect>();
    auto* content = SceneObject::Create("content", view->GetSceneObject());
    // The content is placed by its bottom-left corner, so y = 200 - height puts its top edge level
    // with the viewport's. A height of 800 gives y = -600, and -600 + 800 = 200.
    scroll->content = Place(content, {0, 200 - height, width, height});
    // Without inertia the content stops where the input leaves it, which lets the tests compare
    // exact positions.
    scroll->inertia = false;
    return {scroll, scroll->content.Get()};
}

}  // namespace

TEST_F(TouchControlsTest, TheWheelScrollsTheViewUnderTheMouse) {
    struct Case {
        const char* what;
        bool horizontal, vertical;
        MovementType type;
        // The expected move is steps times 20 units times three turns: {0, -2} on a sideways-only
        // view gives 2 * 20 * 3 = 120 to the left. Wheel down moves the content up, so its y
        // grows.
        Vector2 steps;   // per turn, three turns
        Vector2 moved;   // content position change after the turns and a second
    };
    // Content 600 x 600 in a 200 x 200 view: 400 to scroll on each axis; 20 units per step.
    const Case cases[] = {
        {"down", false, true, MovementType::Clamped, {0, -1}, {0, 60}},
        {"up at the top stops there", false, true, MovementType::Clamped, {0, 1}, {0, 0}},
        {"up at the top springs back", false, true, MovementType::Elastic, {0, 1}, {0, 0}},
        {"sideways-only takes the vertical wheel", true, false, MovementType::Clamped, {0, -2}, {-120, 0}},
        {"both axes", true, true, MovementType::Clamped, {1, -1}, {-60, 60}},
    };
    for (const auto& c : cases) {
        // Every case builds its own scene between SetUp and TearDown, so no scroll position or
        // hover carries over to the next one.
        SetUp();
        auto v = MakeScrollView(canvas, 600, 600);
        v.scroll->horizontal = c.horizontal;
        v.scroll->vertical = c.vertical;
        v.scroll->movementType = c.type;
        // A second target well clear of the view, for the check that a wheel turn goes to what is
        // under the mouse.
        Touchable("elsewhere", {500, 100, 100, 100});
        Step();
        Vector2 start = v.content->GetAnchoredPosition();
        MouseTo({200, 200});
        for (int i = 0; i < 3; ++i) Wheel(c.steps);
        // Sixty frames leave the elastic case time to spring back to the top; the clamped cases
        // must simply stay where they are.
        Step(60);
        Vector2 moved = v.content->GetAnchoredPosition() - start;
        EXPECT_NEAR(moved.x, c.moved.x, 0.01) << c.what;
        EXPECT_NEAR(moved.y, c.moved.y, 0.01) << c.what;
        // The wheel over something else leaves the view alone.
        Vector2 before = v.content->GetAnchoredPosition();
        MouseTo({550, 150});
        Wheel(c.steps);
        EXPECT_EQ(v.content->GetAnchoredPosition(), before) << c.what;
        TearDown();
    }
    // The last case has torn its scene down, so the fixture is set up once more for the TearDown
    // that gtest runs after the test body.
    SetUp();
}

TEST_F(TouchControlsTest, TheMouseHoversWithoutAButtonAndFingersDoNot) {
    auto* button = Control<Button>("button", {100, 100, 100, 100});
    auto* tapper = Touchable("tapper", {400, 100, 100, 100});
    Step();
    // The stages run in order on one scene, each starting from the state the one before left
    // behind. Reordering them changes the expected states: Selected, for example, lasts until the
    // tap elsewhere.
    struct Stage {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        const char* events;  // what the tapper heard
    };
    const Stage stages[] = {
        {"a finger over the button", [&] { Down({150, 150}); }, SelectionState::Pressed, ""},
        {"the finger lifted: nothing hovers", [&] { Up({150, 150}); }, SelectionState::Selected, ""},
        {"a tap elsewhere deselects", [&] { Tap({700, 700}); }, SelectionState::Normal, ""},
        {"the mouse comes over it", [&] { MouseTo({150, 150}); }, SelectionState::Highlighted, ""},
        {"and leaves", [&] { MouseTo({300, 300}); }, SelectionState::Normal, ""},
        {"over the tapper", [&] { MouseTo({450, 150}); }, SelectionState::Normal, "tapper:enter"},
        {"clicked there: no exit and enter around the press",
         [&] {
             // The press uses the mouse's own pointer id at the place where it already hovers. The
             // tapper therefore counts as entered, and hears down, up and click without a second
             // enter.
             Input::InjectPointer(Input::MOUSE_POINTER, TouchPhase::Began, {450, 150});
             Step();
             Input::InjectPointer(Input::MOUSE_POINTER, TouchPhase::Ended, {450, 150});
             Step();
         },
         SelectionState::Normal, "tapper:down tapper:up tapper:click"},
        {"the mouse stays over it after the release", [&] { Step(); }, SelectionState::Normal, ""},
        {"and moves off", [&] { MouseTo({300, 300}); }, SelectionState::Normal, "tapper:exit"},
    };
    for (const auto& s : stages) {
        s.act();
        EXPECT_EQ(button->CurrentState(), s.state) << s.what;
        // Taking the log also empties it, so each stage is compared with the events since the
        // previous stage and not with the whole history.
        EXPECT_EQ(log.Take(), s.events) << s.what;
    }
    (void)tapper;
}

namespace {

// A vertical bar at (320, 100)-(340, 300): sliding area of the same size, the handle inside it.
Scrollbar* MakeVerticalBar(SceneObject* canvas) {
    auto* bar = MakeImage(canvas, {320, 100, 20, 200}, Color{})->GetSceneObject()->AddComponent<Scrollbar>();
    auto* area = SceneObject::Create("sliding area", bar->GetSceneObject());
    Place(area, {0, 0, 20, 200});
    auto* handle = MakeImage(area, {0, 0, 0, 0}, Color{});
    auto* rt = handle->GetRectTransform();
    // The handle has no size of its own: with a zero size delta its rectangle is exactly the span
    // between its anchors. The bar moves and resizes it by writing the y anchors, for example 0.75
    // to 1 for a size of 0.25 at value 1.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    // Bottom to top makes value 1 the upper end, which agrees with the view's normalized position,
    // where y = 1 is the top of the content.
    bar->SetDirection(ScrollbarDirection::BottomToTop);
    bar->SetHandleRect(rt);
    return bar;
}

}  // namespace

TEST_F(TouchControlsTest, AScrollbarShowsItsViewAndDraggingItScrolls) {
    // 200 of 800 units are visible, so the bar's size is 0.25, and 600 units remain to scroll. The
    // content's y runs from -600 at the top to 0 at the bottom.
    auto v = MakeScrollView(canvas, 200, 800);
    v.scroll->horizontal = false;
    auto* bar = MakeVerticalBar(canvas->GetSceneObject());
    v.scroll->verticalScrollbar = bar;
    std::vector<float> changes;
    // Collects what the bar reports, so the test can tell a drag, which raises the event, from the
    // view updating the bar, which must stay silent.
    bar->onValueChanged->AddListener([&](float x) { changes.push_back(x); });
    Step();
    // A quarter of the content in view, at the top.
    EXPECT_FLOAT_EQ(bar->GetSize(), 0.25f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
    auto* handle = bar->GetHandleRect();
    EXPECT_FLOAT_EQ(handle->GetAnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(handle->GetAnchorMax().y, 1);
    EXPECT_TRUE(changes.empty()) << "the view sets its bar without the bar's event";

    // Take the handle 10 below its top (y 290) and drag it down 75: half the free 150.
    Down({330, 290});
    Move({330, 250});
    Move({330, 215});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    // The bar has its new value right after the move, while the view is checked one frame later.
    // Halfway through the 600 units the content's y is -600 + 300 = -300.
    Step();
    EXPECT_NEAR(v.scroll->GetNormalizedPosition().y, 0.5f, 1e-4);
    EXPECT_NEAR(v.content->GetAnchoredPosition().y, -300, 0.01);
    Up({330, 215});
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 0.5f);

    // A touch beside the handle pages towards it; steps snap the value.
    Tap({330, 105});
    // At value 0.5 the handle spans y 175 to 225, so a tap at 105 lies below it. The value drops
    // by one page, which is the bar's size: 0.5 - 0.25 = 0.25.
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    // Three steps allow the values 0, 0.5 and 1. The current 0.25 lies midway and snaps up to 0.5
    // at once, while the 0.2 set next is nearer to 0.
    bar->SetNumberOfSteps(3);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    bar->SetValue(0.2f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0);
    // Scrolling the content moves the bar.
    Step();
    v.scroll->SetNormalizedPosition({0, 1});
    Step();
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
}

namespace {

// The parts of one input field that the tests inspect: the control, the text it shows and the
// graphic displayed while it is empty.
struct Field {
    InputField* field;
    Text* label;
    Graphic* placeholder;
};

class InputFieldTest : public TouchControlsTest {
protected:
    // Builds a field with its label and hint as children covering the same area. Neither child is
    // a raycast target, so a tap at (150, 120) reaches the field's own image. A bare image will do
    // as the placeholder, because the tests check just whether it is enabled.
    Field MakeField() {
        auto* field = Control<InputField>("field", {100, 100, 300, 50});
        auto* labelObject = SceneObject::Create("text", field->GetSceneObject());
        Place(labelObject, {0, 0, 300, 50});
        auto* label = labelObject->AddComponent<Text>();
        label->SetRaycastTarget(false);
        auto* hint = MakeImage(field->GetSceneObject(), {0, 0, 300, 50}, Color{});
        hint->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        return {field, label, hint};
    }
    // Delivers the whole string within one frame. Splitting a text over several calls therefore
    // changes what is tested, since the field reports one change per frame's text.
    void Type(const std::string& text) {
        Input::InjectText(text);
        Step();
    }
    void Key(KeyCode key, bool shift = false) {
        Input::InjectKey(key, shift);
        Step();
    }
};

}  // namespace

TEST_F(InputFieldTest, TypedTextIsKeptWithinTheLimitAndTheContentType) {
    struct Case {
        const char* what;
        InputContentType type;
        int limit;
        std::vector<std::string> typed;  // one frame each
        const char* text;
        const char* shown;
    };
    // Limits count 16-bit units, and an emoji takes two. With limit 5, "ab" and one emoji use 4,
    // the second emoji would make 6 and is dropped whole, and "c" still fits. Masking counts
    // characters instead: the password holds four units but shows three stars.
    const Case cases[] = {
        {"standard", InputContentType::Standard, 0, {"ab", "名字"}, "ab名字", "ab名字"},
        {"limit in 16-bit units", InputContentType::Standard, 5, {"ab", "😀", "😀", "c"}, "ab😀c", "ab😀c"},
        {"a pair never splits at the limit", InputContentType::Standard, 3, {"ab😀"}, "ab", "ab"},
        {"integer", InputContentType::Integer, 0, {"-1", "2a.", "-3"}, "-123", "-123"},
        {"decimal", InputContentType::Decimal, 0, {"1.5", ".2", "x"}, "1.52", "1.52"},
        {"alphanumeric", InputContentType::Alphanumeric, 0, {"a b_9", "名"}, "ab9", "ab9"},
        {"name", InputContentType::Name, 0, {" ann  lee", "7"}, "Ann Lee", "Ann Lee"},
        {"email", InputContentType::Email, 0, {"a..b@c@d", ".e"}, "a.b@cd.e", "a.b@cd.e"},
        {"email keeps one at sign", InputContentType::Email, 0, {"ann@x", "@y"}, "ann@xy", "ann@xy"},
        {"password", InputContentType::Password, 0, {"pä😀"}, "pä😀", "***"},
        {"pin", InputContentType::Pin, 4, {"12a345"}, "1234", "****"},
        {"single line: return ends the editing", InputContentType::Standard, 0, {"a\nb"}, "a", "a"},
    };
    for (const auto& c : cases) {
        SetUp();
        auto f = MakeField();
        f.field->SetContentType(c.type);
        f.field->SetCharacterLimit(c.limit);
        // Both events are recorded: the last change must equal the final text, and the editing
        // must end exactly once, whether a return or the tap elsewhere ended it.
        std::vector<std::string> changes, ends;
        f.field->onValueChanged->AddListener([&](std::string t) { changes.push_back(t); });
        f.field->onEndEdit->AddListener([&](std::string t) { ends.push_back(t); });
        Step();
        EXPECT_TRUE(f.placeholder->IsEnabled()) << c.what;
        Tap({150, 120});
        ASSERT_TRUE(f.field->IsFocused()) << c.what;
        EXPECT_TRUE(Input::KeyboardOpen()) << c.what;
        // Each string arrives in its own frame, so the filters must judge it against the text
        // already there. In the integer case the "-" of "-3" is refused because "-12" is in place,
        // and the 3 is kept.
        for (const auto& t : c.typed) Type(t);
        EXPECT_EQ(f.field->GetText(), c.text) << c.what;
        EXPECT_EQ(f.label->GetText(), c.shown) << c.what;
        EXPECT_FALSE(f.placeholder->IsEnabled()) << c.what;
        ASSERT_FALSE(changes.empty()) << c.what;
        EXPECT_EQ(changes.back(), c.text) << c.what;
        // A tap elsewhere ends the editing (a return already did in the last case).
        Tap({700, 700});
        EXPECT_FALSE(f.field->IsFocused()) << c.what;
        EXPECT_FALSE(Input::KeyboardOpen()) << c.what;
        // In the return case the editing is already over before the tap at (700, 700), so that tap
        // must not add a second entry.
        EXPECT_EQ(ends, std::vector<std::string>{c.text}) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(InputFieldTest, ALongTextIsCheckedInLinearTime) {
    // A million characters from a peer: each character's check once scanned the whole text.
    auto* field = SceneObject::Create("bare")->AddComponent<InputField>();
    // This field has no label and no focus, so the text set by code has to go through the same
    // content check as typed text.
    field->SetContentType(InputContentType::Decimal);
    // The second point and the trailing minus must be dropped, which leaves 1 + 500000 + 1 +
    // 499999 = 1000001 characters. The minus is at index 0 and the ones end at index 500000, so
    // the three characters from there are "1.2".
    std::string text = "-" + std::string(500000, '1') + ".." + std::string(499999, '2') + "-";
    field->SetText(text);
    EXPECT_EQ(field->GetText().size(), 1000001u) << "one sign, one point, every digit";
    EXPECT_EQ(field->GetText().substr(0, 3), "-11");
    EXPECT_EQ(field->GetText().substr(500000, 3), "1.2");
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretSelectAndDelete) {
    struct Case {
        const char* what;
        std::vector<std::pair<KeyCode, bool>> keys;  // after typing "ab😀cd" (caret at the end)
        const char* typed;                           // then typed
        const char* text;
        int caret;
    };
    using K = KeyCode;
    // Carets are counted in 16-bit units: "ab😀cd" is 6 long with the emoji at 2 and 3. Three steps
    // left go 6, 5, 4, 2, passing the pair in one step, and the typed "x" then leaves the caret at
    // 3.
    const Case cases[] = {
        {"backspace", {{K::Backspace, false}}, "", "ab😀c", 5},
        {"left over a pair", {{K::LeftArrow, false}, {K::LeftArrow, false}, {K::LeftArrow, false}}, "x", "abx😀cd", 3},
        {"delete a pair", {{K::Home, false}, {K::RightArrow, false}, {K::RightArrow, false}, {K::Delete, false}}, "",
         "abcd", 2},
        {"shift selects, typing replaces", {{K::LeftArrow, true}, {K::LeftArrow, true}}, "Z", "ab😀Z", 5},
        {"select to the start and delete", {{K::LeftArrow, false}, {K::Home, true}, {K::Backspace, false}}, "", "d", 0},
        {"a selection collapses to its start", {{K::Home, true}, {K::LeftArrow, false}}, "_", "_ab😀cd", 1},
        {"escape restores the text editing began with", {{K::Backspace, false}, {K::Escape, false}}, "", "", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        auto f = MakeField();
        Step();
        Tap({150, 120});
        Type("ab😀cd");
        for (auto [key, shift] : c.keys) Key(key, shift);
        if (*c.typed) Type(c.typed);
        EXPECT_EQ(f.field->GetText(), c.text) << c.what;
        EXPECT_EQ(f.field->GetCaretPosition(), c.caret) << c.what;
        TearDown();
    }
    SetUp();
    // Positions set by code land on character boundaries within the text.
    auto f = MakeField();
    Step();
    Tap({150, 120});
    Type("ab😀cd");
    // Position 3 falls inside the emoji and is moved forward to 4, the next character boundary.
    f.field->SetCaretPosition(3);
    EXPECT_EQ(f.field->GetCaretPosition(), 4) << "not between the halves of a pair";
    // 99 is past the end and is cut to the length, 6. With the caret at 4 this selects "cd", which
    // the "x" typed next replaces.
    f.field->SetSelectionAnchorPosition(99);
    EXPECT_EQ(f.field->GetSelectionAnchorPosition(), 6);
    Type("x");
    EXPECT_EQ(f.field->GetText(), "ab😀x");
}

TEST_F(InputFieldTest, AListenerMayDestroyTheFieldWhileItEdits) {
    // Covers four combinations: destroying the field from the end event or the change event, each
    // time at once or through Destroy. The field must survive its own listener removing it in the
    // middle of handling input.
    for (bool onEnd : {false, true}) {
        for (bool immediate : {false, true}) {
            SetUp();
            auto f = MakeField();
            // The handle, unlike a raw pointer, can still be asked after the destruction whether
            // the object exists.
            Handle<SceneObject> object(f.field->GetSceneObject());
            std::vector<std::string> heard;
            auto destroy = [&, immediate](std::string t) {
                heard.push_back(t);
                if (immediate) DestroyImmediate(object.Get());
                else Destroy(object.Get());
            };
            if (onEnd) f.field->onEndEdit->AddListener(destroy);
            else f.field->onValueChanged->AddListener(destroy);
            Step();
            Tap({150, 120});
            // The text and the Escape key are injected with no step between them, so input is
            // still waiting when the listener destroys the field. None of it may raise a further
            // event: "ab" is heard once.
            Input::InjectText("ab\ncd");
            Input::InjectKey(KeyCode::Escape);
            // Two frames run before the handle is checked, by which time both ways of destroying
            // must have taken effect.
            Step(2);
            EXPECT_FALSE(object) << onEnd << immediate;
            EXPECT_EQ(heard, std::vector<std::string>{"ab"}) << onEnd << immediate;
            TearDown();
        }
    }
    SetUp();
}

TEST_F(InputFieldTest, WhileFocusedTheCaretAndSelectionAreDrawnOverTheText) {
    std::string error;
    Font* font = Font::LoadFromFile(texttest::kCjkFont, 0, &error);
    ASSERT_NE(font, nullptr) << error;
    auto f = MakeField();
    // The caret's place comes from the laid-out text, so the label needs a real font and size for
    // the positions to differ between characters.
    f.label->SetFont(font);
    f.label->SetFontSize(20);
    Step();
    EXPECT_EQ(f.field->GetCaretObject(), nullptr) << "nothing drawn before the first focus";
    Tap({150, 120});
    Type("abc");
    // The marks follow the text's layout of the frame before.
    auto caretX = [&] {
        Step();
        SceneObject* caret = f.field->GetCaretObject();
        EXPECT_TRUE(caret && caret->ActiveSelf());
        auto* rt = caret ? caret->GetComponent<RectTransform>() : nullptr;
        // Gives the middle of the caret rather than its left edge. The -1 for a missing caret
        // cannot pass as a position, since the start of the text must be at 0 or more.
        return rt ? rt->GetAnchoredPosition().x + rt->GetSizeDelta().x / 2 : -1.0f;
    };
    float atEnd = caretX();
    Key(KeyCode::LeftArrow);
    float beforeC = caretX();
    Key(KeyCode::Home);
    float atStart = caretX();
    EXPECT_GT(atEnd, beforeC);
    EXPECT_GT(beforeC, atStart);
    EXPECT_GE(atStart, 0);
    EXPECT_LT(atStart, 5) << "the text starts at the label's left edge";
    EXPECT_EQ(f.field->GetCaretObject()->GetComponent<Image>()->GetColor(), f.label->GetColor());
    SceneObject* selection = f.field->GetSelectionObject();
    // The selection object may not exist until something is selected, so both a null and an
    // inactive one are accepted here.
    EXPECT_TRUE(!selection || !selection->ActiveSelf()) << "no selection yet";

    // Shift+End from the start selects all of "abc", so the band has to reach from the caret
    // position measured at the start to the one measured at the end, within one unit.
    Key(KeyCode::End, true);
    Step();
    // Fetched again, because the earlier pointer may have been null before there was a selection.
    selection = f.field->GetSelectionObject();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->ActiveSelf());
    auto* band = selection->GetComponent<RectTransform>();
    EXPECT_NEAR(band->GetAnchoredPosition().x, atStart, 1);
    EXPECT_NEAR(band->GetAnchoredPosition().x + band->GetSizeDelta().x, atEnd, 1);
    EXPECT_EQ(selection->GetComponent<Image>()->GetColor(), f.field->selectionColor);

    Tap({700, 700});
    EXPECT_FALSE(f.field->GetCaretObject()->ActiveSelf()) << "hidden when the editing ends";
    EXPECT_FALSE(selection->ActiveSelf());
}

TEST_F(InputFieldTest, AnInputMethodsCompositionShowsAtTheCaretUntilCommitted) {
    auto f = MakeField();
    f.field->SetContentType(InputContentType::Standard);
    std::vector<std::string> changes;
    f.field->onValueChanged->AddListener([&](std::string t) { changes.push_back(t); });
    std::vector<std::string> checked;
    // The hook gets the current text, the insertion position and the added character, and what it
    // returns is inserted instead. An empty result drops the character, as for "X" here.
    f.field->onValidateInput = [&](const std::string& text, int at, const std::string& added) {
        checked.push_back(text + "|" + std::to_string(at) + "|" + added);
        return added == "X" ? std::string() : added;
    };
    Step();
    Tap({150, 120});
    Type("ab");
    // Puts the caret between "a" and "b", so the composition has to appear inside the text and not
    // merely at its end.
    Key(KeyCode::LeftArrow);
    Input::InjectComposition("に");
    Step();
    EXPECT_EQ(f.label->GetText(), "aにb");
    EXPECT_EQ(f.field->GetText(), "ab") << "composing is not typing";
    EXPECT_FALSE(f.placeholder->IsEnabled());
    Input::InjectComposition("にほ");
    Step();
    EXPECT_EQ(f.label->GetText(), "aにほb");
    // The committed text takes the composition's place, so the label shows no trace of it. Both
    // characters arrive in one frame and raise a single change, and the caret moves from 1 to 3.
    Type("日本");  // committed
    EXPECT_EQ(f.field->GetText(), "a日本b");
    EXPECT_EQ(f.label->GetText(), "a日本b");
    EXPECT_EQ(f.field->GetCaretPosition(), 3);
    Type("X");
    EXPECT_EQ(f.field->GetText(), "a日本b") << "the hook dropped it";
    // The composition frames and the dropped "X" add nothing here, because neither changed the
    // field's text.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a日本b"})) << "one change per frame's text";
    EXPECT_EQ(checked.back(), "a日本b|3|X");
    // A composition dropped without a commit leaves the text as it was.
    Input::InjectComposition("か");
    Step();
    Input::InjectComposition("");
    Step();
    EXPECT_EQ(f.label->GetText(), "a日本b");
}

namespace {

// A list of `count` rows 40 tall under a 200-tall viewport: five fit.
struct List {
    // What a list test watches: the view, the list itself and a count of how often cells were
    // filled.
    ScrollRect* scroll;
    LoopScrollList* list;
    std::map<std::string, int> filled;  // cell name -> index it was last filled with
    int fills = 0;
};

// Fills in `l` by reference because the fill callback keeps a reference to it, so `l` must outlive
// the list. The tests tear the scene down before their List goes out of scope.
void MakeList(Canvas* canvas, List& l, int count, LoopScrollDirection direction) {
    auto v = MakeScrollView(canvas, 200, 200);
    l.scroll = v.scroll;
    l.scroll->horizontal = direction == LoopScrollDirection::Horizontal;
    l.scroll->vertical = direction == LoopScrollDirection::Vertical;
    l.scroll->movementType = MovementType::Clamped;
    auto* cell = MakeImage(v.content->GetSceneObject(), {0, 0, 40, 40}, Color{1, 1, 1, 1});
    cell->GetSceneObject()->SetName("cell");
    l.list = v.scroll->GetSceneObject()->AddComponent<LoopScrollList>();
    l.list->direction = direction;
    l.list->cellTemplate = cell->GetRectTransform();
    l.list->onFillCell = [&l](SceneObject* o, int index) {
        ++l.fills;
        // Naming the cell after its row lets a test see whether a reused cell was filled again for
        // the row it now shows.
        o->SetName("row " + std::to_string(index));
        l.filled[o->GetName()] = index;
    };
    // The count is set last, once the direction, the template and the callback are in place for
    // the list to fill its cells with.
    l.list->SetTotalCount(count);
}

}  // namespace

TEST_F(TouchControlsTest, ALoopingListKeepsOnlyTheCellsInViewPlusOne) {
    for (auto direction : {LoopScrollDirection::Vertical, LoopScrollDirection::Horizontal}) {
        SetUp();
        bool vertical = direction == LoopScrollDirection::Vertical;
        List l;
        MakeList(canvas, l, 100, direction);
        Step();
        EXPECT_EQ(l.list->ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
        // Drag through the whole list in steps of 30 (not a whole row), a finger at a time.
        int most = 0;
        Vector2 from{200, 200}, step = vertical ? Vector2{0, 30} : Vector2{-30, 0};
        Vector2 back = vertical ? Vector2{200, 120} : Vector2{280, 200};
        // There are 100 * 40 - 200 = 3800 units to scroll. Even if just the second move of each
        // pass counted, 45 units, 140 passes would cover 6300 and reach the end.
        for (int pass = 0; pass < 140; ++pass) {
            Down(back);
            Move(back + step * 0.5f);
            Move(back + step * 2);
            Up(back + step * 2);
            most = std::max(most, l.list->CellCount());
            auto shown = l.list->ShownIndices();
            ASSERT_FALSE(shown.empty());
            // After every drag the shown rows must be consecutive and each cell must carry the
            // name of its own row. This catches a cell that was reused without being refilled.
            for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] + 1);
            for (int index : shown) ASSERT_EQ(l.list->GetCell(index)->GetName(), "row " + std::to_string(index));
        }
        (void)from;
        // Scrolled by 20, the viewport shows half of row 0, all of rows 1 to 4 and half of row 5,
        // which makes six cells.
        EXPECT_EQ(most, 6) << "five fit, one more while a row is cut at both edges";
        EXPECT_EQ(l.list->ShownIndices().back(), 99) << "scrolled to the end";
        // The template is never shown; jumping refills only what comes into view.
        EXPECT_FALSE(l.list->cellTemplate->GetSceneObject()->ActiveSelf());
        l.list->ScrollToCell(50);
        EXPECT_EQ(l.list->ShownIndices(), (std::vector<int>{50, 51, 52, 53, 54}));
        int before = l.fills;
        l.list->RefreshCells();
        // A refresh fills the five cells in view again and none besides.
        EXPECT_EQ(l.fills - before, 5);
        // Row 50 no longer exists after this, so the list has to go back to the start and show the
        // three rows left.
        l.list->SetTotalCount(3);
        EXPECT_EQ(l.list->ShownIndices(), (std::vector<int>{0, 1, 2}));
        EXPECT_LE(l.list->CellCount(), 6);
        // Hostile sizes: a cell of 1e-5 (then 1e-30, past any int) over two billion rows shows
        // at most MAX_SHOWN_CELLS.
        for (float size : {1e-5f, 1e-30f}) {
            // A 200 unit viewport would fit 20 million cells of 1e-5, and about 2e32 of 1e-30,
            // which no int can hold. The shown count has to be capped before it is used as an
            // integer.
            l.list->cellSize = size;
            l.list->SetTotalCount(2'000'000'000);
            Step();
            EXPECT_LE(l.list->CellCount(), LoopScrollList::MAX_SHOWN_CELLS) << size;
            EXPECT_GE(l.list->CellCount(), 1) << size;
        }
        TearDown();
    }
    SetUp();
}

namespace {

class TouchControlsBindingTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        // The script below makes the canvas and the controls but no event system, so the fixture
        // supplies the one that routes the injected touch to the field.
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
};

}  // namespace

TEST_F(TouchControlsBindingTest, ScriptsFillAListAndReadAnInputField) {
    // `list`, `names`, `field` and `ended` are globals on purpose: the later Run and Eval calls
    // are separate chunks and could not see locals. With anchors and pivot at zero, `rect` places
    // an object by its bottom-left corner.
    Run(R"(
        local canvas = engine.SceneObject("Canvas"):AddComponent("engine.Canvas")
        local function rect(o, x, y, w, h)
            local r = o:AddComponent("RectTransform")
            r.anchorMin = engine.Vector2(0, 0)
            r.anchorMax = engine.Vector2(0, 0)
            r.pivot = engine.Vector2(0, 0)
            r.sizeDelta = engine.Vector2(w, h)
            r.anchoredPosition = engine.Vector2(x, y)
            return r
        end
        local view = engine.SceneObject("view", canvas.sceneObject)
        rect(view, 0, 0, 200, 100)
        view:AddComponent("Image")
        local scroll = view:AddComponent("engine.ScrollRect")
        scroll.content = rect(engine.SceneObject("content", view), 0, 0, 200, 100)
        local cell = engine.SceneObject("cell", scroll.content.sceneObject)
        list = view:AddComponent("engine.LoopScrollList")
        list.cellTemplate = rect(cell, 0, 0, 200, 25)
        names = {}
        list.onFillCell = function(o, i) o.name = "item " .. i; names[#names + 1] = o.name end
        list.totalCount = 40

        local fieldObject = engine.SceneObject("field", canvas.sceneObject)
        rect(fieldObject, 300, 0, 200, 40)
        fieldObject:AddComponent("Image")
        field = fieldObject:AddComponent("engine.InputField")
        field.contentType = engine.InputField.ContentType.Integer
        field.characterLimit = 3
        field.onValidateInput = function(text, at, c) if c == "9" then return "" end return c end
        ended = nil
        field.onEndEdit:AddListener(function(t) ended = t end)
    )");
    Step();
    // The view is 100 tall and a row 25, so four of the 40 rows are filled.
    EXPECT_EQ(Eval<std::string>("table.concat(names, ',')"), "item 0,item 1,item 2,item 3");
    Input::InjectPointer(1, TouchPhase::Began, {350, 20});
    Step();
    Input::InjectPointer(1, TouchPhase::Ended, {350, 20});
    Step();
    EXPECT_TRUE(Eval<bool>("field.isFocused"));
    // "x" is not part of an integer, the script's hook drops "9", and after 1, 2 and 3 the limit
    // of 3 refuses "4". The return sent next ends the editing with "123".
    Input::InjectText("1x9234");
    Step();
    Input::InjectText("\n");
    Step();
    EXPECT_EQ(Eval<std::string>("ended"), "123");
    // `names` is emptied after the jump, so it holds what RefreshCells fills and not what
    // ScrollToCell did.
    Run("list:ScrollToCell(30) names = {} list:RefreshCells()");
    EXPECT_EQ(Eval<std::string>("table.concat(names, ',')"), "item 30,item 31,item 32,item 33");
}
