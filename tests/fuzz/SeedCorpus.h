#pragma once
// Seed inputs of the content harnesses, taken from real files written by marrowby-pack: its
// bundles, the template and image payloads inside them, the install images, the manifests, and
// revision records made from the manifest the way the update driver makes them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BundleFormat.h"
#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCMain.h"
#include "fuzz/AssetPayloadHarness.h"
#include "fuzz/PatchHarness.h"

namespace fuzzing {

struct Seed {
    std::string name;  // file name in the corpus folder
    std::vector<uint8_t> bytes;
};

// Target ("bundle", "image", "template", "manifest", "assetpayload", "soundplayback") -> its seeds.
using SeedSet = std::map<std::string, std::vector<Seed>>;

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// `install` is a plain install folder written by marrowby-pack, `server` its content-server tree.
inline SeedSet CollectSeeds(const std::filesystem::path& install, const std::filesystem::path& server) {
    namespace fs = std::filesystem;
    SeedSet seeds;
    std::vector<fs::path> bundles;
    for (auto& f : fs::directory_iterator(install / "resources"))
        if (f.path().extension() == ".ab") bundles.push_back(f.path());
    std::sort(bundles.begin(), bundles.end());
    for (auto& path : bundles) {
        auto bytes = ReadAll(path);
        std::string error;
        auto archive = engine::BundleArchive::FromBytes(bytes, 0, error);
        seeds["bundle"].push_back({path.filename().string(), std::move(bytes)});
        if (!archive) continue;
        for (auto& e : archive->Entries()) {
            auto payload = archive->Payload(e);
            std::string name = archive->Name() + "-" + e.name.substr(e.name.rfind('/') + 1);
            if (e.kind == engine::AssetKind::Template)
                seeds["template"].push_back({name + ".json", {payload.begin(), payload.end()}});
            if (e.kind == engine::AssetKind::Texture)
                seeds["image"].push_back({name + ".png", {payload.begin(), payload.end()}});
            // The payload harness: the kind's number in its list, then the payload.
            if (int index = PayloadKindIndex(e.kind); index >= 0) {
                std::vector<uint8_t> input{static_cast<uint8_t>(index)};
                input.insert(input.end(), payload.begin(), payload.end());
                seeds["assetpayload"].push_back({name + "." + engine::AssetKindName(e.kind), std::move(input)});
            }
            if (e.kind == engine::AssetKind::AudioClip)
                seeds["soundplayback"].push_back({name + ".sound", {payload.begin(), payload.end()}});
        }
    }
    for (auto& f : fs::directory_iterator(install))
        if (f.path().extension() == ".png") seeds["image"].push_back({f.path().filename().string(), ReadAll(f.path())});

    auto manifestText = ReadAll(server / "src.json");
    seeds["manifest"].push_back({"src.json", manifestText});
    auto manifest = Marrowby::SRCMain::FromJson(std::string(manifestText.begin(), manifestText.end()));
    // A revision half done, and an extension revision made from the entries moved to extras.
    auto revision = Marrowby::GameUtility::MakeRevision(manifest, false);
    for (size_t i = 0; i < revision->entries.size(); i += 2) revision->DownloadOver(revision->entries[i]);
    seeds["manifest"].push_back({"revision.json", BytesOf(revision->ToJson())});
    Marrowby::SRCMain withExtras = manifest;
    withExtras.extras = std::make_shared<std::vector<Marrowby::SRCEntry>>(*manifest.entries);
    withExtras.entries = std::make_shared<std::vector<Marrowby::SRCEntry>>();
    seeds["manifest"].push_back({"src-extras.json", BytesOf(withExtras.ToJson())});
    seeds["manifest"].push_back({"extrevision.json", BytesOf(Marrowby::GameUtility::MakeRevision(withExtras, true)->ToJson())});

    // Patches the content tool's patch maker makes between each small bundle and a revision of
    // it (a few bytes changed in the middle, a few appended).
    for (auto& path : bundles) {
        auto base = ReadAll(path);
        if (base.empty() || base.size() > 64 * 1024) continue;
        auto revised = base;
        for (size_t k = 0; k < 8 && k < revised.size(); ++k) revised[revised.size() / 2 + k / 2] ^= 0x5a;
        revised.insert(revised.end(), {'r', 'e', 'v', '2'});
        std::vector<uint8_t> patch;
        std::string error;
        if (!Marrowby::Patches::Make(base, revised, patch, error)) continue;
        seeds["patch"].push_back({path.filename().string() + ".zpatch", PatchInput(base, patch, revised.size())});
    }
    return seeds;
}

}  // namespace fuzzing
