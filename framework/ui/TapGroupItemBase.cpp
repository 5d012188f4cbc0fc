/*
 * Routes taps from a tab's button to the tab's current target and draws the two looks of a tab.
 * SetTapListener stores the target and hooks the button; the hook reads the target at tap time, so
 * later calls need only swap it. Each Fresh override skips image, text and object handles that are
 * empty, so a tab may be set up in part.
 */
#include "framework/ui/TapGroupItemBase.h"

#include "engine/core/SceneObject.h"
#include "framework/resources/ResourceManager.h"
#include "framework/ui/I18nManager.h"

namespace Marrowby {

void ApplyOutlineStyle(engine::Text* text, const OutlineExConfig& config) {
    if (!text) return;
    if (auto* outline = text->GetSceneObject()->GetComponent<OutlineEx>()) {
        outline->config = config;
        outline->Refresh();
    }
}

engine::Button* TapGroupItemBase::button() {
    if (!_button) {
        _button = GetComponent<engine::Button>();
        OnInit();
    }
    return _button.Get();
}

void TapGroupItemBase::SetTapListener(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    engine::Button* b = button();
    // The same button already carries the hook, so only the target changes; a different button
    // gets a hook of its own.
    if (!b || listened_.Get() == b) return;
    listened_ = b;
    // The hook holds a handle rather than `this` and does nothing once the handle no longer
    // resolves.
    engine::Handle<TapGroupItemBase> self(this);
    b->onClick->AddListener([self] {
        TapGroupItemBase* item = self.Get();
        if (!item || !item->onTap_) return;
        auto tap = item->onTap_;  // the tap may replace the listener or destroy the item
        tap();
    });
}

void TapGroupItemNormal::Fresh(bool isSelected) {
    engine::Image* image = img.Get();
    if (image && Sprite_UnSelect && Sprite_Selected) {
        image->SetSprite(isSelected ? Sprite_Selected.Get() : Sprite_UnSelect.Get());
        if (setNativeSize) image->SetNativeSize();
    }
    if (image) image->SetColor(isSelected ? ImgColor_Selected : ImgColor_UnSelect);
    if (text) ApplyOutlineStyle(text.Get(), isSelected ? selectedOutline : unselectOutline);
    // A vec_Selected of (0, 0) turns size switching off; one non-zero axis, as in (120, 0), is
    // enough to turn it on. It runs after SetNativeSize, so this size wins.
    if (image && !(vec_Selected.x == 0 && vec_Selected.y == 0)) {
        // The unselected size is read once, before the first SetSizeDelta here; a later read could
        // return vec_Selected.
        if (!_spriteRect) {
            _spriteRect = image->GetRectTransform();
            if (_spriteRect) vec_UnSelect = _spriteRect->GetSizeDelta();
        }
        if (engine::RectTransform* r = _spriteRect.Get()) r->SetSizeDelta(isSelected ? vec_Selected : vec_UnSelect);
    }
    for (auto& h : selectedActiveObjs)
        if (engine::SceneObject* o = h.Get()) o->SetActive(isSelected);
    for (auto& h : unSelectActiveObjs)
        if (engine::SceneObject* o = h.Get()) o->SetActive(!isSelected);
}

void TapGroupItemI18nTexture::Fresh(bool isSelected) {
    // A reference, so a loaded sprite stays in the member and the next Fresh of that state does
    // not load it again.
    engine::Handle<engine::Sprite>& sprite = isSelected ? Sprite_Selected : Sprite_UnSelect;
    const std::string& path = isSelected ? Sprite_SelectedPath : Sprite_UnSelectPath;
    if (!sprite && !path.empty()) {
        sprite = I18nManager::GetSprite(path);
        // Only sprites loaded here are recorded, so OnDestroy does not unload one assigned from
        // outside.
        if (sprite) loaded_.push_back(sprite);
    }
    if (engine::Image* image = img.Get()) image->SetSprite(sprite.Get());
}

void TapGroupItemI18nTexture::OnDestroy() {
    for (auto& h : loaded_)
        if (engine::Sprite* s = h.Get()) ResourceManager::Unload(s);
    loaded_.clear();
    Sprite_Selected.Reset();
    Sprite_UnSelect.Reset();
}

void TapGroupRoot::Fresh(bool isSelected) {
    if (engine::SceneObject* o = SelectedRoot.Get()) o->SetActive(isSelected);
    if (engine::SceneObject* o = UnSelectRoot.Get()) o->SetActive(!isSelected);
}

}  // namespace Marrowby
