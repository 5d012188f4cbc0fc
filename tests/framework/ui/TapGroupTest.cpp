// Tab groups: copies made by SetCount, one call per tap and the tab sound after it, the joined
// bar's pieces by position, selecting without a call, and the item looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/audio/AudioTestSupport.h"
#include "engine/audio/CueSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "framework/Startup.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/TapGroup.h"

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using namespace Marrowby;

namespace {

// Builds tabs on a canvas, touches them or calls their group directly, and checks the calls, the
// selection and the looks that follow. The tests share the group object made in SetUp and fill it
// through Tab. Spread and TapTab use the same spacing, so a test lays its items out with Spread,
// which also runs a frame, before it taps one by index.
class TapGroupTest : public uitest::TouchTest {
protected:
    void SetUp() override {
        // The base goes first because the group is created under its canvas.
        TouchTest::SetUp();
        InitializeFramework();
        group = SceneObject::Create("tabs", canvas->GetSceneObject());
        uitest::Place(group, {0, 0, 1000, 100});
    }
    // A tab with an image, a button and an item of type T under `parent`.
    template <class T>
    T* Tab(const std::string& name, SceneObject* parent) {
        auto* image = uitest::MakeImage(parent, {0, 0, 100, 100}, Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName(name);
        image->GetSceneObject()->AddComponent<engine::Button>();
        T* item = image->GetSceneObject()->AddComponent<T>();
        // Sets the image just for item types that have an img member, so the helper also compiles
        // for types without one.
        if constexpr (requires { item->img; }) item->img = image;
        return item;
    }
    // Spreads the tabs 120 apart and runs a frame so that touches see them.
    template <class H>
    void Spread(const std::vector<H>& items) {
        // Tab i covers 120 * i to 120 * i + 100, which leaves a gap of 20 between neighbours.
        for (size_t i = 0; i < items.size(); ++i) uitest::Place(items[i]->GetSceneObject(), {120.0f * i, 0, 100, 100});
        Step();
    }
    void TapTab(int i) {
        // Aims at the middle of the tab: tab 2 covers 240 to 340 and is touched at 290. A change
        // to the spacing in Spread has to be made here too.
        Down({120.0f * i + 50, 50});
        Up({120.0f * i + 50, 50});
    }
    SceneObject* group = nullptr;
    testsupport::LogCapture logs;
};

TEST_F(TapGroupTest, SetCountCopiesTheTemplateAndATapCallsOnClickBeforeTheSound) {
    ASSERT_TRUE(engine::CueSheets::Add(
        "UI", engine::CueSheet::Write({{"Tab", "effects", false, audiotest::Wav({1, 1, 48000, 16}, std::vector<float>(480, 0.5f))}})));
    auto* audio = SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
    auto* tabs = group->AddComponent<TapGroup>();
    auto* holder = SceneObject::Create("holder", canvas->GetSceneObject());
    auto* templ = Tab<TapGroupItemNormal>("template", holder);
    // The template sits under an inactive parent, so it is not active in the hierarchy itself; the
    // copies must still come out active under the group.
    holder->SetActive(false);
    tabs->template_ = templ;
    // One authored tab is already in the list, so SetCount(3) has two copies to make.
    tabs->items = {Tab<TapGroupItemNormal>("authored", group)};
    std::vector<std::string> calls;
    tabs->OnClick = [&](int32_t i) {
        // Uses find because the index operator would add an empty "UI" entry, and the later check
        // that the source exists would then pass by itself.
        auto it = audio->sources.find("UI");
        bool sounding = it != audio->sources.end() && it->second && it->second->cueName == "Tab";
        calls.push_back(std::to_string(i) + (sounding ? " after the sound" : " before the sound"));
    };
    tabs->SetCount(3);
    ASSERT_EQ(tabs->items.size(), 3u);
    EXPECT_TRUE(tabs->Inited);
    for (auto& h : tabs->items) {
        EXPECT_TRUE(h->GetSceneObject()->ActiveInHierarchy());
        EXPECT_EQ(h->GetSceneObject()->GetParent(), group);
    }
    EXPECT_EQ(tabs->items[1]->GetSceneObject()->GetPosition(), (engine::Vector3{0, 0, 0})) << "copies at the world origin";
    // Needed before any tap: the copies start out at the same place, where a touch could not tell
    // them apart.
    Spread(tabs->items);
    TapTab(2);
    EXPECT_EQ(calls, std::vector<std::string>{"2 before the sound"});
    ASSERT_TRUE(audio->sources.count("UI"));
    EXPECT_EQ(audio->sources["UI"]->cueName, "Tab");
    // The source from the first tap still holds the "Tab" cue, so this call reports "after the
    // sound". It does not mean that the order within one tap has changed.
    TapTab(0);
    EXPECT_EQ(calls.back(), "0 after the sound") << "the authored tab answers without a Restart";
    EXPECT_EQ(tabs->selected, 0);
}

TEST_F(TapGroupTest, OneTapIsOneCallHoweverOftenTheListenersWereAttached) {
    auto* tabs = group->AddComponent<TapGroup>();
    for (int i = 0; i < 3; ++i) tabs->Add(Tab<TapGroupItemNormal>("tab" + std::to_string(i), group));
    int calls = 0;
    tabs->OnClick = [&](int32_t) { ++calls; };
    Spread(tabs->items);
    TapTab(1);
    EXPECT_EQ(calls, 0) << "Add attaches nothing";
    // Each of these calls may attach listeners again to the same three tabs; a tap must still
    // arrive once.
    tabs->Restart();
    tabs->Restart();
    tabs->SetCount(3);
    tabs->SetTags(0);
    // SetTags makes a call of its own, so the count starts again from zero before the tap.
    calls = 0;
    TapTab(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tabs->selected, 1);
}

TEST_F(TapGroupTest, SetShowIndexChangesTheLookWithoutACall) {
    auto* tabs = group->AddComponent<TapGroup>();
    std::vector<TapGroupItemNormal*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(Tab<TapGroupItemNormal>("tab" + std::to_string(i), group));
        // Red marks the selected tab, while the others are expected to be white.
        items.back()->ImgColor_Selected = Color{1, 0, 0, 1};
        tabs->Add(items.back());
    }
    std::vector<int> calls;
    tabs->OnClick = [&](int32_t i) { calls.push_back(i); };
    tabs->SetShowIndex(2);
    EXPECT_EQ(items[2]->img->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(items[0]->img->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(calls.empty());
    // Unlike SetShowIndex, this both changes the look and makes the call.
    tabs->SetTags(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(items[1]->img->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(items[2]->img->GetColor(), (Color{1, 1, 1, 1}));
    tabs->SetShowIndex(-1);
    for (auto* item : items) EXPECT_EQ(item->img->GetColor(), (Color{1, 1, 1, 1})) << "-1 selects nothing";
    // No item matches a null sender, so the index becomes -1, and OnClick is still called with it.
    tabs->onClick(nullptr);
    EXPECT_EQ(tabs->selected, -1) << "a sender not in the group";
    EXPECT_EQ(calls.back(), -1);
    EXPECT_EQ(tabs->Item(1), items[1]);
    // With three tabs the valid indices are 0 to 2, so these two lie just outside either end.
    for (int bad : {-1, 3}) EXPECT_EQ(tabs->Item(bad), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "TapGroup: no item 3 among 3"));
}

TEST_F(TapGroupTest, SetCountOfOneHidesTheRestOfARowAndAllOfABar) {
    auto* tabs = group->AddComponent<TapGroup>();
    auto* barObject = SceneObject::Create("bar", canvas->GetSceneObject());
    auto* bar = barObject->AddComponent<TapGroupClose>();
    for (int i = 0; i < 3; ++i) {
        tabs->Add(Tab<TapGroupItemNormal>("tab" + std::to_string(i), group));
        bar->Add(Tab<TapGroupCloseItem>("piece" + std::to_string(i), barObject));
    }
    // A row keeps its first tab at a count of one, whereas the joined bar below hides that piece
    // as well, though its showNum still becomes 1.
    tabs->SetCount(1);
    bar->SetCount(1);
    EXPECT_TRUE(tabs->items[0]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(tabs->items[1]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(tabs->items[2]->GetSceneObject()->ActiveSelf());
    for (auto& h : bar->items) EXPECT_FALSE(h->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(bar->showNum, 1);
    // The list still holds three because SetCount(1) hid the extra tabs without removing them, and
    // a count over the limit adds none.
    tabs->SetCount(MAX_TAB_COUNT + 1);
    EXPECT_EQ(tabs->items.size(), 3u) << "beyond the budget: nothing made";
}

TEST_F(TapGroupTest, AJoinedBarTakesItsPiecesByPosition) {
    auto* bar = group->AddComponent<TapGroupClose>();
    // The names tell the sprites apart: u or s for unselected or selected, then s, m or e for
    // start, middle or end.
    auto sprite = [&](const char* name) {
        auto* s = engine::Sprite::Create(engine::Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
        s->SetName(name);
        return s;
    };
    bar->Sprite_UnSelect_Start = sprite("us");
    bar->Sprite_UnSelect_Middle = sprite("um");
    bar->Sprite_UnSelect_End = sprite("ue");
    bar->Sprite_Selected_Start = sprite("ss");
    bar->Sprite_Selected_Middle = sprite("sm");
    bar->Sprite_Selected_End = sprite("se");
    bar->TextMaterial_Selected.outlineWidth = 2;
    for (int i = 0; i < 3; ++i) {
        auto* item = Tab<TapGroupCloseItem>("piece" + std::to_string(i), group);
        auto* label = SceneObject::Create("label", item->GetSceneObject());
        item->text = label->AddComponent<engine::Text>();
        // The outline sits on the label's object, next to the text, and the checks below reach it
        // through the item's text.
        label->AddComponent<OutlineEx>();
        bar->Add(item);
    }
    // Set directly, before SetCount, so that the first drawing already shows the middle piece as
    // selected: "us", "sm", "ue".
    bar->selected = 1;
    bar->SetCount(3);
    std::vector<std::string> pieces;
    for (auto& h : bar->items) pieces.push_back(h->img->GetSprite()->GetName());
    EXPECT_EQ(pieces, (std::vector<std::string>{"us", "sm", "ue"}));
    EXPECT_EQ(bar->items[1]->text->GetSceneObject()->GetComponent<OutlineEx>()->config.outlineWidth, 2);
    EXPECT_EQ(bar->items[0]->text->GetSceneObject()->GetComponent<OutlineEx>()->config.outlineWidth, 0);
    int calls = 0;
    // Adds up the indices: one call for tab 2 gives 2, and a second call for it would give 4.
    bar->OnClick = [&](int32_t i) { calls += i; };
    Spread(bar->items);
    TapTab(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bar->items[2]->img->GetSprite()->GetName(), "se");
}

TEST_F(TapGroupTest, ANormalItemSizesItsImageOnlyWithASelectedSize) {
    auto* item = Tab<TapGroupItemNormal>("tab", group);
    auto* on = SceneObject::Create("on", group);
    auto* off = SceneObject::Create("off", group);
    item->selectedActiveObjs = {on};
    item->unSelectActiveObjs = {off};
    // Fresh is called straight on the item, so the sizes and the on and off objects are checked
    // without a group.
    item->Fresh(true);
    EXPECT_EQ(item->img->GetRectTransform()->GetSizeDelta(), (Vector2{100, 100})) << "vec_Selected (0,0): size kept";
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    item->vec_Selected = {140, 120};
    item->Fresh(true);
    EXPECT_EQ(item->img->GetRectTransform()->GetSizeDelta(), (Vector2{140, 120}));
    // The original size must be kept before the selected size is applied; otherwise 140 by 120
    // would be remembered and deselecting could not restore 100 by 100.
    EXPECT_EQ(item->vec_UnSelect, (Vector2{100, 100})) << "the size it had when first looked up";
    item->Fresh(false);
    EXPECT_EQ(item->img->GetRectTransform()->GetSizeDelta(), (Vector2{100, 100}));
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

}  // namespace
