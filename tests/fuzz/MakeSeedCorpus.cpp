// Writes the seed corpora of the content fuzzers: packs a content folder with marrowby-pack's
// library and stores the seeds of every target in OUT/<target>/. Later folders are laid over
// the first (the sample's update content over its shipped content) before packing. A folder
// given with --fixtures (small content made for the fuzzers: the kinds and edge cases the sample
// does not show) is packed on its own, and its payloads join the payload harness's seeds.
//   fuzz-seed-corpus CONTENT [MORE_CONTENT...] [--fixtures FIXTURES] OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/pack/Pack.h"
#include "fuzz/SeedCorpus.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz-seed-corpus CONTENT [MORE_CONTENT...] OUT\n");
        return 2;
    }
    const fs::path out = argv[argc - 1];
    std::vector<std::string> contents;
    std::string fixtures;
    for (int i = 1; i < argc - 1; ++i) {
        if (std::string(argv[i]) == "--fixtures" && i + 1 < argc - 1) fixtures = argv[++i];
        else contents.push_back(argv[i]);
    }
    if (contents.empty()) {
        std::fprintf(stderr, "usage: fuzz-seed-corpus CONTENT [MORE_CONTENT...] [--fixtures FIXTURES] OUT\n");
        return 2;
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    pack::PackOptions options;
    options.content = contents[0];
    if (contents.size() > 1) {
        const fs::path merged = out / "packed" / "content";
        fs::create_directories(merged);
        for (auto& content : contents)
            fs::copy(content, merged, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        options.content = merged.string();
    }
    options.install = (out / "packed" / "install").string();
    options.server = (out / "packed" / "server").string();
    options.version = "1.0.0.1";
    pack::PackResult packed = pack::Pack(options);
    for (auto& e : packed.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!packed.errors.empty()) return 1;
    auto all = fuzzing::CollectSeeds(options.install, options.server);
    if (!fixtures.empty()) {
        pack::PackOptions fixtureOptions = options;
        fixtureOptions.content = fixtures;
        fixtureOptions.install = (out / "packed-fixtures" / "install").string();
        fixtureOptions.server = (out / "packed-fixtures" / "server").string();
        pack::PackResult fixturePack = pack::Pack(fixtureOptions);
        for (auto& e : fixturePack.errors) std::fprintf(stderr, "error: %s: %s\n", fixtures.c_str(), e.c_str());
        if (!fixturePack.errors.empty()) return 1;
        // Held in a local: a range over a member of the returned map would outlive the map.
        auto fixtureSeeds = fuzzing::CollectSeeds(fixtureOptions.install, fixtureOptions.server);
        for (auto& seed : fixtureSeeds["assetpayload"])
            all["assetpayload"].push_back({"fixture-" + seed.name, std::move(seed.bytes)});
    }
    // The sound files themselves (the bundles hold them inside cue sheets).
    for (auto& f : fs::recursive_directory_iterator(options.content))
        if (f.is_regular_file() && (f.path().extension() == ".ogg" || f.path().extension() == ".wav"))
            all["soundplayback"].push_back({f.path().filename().string(), fuzzing::ReadAll(f.path())});
    for (auto& [target, seeds] : all) {
        fs::create_directories(out / target);
        for (auto& seed : seeds) {
            std::ofstream file(out / target / seed.name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        }
        std::printf("%s: %zu seeds\n", target.c_str(), seeds.size());
    }
    return 0;
}
