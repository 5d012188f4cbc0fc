#pragma once
// The tabs of a tab group (TapGroup.h). TapGroupItemBase is on every tab: it finds the tab's
// button on first use (then OnInit runs once) and draws the selected or unselected look
// (Fresh). A tab has at most one tap listener on its button, whose target its group sets
// (however often the group attaches it): one tap is one call.
//
// Kinds: TapGroupItemNormal (pictures, colours, outline styles, sizes and objects per state),
// TapGroupItemI18nTexture (localised pictures loaded on first use and given back when it is
// destroyed), TapGroupRoot (one object shown per state), and TapGroupCloseItem, whose joined
// bar (TapGroupClose) sets its picture and label itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/OutlineEx.h"

namespace Marrowby {

class TapGroupItemBase : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupItemBase";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_button", &TapGroupItemBase::_button);
    }
    engine::Handle<engine::Button> _button;

    // The button on the item's object, looked up (and OnInit run) on first use.
    engine::Button* button();
    virtual void OnInit() {}
    virtual void Fresh(bool isSelected) { (void)isSelected; }

    // Makes `onTap` what a tap on the item's button runs (none: nothing), attaching the one
    // listener the first time.
    void SetTapListener(std::function<void()> onTap);
    bool HasTapListener() const { return static_cast<bool>(onTap_); }

private:
    std::function<void()> onTap_;
    engine::Handle<engine::Button> listened_;
};

class TapGroupItemNormal : public TapGroupItemBase {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupItemNormal";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_button", static_cast<engine::Handle<engine::Button> TapGroupItemNormal::*>(&TapGroupItemBase::_button));
        d.Field("img", &TapGroupItemNormal::img);
        d.Field("Sprite_UnSelect", &TapGroupItemNormal::Sprite_UnSelect);
        d.Field("Sprite_Selected", &TapGroupItemNormal::Sprite_Selected);
        d.Field("setNativeSize", &TapGroupItemNormal::setNativeSize);
        d.Field("ImgColor_UnSelect", &TapGroupItemNormal::ImgColor_UnSelect);
        d.Field("ImgColor_Selected", &TapGroupItemNormal::ImgColor_Selected);
        d.Field("text", &TapGroupItemNormal::text);
        d.Field("unselectOutline", &TapGroupItemNormal::unselectOutline);
        d.Field("selectedOutline", &TapGroupItemNormal::selectedOutline);
        d.Field("selectedActiveObjs", &TapGroupItemNormal::selectedActiveObjs);
        d.Field("unSelectActiveObjs", &TapGroupItemNormal::unSelectActiveObjs);
        d.Field("vec_UnSelect", &TapGroupItemNormal::vec_UnSelect);
        d.Field("vec_Selected", &TapGroupItemNormal::vec_Selected);
    }
    engine::Handle<engine::Image> img;
    engine::Handle<engine::Sprite> Sprite_UnSelect;
    engine::Handle<engine::Sprite> Sprite_Selected;
    bool setNativeSize = false;
    engine::Color ImgColor_UnSelect{1, 1, 1, 1};
    engine::Color ImgColor_Selected{1, 1, 1, 1};
    engine::Handle<engine::Text> text;
    OutlineExConfig unselectOutline;
    OutlineExConfig selectedOutline;
    std::vector<engine::Handle<engine::SceneObject>> selectedActiveObjs;
    std::vector<engine::Handle<engine::SceneObject>> unSelectActiveObjs;
    engine::Handle<engine::RectTransform> _spriteRect;
    engine::Vector2 vec_UnSelect;
    engine::Vector2 vec_Selected;

    void Fresh(bool isSelected) override;
};

class TapGroupItemI18nTexture : public TapGroupItemBase {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupItemI18nTexture";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_button", static_cast<engine::Handle<engine::Button> TapGroupItemI18nTexture::*>(&TapGroupItemBase::_button));
        d.Field("img", &TapGroupItemI18nTexture::img);
        d.Field("Sprite_UnSelectPath", &TapGroupItemI18nTexture::Sprite_UnSelectPath);
        d.Field("Sprite_SelectedPath", &TapGroupItemI18nTexture::Sprite_SelectedPath);
    }
    engine::Handle<engine::Image> img;
    std::string Sprite_UnSelectPath;
    std::string Sprite_SelectedPath;
    engine::Handle<engine::Sprite> Sprite_UnSelect;
    engine::Handle<engine::Sprite> Sprite_Selected;

    void Fresh(bool isSelected) override;

protected:
    // Gives the pictures it loaded back to the asset loader.
    void OnDestroy() override;

private:
    std::vector<engine::Handle<engine::Sprite>> loaded_;
};

class TapGroupRoot : public TapGroupItemBase {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupRoot";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_button", static_cast<engine::Handle<engine::Button> TapGroupRoot::*>(&TapGroupItemBase::_button));
        d.Field("UnSelectRoot", &TapGroupRoot::UnSelectRoot);
        d.Field("SelectedRoot", &TapGroupRoot::SelectedRoot);
    }
    engine::Handle<engine::SceneObject> UnSelectRoot;
    engine::Handle<engine::SceneObject> SelectedRoot;

    void Fresh(bool isSelected) override;
};

class TapGroupCloseItem : public TapGroupItemBase {
public:
    static constexpr const char* kTypeName = "Marrowby.TapGroupCloseItem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("_button", static_cast<engine::Handle<engine::Button> TapGroupCloseItem::*>(&TapGroupItemBase::_button));
        d.Field("img", &TapGroupCloseItem::img);
        d.Field("text", &TapGroupCloseItem::text);
    }
    engine::Handle<engine::Image> img;
    engine::Handle<engine::Text> text;
};

// The outline style of `text`'s OutlineEx becomes `config`, refreshed (nothing without one).
void ApplyOutlineStyle(engine::Text* text, const OutlineExConfig& config);

}  // namespace Marrowby
