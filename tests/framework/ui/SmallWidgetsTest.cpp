// The UI kit's small widgets: tinting, canvas layers, state lists, localised paths, the list
// cell recycler, the paged swiper, the jump to a list's end and the covering rectangle, with
// injected touches and stepped frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Startup.h"
#include "framework/boot/GameUtility.h"
#include "engine/ui/CarouselView.h"
#include "framework/ui/AutoSetRectSize.h"
#include "framework/ui/ButtonEnhanceItem.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/I18nManager.h"
#include "framework/ui/LoopScrollPrefabSource.h"
#include "framework/ui/ScrollRectVEx.h"
#include "framework/ui/ScrollerEx.h"
#include "framework/ui/TextChange.h"
#include "framework/ui/UIHelper.h"

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using namespace Marrowby;

namespace {

// Touch fixture with the framework initialised. The tests build their widgets under the inherited
// canvas, inject touches and call Step to let frames run before reading results.
class SmallWidgetsTest : public uitest::TouchTest {
protected:
    // The base fixture is set up before the framework. The rectangle test also calls this
    // directly, once for each of its cases.
    void SetUp() override {
        TouchTest::SetUp();
        InitializeFramework();
    }
    // Drags horizontally in two equal moves and lifts at the end point: from x 1050 with dx -800
    // the touch passes 650 and ends at 250. No frame is stepped here, so callers must step before
    // they read the result.
    void Swipe(Vector2 from, float dx) {
        Down(from);
        Move({from.x + dx / 2, from.y});
        Move({from.x + dx, from.y});
        Up({from.x + dx, from.y});
    }
    testsupport::LogCapture logs;
};

TEST_F(SmallWidgetsTest, UIHelperTintsByBytesAndGreysWithItsMaterial) {
    auto* helper = SceneObject::Create("UIHelper")->AddComponent<UIHelper>();
    Step();
    ASSERT_EQ(UIHelper::Instance(), helper);
    // Starts fully transparent, so the alpha of 1 checked below can only come from SetImageColor.
    auto* image = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 10, 10}, Color{0, 0, 0, 0});
    helper->SetImageColor(image, 255, 128, 0);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1);
    // Byte channels are divided by 255: 128 / 255 = 0.50196.
    EXPECT_NEAR(image->GetColor().g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(image->GetColor().b, 0);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1);
    engine::Material* grey = engine::Material::Create("grey");
    helper->grayMat = grey;
    helper->SetImageGray(image);
    EXPECT_EQ(image->GetMaterial(), grey);
    helper->SetImageColor(nullptr, 1, 2, 3);  // nothing to tint
}

TEST_F(SmallWidgetsTest, AddCanvasGivesATouchableLayerAndCleanCanvasTakesItOff) {
    // A negative order means the layer keeps its parent's sorting, with sortingOrder left at 0; 7
    // switches overrideSorting on and is used as it is.
    for (int order : {-1, 7}) {
        auto* target = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 50, 50}, Color{1, 1, 1, 1})->GetSceneObject();
        // Created before AddCanvas, so the layer check below shows that the UI layer reaches the
        // children and not just the target.
        auto* child = SceneObject::Create("child", target);
        engine::Canvas* added = GameUtility::AddCanvas(target, order);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(target->GetComponent<engine::Canvas>(), added);
        EXPECT_NE(target->GetComponent<engine::GraphicRaycaster>(), nullptr);
        EXPECT_NE(target->GetComponent<EventTriggerListener>(), nullptr);
        EXPECT_EQ(added->overrideSorting, order >= 0);
        EXPECT_EQ(added->sortingOrder, order >= 0 ? order : 0);
        EXPECT_EQ(child->GetLayer(), engine::LayerMask::NameToLayer("UI"));
        GameUtility::CleanCanvas(target);
        // The components must be gone as soon as CleanCanvas returns; the frame is stepped only
        // after these checks.
        EXPECT_EQ(target->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_EQ(target->GetComponent<engine::GraphicRaycaster>(), nullptr);
        EXPECT_EQ(target->GetComponent<EventTriggerListener>(), nullptr);
        Step();
    }
    EXPECT_EQ(GameUtility::AddCanvas(nullptr, 1), nullptr);
}

