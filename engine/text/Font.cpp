/*
 * Loads font files, picks the font that draws a character, and turns glyphs into coverage bitmaps.
 * Make parses one byte buffer with both FreeType and HarfBuzz; Create and LoadFromFile build on it
 * and hand the result to the asset store. Shaping and rasterising then work from the same Face,
 * with sizes clamped alike so that their results match. FontKind takes the same fonts through the
 * content pipeline: compile checks and packs a file, decode unpacks it, and materialize calls Make
 * and attaches the fallbacks. The FreeType library and the default font are process-wide state.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/BoundedJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// One FreeType library for the process; fonts are used on the main thread only, and the
// content tool's checks make faces of their own library.
FT_Library Library() {
    // The static initialiser runs once, so a failed start stays null for the whole process, and
    // Make reports it for each font.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// Sizes a font keeps a shaping font for before it drops them all: a text uses a handful.
constexpr size_t MAX_SHAPING_SIZES = 64;
// Largest pixel size rasterised; larger requests are clamped so a script cannot ask FreeType
// for gigabyte bitmaps.
constexpr int MAX_PIXEL_SIZE = 512;

// Gives 1 to 512: 0 becomes 1 and 600 becomes 512. Metrics, shaping, bold width and rasterising
// all pass through it, so an oversized request is laid out at the size it is drawn.
int ClampSize(int pixelSize) { return pixelSize < 1 ? 1 : (pixelSize > MAX_PIXEL_SIZE ? MAX_PIXEL_SIZE : pixelSize); }
}  // namespace

// Owns everything built over one font file. FreeType and HarfBuzz read bytes in place, so the
// vector must not be changed or freed while ft or blob exists.
struct Font::Face {
    std::vector<uint8_t> bytes;
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    // Keyed by clamped pixel size; the map owns its fonts, which are destroyed in ShapingFont or
    // in the destructor.
    std::map<int, hb_font_t*> shaping;
    int ftSize = 0;  // pixel size FreeType is set to

    // Releases the HarfBuzz fonts, then their face, then the blob under it. The bytes member is
    // destroyed only after this body has run, so the libraries never see freed memory. Null checks
    // cover a Face abandoned half-way through Make.
    ~Face() {
        for (auto& [size, font] : shaping) hb_font_destroy(font);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (ft) FT_Done_Face(ft);
    }
    // A FreeType face has one current size, shared by all calls, so it is switched only when the
    // request differs. The size is recorded after success only, so a failed switch is tried again
    // next time.
    bool SetSize(int pixelSize) {
        if (ftSize == pixelSize) return true;
        if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        ftSize = pixelSize;
        return true;
    }
};

Font::Font() : Asset("Font") {}
Font::~Font() = default;

// The store takes ownership and the caller gets a plain pointer; null means Make failed and
// nothing was added.
Font* Font::Create(std::vector<uint8_t> bytes, int faceIndex, std::string* error) {
    std::unique_ptr<Font> font = Make(std::move(bytes), faceIndex, error);
    return font ? AssetStore::Add(std::move(font)) : nullptr;
}

std::unique_ptr<Font> Font::Make(std::vector<uint8_t> bytes, int faceIndex, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) *error = why;
        return nullptr;
    };
    if (!Library()) return fail("FreeType is not available");
    // FreeType uses the bits above the low 16 of a face index to select named instances of
    // variable fonts, so only plain face numbers pass.
    if (faceIndex < 0 || faceIndex > 0xFFFF) return fail("face index out of range");
    auto face = std::make_unique<Face>();
    // The bytes move into the Face first because FreeType keeps the pointer it is given below; the
    // caller's vector would not live long enough.
    face->bytes = std::move(bytes);
    // The upper bound keeps the length casts to FT_Long and unsigned below from losing bits.
    if (face->bytes.empty() || face->bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("not a font file");
    if (FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), faceIndex, &face->ft) != 0) {
        // Keeps the destructor from closing a face that was not opened.
        face->ft = nullptr;
        return fail("not a font file, or no face " + std::to_string(faceIndex) + " in it");
    }
    // Bitmap-only fonts are refused because RenderGlyph works on outlines and sizes are free.
    if (!(face->ft->face_flags & FT_FACE_FLAG_SCALABLE)) return fail("not a scalable font");
    // Read-only mode without a destroy callback makes HarfBuzz borrow the bytes; the Face remains
    // their owner.
    face->blob = hb_blob_create(reinterpret_cast<const char*>(face->bytes.data()), static_cast<unsigned>(face->bytes.size()),
                                HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hbFace = hb_face_create(face->blob, static_cast<unsigned>(faceIndex));
    std::unique_ptr<Font> font(new Font());
    // FreeType may give a null family name, which a std::string cannot be built from.
    font->family_ = face->ft->family_name ? face->ft->family_name : "";
    font->bold_ = (face->ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    font->italic_ = (face->ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font->faceIndex_ = faceIndex;
    font->SetName(font->family_);
    font->face_ = std::move(face);
    return font;
}

Font* Font::LoadFromFile(const std::string& path, int faceIndex, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        if (error) *error = path + ": " + why;
        return nullptr;
    }
    Font* font = Create(std::move(bytes), faceIndex, error);
    // Create has already written the reason, so the path is put in front of it.
    if (!font && error) *error = path + ": " + *error;
    return font;
}

namespace {
// Remembers the chosen path, the loaded font and whether loading has failed. The three belong
// together: SetDefaultFontPath resets the last two so that the new path is tried.
struct DefaultFontState {
    std::string path;  // empty: the built-in choice
    Handle<Font> font;
    bool warned = false;
};
DefaultFontState& DefaultState() {
    static DefaultFontState state;
    return state;
}
}  // namespace

// A path set by code wins over the environment variable, which wins over the built-in file. An
// empty variable counts as unset.
std::string Font::DefaultFontPath() {
    const DefaultFontState& s = DefaultState();
    if (!s.path.empty()) return s.path;
    if (const char* env = std::getenv("MARROWBY_DEFAULT_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

// Only drops the handle; the next Default() call does the loading. A text already holding the
// former font is not told here.
void Font::SetDefaultFontPath(std::string path) {
    DefaultFontState& s = DefaultState();
    s.path = std::move(path);
    s.font = Handle<Font>();
    s.warned = false;
}

Font* Font::Default() {
    DefaultFontState& s = DefaultState();
    // If the handle no longer yields a font, the code goes on to load the file again.
    if (Font* f = s.font.Get()) return f;
    // After one failure the file is not read again, so texts without a font do not cause a disk
    // read and a warning each time.
    if (s.warned) return nullptr;
    Font* f = LoadFromFile(DefaultFontPath(), 0, nullptr);
    if (!f) {
        s.warned = true;
        Log::Warning("No default font: " + DefaultFontPath() + " cannot be read; texts without a font draw nothing");
        return nullptr;
    }
    f->SetName("Default");
    s.font = f;
    return f;
}

void Font::CollectReferences(std::vector<Asset*>& out) const {
    for (auto& f : fallbacks_)
        if (Font* p = f.Get()) out.push_back(p);
}

// Replaces the whole list, leaving out nulls and this font itself. Loops through other fonts are
// allowed, as FontFor copes with them. The revision grows even when the new list equals the old
// one.
void Font::SetFallbacks(std::vector<Font*> fallbacks) {
    fallbacks_.clear();
    for (Font* f : fallbacks)
        if (f && f != this) fallbacks_.emplace_back(f);
    ++revision_;
}

std::vector<Font*> Font::Fallbacks() const {
    std::vector<Font*> out;
    for (auto& f : fallbacks_)
        if (Font* p = f.Get()) out.push_back(p);
    return out;
}

// Glyph index 0 is the missing-glyph slot, so it means the face does not map the character.
bool Font::HasCharacter(char32_t codepoint) const { return FT_Get_Char_Index(face_->ft, codepoint) != 0; }

Font* Font::FontFor(char32_t codepoint) {
    if (HasCharacter(codepoint)) return this;
    // Depth first through the chain; a font met again (chains may loop) is not asked twice.
    std::vector<Font*> stack;
    // Starts with this font, which has already been asked, so a chain leading back here does not
    // ask it again.
    std::unordered_set<const Font*> seen{this};
    // Pushes in reverse so that the first fallback is popped first. With A falling back to B and
    // C, and B to D, the order asked is B, D, C.
    auto pushChildren = [&](const Font* f) {
        for (auto it = f->fallbacks_.rbegin(); it != f->fallbacks_.rend(); ++it)
            if (Font* p = it->Get()) stack.push_back(p);
    };
    pushChildren(this);
    while (!stack.empty()) {
        Font* f = stack.back();
        stack.pop_back();
        // The check is made on popping, so a font pushed twice by different parents is skipped the
        // second time and a loop ends.
        if (!seen.insert(f).second) continue;
        if (f->HasCharacter(codepoint)) return f;
        pushChildren(f);
    }
    return this;
}

FontMetrics Font::Metrics(int pixelSize) const {
    const FT_Face ft = face_->ft;
    // Converts font units to pixels: at 32 pixels with 2048 units per em the scale is 1/64, so an
    // ascender of 1920 units becomes 30. A face reporting no em size is taken as 1000 units.
    float scale = static_cast<float>(ClampSize(pixelSize)) / static_cast<float>(ft->units_per_EM ? ft->units_per_EM : 1000);
    FontMetrics m;
    m.ascender = static_cast<float>(ft->ascender) * scale;
    m.descender = static_cast<float>(ft->descender) * scale;
    m.lineHeight = static_cast<float>(ft->height) * scale;
    // Lines must not overlap: ascender 15, descender -5 and height 18 give a line height of 20,
    // not 18.
    if (m.lineHeight < m.ascender - m.descender) m.lineHeight = m.ascender - m.descender;
    return m;
}

// The returned font belongs to this Font. A later call with a new size may empty the full cache
// and destroy it, so use it at once and do not store it.
hb_font_t* Font::ShapingFont(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    auto& shaping = face_->shaping;
    if (auto it = shaping.find(pixelSize); it != shaping.end()) return it->second;
    if (shaping.size() >= MAX_SHAPING_SIZES) {
        for (auto& [size, font] : shaping) hb_font_destroy(font);
        shaping.clear();
    }
    hb_font_t* font = hb_font_create(face_->hbFace);
    // The scale makes HarfBuzz report positions in 1/64 pixel: at 16 pixels one em is 1024, and
    // callers divide by 64.
    hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
    shaping[pixelSize] = font;
    return font;
}

// One pixel up to size 24, then a 24th of the size: 48 gives 2. RenderGlyph thickens by the same
// amount, so the advance and the drawn glyph agree.
float Font::SyntheticBoldExtra(int pixelSize) { return std::max(1.0f, static_cast<float>(ClampSize(pixelSize)) / 24.0f); }

// Every failure returns before out is touched, so the caller's bitmap keeps its old content on
// false.
bool Font::RenderGlyph(uint32_t glyph, int pixelSize, bool bold, GlyphBitmap& out) {
    pixelSize = ClampSize(pixelSize);
    Face& f = *face_;
    if (!f.SetSize(pixelSize)) return false;
    // Embedded bitmaps are skipped so that the slot holds an outline, which emboldening needs;
    // light hinting is requested to match the normal render mode below.
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = f.ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // FreeType wants the strength in 1/64 pixel, so 2 pixels are passed as 128. This must come
    // before rendering, which replaces the outline with a bitmap.
    if (bold) FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(SyntheticBoldExtra(pixelSize) * 64));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    // Rows are packed without padding, width bytes each. A glyph with no area leaves this empty,
    // and the call still succeeds.
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Source rows are pitch bytes apart, which can differ from the width, so they are copied
        // one by one. The copy is needed since the slot is reused by the next glyph load.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out.coverage.data() + static_cast<size_t>(y) * out.width, row, static_cast<size_t>(out.width));
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20, and a set
            // bit becomes full coverage.
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return true;
}

// ---- The asset kind -------------------------------------------------------------------------
//
// Payload: a 4-byte little-endian length N, N bytes of JSON {"face": F, "fallbacks":
// [{"bundle": B, "name": N}, ...]} and then the font file's bytes as they are.
namespace {
// The unpacked form that passes from decode to dependencies and materialize; bytes is a copy,
// independent of the payload.
struct FontPayload {
    int face = 0;
    std::vector<AssetDependency> fallbacks;
    std::vector<uint8_t> bytes;
};

const char* const kAssetRoot = "Assets/ABResources/";
constexpr size_t MAX_FALLBACKS = 16;

// Tests at packing time what Make will require of the face, using a library of its own that is
// closed again before returning. The face is closed first, because it belongs to that library.
bool CheckFace(const std::vector<uint8_t>& bytes, int face, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType is not available";
        return false;
    }
    FT_Face ft = nullptr;
    bool ok = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), face, &ft) == 0;
    if (ok && !(ft->face_flags & FT_FACE_FLAG_SCALABLE)) ok = false;
    if (ft) FT_Done_Face(ft);
    FT_Done_FreeType(library);
    if (!ok) error = "not a scalable font file, or no face " + std::to_string(face) + " in it";
    return ok;
}
}  // namespace

// The callbacks hand data to each other: compile writes the payload, decode reads it back,
// dependencies names the fonts to load first, and materialize receives them loaded.
AssetKindInfo FontKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Font;
    k.name = "Font";
    k.description =
        "`Font`: the font file's bytes with its face and fallbacks from the optional settings file \"X.ttf.font.json\" (below)";
    k.extensions = {".ttf", ".otf", ".ttc"};
    k.settingsSuffix = ".font.json";
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        nlohmann::json header = {{"face", 0}, {"fallbacks", nlohmann::json::array()}};
        int face = 0;
        // Settings are optional; without them the header keeps face 0 and no fallbacks.
        if (src.settings) {
            auto settings = engine::ParseBoundedJson(src.settings->begin(), src.settings->end());
            if (settings.is_discarded() || !settings.is_object()) {
                error = "font settings: not a JSON object";
                return false;
            }
            if (settings.contains("face")) {
                const auto& f = settings["face"];
                // Read as 64 bits before the range test, so a large number is refused and not cut
                // down to a valid face.
                if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > 0xFFFF) {
                    error = "font settings: \"face\" is not a face number";
                    return false;
                }
                face = f.get<int>();
            }
            if (settings.contains("fallbacks")) {
                const auto& list = settings["fallbacks"];
                if (!list.is_array() || list.size() > MAX_FALLBACKS) {
                    error = "font settings: \"fallbacks\" is not a list of at most " + std::to_string(MAX_FALLBACKS) + " paths";
                    return false;
                }
                for (const auto& item : list) {
                    if (!item.is_string()) {
                        error = "font settings: a fallback is not a path";
                        return false;
                    }
                    std::string path = item.get<std::string>();
                    // Both forms of path are accepted: "Assets/ABResources/fonts/a.ttf" and
                    // "fonts/a.ttf" lead to the same lookup.
                    std::string below = path.starts_with(kAssetRoot) ? path.substr(std::strlen(kAssetRoot)) : path;
                    auto found = out.FindByPath(below, AssetKind::Font);
                    if (!found) {
                        error = "font settings: fallback " + path + " is not a font of the content folder";
                        return false;
                    }
                    if (found->name == src.name) {
                        error = "font settings: a font cannot be its own fallback";
                        return false;
                    }
                    // Only a fallback from another bundle is declared to the pack context; one
                    // from the same bundle is written with an empty bundle name.
                    if (found->bundle != src.bundle) out.UseBundle(found->bundle);
                    header["fallbacks"].push_back({{"bundle", found->bundle == src.bundle ? "" : found->bundle}, {"name", found->name}});
                }
            }
        }
        header["face"] = face;
        if (!CheckFace(src.bytes, face, error)) return false;
        std::string text = header.dump();
        std::vector<uint8_t> payload;
        payload.reserve(4 + text.size() + src.bytes.size());
        auto n = static_cast<uint32_t>(text.size());
        // Low byte first: a header of 300 bytes is written as 0x2C, 0x01, 0, 0.
        for (int i = 0; i < 4; ++i) payload.push_back(static_cast<uint8_t>(n >> (8 * i)));
        payload.insert(payload.end(), text.begin(), text.end());
        payload.insert(payload.end(), src.bytes.begin(), src.bytes.end());
        out.Add(AssetKind::Font, std::move(payload));
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        // Must come first: with fewer than 4 bytes the subtraction in the length check below would
        // wrap to a huge number.
        if (payload.size() < 4) {
            error = "malformed font";
            return nullptr;
        }
        uint32_t n = static_cast<uint32_t>(payload[0]) | static_cast<uint32_t>(payload[1]) << 8 |
                     static_cast<uint32_t>(payload[2]) << 16 | static_cast<uint32_t>(payload[3]) << 24;
        // Compared with what is left after the prefix, so the header range stays inside the
        // payload. Equality is allowed and leaves no font bytes, which Make then rejects.
        if (n > payload.size() - 4) {
            error = "malformed font";
            return nullptr;
        }
        auto header = engine::ParseBoundedJson(payload.begin() + 4, payload.begin() + 4 + n);
        FontPayload p;
        // A missing face counts as 0, but one that is present with another type is refused before
        // the typed read below could throw.
        if (header.is_discarded() || !header.is_object() || !header.value("face", nlohmann::json(0)).is_number_integer()) {
            error = "malformed font";
            return nullptr;
        }
        int64_t face = header.value("face", int64_t{0});
        if (face < 0 || face > 0xFFFF) {
            error = "malformed font";
            return nullptr;
        }
        p.face = static_cast<int>(face);
        const auto fallbacks = header.value("fallbacks", nlohmann::json::array());
        // Repeats the limit from compile, since a payload is checked on its own terms here.
        if (!fallbacks.is_array() || fallbacks.size() > MAX_FALLBACKS) {
            error = "malformed font";
            return nullptr;
        }
        for (const auto& f : fallbacks) {
            if (!f.is_object() || !f.value("bundle", nlohmann::json()).is_string() || !f.value("name", nlohmann::json()).is_string()) {
                error = "malformed font";
                return nullptr;
            }
            p.fallbacks.push_back({f["bundle"].get<std::string>(), f["name"].get<std::string>(), AssetKind::Font, false});
        }
        p.bytes.assign(payload.begin() + 4 + n, payload.end());
        return std::make_unique<DecodedValue<FontPayload>>(std::move(p));
    };
    // The cast relies on decode having made the value; the list keeps the order of the settings
    // file.
    k.dependencies = [](const DecodedAsset& d, std::string_view) {
        return static_cast<const DecodedValue<FontPayload>&>(d).value.fallbacks;
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        auto& p = static_cast<DecodedValue<FontPayload>&>(d).value;
        // Moves the bytes out to avoid copying a large file, so a decoded font can be materialized
        // only once.
        std::unique_ptr<Font> made = Font::Make(std::move(p.bytes), p.face, &error);
        if (!made) return nullptr;
        std::vector<Font*> fallbacks;
        // Keeps the order of the dependencies, which is the order FontFor asks in; a null or an
        // asset of another type is passed over.
        for (Asset* a : c.dependencies)
            if (auto* f = dynamic_cast<Font*>(a)) fallbacks.push_back(f);
        made->SetFallbacks(std::move(fallbacks));
        return made;
    };
    return k;
}

}  // namespace engine
