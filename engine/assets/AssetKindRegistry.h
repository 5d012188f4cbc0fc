#pragma once
// The asset-kind table: one registered entry per kind says everything the engine and the content
// tool need of it, so adding a kind touches one place.
//
//   AssetKindInfo info;
//   info.kind = static_cast<AssetKind>(40);      // the number stored in bundles
//   info.name = "Font";                          // the word templates and messages use
//   info.extensions = {".ttf"};                  // content-folder files of this kind
//   info.decode = [](std::span<const uint8_t> payload, std::string& error) { ... };   // any thread
//   info.materialize = [](DecodedAsset& d, const MaterializeContext& c, std::string& error) { ... };
//   AssetKinds::Register(std::move(info));
//
// Each engine folder lists the kinds of its own classes beside them (engine/assets'
// BasicAssetKinds, the font kind in engine/text, ...); the engine's top (engine/Startup.cpp)
// gathers them for the table's first use. A framework folder registers its kinds from its own
// code at start-up, before bundles are opened.
// Kind numbers 1-99 belong to the engine; the framework takes numbers from 100 to 899 (100:
// sprite assets); tests register kinds of their own from 900 up, so they never meet a real one.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetKind.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// What a kind's decode makes of a payload off the main thread; each kind keeps its own data in
// a DecodedValue or a type derived from this.
struct DecodedAsset {
    virtual ~DecodedAsset() = default;
    std::vector<std::string> warnings;  // logged when the asset is made on the main thread
};
template <class T>
struct DecodedValue : DecodedAsset {
    explicit DecodedValue(T v) : value(std::move(v)) {}
    T value;
};

// An asset that must be loaded before another one is made (a sprite's texture, a template's
// assets). The loaded dependencies are handed to the kind's materialize in the order declared.
struct AssetDependency {
    std::string bundle;  // empty: an entry of the same bundle (decoded together on the async path)
    std::string name;
    AssetKind kind = AssetKind::Any;
    // Required: the asset fails to load without it. Optional: a warning, and none in its place.
    bool required = true;
};

struct MaterializeContext {
    std::string_view entryName;
    std::string_view bundleName;
    std::span<Asset* const> dependencies;  // as declared; none for a missing optional one
};

// One file of a folder asset (a kind with `folderExtension`), by its path below the folder.
struct PackFile {
    std::string path;  // "/"-separated, below the asset's folder
    std::vector<uint8_t> bytes;
};

// The content tool's view of one file (or folder) being packed.
struct PackSource {
    const std::string& file;    // path relative to the content folder, for messages
    const std::string& name;    // asset name inside its bundle
    const std::string& bundle;  // the bundle it goes to
    const std::vector<uint8_t>& bytes;  // empty for a folder asset
    // The settings file beside it (the kind's `settingsSuffix`), or none when there is none.
    const std::vector<uint8_t>* settings = nullptr;
    // A folder asset's files, sorted by path; none for a file.
    const std::vector<PackFile>* files = nullptr;
};
// An asset of the content folder as another asset refers to it.
struct ContentAsset {
    std::string bundle;
    std::string name;
    AssetKind kind = AssetKind::Any;
};
class PackContext {
public:
    virtual ~PackContext() = default;
    // Adds an entry of `kind` under the asset's name to the asset's bundle.
    virtual void Add(AssetKind kind, std::vector<uint8_t> payload) = 0;
    // Records that the asset's bundle needs `bundle` (another bundle's assets are referred to).
    virtual void UseBundle(const std::string& bundle) = 0;
    // The content asset made from the file at `path` (below Assets/ABResources, with its
    // extension) of that kind (Any: its first kind by number), or nothing.
    virtual std::optional<ContentAsset> FindByPath(std::string_view path, AssetKind kind) const = 0;
    // A check of one authored field value that needs the content tool's knowledge (a module a
    // script-bound component names must be packed): the problem, or "" when the value is fine.
    virtual std::string CheckField(const std::string& componentType, const std::string& field,
                                   const FieldValue& value) const {
        (void)componentType, (void)field, (void)value;
        return {};
    }
};

struct AssetKindInfo {
    AssetKind kind = AssetKind::Any;
    std::string name;
    // One line for the kind table of docs/content.md: the engine class and what it holds.
    std::string description;

    // Content tool. Extensions are lower case with the dot; none: the kind is not made from
    // content files by extension (Lua modules and the manifest have rules of their own).
    std::vector<std::string> extensions;
    // One bundle per folder for the files of this kind (images), otherwise one per asset.
    bool bundlePerFolder = false;
    // A folder whose name ends with this (lower case, with the dot: ".atlas") is one asset of
    // this kind made from every file below it; those files are not assets of their own.
    std::string folderExtension;
    // A file named like one of this kind's files plus this suffix (".sprite.json" beside
    // "bg.png") holds settings for it: handed to `compile`, and not an asset of its own.
    std::string settingsSuffix;
    // Kinds the compile step adds under the same name (an image's Sprite beside its Texture).
    std::vector<AssetKind> companions;
    // The kind a reference without a kind takes to a file of this kind (an image: its Sprite);
    // Any: the kind itself.
    AssetKind referenceKind = AssetKind::Any;
    // Turns the file into bundle entries; none: one entry of this kind holding the file's bytes.
    // False with `error` (no file name in it) refuses the file.
    std::function<bool(const PackSource&, PackContext&, std::string& error)> compile;

    // Engine. Decode runs on any thread and must not touch engine objects; none: the kind is
    // reserved (a bundle may list it, loading it fails). A malformed payload gives none and `error`.
    std::function<std::unique_ptr<DecodedAsset>(std::span<const uint8_t> payload, std::string& error)> decode;
    // The assets to load before this one is made; none: it needs no other asset.
    std::function<std::vector<AssetDependency>(const DecodedAsset&, std::string_view entryName)> dependencies;
    // Makes the asset on the main thread from what decode gave; none with `error` refuses it.
    std::function<std::unique_ptr<Asset>(DecodedAsset&, const MaterializeContext&, std::string& error)> materialize;
};

namespace AssetKinds {
// Adds a kind. A kind number or name already registered is refused (logged, false), except a
// reserved entry of the same number and name, which the full entry replaces.
bool Register(AssetKindInfo info);
// The entry of a kind, or none. Entries live as long as the program.
const AssetKindInfo* Find(AssetKind kind);
const AssetKindInfo* FindByName(std::string_view name);
// The entry made from files with this extension (lower case, with the dot), or none.
const AssetKindInfo* FindByExtension(std::string_view extension);
// The entry made from folders with this extension (lower case, with the dot), or none.
const AssetKindInfo* FindByFolderExtension(std::string_view extension);
// Every registered kind, by number.
std::vector<const AssetKindInfo*> All();
}  // namespace AssetKinds

// Every engine folder's kinds, gathered by the engine's top (engine/Startup.cpp); the table
// registers them on its first use.
std::vector<AssetKindInfo> EngineAssetKinds();
// The kinds of engine/assets' own classes (EngineAssetKinds.cpp).
std::vector<AssetKindInfo> BasicAssetKinds();

}  // namespace engine