TEST_F(SmallWidgetsTest, StateListsSwitchWhatTheyHoldAndIgnoreIndexesOutside) {
    auto* o = SceneObject::Create("label", canvas->GetSceneObject());
    auto* text = o->AddComponent<engine::Text>();
    auto* outline = o->AddComponent<OutlineEx>();
    auto* change = o->AddComponent<TextChange>();
    change->text = text;
    // Two colours but a single outline style: each list is held to its own length, so status 1
    // turns the text green and leaves the outline alone.
    change->colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
    OutlineExConfig wide;
    wide.outlineWidth = 3;
    change->outlineConfigs = {wide};
    change->ChangeStatus(1);
    EXPECT_EQ(text->GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(outline->config.outlineWidth, 0) << "no style 1";
    // Index 0 exists in both lists, so this one call changes colour and outline together.
    change->ChangeStatus(0);
    EXPECT_EQ(outline->config.outlineWidth, 3);
    // 2 is the first index past the end of the colours. The text must stay red from status 0.
    for (int bad : {-1, 2, 1000}) change->ChangeStatus(bad);
    EXPECT_EQ(text->GetColor(), (Color{1, 0, 0, 1}));

    auto* image = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 10, 10}, Color{1, 1, 1, 1});
    auto* imageChange = image->GetSceneObject()->AddComponent<ImageChange>();
    imageChange->image = image;
    imageChange->colors = {Color{0, 0, 1, 1}};
    imageChange->ShowImage(-3);
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 1}));
    imageChange->ShowImage(0);
    EXPECT_EQ(image->GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(SmallWidgetsTest, LocalisedPathsPutTheLanguageFolderFirst) {
    EXPECT_EQ(I18nManager::GetTexturePath("logo"), "Textures/Txt/multi_language/logo");
    // The language is static state shared by all tests, so it is put back at the end. The checks
    // are EXPECT, which lets the restoring line run even when one fails.
    I18nManager::curLanguage = "zh";
    EXPECT_EQ(I18nManager::GetTexturePath("a/b"), "Textures/Txt/zh/a/b");
    I18nManager::curLanguage = I18nManager::DEFAULT_LANGUAGE;
}

TEST_F(SmallWidgetsTest, APrefabSourceQueuesReturnedCellsAndTellsTheListTheirIndex) {
    auto* templ = SceneObject::Create("cell");
    auto* source = SceneObject::Create("source")->AddComponent<LoopScrollPrefabSource>();
    source->Template = templ;
    auto* list = SceneObject::Create("list")->AddComponent<engine::LoopScrollList>();
    std::vector<int> told;
    list->onReturnCell = [&](int i) { told.push_back(i); };

    SceneObject* a = source->GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, templ) << "a copy of the template";
    EXPECT_TRUE(a->ActiveSelf());
    // The list learns the item index from the cell's name, so "12" is reported as 12.
    a->SetName("12");
    source->ReturnObject(list, a);
    EXPECT_EQ(told, std::vector<int>{12});
    EXPECT_FALSE(a->ActiveSelf());
    ASSERT_NE(a->GetParent(), nullptr);
    EXPECT_EQ(a->GetParent()->GetName(), "LoopScrollPool");
    // The cell is already idle: the queue must not hold it twice, or two later GetObject calls
    // would hand out the same cell.
    source->ReturnObject(list, a);
    EXPECT_EQ(source->CachedCount(), 1u) << "a cell returned twice is queued once";
    EXPECT_EQ(told, (std::vector<int>{12, 12})) << "and told both times";
    EXPECT_EQ(source->GetObject(), a);
    EXPECT_TRUE(a->ActiveSelf());

    // Oldest first, destroyed ones skipped, badly named ones kept without a callback.
    SceneObject* b = source->GetObject();
    // The cache ran empty when a was taken, so b and c are both new copies. They go back as c,
    // then b, which makes c the older entry.
    SceneObject* c = source->GetObject();
    b->SetName("x1");
    source->ReturnObject(list, c);  // "cell" copies are named after the template...
    source->ReturnObject(list, b);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "LoopScrollPrefabSource.ReturnObject: the cell name is no item index: x1"));
    EXPECT_EQ(told, (std::vector<int>{12, 12})) << "...so neither is an index";
    // Destroys c while it is still queued at the front, so the next GetObject meets a dead entry
    // first and has to move on to b.
    engine::DestroyImmediate(c);
    EXPECT_EQ(source->GetObject(), b) << "the destroyed cell is skipped";
    // Without a list there is nobody to tell, yet the cell is still accepted. It is named "x1", so
    // the "cell(Clone)" read at the end cannot be this cell.
    source->ReturnObject(nullptr, b);
    source->Clear();
    EXPECT_EQ(source->CachedCount(), 0u);
    Step();
    EXPECT_EQ(source->GetObject()->GetName(), "cell(Clone)") << "a new copy once the cache is empty";
}

