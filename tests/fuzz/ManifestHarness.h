/*
 * Feeds one input to two readers, independently: a text refused as a manifest is still tried as a
 * revision. An exception on the first read means the input was refused and is ignored, while one
 * on reading back text the code itself wrote ends the run. An accepted manifest also goes through
 * difference, revision and combine steps with itself, where the right answer is known without a
 * reference. The extras flag is static state that outlives a run.
 */
#pragma once
// Fuzz harness of the manifest and revision readers: arbitrary text as "src.json" and as
// "revision.json". What reads writes a stored form that reads back the same, and the pure
// manifest operations the update drivers run on it hold their invariants.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/SRCMain.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

// Holds for fresh and partly finished revisions alike. The sizes are signed 32-bit, so the lower
// bound also catches a total that wrapped negative.
inline void CheckRevision(const Marrowby::SRCRevision& revision) {
    using Marrowby::GameUtility;
    const int32_t pending = GameUtility::MakeSize(revision);
    const int32_t all = GameUtility::MakeAllSize(revision);
    Expect(pending >= 0 && pending <= all, "the bytes to fetch are part of all bytes");
    Expect(!GameUtility::B2Unit(pending).empty() && !GameUtility::B2Unit(all).empty(), "sizes have a text");
}

inline int RunManifest(const uint8_t* data, size_t size) {
    using namespace Marrowby;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::optional<SRCMain> manifest;
    try {
        manifest = SRCMain::FromJson(text);
    } catch (const std::exception&) {
    }
    if (manifest) {
        const std::string stored = manifest->ToJson();
        std::optional<SRCMain> again;
        try {
            again = SRCMain::FromJson(stored);
        } catch (const std::exception&) {
            Broken("a written manifest reads back");
        }
        // Compares the two written forms, not the input, so spacing in the input does not matter.
        // Broken never returns, so the optional holds a value here.
        Expect(again->ToJson() == stored, "a written manifest reads back the same");

        for (bool extrasPresent : {false, true}) {
            SRCFixer::extraPackageDownloadedOver = extrasPresent;
            auto same = GameUtility::MakeDifference(*manifest, *manifest);
            Expect(same->entries->empty() && same->extras->empty(), "a manifest differs from itself in nothing");
        }
        // Put back so that the steps below and the next input start from the same flag value.
        SRCFixer::extraPackageDownloadedOver = false;
        for (bool ext : {false, true}) {
            auto revision = GameUtility::MakeRevision(*manifest, ext);
            const auto& list = ext ? *manifest->extras : *manifest->entries;
            Expect(revision->entries.size() == list.size() && revision->overCount == 0, "a new revision is all pending");
            Expect(GameUtility::MakeSize(*revision) == GameUtility::MakeAllSize(*revision), "nothing is fetched yet");
            // Runs before combining, which takes this revision and may throw.
            CheckRevision(*revision);
            try {
                // Only invalid_argument counts as a refusal here; another exception type would
                // leave the harness and end the run.
                GameUtility::CombineRevision(*manifest, *revision, *manifest, ext);
                Expect(revision->entries.size() == list.size(), "combining with the same patch adds nothing");
            } catch (const std::invalid_argument&) {
                // duplicate names: refused, as the update driver expects
            }
        }
    }

    std::optional<SRCRevision> revision;
    try {
        revision = SRCRevision::FromJson(text);
    } catch (const std::exception&) {
    }
    if (revision) {
        const std::string stored = revision->ToJson();
        std::optional<SRCRevision> again;
        try {
            again = SRCRevision::FromJson(stored);
        } catch (const std::exception&) {
            Broken("a written revision reads back");
        }
        Expect(again->ToJson() == stored, "a written revision reads back the same");
        // A revision read from text can record progress, so just the bounds are checked, not
        // equality as for a new one.
        CheckRevision(*revision);
        (void)revision->AllDownloadOver();
    }
    return 0;
}

}  // namespace fuzzing
