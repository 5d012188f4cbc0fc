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

// Registers the widgets scripts use directly, in two forms: a class for anything with instances,
// and a namespace table for static functions. Each Doc or Names call belongs to the entry just
// before it. Its name list follows the C++ parameter order without the object itself, so a changed
// signature needs its list changed too.
void BindSmallWidgets(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    // Registered through Class with an explicit name, where the components below use
    // ComponentClass and pass none. Instance has a getter only, so scripts cannot replace it.
    // grayMat is held in a handle: the getter unwraps it to a pointer and the setter assigns a
    // pointer back into it. SetTextGray is entered twice under one name, with one argument or
    // four. The lambdas fix each form, since a member pointer can neither carry default arguments
    // nor choose between overloads by itself.
    engine::lua::Class<UIHelper, engine::Component>(lua, UIHelper::FullTypeName)
        .StaticProperty("Instance", [] { return UIHelper::Instance(); })
        .Property("grayMat", [](const UIHelper& h) { return h.grayMat.Get(); },
                  [](UIHelper& h, engine::Material* m) { h.grayMat = m; })
        .Method("SetImageGray", &UIHelper::SetImageGray)
        .Doc("Draws the image grey.", {"image"})
        .Method("SetImageColor", &UIHelper::SetImageColor)
        .Doc("Sets the image's colour to (R/255, G/255, B/255, 1).", {"image", "r", "g", "b"})
        .Method("SetTextGray", [](UIHelper& h, engine::Text* t) { h.SetTextGray(t); })
        .Doc("Draws the text grey (or in a colour).", {"text"})
        .Method("SetTextGray", [](UIHelper& h, engine::Text* t, int32_t r, int32_t g, int32_t b) { h.SetTextGray(t, r, g, b); })
        .Names({"text", "r", "g", "b"});
    // A namespace has no instance behind it: the target object is an ordinary first argument of
    // each function.
    engine::lua::Namespace(lua, "Marrowby.GameUtility")
        .Function("AddCanvas", &GameUtility::AddCanvas)
        .Doc("Adds a sorting canvas of an order to an object.", {"target", "order"})
        .Function("CleanCanvas", &GameUtility::CleanCanvas)
        .Doc("Removes the sorting canvas.", {"target"})
        .Function("ForceUpdateOutlineEx", &GameUtility::ForceUpdateOutlineEx)
        .Doc("Rebuilds every outline under an object.", {"target"});
    // Only the type and its Graphic base are registered; the class opens no members of its own to
    // scripts.
    ComponentClass<NoDrawGraphic, engine::Graphic>(lua);
    ComponentClass<TextChange>(lua).Method("ChangeStatus", &TextChange::ChangeStatus)
        .Doc("Shows text state `index` (its colour and outline).", {"index"});
    ComponentClass<ImageChange>(lua).Method("ShowImage", &ImageChange::ShowImage)
        .Doc("Shows image `index`.", {"index"});
    // The two static fields are bound by address, so scripts work on the variables of I18nManager
    // themselves and not on a snapshot taken when binding.
    engine::lua::Namespace(lua, "Marrowby.I18nManager")
        .StaticField("curLanguage", &I18nManager::curLanguage)
        .StaticField("pathFormat", &I18nManager::pathFormat)
        .Function("GetTexturePath", &I18nManager::GetTexturePath)
        .Doc("The localised path of a texture.", {"path"})
        .Function("GetTexture", &I18nManager::GetTexture)
        .Doc("The localised texture, or none.", {"path"})
        .Function("GetSprite", &I18nManager::GetSprite)
        .Doc("The localised sprite, or none.", {"path"});
    ComponentClass<I18nEffect>(lua);
    // GetObject and ReturnObject are a pair: a cell taken with the first goes back through the
    // second. LoopScrollPool is static and is asked for again on each read, so no pointer is kept
    // in the binding.
    ComponentClass<LoopScrollPrefabSource, engine::LoopScrollCellSource>(lua)
        .Method("GetObject", [](LoopScrollPrefabSource& s) { return s.GetObject(); })
        .Doc("A cell from the pool (made when it is empty).")
        .Method("ReturnObject", [](LoopScrollPrefabSource& s, engine::LoopScrollList* list, engine::SceneObject* cell) {
            // Nothing is returned to the script; the list comes first and the cell second, as in
            // the name list below.
            s.ReturnObject(list, cell);
        })
        .Doc("Gives a cell that left a list's view back to the pool.", {"list", "cell"})
        .Method("Clear", &LoopScrollPrefabSource::Clear)
        .Doc("Destroys every cached cell.")
        .Property("cachedCount", &LoopScrollPrefabSource::CachedCount)
        .StaticProperty("LoopScrollPool", [] { return LoopScrollPrefabSource::LoopScrollPool(); });
    // All four are getters without setters and return by value, so scripts can follow the
    // scroller's state but cannot move it by assigning to them.
    ComponentClass<ScrollerEx>(lua)
        .Property("currentIndex", [](const ScrollerEx& s) { return s.currentIndex; })
        .Property("totalItemNum", [](const ScrollerEx& s) { return s.totalItemNum; })
        .Property("bilv", [](const ScrollerEx& s) { return s.bilv; })
        .Property("currentBilv", [](const ScrollerEx& s) { return s.currentBilv; });
    // action is bound straight to the member. It does not go through the optional-taking setter
    // that the tab groups use for their callbacks.
    ComponentClass<ScrollRectVEx, engine::ScrollRect>(lua)
        .Method("Scroll2End", &ScrollRectVEx::Scroll2End)
        .Doc("Scrolls to the end over `duration` seconds.", {"duration"})
        .Field("action", &ScrollRectVEx::action);
    // The sizes and the aspect are results to read; Fit is the one entry here that makes the
    // component work.
    ComponentClass<AutoSetRectSize>(lua)
        .Method("Fit", &AutoSetRectSize::Fit)
        .Doc("Fits to the container's current size.")
        .Property("rectw", [](const AutoSetRectSize& a) { return a.rectw; })
        .Property("recth", [](const AutoSetRectSize& a) { return a.recth; })
        .Property("rectAspect", [](const AutoSetRectSize& a) { return a.rectAspect; });
    // No members are opened: what this class adds, the button routing and the sibling order, runs
    // in its C++ overrides of CarouselItem.
    ComponentClass<ButtonEnhanceItem, engine::CarouselItem>(lua);
}

