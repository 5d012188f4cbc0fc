// The asset kinds whose classes live in engine/assets (text, data files, images, sprites,
// atlases, templates, the bundle manifest), one entry each (see AssetKindRegistry.h); the
// engine's top (engine/Startup.cpp) registers them with the kinds of the folders above.
#include <algorithm>
#include <cctype>
#include <map>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/ByteAssets.h"
#include "engine/assets/ImageEncoder.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteImport.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/assets/Texture.h"

namespace engine {

namespace {
using Bytes = std::vector<uint8_t>;

// Payloads kept as they are: the asset gets the bytes.
std::unique_ptr<DecodedAsset> DecodeBytes(std::span<const uint8_t> payload, std::string& error) {
    // DataAsset keeps its byte count in an int32_t, so 2147483647 bytes is the largest payload
    // that SetData can count.
    if (payload.size() > static_cast<size_t>(INT32_MAX)) {
        error = "payload too large";
        return nullptr;
    }
    // Copies the bytes, so the decoded value does not depend on the payload's memory staying
    // mapped.
    return std::make_unique<DecodedValue<Bytes>>(Bytes(payload.begin(), payload.end()));
}

// The cast is unchecked: `d` must come from DecodeBytes. The bytes are moved out, so call this
// once per decoded asset.
Bytes TakeBytes(DecodedAsset& d) { return std::move(static_cast<DecodedValue<Bytes>&>(d).value); }

// A data-file kind: `datas` and `num` of asset class T.
template <class T>
AssetKindInfo DataKind(const char* name, std::vector<std::string> extensions, std::string description) {
    // T must offer KIND and SetData, as the classes derived from DataAsset do. With no compile
    // function, the file's bytes become the payload unchanged.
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

// Pixels and size as DecodePng fills them in, used both when packing an image and when loading
// one.
struct DecodedImage {
    int width = 0, height = 0;
    Bytes rgba;
};

AssetKindInfo TextKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Text;
    k.name = "Text";
    k.description = "`TextAsset`: the file's text and bytes";
    // A ".lua" file found by its extension becomes a Text asset, because the Lua kind lists no
    // extensions.
    k.extensions = {".txt", ".json", ".xml", ".csv", ".lua"};
    k.decode = DecodeBytes;
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        Bytes b = TakeBytes(d);
        // Built from the byte range, so zero bytes inside the file are kept and do not end the
        // text.
        return std::make_unique<TextAsset>(std::string(b.begin(), b.end()));
    };
    return k;
}

AssetKindInfo LuaKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Lua;
    k.name = "Lua";
    k.description = "`LuaAsset`: one script module's source, packed from Assets/EmmyLua/src into the bundle \"code\"";
    // Shares the byte decoder with Text and the data files; only the asset made from the bytes
    // differs.
    k.decode = DecodeBytes;
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto a = std::make_unique<LuaAsset>();
        a->bytes = TakeBytes(d);
        return a;
    };
    return k;
}

