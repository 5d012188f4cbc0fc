/*
 * Holds the process-wide download limits and turns them into options for three kinds of transfer:
 * texts, byte blocks of unknown size and content files of known size. Apply overwrites the limits
 * from the build's settings. The option builders copy the values current at the call, so a later
 * change does not reach options already built. Reset, which the engine's reset hook also runs,
 * restores the defaults.
 */
#include "framework/hotupdate/DownloadLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"

namespace Marrowby {

uint64_t DownloadLimits::textDownloadLimit = DEFAULT_TEXT_LIMIT;
double DownloadLimits::textDownloadTimeout = DEFAULT_TEXT_TIMEOUT;
uint32_t DownloadLimits::downloadLowSpeedLimit = DEFAULT_LOW_SPEED;
uint32_t DownloadLimits::downloadLowSpeedTime = DEFAULT_LOW_SPEED_TIME;
uint32_t DownloadLimits::downloadStallMinBytes = DEFAULT_STALL_MIN_BYTES;

namespace {
const bool resetHookRegistered = [] {
    engine::Engine::AddResetHook([] { DownloadLimits::Reset(); });
    return true;
}();

}  // namespace

engine::WebRequest::Options DownloadLimits::Text(int timeoutSeconds) {
    engine::WebRequest::Options o;
    // With the default of 30 seconds, a request for 10 gets 10, one for 60 gets 30, and zero or a
    // negative value gets 30.
    o.timeoutSeconds = timeoutSeconds > 0 ? std::min<double>(timeoutSeconds, textDownloadTimeout) : textDownloadTimeout;
    o.maxBodyBytes = textDownloadLimit;
    o.lowSpeedBytesPerSecond = downloadLowSpeedLimit;
    o.lowSpeedSeconds = downloadLowSpeedTime;
    return o;
}

engine::WebRequest::Options DownloadLimits::Bytes(int timeoutSeconds) {
    engine::WebRequest::Options o;
    o.timeoutSeconds = timeoutSeconds;
    o.lowSpeedBytesPerSecond = downloadLowSpeedLimit;
    o.lowSpeedSeconds = downloadLowSpeedTime;
    return o;
}

engine::WebRequest::Options DownloadLimits::File(int32_t size, int timeoutSeconds) {
    engine::WebRequest::Options o;
    o.timeoutSeconds = timeoutSeconds;
    // A negative size becomes 0 before the cast; cast directly, -1 would turn into
    // 18446744073709551615.
    o.maxBodyBytes = static_cast<uint64_t>(std::max<int32_t>(size, 0));
    return o;
}

void DownloadLimits::Apply(const BuilderHelper& helper) {
    double v = 0;
    if (helper.PositiveSetting("textDownloadLimit", 1e15, v)) textDownloadLimit = static_cast<uint64_t>(v);
    if (helper.PositiveSetting("webRequestBodyLimit", 1e15, v))
        engine::WebRequest::SetDefaultBodyLimit(static_cast<uint64_t>(v));
    if (helper.PositiveSetting("textDownloadTimeout", 1e6, v)) textDownloadTimeout = v;
    if (helper.PositiveSetting("downloadLowSpeedLimit", 1e9, v)) downloadLowSpeedLimit = static_cast<uint32_t>(v);
    // The cast drops the fraction, so a setting of 0.5 would become 0 seconds; the floor makes it
    // 1.
    if (helper.PositiveSetting("downloadLowSpeedTime", 1e6, v))
        downloadLowSpeedTime = std::max<uint32_t>(1, static_cast<uint32_t>(v));
    if (helper.PositiveSetting("downloadStallMinBytes", 1e9, v)) downloadStallMinBytes = std::max<uint32_t>(1, static_cast<uint32_t>(v));
}

void DownloadLimits::Reset() {
    textDownloadLimit = DEFAULT_TEXT_LIMIT;
    textDownloadTimeout = DEFAULT_TEXT_TIMEOUT;
    downloadLowSpeedLimit = DEFAULT_LOW_SPEED;
    downloadLowSpeedTime = DEFAULT_LOW_SPEED_TIME;
    downloadStallMinBytes = DEFAULT_STALL_MIN_BYTES;
    // This limit is held by WebRequest, not by a field here, so it needs its own reset.
    engine::WebRequest::SetDefaultBodyLimit(engine::WebRequest::DEFAULT_BODY_LIMIT);
}

}  // namespace Marrowby