// Tab groups: the item kinds, the two groups (the indexer is Item).
void BindTabs(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    // The common base of the four item kinds below, registered ahead of them because each names it
    // as its base. What a script needs to drive an item of whatever kind is bound here once; a
    // kind adds only what is special to it.
    ComponentClass<TapGroupItemBase>(lua)
        .Property("button", [](TapGroupItemBase& i) { return i.button(); })
        .Method("OnInit", &TapGroupItemBase::OnInit)
        .Doc("Sets the item up.")
        .Method("Fresh", &TapGroupItemBase::Fresh)
        .Doc("Shows the item selected or not.", {"isSelected"});
    ComponentClass<TapGroupItemNormal, TapGroupItemBase>(lua);
    // The two sprites are read-only to scripts and are unwrapped from their handles on each read.
    ComponentClass<TapGroupItemI18nTexture, TapGroupItemBase>(lua)
        .Property("Sprite_UnSelect", [](const TapGroupItemI18nTexture& i) { return i.Sprite_UnSelect.Get(); })
        .Property("Sprite_Selected", [](const TapGroupItemI18nTexture& i) { return i.Sprite_Selected.Get(); });
    ComponentClass<TapGroupRoot, TapGroupItemBase>(lua);
    ComponentClass<TapGroupCloseItem, TapGroupItemBase>(lua);
    // Two names differ only in case: OnClick is the callback property, which receives an int32_t,
    // while onClick is the method that handles a clicked sender. The OnClick setter takes an
    // optional so that a script can also clear it: a function is stored as it is, and an empty
    // optional becomes nullptr, which leaves an empty std::function. Inited can be written as well
    // as read.
    ComponentClass<TapGroup>(lua)
        .Property("Inited", [](const TapGroup& g) { return g.Inited; }, [](TapGroup& g, bool v) { g.Inited = v; })
        .Property(
            "OnClick", [](const TapGroup& g) { return g.OnClick; },
            [](TapGroup& g, std::optional<std::function<void(int32_t)>> f) { g.OnClick = f.value_or(nullptr); })
        .Method("Item", &TapGroup::Item)
        .Doc("The item at an index, or none.", {"index"})
        .Method("SetTags", &TapGroup::SetTags)
        .Doc("Selects a tab.", {"index"})
        .Method("SetShowIndex", &TapGroup::SetShowIndex)
        .Doc("Shows the selected tab.", {"selected"})
        .Method("Add", &TapGroup::Add)
        .Doc("Adds an item.", {"item"})
        .Method("SetCount", &TapGroup::SetCount)
        .Doc("Sets the number of items.", {"newCount"})
        .Method("Restart", &TapGroup::Restart)
        .Doc("Selects the first tab again.")
        .Method("onClick", &TapGroup::onClick)
        .Doc("Selects the clicked item.", {"sender"});
    // This class is not bound as a kind of TapGroup, so its members are listed again in full and a
    // change to one list does not reach the other. SetShowIndex is bound on TapGroup only.
    ComponentClass<TapGroupClose>(lua)
        .Property("Inited", [](const TapGroupClose& g) { return g.Inited; }, [](TapGroupClose& g, bool v) { g.Inited = v; })
        .Property(
            "OnClick", [](const TapGroupClose& g) { return g.OnClick; },
            [](TapGroupClose& g, std::optional<std::function<void(int32_t)>> f) { g.OnClick = f.value_or(nullptr); })
        .Method("Item", &TapGroupClose::Item)
        .Doc("The item at an index, or none.", {"index"})
        .Method("SetTags", &TapGroupClose::SetTags)
        .Doc("Selects a tab.", {"index"})
        .Method("Add", &TapGroupClose::Add)
        .Doc("Adds an item.", {"item"})
        .Method("SetCount", &TapGroupClose::SetCount)
        .Doc("Sets the number of items.", {"newCount"})
        .Method("Restart", &TapGroupClose::Restart)
        .Doc("Selects the first tab again.")
        .Method("onClick", &TapGroupClose::onClick)
        .Doc("Selects the clicked item.", {"sender"});
}

