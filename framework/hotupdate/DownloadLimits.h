#pragma once
// Limits on what the content server (or any web server) can make a download cost: body sizes,
// time-outs and the least progress a transfer must make. Deployment settings of builder.json,
// applied once at boot; tests set them directly.
//
//   "textDownloadLimit"         bytes   largest body of a text download (version, manifest,
//                                       signature, configuration texts)
//   "webRequestBodyLimit"       bytes   largest body of any other web request
//   "textDownloadTimeout"       seconds whole-transfer time-out of a text download
//   "downloadLowSpeedLimit"     bytes/s a text or byte download fails when it averages less
//   "downloadLowSpeedTime"      seconds ... over this many seconds (content file transfers
//                                       use the stall window below instead)
//   "downloadStallMinBytes"     bytes   progress a content file transfer must make within the
//                                       update drivers' stall window to count as moving
#include <cstdint>

#include "engine/net/WebRequest.h"

namespace Marrowby {

class BuilderHelper;

struct DownloadLimits {
    static constexpr uint64_t DEFAULT_TEXT_LIMIT = 16ull * 1024 * 1024;
    static constexpr double DEFAULT_TEXT_TIMEOUT = 30;
    static constexpr uint32_t DEFAULT_LOW_SPEED = 256;
    static constexpr uint32_t DEFAULT_LOW_SPEED_TIME = 10;
    static constexpr uint32_t DEFAULT_STALL_MIN_BYTES = 1024;

    static uint64_t textDownloadLimit;
    static double textDownloadTimeout;
    static uint32_t downloadLowSpeedLimit;
    static uint32_t downloadLowSpeedTime;
    static uint32_t downloadStallMinBytes;

    // Transfer limits of a text download asked for with `timeoutSeconds` (the caller's time-out
    // applies when it is shorter than the configured one).
    static engine::WebRequest::Options Text(int timeoutSeconds);
    // A byte download of unknown size: the general body limit and the low-speed limit, the
    // caller's time-out.
    static engine::WebRequest::Options Bytes(int timeoutSeconds);
    // A content file whose size the manifest gives: a body past `size` bytes fails at once.
    static engine::WebRequest::Options File(int32_t size, int timeoutSeconds);

    // Reads the settings above from the build's values (a bad value is warned about, by name,
    // and the default kept).
    static void Apply(const BuilderHelper& helper);
    // Back to the defaults (engine reset).
    static void Reset();
};

}  // namespace Marrowby