// One PNG yields two entries of the same name: the Texture with the file's bytes, and a Sprite
// that says which part of it to show. Loading the Sprite later pulls in the Texture through
// SpriteKind's dependencies.
AssetKindInfo TextureKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Texture;
    k.name = "Texture";
    k.description = "`Texture2D`: the PNG file; packed with a Sprite of the whole image under the same name";
    k.extensions = {".png"};
    k.bundlePerFolder = true;
    k.settingsSuffix = ".sprite.json";
    k.companions = {AssetKind::Sprite};
    // A reference to a PNG that names no kind gets the Sprite; the Texture must be asked for by
    // kind.
    k.referenceKind = AssetKind::Sprite;
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        // Decoded only to prove the image readable and to learn its size. The pixels are dropped,
        // and the original file bytes are what gets packed.
        DecodedImage image;
        std::string why;
        if (!DecodePng(src.bytes, image.width, image.height, image.rgba, &why)) {
            error = "unreadable image: " + why;
            return false;
        }
        SpriteShape shape;
        // The default is the whole image: a 64 by 32 file gives {0, 0, 64, 32}. It is set before
        // the settings are read so that they start from it.
        shape.rect = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
        // `settings` is null when no settings file lies beside the image; the default shape is
        // then packed as it is.
        if (src.settings && !ReadSpriteSettings(*src.settings, shape, why)) {
            error = "sprite settings: " + why;
            return false;
        }
        // Both entries are added only after every check has passed, so a refused file leaves
        // nothing in the bundle.
        out.Add(AssetKind::Texture, src.bytes);
        out.Add(AssetKind::Sprite, EncodeSpritePayload(shape));
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        DecodedImage image;
        // DecodePng writes its reason straight into `error`, and the next line puts the prefix in
        // front of it.
        if (!DecodePng(payload, image.width, image.height, image.rgba, &error)) {
            error = "bad image: " + error;
            return nullptr;
        }
        return std::make_unique<DecodedValue<DecodedImage>>(std::move(image));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto& image = static_cast<DecodedValue<DecodedImage>&>(d).value;
        // Starts empty and takes the pixels through Resize, the same call that gives a live
        // texture its new image when an archive is replaced.
        auto t = std::make_unique<Texture2D>(0, 0);
        t->Resize(image.width, image.height, std::move(image.rgba));
        return t;
    };
    return k;
}

// Has neither extensions nor a compile function, since its entries are written by the Texture
// kind's compile step.
AssetKindInfo SpriteKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Sprite;
    k.name = "Sprite";
    k.description = "`Sprite`: rectangle, pivot and border (payload below); needs the Texture entry of the same name and bundle";
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto shape = DecodeSpritePayload(payload, error);
        if (!shape) return nullptr;
        return std::make_unique<DecodedValue<SpriteShape>>(*shape);
    };
    k.dependencies = [](const DecodedAsset&, std::string_view entryName) {
        // The empty bundle name means the sprite's own bundle: Sprite "bg" asks for Texture "bg"
        // beside it. It is required, so the sprite fails to load without it.
        return std::vector<AssetDependency>{{"", std::string(entryName), AssetKind::Texture, true}};
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        // Index 0 is the single dependency declared above; the two must be changed together.
        auto* texture = dynamic_cast<Texture2D*>(c.dependencies[0]);
        if (!texture) return nullptr;
        const SpriteShape& s = static_cast<DecodedValue<SpriteShape>&>(d).value;
        // Checked here and not in decode, because the texture's size is known only once the
        // texture is loaded.
        if (!CheckSpriteShape(s, texture->Width(), texture->Height(), error)) return nullptr;
        return std::make_unique<Sprite>(texture, s.rect, s.pivot, s.border);
    };
    return k;
}

