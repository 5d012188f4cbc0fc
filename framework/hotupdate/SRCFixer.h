#pragma once
// The update driver that brings the local content copy to the server's revision.
namespace Marrowby {

struct SRCFixer {
    // True when every extension pack is present locally (the marker file exists).
    static bool extraPackageDownloadedOver;
};

}  // namespace Marrowby
