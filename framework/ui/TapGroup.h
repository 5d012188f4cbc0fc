#pragma once
// Tab groups: a row of tabs of which one is selected. TapGroup's tabs draw their own selected
// and unselected looks; TapGroupClose is a joined bar whose tabs take start, middle and end
// pieces by position (a bar of one tab is not shown). The scripts choose the selected tab and
// hear of a tapped one: a tap runs onClick(item), which selects it and calls OnClick(index),
// and then plays the cue "Tab" of the sheet "UI".
//
// A tab has one tap listener whatever attaches it: Restart (every tab), SetCount (the tabs it
// shows and the copies it makes) and SetTags (through Restart, the first time). Add attaches
// nothing. Copies of `template` are made under the group's object at the world origin.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/ui/TapGroupItemBase.h"

namespace Marrowby {

// The sound a tap plays (through AudioManager, when there is one).
inline constexpr const char* TAB_SOUND_SHEET = "UI";
inline constexpr const char* TAB_SOUND_CUE = "Tab";
// SetCount makes no more tabs than this.
inline constexpr int32_t MAX_TAB_COUNT = 1000;

class TapGroup : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("selected", &TapGroup::selected);
        d.Field("template", &TapGroup::template_);
        d.Field("items", &TapGroup::items);
    }
    int32_t selected = 0;
    engine::Handle<TapGroupItemBase> template_;
    std::vector<engine::Handle<TapGroupItemBase>> items;
    bool Inited = false;
    std::function<void(int32_t)> OnClick;

    // items[index]; an index outside them logs an error and gives none.
    TapGroupItemBase* Item(int32_t index) const;
    void SetTags(int32_t inedx);
    void SetShowIndex(int32_t selected);
    void Add(TapGroupItemBase* item);
    void SetCount(int32_t newCount);
    void Restart();
    void onClick(TapGroupItemBase* sender);
    // Fresh(i == selected) for every tab.
    void Refresh();

protected:
    void OnDestroy() override;
};

class TapGroupClose : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupClose";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("selected", &TapGroupClose::selected);
        d.Field("Sprite_UnSelect_Start", &TapGroupClose::Sprite_UnSelect_Start);
        d.Field("Sprite_UnSelect_Middle", &TapGroupClose::Sprite_UnSelect_Middle);
        d.Field("Sprite_UnSelect_End", &TapGroupClose::Sprite_UnSelect_End);
        d.Field("Sprite_Selected_Start", &TapGroupClose::Sprite_Selected_Start);
        d.Field("Sprite_Selected_Middle", &TapGroupClose::Sprite_Selected_Middle);
        d.Field("Sprite_Selected_End", &TapGroupClose::Sprite_Selected_End);
        d.Field("TextMaterial_UnSelect", &TapGroupClose::TextMaterial_UnSelect);
        d.Field("TextMaterial_Selected", &TapGroupClose::TextMaterial_Selected);
        d.Field("template", &TapGroupClose::template_);
        d.Field("items", &TapGroupClose::items);
        d.Field("showNum", &TapGroupClose::showNum);
    }
    int32_t selected = 0;
    engine::Handle<engine::Sprite> Sprite_UnSelect_Start, Sprite_UnSelect_Middle, Sprite_UnSelect_End;
    engine::Handle<engine::Sprite> Sprite_Selected_Start, Sprite_Selected_Middle, Sprite_Selected_End;
    OutlineExConfig TextMaterial_UnSelect;
    OutlineExConfig TextMaterial_Selected;
    engine::Handle<TapGroupCloseItem> template_;
    std::vector<engine::Handle<TapGroupCloseItem>> items;
    int32_t showNum = 1;
    bool Inited = false;
    std::function<void(int32_t)> OnClick;

    TapGroupCloseItem* Item(int32_t index) const;
    void SetTags(int32_t inedx);
    void Add(TapGroupCloseItem* item);
    void SetCount(int32_t newCount);
    void Restart();
    void onClick(TapGroupItemBase* sender);
    // The pieces and label styles by position (nothing for fewer than two shown tabs).
    void Refresh();
};

}  // namespace Marrowby