// Drag and drop.
void BindDragDrop(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    using engine::Vector3;
    using Pair = std::function<void(int32_t, int32_t)>;
    // AllowDrag goes through its accessor functions, so assigning it runs SetAllowDrag. The plain
    // fields from minX to targetPos are bound to the members: a write stores the value and runs no
    // code of DragBG, neither UpdateRange nor DragRangeLimit. graphic, rt and rtParent are
    // read-only, unwrapped from handles. onDragEnd takes no arguments and is cleared by an empty
    // optional.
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
        .Doc("Takes the drag range from the picture's size again.")
        .Method("DragRangeLimit", &DragBG::DragRangeLimit)
        .Doc("Keeps the picture inside its drag range.")
        .Method("SetPosition", &DragBG::SetPosition)
        .Doc("Moves the picture to a position.", {"pos"})
        .Method("MoveToPosition", &DragBG::MoveToPosition)
        .Doc("Moves the picture over `duration` seconds.", {"pos", "duration"})
        .Method("MoveToPositionAndScale", &DragBG::MoveToPositionAndScale)
        .Doc("Zooms to `scale` while moving to `pos`.", {"pos", "duration", "scale"})
        .Method("LocatedPos", &DragBG::LocatedPos)
        .Doc("Places the picture at a position and scale.", {"pos", "scale"});
    ComponentClass<DropItem>(lua).Method("DropInArea", &DropItem::DropInArea)
        .Doc("True when the world point lies in the area's rectangle.", {"pos"});
    // The container and the manager are registered as types alone, with no methods or fields for
    // scripts.
    ComponentClass<DropItemContainer>(lua);
    ComponentClass<DropManager>(lua);
    // Both callbacks receive two int32_t values, unlike the onDragEnd of DragBG, which has none
    // and is spelled with a small o. Either is cleared by an empty optional. index can be
    // assigned, but filter and slot have getters only: scripts change them through AddFilter and
    // SettleIn.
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
        .Doc("Sets the drop areas the item accepts.", {"filter"})
        .Method("MoveBack", &DragItem::MoveBack)
        .Doc("Moves the item back to where it was picked up (its slot, once it has settled in one).")
        .Method("BackImmediately", &DragItem::BackImmediately)
        .Doc("Puts the item back at once.")
        .Method("SettleIn", &DragItem::SettleIn)
        .Doc("Makes the slot the item was dropped on its home: later moves back return it there.", {"slot"})
        .Property("slot", [](const DragItem& d) { return d.Slot(); });
}

