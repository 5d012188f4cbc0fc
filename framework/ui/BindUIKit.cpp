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
#include "framework/ui/I18nManager.h"
#include "framework/ui/LoopScrollPrefabSource.h"
#include "framework/ui/NoDrawGraphic.h"
#include "framework/ui/ScrollRectVEx.h"
#include "framework/ui/ScrollerEx.h"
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

}  // namespace

void BindUIKit(engine::lua::State& lua) { BindSmallWidgets(lua); }

}  // namespace Marrowby