// Packing turns a folder of PNG files into one page image plus a list of named rectangles, stored
// as a Texture and a SpriteAtlas entry under one name. Loading reverses this: the texture comes
// first as a dependency, then the sprites are made on it.
AssetKindInfo SpriteAtlasKind() {
    using Sprites = std::vector<std::pair<std::string, SpriteShape>>;
    AssetKindInfo k;
    k.kind = AssetKind::SpriteAtlas;
    k.name = "SpriteAtlas";
    k.description = "`SpriteAtlas`: named sprites (payload below) on the Texture entry of the same name and bundle; "
                    "packed from a folder Name.atlas/ of PNG files";
    k.folderExtension = ".atlas";
    k.bundlePerFolder = true;
    k.companions = {AssetKind::Texture};
    k.compile = [](const PackSource& src, PackContext& out, std::string& error) {
        std::vector<AtlasImage> images;
        // Settings by image name, kept until every image has been read so that the order of the
        // files does not matter. The pointers refer into `src.files`, which outlives this call.
        std::map<std::string, const PackFile*> settings;
        const std::string suffix = ".png.sprite.json";
        // Stands in when `files` is null. Being a named object of the same type, it lets the loop
        // bind to either list without copying it.
        static const std::vector<PackFile> kNoFiles;
        for (const PackFile& f : src.files ? *src.files : kNoFiles) {
            // The lower-case copy serves only to compare endings; names keep their case, so
            // "Icon.PNG" becomes the sprite "Icon".
            std::string lower = f.path;
            // Takes an unsigned char because std::tolower is undefined for negative values, which
            // a plain char can give for non-ASCII bytes.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (f.path.find('/') != std::string::npos) {
                error = f.path + ": atlas images lie directly in the atlas folder";
                return false;
            }
            if (lower.ends_with(suffix)) {
                // Cutting the 16-character suffix leaves the image's name: "bg.png.sprite.json" is
                // stored under "bg", the same name that "bg.png" gets below.
                settings[f.path.substr(0, f.path.size() - suffix.size())] = &f;
            } else if (lower.ends_with(".png")) {
                AtlasImage im;
                im.name = f.path.substr(0, f.path.size() - 4);
                std::string why;
                if (!DecodePng(f.bytes, im.width, im.height, im.rgba, &why)) {
                    error = f.path + ": unreadable image: " + why;
                    return false;
                }
                im.shape.rect = {0, 0, static_cast<float>(im.width), static_cast<float>(im.height)};
                // Two files can share a name when only the case of the extension differs: "a.png"
                // and "a.PNG" both become "a".
                if (std::any_of(images.begin(), images.end(), [&](const AtlasImage& i) { return i.name == im.name; })) {
                    error = f.path + ": another image is also named " + im.name;
                    return false;
                }
                images.push_back(std::move(im));
            } else {
                // Any other file refuses the whole atlas and is not skipped, so a stray or
                // misspelt file shows up when packing.
                error = f.path + ": an atlas holds PNG images and their .sprite.json settings only";
                return false;
            }
        }
        for (auto& [settingsName, file] : settings) {
            const std::string& name = settingsName;  // a plain reference: lambdas may not capture bindings
            auto im = std::find_if(images.begin(), images.end(), [&](const AtlasImage& i) { return i.name == name; });
            std::string why;
            if (im == images.end()) {
                // Settings without an image are an error too, which catches an image that was
                // renamed without its settings file.
                error = file->path + ": no image " + name + ".png for these settings";
                return false;
            }
            // Changes the shape inside `images` itself, so it has to happen before PackAtlas reads
            // the list.
            if (!ReadSpriteSettings(file->bytes, im->shape, why)) {
                error = file->path + ": " + why;
                return false;
            }
        }
        auto page = PackAtlas(images, error);
        if (!page) return false;
        std::vector<uint8_t> png;
        if (!EncodePng(page->width, page->height, page->rgba, png)) {
            error = "cannot encode the atlas page";
            return false;
        }
        // The page goes in under the atlas's own name, which is the name the dependency below asks
        // for.
        out.Add(AssetKind::Texture, std::move(png));
        out.Add(AssetKind::SpriteAtlas, EncodeAtlasPayload(page->sprites));
        return true;
    };
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        auto sprites = DecodeAtlasPayload(payload, error);
        if (!sprites) return nullptr;
        return std::make_unique<DecodedValue<Sprites>>(std::move(*sprites));
    };
    k.dependencies = [](const DecodedAsset&, std::string_view entryName) {
        // The page texture is required and is looked up in the atlas's own bundle under the
        // atlas's name.
        return std::vector<AssetDependency>{{"", std::string(entryName), AssetKind::Texture, true}};
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) -> std::unique_ptr<Asset> {
        auto* texture = dynamic_cast<Texture2D*>(c.dependencies[0]);
        if (!texture) return nullptr;
        const Sprites& list = static_cast<DecodedValue<Sprites>&>(d).value;
        // Every shape is checked before the first sprite is created, so a refused atlas leaves no
        // sprites behind. The sprite's name is put in front of the reason.
        for (auto& [name, shape] : list)
            if (!CheckSpriteShape(shape, texture->Width(), texture->Height(), error)) {
                error = "sprite " + name + ": " + error;
                return nullptr;
            }
        // The sprites are the atlas's own: swept with it once nothing else holds them.
        std::vector<Handle<Sprite>> sprites;
        for (auto& [name, shape] : list) {
            Sprite* sprite = Sprite::Create(texture, shape.rect, shape.pivot, shape.border);
            sprite->SetName(name);
            sprite->MarkFromBundle();
            sprites.emplace_back(sprite);
        }
        return std::make_unique<SpriteAtlas>(texture, std::move(sprites));
    };
    return k;
}

