/*
 * Applies the colour, outline style or picture of a state index to a text or an image. Each list
 * is checked on its own, so their lengths may differ: with two colours and one outline style,
 * index 1 changes the colour alone.
 */
#include "framework/ui/TextChange.h"

#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
template <class List>
bool InRange(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}
}  // namespace

void TextChange::ChangeStatus(int32_t index) {
    engine::Text* t = text.Get();
    if (!t) return;
    if (InRange(colors, index)) t->SetColor(colors[static_cast<size_t>(index)]);
    if (InRange(outlineConfigs, index)) {
        if (auto* outline = t->GetSceneObject()->GetComponent<OutlineEx>()) {
            outline->config = outlineConfigs[static_cast<size_t>(index)];
            outline->Refresh();
        }
    }
}

void ImageChange::ShowImage(int32_t index) {
    engine::Image* i = image.Get();
    if (!i) return;
    // An index in range whose handle is empty still counts, and sets a null sprite.
    if (InRange(sprites, index)) i->SetSprite(sprites[static_cast<size_t>(index)].Get());
    if (InRange(colors, index)) i->SetColor(colors[static_cast<size_t>(index)]);
}

void ImageChange::OnDestroy() {
    sprites.clear();
    colors.clear();
    if (engine::Image* i = image.Get()) i->SetSprite(nullptr);
}

}  // namespace Marrowby