// A horizontal scroll view of `pages` page buttons, 1000 wide each, in a 1000-wide view.
engine::ScrollRect* MakePager(engine::Canvas* canvas, int pages) {
    auto* view = uitest::MakeImage(canvas->GetSceneObject(), {100, 100, 1000, 400}, Color{});
    auto* scroll = view->GetSceneObject()->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    // Without inertia the content does not glide on after the finger lifts, so the resting
    // position depends on the pager's own move.
    scroll->inertia = false;
    auto* content = SceneObject::Create("content", view->GetSceneObject());
    // Five pages make 5000 of content in a view of 1000, leaving 4000 to scroll; one page is then
    // 1000 / 4000 = 0.25 of the normalized range.
    scroll->content = uitest::Place(content, {0, 0, 1000.0f * pages, 400});
    for (int i = 0; i < pages; ++i) {
        auto* page = uitest::MakeImage(content, {1000.0f * i, 0, 1000, 400}, Color{1, 1, 1, 1});
        page->GetSceneObject()->AddComponent<engine::Button>();
    }
    return scroll;
}

TEST_F(SmallWidgetsTest, ASwiperTurnsOnePageForASwipePastTheThreshold) {
    engine::ScrollRect* scroll = MakePager(canvas, 5);
    auto* pager = scroll->GetSceneObject()->AddComponent<ScrollerEx>();
    Step();
    EXPECT_EQ(pager->totalItemNum, 5);
    // The step between pages is 1 / (pages - 1), here 1 / 4.
    EXPECT_FLOAT_EQ(pager->bilv, 0.25f);
    Swipe({1050, 300}, -800);
    // Twenty frames give the page move time to finish before the position is read.
    Step(20);
    EXPECT_EQ(pager->currentIndex, 1);
    EXPECT_NEAR(scroll->GetNormalizedPosition().x, 0.25f, 1e-4);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "左滑动"));
    // Just short of the distance needed: the content was dragged along, but the index and its
    // target position must stay at page 1.
    Swipe({1050, 300}, -700);
    Step(20);
    EXPECT_EQ(pager->currentIndex, 1) << "700 pixels are no page";
    EXPECT_FLOAT_EQ(pager->currentBilv, 0.25f);
    // Three more turns take the index from 1 to 4, the last of five pages.
    for (int i = 0; i < 3; ++i) {
        Swipe({1050, 300}, -800);
        Step(20);
    }
    EXPECT_EQ(pager->currentIndex, 4);
    // Earlier swipes logged too; clearing makes sure the message checked next belongs to the swipe
    // at the edge.
    logs.Clear();
    Swipe({1050, 300}, -800);
    Step(20);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "左滑动-------"));
    EXPECT_EQ(pager->currentIndex, 4) << "the last page stays";
    EXPECT_NEAR(scroll->GetNormalizedPosition().x, 1, 2e-3) << "(springing back from the drag past the edge)";
    // Swiping to the right goes back one page, from 4 to 3, which rests at 3 x 0.25 = 0.75.
    Swipe({250, 300}, 800);
    Step(20);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "右滑动"));
    EXPECT_EQ(pager->currentIndex, 3);
    EXPECT_NEAR(scroll->GetNormalizedPosition().x, 0.75f, 1e-4);
}

TEST_F(SmallWidgetsTest, ASwiperOfOnePageNeverTurns) {
    engine::ScrollRect* scroll = MakePager(canvas, 1);
    auto* pager = scroll->GetSceneObject()->AddComponent<ScrollerEx>();
    Step();
    // With one page the formula 1 / (pages - 1) would divide by zero, so the step has to stay 0.
    EXPECT_EQ(pager->bilv, 0) << "no 1/0 step";
    Swipe({1050, 300}, -900);
    Step(20);
    EXPECT_EQ(pager->currentIndex, 0);
    // The content is exactly as wide as the view, so there is no range to scroll; a position
    // computed by dividing by it would be infinite or NaN.
    EXPECT_TRUE(std::isfinite(scroll->GetNormalizedPosition().x));
}

