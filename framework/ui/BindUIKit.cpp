// The UI kit's small widgets, list recycling, tab groups, drag and drop and the guide as scripts
// see them (part of the module Marrowby.UI).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/boot/GameUtility.h"
#include "framework/ui/AutoSetRectSize.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/ButtonEnhanceItem.h"
#include "framework/ui/DragBG.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/GUIDE.h"
#include "framework/ui/GuideAgents.h"
#include "framework/ui/I18nManager.h"
#include "framework/ui/LoopScrollPrefabSource.h"
#include "framework/ui/NoDrawGraphic.h"
#include "framework/ui/ScrollRectVEx.h"
#include "framework/ui/ScrollerEx.h"
#include "framework/ui/TapGroup.h"
#include "framework/ui/TextChange.h"
#include "framework/ui/UIHelper.h"

namespace Marrowby {

namespace {

void BindSmallWidgets(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    engine::lua::Class<UIHelper, engine::Component>(lua, UIHelper::FullTypeName)
        .StaticProperty("Instance", [] { return UIHelper::Instance(); })
        .Property("grayMat", [](const UIHelper& h) { return h.grayMat.Get(); },
                  [](UIHelper& h, engine::Material* m) { h.grayMat = m; })
        .Method("SetImageGray", &UIHelper::SetImageGray)
        .Method("SetImageColor", &UIHelper::SetImageColor)
        .Method("SetTextGray", [](UIHelper& h, engine::Text* t) { h.SetTextGray(t); })
        .Method("SetTextGray", [](UIHelper& h, engine::Text* t, int32_t r, int32_t g, int32_t b) { h.SetTextGray(t, r, g, b); });
    engine::lua::Namespace(lua, "Marrowby.GameUtility")
        .Function("AddCanvas", &GameUtility::AddCanvas)
        .Function("CleanCanvas", &GameUtility::CleanCanvas)
        .Function("ForceUpdateOutlineEx", &GameUtility::ForceUpdateOutlineEx);
    ComponentClass<NoDrawGraphic, engine::Graphic>(lua);
    ComponentClass<TextChange>(lua).Method("ChangeStatus", &TextChange::ChangeStatus);
    ComponentClass<ImageChange>(lua).Method("ShowImage", &ImageChange::ShowImage);
    engine::lua::Namespace(lua, "Marrowby.I18nManager")
        .StaticField("curLanguage", &I18nManager::curLanguage)
        .StaticField("pathFormat", &I18nManager::pathFormat)
        .Function("GetTexturePath", &I18nManager::GetTexturePath)
        .Function("GetTexture", &I18nManager::GetTexture)
        .Function("GetSprite", &I18nManager::GetSprite);
    ComponentClass<I18nEffect>(lua);
    ComponentClass<LoopScrollPrefabSource, engine::LoopScrollCellSource>(lua)
        .Method("GetObject", [](LoopScrollPrefabSource& s) { return s.GetObject(); })
        .Method("ReturnObject", [](LoopScrollPrefabSource& s, engine::LoopScrollList* list, engine::SceneObject* cell) {
            s.ReturnObject(list, cell);
        })
        .Method("Clear", &LoopScrollPrefabSource::Clear)
        .Property("cachedCount", &LoopScrollPrefabSource::CachedCount)
        .StaticProperty("LoopScrollPool", [] { return LoopScrollPrefabSource::LoopScrollPool(); });
    ComponentClass<ScrollerEx>(lua)
        .Property("currentIndex", [](const ScrollerEx& s) { return s.currentIndex; })
        .Property("totalItemNum", [](const ScrollerEx& s) { return s.totalItemNum; })
        .Property("bilv", [](const ScrollerEx& s) { return s.bilv; })
        .Property("currentBilv", [](const ScrollerEx& s) { return s.currentBilv; });
    ComponentClass<ScrollRectVEx, engine::ScrollRect>(lua)
        .Method("Scroll2End", &ScrollRectVEx::Scroll2End)
        .Field("action", &ScrollRectVEx::action);
    ComponentClass<AutoSetRectSize>(lua)
        .Method("Fit", &AutoSetRectSize::Fit)
        .Property("rectw", [](const AutoSetRectSize& a) { return a.rectw; })
        .Property("recth", [](const AutoSetRectSize& a) { return a.recth; })
        .Property("rectAspect", [](const AutoSetRectSize& a) { return a.rectAspect; });
    ComponentClass<ButtonEnhanceItem, engine::CarouselItem>(lua);
}

// Tab groups: the item kinds, the two groups (the indexer is Item).
void BindTabs(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    ComponentClass<TapGroupItemBase>(lua)
        .Property("button", [](TapGroupItemBase& i) { return i.button(); })
        .Method("OnInit", &TapGroupItemBase::OnInit)
        .Method("Fresh", &TapGroupItemBase::Fresh);
    ComponentClass<TapGroupItemNormal, TapGroupItemBase>(lua);
    ComponentClass<TapGroupItemI18nTexture, TapGroupItemBase>(lua)
        .Property("Sprite_UnSelect", [](const TapGroupItemI18nTexture& i) { return i.Sprite_UnSelect.Get(); })
        .Property("Sprite_Selected", [](const TapGroupItemI18nTexture& i) { return i.Sprite_Selected.Get(); });
    ComponentClass<TapGroupRoot, TapGroupItemBase>(lua);
    ComponentClass<TapGroupCloseItem, TapGroupItemBase>(lua);
    ComponentClass<TapGroup>(lua)
        .Property("Inited", [](const TapGroup& g) { return g.Inited; }, [](TapGroup& g, bool v) { g.Inited = v; })
        .Property(
            "OnClick", [](const TapGroup& g) { return g.OnClick; },
            [](TapGroup& g, std::optional<std::function<void(int32_t)>> f) { g.OnClick = f.value_or(nullptr); })
        .Method("Item", &TapGroup::Item)
        .Method("SetTags", &TapGroup::SetTags)
        .Method("SetShowIndex", &TapGroup::SetShowIndex)
        .Method("Add", &TapGroup::Add)
        .Method("SetCount", &TapGroup::SetCount)
        .Method("Restart", &TapGroup::Restart)
        .Method("onClick", &TapGroup::onClick);
    ComponentClass<TapGroupClose>(lua)
        .Property("Inited", [](const TapGroupClose& g) { return g.Inited; }, [](TapGroupClose& g, bool v) { g.Inited = v; })
        .Property(
            "OnClick", [](const TapGroupClose& g) { return g.OnClick; },
            [](TapGroupClose& g, std::optional<std::function<void(int32_t)>> f) { g.OnClick = f.value_or(nullptr); })
        .Method("Item", &TapGroupClose::Item)
        .Method("SetTags", &TapGroupClose::SetTags)
        .Method("Add", &TapGroupClose::Add)
        .Method("SetCount", &TapGroupClose::SetCount)
        .Method("Restart", &TapGroupClose::Restart)
        .Method("onClick", &TapGroupClose::onClick);
}

// Drag and drop.
void BindDragDrop(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    using engine::Vector3;
    using Pair = std::function<void(int32_t, int32_t)>;
    ComponentClass<DragBG>(lua)
        .Property("AllowDrag", &DragBG::GetAllowDrag, &DragBG::SetAllowDrag)
        .Field("minX", &DragBG::minX)
        .Field("maxX", &DragBG::maxX)
        .Field("minY", &DragBG::minY)
        .Field("maxY", &DragBG::maxY)
        .Field("originWidth", &DragBG::originWidth)
        .Field("originHeight", &DragBG::originHeight)
        .Field("scaleX", &DragBG::scaleX)
        .Field("scaleY", &DragBG::scaleY)
        .Field("scaleZ", &DragBG::scaleZ)
        .Field("offset", &DragBG::offset)
        .Field("originPos", &DragBG::originPos)
        .Field("targetPos", &DragBG::targetPos)
        .Property("graphic", [](const DragBG& b) { return b.graphic.Get(); })
        .Property("rt", [](const DragBG& b) { return b.rt.Get(); })
        .Property("rtParent", [](const DragBG& b) { return b.rtParent.Get(); })
        .Property(
            "onDragEnd", [](const DragBG& b) { return b.onDragEnd; },
            [](DragBG& b, std::optional<std::function<void()>> f) { b.onDragEnd = f.value_or(nullptr); })
        .Method("UpdateRange", &DragBG::UpdateRange)
        .Method("DragRangeLimit", &DragBG::DragRangeLimit)
        .Method("SetPosition", &DragBG::SetPosition)
        .Method("MoveToPosition", &DragBG::MoveToPosition)
        .Method("MoveToPositionAndScale", &DragBG::MoveToPositionAndScale)
        .Method("LocatedPos", &DragBG::LocatedPos);
    ComponentClass<DropItem>(lua).Method("DropInArea", &DropItem::DropInArea);
    ComponentClass<DropItemContainer>(lua);
    ComponentClass<DropManager>(lua);
    ComponentClass<DragItem>(lua)
        .Property("index", [](const DragItem& d) { return d.index; }, [](DragItem& d, int32_t i) { d.index = i; })
        .Property("filter", [](const DragItem& d) { return d.filter; })
        .Property(
            "OnDragBeginDrag", [](const DragItem& d) { return d.OnDragBeginDrag; },
            [](DragItem& d, std::optional<Pair> f) { d.OnDragBeginDrag = f.value_or(nullptr); })
        .Property(
            "OnDragEnd", [](const DragItem& d) { return d.OnDragEnd; },
            [](DragItem& d, std::optional<Pair> f) { d.OnDragEnd = f.value_or(nullptr); })
        .Method("AddFilter", &DragItem::AddFilter)
        .Method("MoveBack", &DragItem::MoveBack)
        .Method("BackImmediately", &DragItem::BackImmediately)
        .Method("SettleIn", &DragItem::SettleIn)
        .Property("slot", [](const DragItem& d) { return d.Slot(); });
}

// The guide: the registry of guided panels and the three hands.
void BindGuide(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    using engine::SceneObject;
    ComponentClass<GUIDE>(lua)
        .StaticProperty("roots", [] {
            std::vector<GUIDE*> out;
            for (auto& h : GUIDE::roots)
                if (GUIDE* g = h.Get()) out.push_back(g);
            return out;
        })
        .StaticProperty("rootTmp", [] { return GUIDE::rootTmp.Get(); }, [](SceneObject* o) { GUIDE::rootTmp = o; })
        .Function("Log", &GUIDE::Log)
        .Function("GetTrans", &GUIDE::GetTrans)
        .Function("Search", &GUIDE::Search)
        .Function("CopyButton", &GUIDE::CopyButton);
    ComponentClass<GuideClickAgent>(lua)
        .Method("Set", &GuideClickAgent::Set)
        .Method("Fade", &GuideClickAgent::Fade)
        .Method("Scale", &GuideClickAgent::Scale)
        .Method("AddButton", &GuideClickAgent::AddButton)
        .Method("ShowHand", [](GuideClickAgent& a, bool visible) { a.ShowHand(visible); });
    ComponentClass<GuiderBlowAgent, GuideClickAgent>(lua);
    ComponentClass<GuideDragAgent>(lua)
        .Method("Locate", &GuideDragAgent::Locate)
        .Method("ShowHand", [](GuideDragAgent& a, bool visible) { a.ShowHand(visible); });
}

}  // namespace

void BindUIKit(engine::lua::State& lua) {
    BindSmallWidgets(lua);
    BindTabs(lua);
    BindDragDrop(lua);
    BindGuide(lua);
}

}  // namespace Marrowby
