// The engine's own asset kinds, one entry each (see AssetKindRegistry.h).
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/ByteAssets.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/assets/Texture.h"

namespace engine {

namespace {
using Bytes = std::vector<uint8_t>;

// Payloads kept as they are: the asset gets the bytes.
std::unique_ptr<DecodedAsset> DecodeBytes(std::span<const uint8_t> payload, std::string& error) {
    if (payload.size() > static_cast<size_t>(INT32_MAX)) {
        error = "payload too large";
        return nullptr;
    }
    return std::make_unique<DecodedValue<Bytes>>(Bytes(payload.begin(), payload.end()));
}

Bytes TakeBytes(DecodedAsset& d) { return std::move(static_cast<DecodedValue<Bytes>&>(d).value); }

// A data-file kind: `datas` and `num` of asset class T.
template <class T>
AssetKindInfo DataKind(const char* name, std::vector<std::string> extensions, std::string description) {
    AssetKindInfo k;
    k.kind = T::KIND;
    k.name = name;
    k.description = std::move(description);
    k.extensions = std::move(extensions);
    k.decode = DecodeBytes;
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto a = std::make_unique<T>();
        a->SetData(TakeBytes(d));
        return a;
    };
    return k;
}

// Sprite payload: 6 little-endian floats, rectangle x, y, width, height and pivot x, y.
constexpr size_t SPRITE_PAYLOAD_SIZE = 24;
struct SpriteShape {
    Rect rect;
    Vector2 pivot;
};

float ReadFloat(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    return std::bit_cast<float>(v);
}

Bytes SpritePayload(const SpriteShape& s) {
    Bytes out;
    for (float f : {s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.pivot.x, s.pivot.y}) {
        uint32_t v = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return out;
}

struct DecodedImage {
    int width = 0, height = 0;
    Bytes rgba;
};

AssetKindInfo TextKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Text;
    k.name = "Text";
    k.description = "`TextAsset`: the file's text and bytes";
    k.extensions = {".txt", ".json", ".xml", ".csv", ".lua"};
    k.decode = DecodeBytes;
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        Bytes b = TakeBytes(d);
        return std::make_unique<TextAsset>(std::string(b.begin(), b.end()));
    };
    return k;
}

AssetKindInfo LuaKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Lua;
    k.name = "Lua";
    k.description = "`LuaAsset`: one script module's source, packed from Assets/EmmyLua/src into the bundle \"code\"";
    k.decode = DecodeBytes;
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto a = std::make_unique<LuaAsset>();
        a->bytes = TakeBytes(d);
        return a;
    };
    return k;
}

AssetKindInfo TextureKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Texture;
    k.name = "Texture";
    k.description = "`Texture2D`: the PNG file; packed with a Sprite of the whole image under the same name";
    k.extensions = {".png"};
    k.bundlePerFolder = true;
    k.companions = {AssetKind::Sprite};
    k.referenceKind = AssetKind::Sprite;
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        DecodedImage image;
        std::string why;
        if (!DecodePng(src.bytes, image.width, image.height, image.rgba, &why)) {
            error = "unreadable image: " + why;
            return false;
        }
        out.Add(AssetKind::Texture, src.bytes);
        SpriteShape whole{{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)}, {0.5f, 0.5f}};
        out.Add(AssetKind::Sprite, SpritePayload(whole));
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        DecodedImage image;
        if (!DecodePng(payload, image.width, image.height, image.rgba, &error)) {
            error = "bad image: " + error;
            return nullptr;
        }
        return std::make_unique<DecodedValue<DecodedImage>>(std::move(image));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto& image = static_cast<DecodedValue<DecodedImage>&>(d).value;
        auto t = std::make_unique<Texture2D>(0, 0);
        t->Resize(image.width, image.height, std::move(image.rgba));
        return t;
    };
    return k;
}

AssetKindInfo SpriteKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Sprite;
    k.name = "Sprite";
    k.description = "`Sprite`: rectangle and pivot (payload below); needs the Texture entry of the same name and bundle";
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        if (payload.size() != SPRITE_PAYLOAD_SIZE) {
            error = "malformed sprite";
            return nullptr;
        }
        const uint8_t* p = payload.data();
        SpriteShape s{{ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12)},
                      {ReadFloat(p + 16), ReadFloat(p + 20)}};
        for (float f : {s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.pivot.x, s.pivot.y})
            if (!std::isfinite(f)) {
                error = "malformed sprite";
                return nullptr;
            }
        return std::make_unique<DecodedValue<SpriteShape>>(s);
    };
    k.dependencies = [](const DecodedAsset&, std::string_view entryName) {
        return std::vector<AssetDependency>{{"", std::string(entryName), AssetKind::Texture, true}};
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        auto* texture = dynamic_cast<Texture2D*>(c.dependencies[0]);
        if (!texture) return nullptr;
        const SpriteShape& s = static_cast<DecodedValue<SpriteShape>&>(d).value;
        const Rect& r = s.rect;
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > texture->Width() ||
            r.y + r.height > texture->Height()) {
            error = "sprite rectangle outside its texture";
            return nullptr;
        }
        return std::make_unique<Sprite>(texture, r, s.pivot);
    };
    return k;
}