TEST_F(SmallWidgetsTest, Scroll2EndShowsTheEndOfTheContentAfterItsDelay) {
    auto* view = uitest::MakeImage(canvas->GetSceneObject(), {100, 100, 300, 200}, Color{});
    auto* scroll = view->GetSceneObject()->AddComponent<ScrollRectVEx>();
    auto* content = SceneObject::Create("content", view->GetSceneObject());
    scroll->content = uitest::Place(content, {0, 0, 300, 900});
    // With anchors and pivot at the top left, the content's y equals the distance scrolled down,
    // which is what the check at the end reads.
    scroll->content->SetAnchorMin({0, 1});
    scroll->content->SetAnchorMax({0, 1});
    scroll->content->SetPivot({0, 1});
    Step();
    scroll->Scroll2End(0.5f);
    // The flag is up from the call until the jump has been made; the following Step makes the jump
    // and lowers it.
    EXPECT_TRUE(scroll->action);
    Step();
    EXPECT_FALSE(scroll->action);
    // 900 of content less 200 of view leaves 700, which brings the last 200 into sight.
    EXPECT_FLOAT_EQ(content->localPosition.y, 700);
    EXPECT_FLOAT_EQ(content->localPosition.x, 0);
}

TEST_F(SmallWidgetsTest, ARectangleCoversItsContainerKeepingItsAspect) {
    struct Case {
        Rect rect;
        Vector2 container;
        Vector2 size;  // expected
    };
    // The larger of the two ratios decides, so no side falls short of the container. For 1920 x
    // 1080 in 1000 x 1000 the ratios are 0.521 and 0.926, and 1920 x 0.926 gives 1777.78. For 1000
    // x 2000 they are 1 and 0.5, so the size stays. A zero width on either side leaves no usable
    // ratio.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {1000, 1000}, {1777.7778f, 1000}},
        {{0, 0, 1000, 2000}, {1000, 1000}, {1000, 2000}},
        {{0, 0, 0, 1080}, {1000, 1000}, {0, 1080}},   // no area: left alone
        {{0, 0, 1920, 1080}, {0, 1000}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh scene, so no container or cover from the case before can
        // influence the sizes.
        SetUp();
        auto* container = SceneObject::Create("GUIContainer", canvas->GetSceneObject());
        uitest::Place(container, {0, 0, c.container.x, c.container.y});
        auto* o = SceneObject::Create("cover", container);
        auto* rt = uitest::Place(o, c.rect);
        o->AddComponent<AutoSetRectSize>();
        Step(2);
        EXPECT_NEAR(rt->GetSizeDelta().x, c.size.x, 0.01) << c.rect.width << "x" << c.rect.height;
        EXPECT_NEAR(rt->GetSizeDelta().y, c.size.y, 0.01);
        TearDown();
    }
    // The loop ends torn down; setting up again gives the TearDown that gtest runs after the test
    // something to take down.
    SetUp();
}

}  // namespace

namespace {

TEST_F(SmallWidgetsTest, AButtonEnhanceItemRoutesItsButtonToTheCarouselAndOrdersByDepth) {
    auto* ring = SceneObject::Create("ring", canvas->GetSceneObject());
    uitest::Place(ring, {600, 300, 0, 0});
    std::vector<ButtonEnhanceItem*> items;
    for (int i = 0; i < 3; ++i) {
        auto* image = uitest::MakeImage(ring, {-50, -50, 100, 100}, Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName("item" + std::to_string(i));
        image->GetSceneObject()->AddComponent<engine::Button>();
        items.push_back(image->GetSceneObject()->AddComponent<ButtonEnhanceItem>());
    }
    auto* view = ring->AddComponent<engine::CarouselView>();
    view->width = 300;
    // No animation time, so a turn is complete at once and the index can be read right after the
    // press without stepping.
    view->moveDuration = 0;
    Step();
    // The test never assigns uButton: the item has to find the button on its own object. ASSERT
    // stops here, since the press below goes through such a pointer.
    ASSERT_NE(items[0]->uButton, nullptr);
    // The front item (depth 1) is drawn last: sibling index floor(1 x 3), held to the last.
    EXPECT_EQ(items[0]->GetSceneObject()->GetSiblingIndex(), 2);
    Step();
    items[1]->uButton->Press();
    EXPECT_EQ(view->GetCurrentIndex(), 1) << "the button's click turned the carousel";
    // Turning brings item 1 to the front, so it takes over the last sibling place that item 0 held
    // before.
    EXPECT_EQ(items[1]->GetSceneObject()->GetSiblingIndex(), 2);
    Down({700, 300});  // a tap on item 1, in front: one click, through its button
    Up({700, 300});
    EXPECT_EQ(view->GetCurrentIndex(), 1);
}

}  // namespace
