#pragma once
// An on-screen text: a graphic whose mesh is the text generator's layout of its text in its
// rectangle (pivot honoured), drawn from the font's glyph atlas.
//
// The layout is made in the Meshes phase, only when the text, a setting, the colour or the
// rectangle changed, or when the glyph atlas moved its glyphs (it grew or was refilled by
// another text). The mesh keeps the generator's order: the character at 16-bit unit i owns
// vertices 4i .. 4i+3, so mesh modifiers (shadows, inline sprites) can find each character.
// As a layout element the text asks for its unwrapped width and for the height of its lines
// wrapped at its rectangle's width.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "engine.Text";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("text", &Text::GetText, &Text::SetText);
        DescribeSettings(d);
    }
    // Every field but the text (for elements that set their text their own way).
    template <class D>
    static void DescribeSettings(D& d) {
        d.Property("font", &Text::GetFont, &Text::SetFont).Kind(AssetKind::Font);
        d.Property("fontSize", &Text::GetFontSize, &Text::SetFontSize);
        d.Property("fontStyle", &Text::GetFontStyle, &Text::SetFontStyle);
        d.Property("lineSpacing", &Text::GetLineSpacing, &Text::SetLineSpacing);
        d.Property("alignment", &Text::GetAlignment, &Text::SetAlignment);
        d.Property("horizontalOverflow", &Text::GetHorizontalOverflow, &Text::SetHorizontalOverflow);
        d.Property("verticalOverflow", &Text::GetVerticalOverflow, &Text::SetVerticalOverflow);
        d.Property("resizeTextForBestFit", &Text::GetResizeTextForBestFit, &Text::SetResizeTextForBestFit);
        d.Property("resizeTextMinSize", &Text::GetResizeTextMinSize, &Text::SetResizeTextMinSize);
        d.Property("resizeTextMaxSize", &Text::GetResizeTextMaxSize, &Text::SetResizeTextMaxSize);
        d.Property("richText", &Text::GetRichText, &Text::SetRichText);
        Graphic::DescribeFields(d);
    }

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    // None: the player's default font.
    Font* GetFont() const { return settings_.font.Get(); }
    void SetFont(Font* font);
    int GetFontSize() const { return settings_.fontSize; }
    void SetFontSize(int size) { Set(settings_.fontSize, size); }
    FontStyle GetFontStyle() const { return settings_.fontStyle; }
    void SetFontStyle(FontStyle style) { Set(settings_.fontStyle, style); }
    float GetLineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor GetAlignment() const { return settings_.textAnchor; }
    void SetAlignment(TextAnchor a) { Set(settings_.textAnchor, a); }
    HorizontalWrapMode GetHorizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { Set(settings_.horizontalOverflow, m); }
    VerticalWrapMode GetVerticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { Set(settings_.verticalOverflow, m); }
    bool GetResizeTextForBestFit() const { return settings_.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool on) { Set(settings_.resizeTextForBestFit, on); }
    int GetResizeTextMinSize() const { return settings_.resizeTextMinSize; }
    void SetResizeTextMinSize(int size) { Set(settings_.resizeTextMinSize, size); }
    int GetResizeTextMaxSize() const { return settings_.resizeTextMaxSize; }
    void SetResizeTextMaxSize(int size) { Set(settings_.resizeTextMaxSize, size); }
    bool GetRichText() const { return settings_.richText; }
    void SetRichText(bool on) { Set(settings_.richText, on); }

    // The settings the text is laid out with in a rectangle of `extents` (colour included).
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The generator holding the layout of the last mesh build: its lines, characters, vertices
    // and extents (empty before the first build).
    const TextGenerator& CachedTextGenerator() const { return generator_; }
    // Layouts made for this text's meshes and sizes (a rebuild that finds its layout cached
    // makes none).
    uint64_t LayoutCount() const { return generator_.LayoutCount(); }

    // Screen pixels per unit of the rectangle: the scale factor of the nearest canvas above
    // (1 outside any canvas).
    float PixelsPerUnit() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    Texture2D* MainTexture() const override { return generator_.Texture(); }

protected:
    void OnPopulateMesh(Mesh& mesh) override;
    // Before the UI rebuild: a moved glyph atlas makes the mesh stale.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class V>
    void Set(V& field, V value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // A change of what the text lays out: a new mesh and new preferred sizes.
    void Changed();
    void MarkLayout();
    Font* EffectiveFont() const;

    std::string text_;
    TextGenerationSettings settings_;  // extents and pivot are filled at each build
    // Also answers the preferred sizes (which leave the mesh's layout as it is).
    mutable TextGenerator generator_;
    // The atlas state the last mesh sampled.
    bool built_ = false;
    uint64_t builtAtlasGeneration_ = 0;
    int64_t builtAtlasTexture_ = 0;
};

}  // namespace engine
