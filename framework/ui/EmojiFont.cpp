/*
 * Converts sprite tags in a text to quad placeholders and brings the sprites' corners to the
 * layers that draw them. SetText keeps one pooled record per placeholder in _spriteInfo, and
 * OnPopulateMesh fills in its world corners. UpdateDrawSprite then groups the records by atlas,
 * UpdateTextInfo turns each group into a mesh record, and Update merges those into the layer's
 * mesh. A tag converts only once Initialize has indexed its atlas, so Start converts the raw text
 * again.
 */
#include "framework/ui/EmojiFont.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/text/TextUnits.h"
#include "framework/ui/FontUtil.h"
#include "framework/ui/Pool.h"

namespace Marrowby {

namespace {

// The atlas number of a tag: 0 for "" and "-", else the signed decimal number. At most ten
// significant digits are looked at, so a long run of digits cannot overflow anything.
int32_t AtlasNumber(std::u16string_view digits) {
    bool negative = !digits.empty() && digits[0] == u'-';
    std::u16string_view magnitude = digits.substr(negative ? 1 : 0);
    // Leading zeros go before the length test, so "0000000000012" counts as two digits and gives
    // 12.
    size_t first = magnitude.find_first_not_of(u'0');
    magnitude = first == std::u16string_view::npos ? std::u16string_view{} : magnitude.substr(first);
    int64_t value = 0;
    // Ten digits reach at most 9999999999, which int64_t holds, so the range test below is exact:
    // "-2147483648" passes and "2147483648" throws. Longer numbers are not parsed at all.
    if (magnitude.size() <= 10) {
        for (char16_t c : magnitude) value = value * 10 + (c - u'0');
        if (negative) value = -value;
    }
    if (magnitude.size() > 10 || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        std::string shown = TextUnits::ToUtf8(digits.substr(0, 24));
        throw std::runtime_error(fmt::format("EmojiFont: the atlas number {0}{1} of a sprite tag is outside the 32-bit range",
                                             shown, digits.size() > 24 ? "..." : ""));
    }
    return static_cast<int32_t>(value);
}

void AppendAscii(std::u16string& out, std::string_view text) {
    for (char c : text) out += static_cast<char16_t>(c);
}

// Shortest decimal form with at most seven significant digits, "." as separator.
void AppendWidth(std::u16string& out, float width) {
    char buffer[32];
    // to_chars ignores the locale and writes no terminating zero, so the length comes from r.ptr.
    // Seven digits with sign, point and exponent fit easily into the buffer.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, width, std::chars_format::general, 7);
    AppendAscii(out, std::string_view(buffer, r.ptr - buffer));
}

template <class T>
void AddOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

void EmojiFont::ReleaseRecords(TagList& records) {
    for (auto& r : records) Pool<SpriteTagInfo>::Release(r);
    records.clear();
}

std::string EmojiFont::GetOutputText(const std::string& raw) {
    if (raw.empty()) {
        ReleaseRecords(_spriteInfo);
        return {};
    }
    // Positions are counted in UTF-16 units from here on, since the vertex index of a placeholder
    // is derived from its unit position in _textBuilder.
    std::u16string units = TextUnits::FromUtf8(raw);
    CSTool::FindInputTags(units, tags_);
    const int fontSize = GetFontSize();
    _textBuilder.clear();
    size_t copied = 0;
    // New records gather in converted_ while _spriteInfo stays untouched, so a throw from
    // AtlasNumber only has to return the half-built list to the pool.
    try {
        for (const CSTool::InputTag& tag : tags_) {
            int32_t atlas = AtlasNumber(std::u16string_view(units).substr(tag.atlas.begin, tag.atlas.end - tag.atlas.begin));
            auto sprites = IndexSpriteInfo.find(atlas);
            // An unknown atlas or name leaves `copied` where it is, so the tag's own characters go
            // out unchanged with the next stretch of plain text.
            if (sprites == IndexSpriteInfo.end()) continue;
            std::string name = TextUnits::ToUtf8(std::u16string_view(units).substr(tag.name.begin, tag.name.end - tag.name.begin));
            auto sprite = sprites->second.find(name);
            if (sprite == sprites->second.end()) continue;
            // For "ab[<x>]c" the tag spans units 2 to 7: "ab" is appended, `at` becomes 2, the
            // placeholder follows, `copied` moves to 7 and the append after the loop adds "c".
            _textBuilder.append(units, copied, tag.whole.begin - copied);
            size_t at = _textBuilder.size();
            // A vertex index past the 32-bit range would be a text no layout keeps: left as written.
            if (at > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4 - 4)) {
                _textBuilder.append(units, tag.whole.begin, tag.whole.end - tag.whole.begin);
                copied = tag.whole.end;
                continue;
            }
            const SpriteInforGroup& group = sprite->second;
            AppendAscii(_textBuilder, "<quad size=");
            AppendAscii(_textBuilder, std::to_string(fontSize));
            AppendAscii(_textBuilder, " width=");
            AppendWidth(_textBuilder, group.Width);
            AppendAscii(_textBuilder, " />");
            std::shared_ptr<SpriteTagInfo> record = Pool<SpriteTagInfo>::Get();
            // The sprite uses the four vertices of the placeholder's first character, so `at` = 2
            // gives vertices 8 to 11.
            record->Index = static_cast<int32_t>(4 * at);
            record->Id = atlas;
            record->Tag = sprite->first;
            // Width is a factor of the font size: at size 24, a Width of 1.5 gives a box of 36 by
            // 24.
            record->Size = {static_cast<float>(fontSize) * group.Width, static_cast<float>(fontSize)};
            // front() needs a non-empty list, which holds because Initialize indexes only groups
            // that have at least one sprite.
            record->UVs = group.ListSpriteInfor.front().Uv;
            // The record has no corners for this text until the next OnPopulateMesh, and
            // UpdateTextInfo skips it until then.
            record->captured = false;
            converted_.push_back(std::move(record));
            copied = tag.whole.end;
        }
    } catch (...) {
        ReleaseRecords(converted_);
        throw;
    }
    _textBuilder.append(units, copied);
    // Nothing can fail on a tag any more, so the old records go now. The swap leaves converted_
    // empty for the next conversion.
    ReleaseRecords(_spriteInfo);
    _spriteInfo.swap(converted_);
    return TextUnits::ToUtf8(_textBuilder);
}

void EmojiFont::MarkLayout() {
    if (engine::SceneObject* o = GetSceneObject())
        engine::LayoutRebuilder::MarkLayoutForRebuild(o->GetComponent<engine::RectTransform>());
}

void EmojiFont::SetText(const std::string& text) {
    if (text.empty()) {
        if (engine::Text::GetText().empty()) return;
        ReleaseRecords(_spriteInfo);
        engine::Text::SetText("");
        SetVerticesDirty();
        _text = text;
        return;
    }
    // The comparison uses the raw text, so setting the same text again converts nothing, even
    // after a change of font size.
    if (text != _text) {
        // The conversion may throw, so it runs before the shown text or _text is changed.
        std::string display = GetOutputText(text);
        engine::Text::SetText(display);
        SetVerticesDirty();
        if (IsActiveAndEnabled()) MarkLayout();
    }
    _text = text;
}

void EmojiFont::Initialize() {
    if (!m_spriteGraphic) {
        engine::Log::Error(NO_SPRITE_GRAPHIC_ERROR);
        return;
    }
    // This runs on each enable; the emptiness test keeps the layer from being listed twice.
    if (_spriteGraphics.empty()) _spriteGraphics.push_back(m_spriteGraphic);
    for (const auto& layer : _spriteGraphics) {
        SpriteAsset* asset = layer ? layer->m_spriteAsset.Get() : nullptr;
        if (!asset || IndexSpriteInfo.contains(asset->Id)) continue;
        auto& sprites = IndexSpriteInfo[asset->Id];
        for (const SpriteInforGroup& group : asset->ListSpriteGroup)
            if (!group.ListSpriteInfor.empty()) sprites.emplace(group.Tag, group);  // the first of a name stays
    }
}

SpriteGraphic* EmojiFont::FindLayer(int32_t id) const {
    for (const auto& layer : _spriteGraphics) {
        // A layer whose handle gives null is passed over, and the first one with the wanted atlas
        // wins.
        SpriteGraphic* g = layer.Get();
        if (g && g->m_spriteAsset && g->m_spriteAsset->Id == id) return g;
    }
    return nullptr;
}

void EmojiFont::OnEnable() {
    engine::Text::OnEnable();
    // Must come before UpdateDrawSprite, which finds layers in the list filled here.
    Initialize();
    SetRichText(true);
    UpdateDrawSprite(true);
}

void EmojiFont::OnDisable() {
    engine::Text::OnDisable();
    // The mesh records stay in _graphicMeshInfo but are marked not visible, so the merge leaves
    // them out and OnEnable can show them again.
    UpdateDrawSprite(false);
    // A disabled component gets no per-frame call: its layers merge now, so the sprites are gone
    // by the next drawing.
    Update();
}

void EmojiFont::Start() {
    // Tags set before the atlases were indexed are converted now.
    try {
        engine::Text::SetText(GetOutputText(_text));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    SetVerticesDirty();
    MarkLayout();
}

void EmojiFont::OnDestroy() {
    ReleaseRecords(_spriteInfo);
    for (auto& [id, records] : _graphicMeshInfo)
        for (auto& [key, record] : records) {
            record->ReleaseLists();
            Pool<MeshInfo>::Release(record);
        }
    _graphicMeshInfo.clear();
}

void EmojiFont::OnPopulateMesh(engine::Mesh& mesh) {
    // The base class has to build the vertices first, as the corners are read from them.
    engine::Text::OnPopulateMesh(mesh);
    engine::SceneObject* self = GetSceneObject();
    if (mesh.vertices.empty() || !self) {
        for (auto& record : _spriteInfo) record->captured = false;
    } else {
        for (auto& record : _spriteInfo) {
            record->captured = false;
            size_t first = static_cast<size_t>(record->Index);
            // A record with Index 8 needs at least 12 vertices.
            if (record->Index < 0 || first + 4 > mesh.vertices.size()) continue;  // cut away by the layout
            for (size_t k = 0; k < 4; ++k) {
                engine::UIVertex& v = mesh.vertices[first + k];
                // With equal coordinates at all four corners, the placeholder's own quad samples a
                // single texture point instead of a glyph.
                v.uv = {0, 0};
                // Corners are kept in world space because the layer has its own space;
                // UpdateTextInfo converts them to it.
                record->Pos[k] = FontUtil::TransformPoint2World(*self, v.position);
            }
            record->captured = true;
        }
    }
    UpdateDrawSprite(true);
}

void EmojiFont::UpdateDrawSprite(bool visable) {
    // The text has lost its last sprite: a null list makes UpdateTextInfo drop the mesh record of
    // each atlas used before.
    if (_spriteInfo.empty() && !_lastRenderIndexs.empty()) {
        for (int32_t id : _lastRenderIndexs) UpdateTextInfo(this, id, nullptr, visable);
        _lastRenderIndexs.clear();
        return;
    }
    _lastRenderIndexs.clear();
    for (const auto& record : _spriteInfo) {
        int32_t id = record->Id;
        // Each atlas is handed over once: records with Ids 0, 1, 0 give one group of two for atlas
        // 0 and one of one for atlas 1.
        if (std::find(_lastRenderIndexs.begin(), _lastRenderIndexs.end(), id) != _lastRenderIndexs.end()) continue;
        sameAtlas_.clear();
        for (const auto& r : _spriteInfo)
            if (r->Id == id) sameAtlas_.push_back(r);
        UpdateTextInfo(this, id, &sameAtlas_, visable);
        _lastRenderIndexs.push_back(id);
    }
    // The scratch list holds shared pointers, so it is emptied rather than left holding records
    // after use.
    sameAtlas_.clear();
}

void EmojiFont::UpdateTextInfo(const EmojiFont* key, int32_t id, const TagList* value, bool visable) {
    if (value) {
        if (SpriteGraphic* layer = FindLayer(id)) {
            auto& record = _graphicMeshInfo[id][key];
            if (!record) record = Pool<MeshInfo>::Get();
            // The record is reused from build to build, so old corners must go before new ones are
            // added.
            record->Reset();
            record->visable = visable;
            const engine::SceneObject* space = layer->GetSceneObject();
            for (const auto& tag : *value) {
                if (!tag || !tag->captured || !space) continue;
                for (size_t k = 0; k < 4; ++k) {
                    // Vertices and UVs grow in step, four per sprite, so equal positions in both
                    // lists belong together.
                    record->Vertices->push_back(FontUtil::TransformWorld2Point(*space, tag->Pos[k]));
                    record->UVs->push_back(tag->UVs[k]);
                }
            }
        }
    } else if (auto inner = _graphicMeshInfo.find(id); inner != _graphicMeshInfo.end()) {
        if (auto it = inner->second.find(key); it != inner->second.end()) {
            it->second->ReleaseLists();
            Pool<MeshInfo>::Release(it->second);
            inner->second.erase(it);
        }
    }
    // Both branches mark the atlas, because a dropped record must also reach the layer. AddOnce
    // limits this to one merge per Update.
    AddOnce(_renderIndexs, id);
}

void EmojiFont::Update() {
    if (_renderIndexs.empty()) return;
    for (int32_t id : _renderIndexs) {
        SpriteGraphic* layer = FindLayer(id);
        if (!layer) continue;
        auto inner = _graphicMeshInfo.find(id);
        if (inner != _graphicMeshInfo.end() && !inner->second.empty()) {
            std::shared_ptr<MeshInfo> merged = Pool<MeshInfo>::Get();
            merged->Reset();
            for (const auto& [text, record] : inner->second) {
                if (!record->visable || !record->listsInitalized) continue;
                // The lists are copied, so a text can refill its record without touching the mesh
                // its layer holds.
                merged->Vertices->insert(merged->Vertices->end(), record->Vertices->begin(), record->Vertices->end());
                merged->UVs->insert(merged->UVs->end(), record->UVs->begin(), record->UVs->end());
            }
            if (const auto& old = layer->GetMeshInfo()) Pool<MeshInfo>::Release(old);
            layer->SetMeshInfo(std::move(merged));
        } else {
            layer->SetMeshInfo(nullptr);
        }
    }
    _renderIndexs.clear();
}

// Caps the text's width at the rectangle's unless it may overflow: text 300 wide in a rectangle of
// 200 gives 200, or 300 with Overflow, while 150 stays 150.
float EmojiFont::PreferredWidth() const {
    float w = engine::Text::PreferredWidth();
    const engine::SceneObject* o = GetSceneObject();
    const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || w < rt->GetSizeDelta().x || GetHorizontalOverflow() == engine::HorizontalWrapMode::Overflow) return w;
    return rt->GetSizeDelta().x;
}

// The same cap for the height, decided by the vertical overflow mode.
float EmojiFont::PreferredHeight() const {
    float h = engine::Text::PreferredHeight();
    const engine::SceneObject* o = GetSceneObject();
    const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || h < rt->GetSizeDelta().y || GetVerticalOverflow() == engine::VerticalWrapMode::Overflow) return h;
    return rt->GetSizeDelta().y;
}

}  // namespace Marrowby
