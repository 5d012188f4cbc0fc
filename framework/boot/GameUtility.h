#pragma once
// Static helpers shared by boot and the update driver.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/boot/Version.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace Marrowby {

struct SRCMain;
struct SRCRevision;

struct GameUtility {
    // greater: `target` is newer than `current`; less: older; decided at the first position
    // where the two differ.
    static CompareValue Compare(const ::Version& current, const ::Version& target);
    static ResultOfCompare VersionCompare(const ::Version& current, const ::Version& target);

    // Manifest operations (pure: they never touch files).
    // What `target` has and `current` lacks. Reads SRCFixer::extraPackageDownloadedOver.
    static std::shared_ptr<SRCMain> MakeDifference(const SRCMain& current, const SRCMain& target);
    // One pending item per entry of `patch` (its extras when `ext`, else its entries).
    static std::shared_ptr<SRCRevision> MakeRevision(const SRCMain& patch, bool ext);
    // Updates a half-done `revision` in place so that it leads to `patch`. Throws
    // std::invalid_argument when a list holds the same name twice.
    static void CombineRevision(const SRCMain& current, SRCRevision& revision, const SRCMain& patch, bool ext);
    // Bytes still to fetch (items not marked) and in all; summed in 64 bits, negative sizes
    // count as 0, and the result is clamped to the 32-bit range.
    static int32_t MakeSize(const SRCRevision& revision);
    static int32_t MakeAllSize(const SRCRevision& revision);
    // A record sharing every value and list of `target`.
    static std::shared_ptr<SRCMain> CopySRCMain(const SRCMain& target);
    // "1.5 KB", "1 MB", "0.9990234 KB": the count in the largest unit below 1024, seven
    // significant digits at most.
    static std::string B2Unit(int64_t count);

    // Canvas layers of the UI kit (framework/ui/GameUtilityCanvas.cpp). AddCanvas gives
    // `target` a canvas of its own (sorted by `order` when order >= 0), a raycaster and a
    // pointer-event listener, moves its sub-tree to the "UI" layer and returns the canvas (the
    // one it had, if any); CleanCanvas takes the three off again. Both refresh the outlined
    // texts below, which ForceUpdateOutlineEx does alone (active ones, `target` included).
    static engine::Canvas* AddCanvas(engine::SceneObject* target, int32_t order);
    static void CleanCanvas(engine::SceneObject* target);
    static void ForceUpdateOutlineEx(engine::SceneObject* target);
};

}  // namespace Marrowby
