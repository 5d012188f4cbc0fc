#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Changed();
}

void Text::SetFont(Font* font) {
    if (font == settings_.font.Get() && !settings_.font.WasDestroyed()) return;
    settings_.font = font;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) return;
    Set(settings_.lineSpacing, spacing);
}

void Text::Changed() {
    SetVerticesDirty();
    if (IsActiveAndEnabled()) MarkLayout();
}

// The layout around the text gains or loses its sizes. (Looked up, never added: an object being
// destroyed may have lost its rectangle already.)
void Text::OnEnable() { MarkLayout(); }
void Text::OnDisable() { MarkLayout(); }

void Text::MarkLayout() {
    if (SceneObject* o = GetSceneObject()) LayoutRebuilder::MarkLayoutForRebuild(o->GetComponent<RectTransform>());
}

Font* Text::EffectiveFont() const { return settings_.font ? settings_.font.Get() : Font::Default(); }

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s = settings_;
    s.color = GetColor();
    s.generationExtents = extents;
    return s;
}

void Text::OnPopulateMesh(Mesh& mesh) {
    built_ = false;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    TextGenerationSettings s = GetGenerationSettings({r.width, r.height});
    s.pivot = rt->GetPivot();
    if (!generator_.Populate(text_, s)) return;
    generator_.FillMesh(mesh);
    if (Font* font = EffectiveFont()) {
        const GlyphAtlas& atlas = GlyphAtlas::For(font, generator_.FontSizeUsed());
        builtAtlasGeneration_ = atlas.Generation();
        builtAtlasTexture_ = atlas.Texture() ? atlas.Texture()->GetInstanceID() : 0;
        built_ = true;
    }
}

void Text::LateUpdate() {
    if (!built_ || generator_.CharacterCount() == 0) return;
    Font* font = EffectiveFont();
    if (!font) return;
    const GlyphAtlas& atlas = GlyphAtlas::For(font, generator_.FontSizeUsed());
    int64_t texture = atlas.Texture() ? atlas.Texture()->GetInstanceID() : 0;
    if (atlas.Generation() != builtAtlasGeneration_ || texture != builtAtlasTexture_) {
        built_ = false;  // one mark is enough until the next build
        SetVerticesDirty();
    }
}

float Text::PixelsPerUnit() const {
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas->ScaleFactor();
    return 1;
}

float Text::PreferredWidth() const {
    // Unwrapped: the rectangle takes no part (and a changed rectangle keeps the cached answer).
    // The colour is left out: it changes no size, so a new colour keeps the cached answer.
    TextGenerationSettings s = settings_;
    s.generationExtents = {0, 0};
    return generator_.GetPreferredWidth(text_, s);
}

float Text::PreferredHeight() const {
    const RectTransform* rt = GetSceneObject() ? GetSceneObject()->GetComponent<RectTransform>() : nullptr;
    float width = rt ? rt->GetRect().width : 0;
    TextGenerationSettings s = settings_;
    s.generationExtents = {width, 0};
    return generator_.GetPreferredHeight(text_, s);
}

}  // namespace engine