// The guide: the registry of guided panels and the three hands.
void BindGuide(engine::lua::State& lua) {
    using engine::lua::ComponentClass;
    using engine::SceneObject;
    // The registry is static, so its functions are called without a GUIDE instance. roots can only
    // be read, while rootTmp can also be assigned, which points its handle at another object.
    ComponentClass<GUIDE>(lua)
        .StaticProperty("roots", [] {
            // A new list is built on each read, so a script that edits the result leaves
            // GUIDE::roots as it was.
            std::vector<GUIDE*> out;
            // Handles whose panel is gone give null and are left out. With three roots and the
            // second one destroyed, scripts get two entries and the third root moves up a place,
            // so a position here need not match one in GUIDE::roots.
            for (auto& h : GUIDE::roots)
                if (GUIDE* g = h.Get()) out.push_back(g);
            return out;
        })
        .StaticProperty("rootTmp", [] { return GUIDE::rootTmp.Get(); }, [](SceneObject* o) { GUIDE::rootTmp = o; })
        .Function("Log", &GUIDE::Log)
        .Doc("Logs the name of every guide root.")
        .Function("GetTrans", &GUIDE::GetTrans)
        .Doc("The object at a full path, or none.", {"fullPath"})
        .Function("Search", &GUIDE::Search)
        .Doc("The `index`-th object at `path` under the first active root named `head`.", {"head", "path", "index"})
        .Function("CopyButton", &GUIDE::CopyButton)
        .Doc("A copy of a button beside it whose click calls the original.", {"originalGO"});
    // Positions and scales are passed as separate numbers, not as one vector as in DragBG. The
    // lambda around ShowHand fixes its script form at a single bool.
    ComponentClass<GuideClickAgent>(lua)
        .Method("Set", &GuideClickAgent::Set)
        .Doc("Places the hand.", {"x", "y", "z"})
        .Method("Fade", &GuideClickAgent::Fade)
        .Doc("Moves the hand over `duration`.", {"x", "y", "z", "duration"})
        .Method("Scale", &GuideClickAgent::Scale)
        .Doc("Scales the hand.", {"x", "y", "z"})
        .Method("AddButton", &GuideClickAgent::AddButton)
        .Doc("Makes a button the target.", {"target"})
        .Method("ShowHand", [](GuideClickAgent& a, bool visible) { a.ShowHand(visible); })
        .Doc("Shows or hides the hand.", {"visible"});
    // Adds nothing to its base: scripts drive this hand with the entries of GuideClickAgent, which
    // is therefore registered first.
    ComponentClass<GuiderBlowAgent, GuideClickAgent>(lua);
    // Bound without GuideClickAgent as its base, so Set, Fade, Scale and AddButton do not apply to
    // it and ShowHand has to be bound again. Locate takes seven numbers: the start point, the end
    // point and then the duration.
    ComponentClass<GuideDragAgent>(lua)
        .Method("Locate", &GuideDragAgent::Locate)
        .Doc("Moves the hand from one point to another over `duration`.", {"fromX", "fromY", "fromZ", "toX", "toY", "toZ", "duration"})
        .Method("ShowHand", [](GuideDragAgent& a, bool visible) { a.ShowHand(visible); })
        .Doc("Shows or hides the hand.", {"visible"});
}

}  // namespace

// The one way in from outside: the four helpers sit in the unnamed namespace, so a new group has
// no effect until it is called here.
void BindUIKit(engine::lua::State& lua) {
    // No group names a base class that another group registers, so these calls do not depend on
    // each other's order. Inside BindTabs and BindGuide the order does follow the bases.
    BindSmallWidgets(lua);
    BindTabs(lua);
    BindDragDrop(lua);
    BindGuide(lua);
}

}  // namespace Marrowby
