/*
 * Swaps the material or sets the colour of an image or text, and ignores a null graphic.
 */
#include "framework/ui/UIHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Marrowby {

namespace {
// Channels run from 0 to 255, so 51 becomes 0.2; values outside that range are not clamped here.
engine::Color Rgb(int32_t r, int32_t g, int32_t b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}
}  // namespace

void UIHelper::SetImageGray(engine::Image* image) {
    if (image) image->SetMaterial(grayMat.Get());
}

void UIHelper::SetTextGray(engine::Text* text) {
    if (text) text->SetMaterial(grayMat.Get());
}

void UIHelper::SetImageColor(engine::Image* image, int32_t R, int32_t G, int32_t B) {
    if (image) image->SetColor(Rgb(R, G, B));
}

// Unlike the overload without numbers, this one sets the colour and leaves the material alone.
void UIHelper::SetTextGray(engine::Text* text, int32_t R, int32_t G, int32_t B) {
    if (text) text->SetColor(Rgb(R, G, B));
}

}  // namespace Marrowby