AssetKindInfo TemplateKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Template;
    k.name = "Template";
    k.description = "`Template`: compiled template JSON (below); refers to assets of open bundles";
    k.extensions = {".prefab"};
    k.compile = CompileTemplate;
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        std::vector<std::string> warnings;
        auto data = ParseTemplate(payload, &error, &warnings);
        if (!data) return nullptr;
        auto d = std::make_unique<DecodedValue<TemplateData>>(std::move(*data));
        d->warnings = std::move(warnings);
        return d;
    };
    // The assets a template refers to come from other open bundles; a missing one leaves its
    // reference empty rather than failing the whole template.
    k.dependencies = [](const DecodedAsset& d, std::string_view) {
        std::vector<AssetDependency> deps;
        for (auto& ref : static_cast<const DecodedValue<TemplateData>&>(d).value.assets)
            deps.push_back({ref.bundle, ref.name, ref.kind, false});
        return deps;
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string&) -> std::unique_ptr<Asset> {
        std::vector<Handle<Asset>> refs(c.dependencies.begin(), c.dependencies.end());
        return std::make_unique<Template>(std::move(static_cast<DecodedValue<TemplateData>&>(d).value), std::move(refs));
    };
    return k;
}

AssetKindInfo ManifestKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Manifest;
    k.name = "Manifest";
    k.description = "`AssetBundleManifest`: the bundle dependencies, written by the tool into the bundle \"resources\"";
    using Table = AssetBundleManifest::DependencyTable;
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto table = AssetBundleManifest::Parse(payload, &error);
        if (!table) return nullptr;
        return std::make_unique<DecodedValue<Table>>(std::move(*table));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto m = std::make_unique<AssetBundleManifest>();
        m->SetTable(std::move(static_cast<DecodedValue<Table>&>(d).value));
        return m;
    };
    return k;
}

AssetKindInfo ReservedKind(AssetKind kind, const char* name) {
    AssetKindInfo k;
    k.kind = kind;
    k.name = name;
    k.description = "reserved: a bundle may list it; loading it fails until a reader is registered";
    return k;
}
}  // namespace

// Defined beside the kinds' classes in the engine folders that read them.
AssetKindInfo AnimatorControllerKind();  // engine/anim/AnimatorController.cpp

std::vector<AssetKindInfo> EngineAssetKinds() {
    std::vector<AssetKindInfo> kinds;
    kinds.push_back(TextKind());
    kinds.push_back(LuaKind());
    kinds.push_back(DataKind<BinaryAsset>("Binary", {".bytes", ".pb", ".bin"}, "`BinaryAsset`: the file's bytes"));
    kinds.push_back(DataKind<ACBAsset>("ACB", {".acb"}, "`ACBAsset`: the file's bytes (audio cue sheet)"));
    kinds.push_back(DataKind<ACFAsset>("ACF", {".acf"}, "`ACFAsset`: the file's bytes (audio configuration)"));
    kinds.push_back(DataKind<AWBAsset>("AWB", {".awb"}, "`AWBAsset`: the file's bytes (wave bank)"));
    kinds.push_back(DataKind<USMAsset>("USM", {".usm"}, "`USMAsset`: the file's bytes (movie)"));
    kinds.push_back(TextureKind());
    kinds.push_back(SpriteKind());
    kinds.push_back(TemplateKind());
    kinds.push_back(ManifestKind());
    kinds.push_back(AnimatorControllerKind());
    kinds.push_back(ReservedKind(AssetKind::Timeline, "Timeline"));
    kinds.push_back(ReservedKind(AssetKind::SkeletonData, "SkeletonData"));
    kinds.push_back(ReservedKind(AssetKind::SpriteAtlas, "SpriteAtlas"));
    kinds.push_back(ReservedKind(AssetKind::AudioClip, "AudioClip"));
    return kinds;
}

}  // namespace engine
