#pragma once
// A text that shows small pictures inside its lines. Its text may hold sprite tags
// ("[<smile>]", "[1<coin:3>]": CSTool::inputTagRegex); each tag naming a sprite of a known atlas
// becomes a placeholder "<quad size=S width=W />" that the layout reserves a box for. When the
// text's mesh is built the placeholders' corners are read from it (character i owns vertices
// 4i..4i+3), and the sprite layer (SpriteGraphic) takes them at the next frame and draws the
// sprites there from its atlas. So sprites follow their text by one frame.
//
// Choices that keep text from other players harmless:
//   - the tag scan is linear in the text's length (CSTool::FindInputTags);
//   - an atlas number outside the 32-bit range is an error to the caller of SetText that leaves
//     the text, its records and its sprites exactly as they were;
//   - a placeholder the layout cut away (vertical truncation) draws no sprite, rather than one at
//     the corners of an earlier build.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/text/CSTool.h"
#include "framework/ui/MeshInfo.h"
#include "framework/ui/SpriteAsset.h"
#include "framework/ui/SpriteGraphic.h"
#include "framework/ui/SpriteTagInfo.h"

namespace Marrowby {

class EmojiFont : public engine::Text {
public:
    static constexpr const char* kTypeName = "Marrowby.EmojiFont";
    static constexpr const char* NO_SPRITE_GRAPHIC_ERROR = "EmojiFont have not a SpriteGraphic!";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("text", &EmojiFont::GetText, &EmojiFont::SetText);
        d.Field("m_spriteGraphic", &EmojiFont::m_spriteGraphic);
        engine::Text::DescribeSettings(d);
    }

    using TagList = std::vector<std::shared_ptr<SpriteTagInfo>>;

    // The display text: the raw text with placeholders in place of the tags it converted.
    const std::string& GetText() const { return engine::Text::GetText(); }
    // Converts `text` and lays the result out (see the header comment). Throws
    // std::runtime_error for an atlas number outside the 32-bit range.
    void SetText(const std::string& text);
    // The raw text as last set, tags included.
    const std::string& RawText() const { return _text; }
    // The font size of the next conversion (the placeholders in place keep theirs).
    void SetSize(int32_t fontSize) { SetFontSize(fontSize); }

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // Builds (with a list) or drops (without) the mesh record of `key` for atlas `id`, and marks
    // the atlas's layer for the next frame's merge.
    void UpdateTextInfo(const EmojiFont* key, int32_t id, const TagList* value, bool visable);

    // The tag records of the display text, in order.
    const TagList& SpriteInfo() const { return _spriteInfo; }

    engine::Handle<SpriteGraphic> m_spriteGraphic;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnPopulateMesh(engine::Mesh& mesh) override;
    void OnDestroy() override;

private:
    // The display text of `raw`; the records of its tags replace _spriteInfo. On an error
    // nothing changes.
    std::string GetOutputText(const std::string& raw);
    // Indexes the sprites of every layer's atlas by atlas number and name.
    void Initialize();
    // Hands the records of the current text to the layers (visible or not).
    void UpdateDrawSprite(bool visable);
    SpriteGraphic* FindLayer(int32_t id) const;
    void ReleaseRecords(TagList& records);
    void MarkLayout();

    TagList _spriteInfo;
    std::u16string _textBuilder;
    std::vector<int32_t> _lastRenderIndexs;
    std::string _text;
    std::map<int32_t, std::map<std::string, SpriteInforGroup, std::less<>>> IndexSpriteInfo;
    std::vector<engine::Handle<SpriteGraphic>> _spriteGraphics;
    std::map<int32_t, std::map<const EmojiFont*, std::shared_ptr<MeshInfo>>> _graphicMeshInfo;
    std::vector<int32_t> _renderIndexs;
    // Scratch reused by every conversion and sprite update.
    std::vector<CSTool::InputTag> tags_;
    TagList converted_;
    TagList sameAtlas_;
};

}  // namespace Marrowby