// Loading splits in two: decode parses the JSON on any thread, and materialize joins the result
// with the assets it refers to, once those are loaded.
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
        // Carried along with the data, because decode may run off the main thread while warnings
        // are logged on it.
        d->warnings = std::move(warnings);
        return d;
    };
    // The assets a template refers to come from other open bundles; a missing one leaves its
    // reference empty rather than failing the whole template.
    k.dependencies = [](const DecodedAsset& d, std::string_view) {
        std::vector<AssetDependency> deps;
        // Declared in the order of the template's own asset list; materialize depends on that
        // order.
        for (auto& ref : static_cast<const DecodedValue<TemplateData>&>(d).value.assets)
            deps.push_back({ref.bundle, ref.name, ref.kind, false});
        return deps;
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string&) -> std::unique_ptr<Asset> {
        // A missing asset keeps its place as an empty handle, so reference i still belongs to
        // asset i of the template. Dropping the empty ones would shift all the later references.
        std::vector<Handle<Asset>> refs(c.dependencies.begin(), c.dependencies.end());
        return std::make_unique<Template>(std::move(static_cast<DecodedValue<TemplateData>&>(d).value), std::move(refs));
    };
    return k;
}

// Lists no extensions, so no content file turns into a manifest by its ending.
AssetKindInfo ManifestKind() {
    AssetKindInfo k;
    k.kind = AssetKind::Manifest;
    k.name = "Manifest";
    k.description = "`AssetBundleManifest`: the bundle dependencies, written by the tool into the bundle \"resources\"";
    using Table = AssetBundleManifest::DependencyTable;
    k.decode = [](std::span<const uint8_t> payload, std::string& error) -> std::unique_ptr<DecodedAsset> {
        // Parse already words its message in full, so it is passed on without a prefix.
        auto table = AssetBundleManifest::Parse(payload, &error);
        if (!table) return nullptr;
        return std::make_unique<DecodedValue<Table>>(std::move(*table));
    };
    k.materialize = [](DecodedAsset& d, const MaterializeContext&, std::string&) -> std::unique_ptr<Asset> {
        auto m = std::make_unique<AssetBundleManifest>();
        // Stored as parsed, with no call to Close: the payload has to hold the full transitive
        // lists already.
        m->SetTable(std::move(static_cast<DecodedValue<Table>&>(d).value));
        return m;
    };
    return k;
}

}  // namespace

// Builds a new list on each call and registers nothing itself. A new kind needs a number and a
// name that no other entry uses, or its registration is refused.
std::vector<AssetKindInfo> BasicAssetKinds() {
    std::vector<AssetKindInfo> kinds;
    kinds.push_back(TextKind());
    kinds.push_back(LuaKind());
    kinds.push_back(DataKind<BinaryAsset>("Binary", {".bytes", ".pb", ".bin"}, "`BinaryAsset`: the file's bytes"));
    kinds.push_back(DataKind<ACFAsset>("ACF", {".acf"}, "`ACFAsset`: the file's bytes (audio configuration)"));
    kinds.push_back(DataKind<AWBAsset>("AWB", {".awb"}, "`AWBAsset`: the file's bytes (wave bank)"));
    kinds.push_back(DataKind<USMAsset>("USM", {".usm"}, "`USMAsset`: the file's bytes (movie)"));
    kinds.push_back(TextureKind());
    kinds.push_back(SpriteKind());
    kinds.push_back(TemplateKind());
    kinds.push_back(ManifestKind());
    kinds.push_back(SpriteAtlasKind());
    return kinds;
}

}  // namespace engine
