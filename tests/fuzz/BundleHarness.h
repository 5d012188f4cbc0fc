#pragma once
// Fuzz harness of the bundle reader: an arbitrary file goes through the table-of-contents
// reader, and every entry of a file that reads goes through its kind's decoder (texts, data,
// images, sprites, templates, the dependency manifest), as the asset loader would load it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline int RunBundle(const uint8_t* data, size_t size) {
    using namespace engine;
    QuietEngine();
    std::string error;
    auto archive = BundleArchive::FromBytes(std::vector<uint8_t>(data, data + size), 0, error);
    if (!archive) {
        Expect(!error.empty(), "a refused bundle says why");
        return 0;
    }

    // The table of contents: every payload inside the file, every entry found by its own
    // name and kind.
    using Row = std::tuple<std::string, AssetKind, std::vector<uint8_t>>;
    std::vector<Row> rows;
    const auto& entries = archive->Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        Expect(e.offset <= size && e.size <= size - e.offset, "an entry's payload lies inside the file");
        Expect(archive->Find(e.name, e.kind) == static_cast<int32_t>(i), "an entry is found by its name and kind");
        auto payload = archive->Payload(e);
        rows.emplace_back(e.name, e.kind, std::vector<uint8_t>(payload.begin(), payload.end()));
    }

    // What was read can be written again, and reads back the same.
    BundleWriter writer(archive->Name());
    for (auto& [name, kind, bytes] : rows) writer.Add(name, kind, bytes);
    std::vector<uint8_t> rewritten;
    Expect(writer.Write(rewritten, &error), "the writer takes every bundle the reader accepts");
    auto again = BundleArchive::FromBytes(std::move(rewritten), 0, error);
    Expect(again != nullptr, "a rewritten bundle reads back");
    std::vector<Row> rowsAgain;
    for (const auto& e : again->Entries()) {
        auto payload = again->Payload(e);
        rowsAgain.emplace_back(e.name, e.kind, std::vector<uint8_t>(payload.begin(), payload.end()));
    }
    std::sort(rows.begin(), rows.end());
    Expect(rows == rowsAgain && again->Name() == archive->Name(), "a rewritten bundle holds the same entries");

    // Every entry through its decoder; what loads is of the entry's kind.
    AssetBundle* bundle = AssetBundle::Open(std::move(archive));
    for (const auto& e : bundle->Archive().Entries()) {
        Asset* asset = bundle->LoadAsset(e.name, e.kind);
        if (asset) Expect(asset->Kind() == e.kind, "a loaded asset has its entry's kind");
    }
    bundle->Unload(true);
    return 0;
}

}  // namespace fuzzing
