// CSTool: network state, external links, platform flags, text formatting, interpolation and
// the desktop's text files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "framework/platform/PlatformPaths.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

// The engine enum's number goes to scripts unchanged, so the documented 0, 1 and 2 rest on the
// enum's own values.
int32_t CSTool::CheckNetworkStatus() { return static_cast<int32_t>(engine::Device::InternetReachability()); }

bool CSTool::OpenUrl(const std::string& url) { return engine::Device::OpenURL(url); }

// One pass from left to right; inserted values are not scanned again, so braces inside them stay
// as they are. "{0}/{1} {{x}}" with a and b gives "a/b {x}". Malformed pieces remain in the result
// as text.
std::string CSTool::StringFormat(const std::string& basestring, const std::vector<std::string>& pars) {
    std::string out;
    out.reserve(basestring.size());
    bool warned = false;
    // Copies the half-open range [from, to) unchanged and warns at most once per call, however
    // many pieces are malformed.
    auto keep = [&](size_t from, size_t to, const char* why) {
        out.append(basestring, from, to - from);
        if (!warned) {
            engine::Log::Warning(std::string("CSTool.StringFormat: ") + why + " in \"" + basestring + "\"");
            warned = true;
        }
    };
    const size_t n = basestring.size();
    for (size_t i = 0; i < n;) {
        char c = basestring[i];
        if (c == '}') {
            if (i + 1 < n && basestring[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                keep(i, i + 1, "a lone \"}\"");
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && basestring[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = basestring.find('}', i + 1);
        if (close == std::string::npos) {
            keep(i, n, "an unclosed \"{\"");
            break;
        }
        // Index digits, then optionally ",alignment" and/or ":format" up to the brace.
        size_t j = i + 1;
        uint64_t index = 0;
        bool digits = false;
        // The bound on index stops the loop before it can overflow. "{12345678}" stops after seven
        // digits, leaves j on the 8 and is therefore kept as text.
        while (j < close && basestring[j] >= '0' && basestring[j] <= '9' && index < 1000000) {
            index = index * 10 + uint64_t(basestring[j] - '0');
            digits = true;
            ++j;
        }
        bool wellFormed = digits && (j == close || basestring[j] == ',' || basestring[j] == ':');
        if (!wellFormed) {
            keep(i, close + 1, "a placeholder that is not an index");
        } else if (index >= pars.size()) {
            keep(i, close + 1, "a placeholder without argument");
        } else {
            // Alignment and format are accepted but have no effect: "{0,5:x}" inserts the value as
            // it is.
            out += pars[index];
        }
        i = close + 1;
    }
    return out;
}

int32_t CSTool::MoveTo(float start, float target, float rate) {
    // std::clamp would let NaN through, since comparisons with it are false.
    if (std::isnan(rate)) rate = 0;
    rate = std::clamp(rate, 0.0f, 1.0f);
    float value = start + (target - start) * rate;
    // Infinite inputs can give NaN, as in infinity minus infinity or infinity times a zero rate;
    // the result then falls back to start.
    if (std::isnan(value)) value = std::isnan(start) ? 0.0f : start;
    // Rounds towards zero: from 10 to 20 at 0.25 is 12.5 and gives 12, while -12.5 gives -12.
    value = std::trunc(value);
    // The float nearest the int32 bounds: 2^31 itself is out of range.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool CSTool::SaveTextToFile(const std::string& path, const std::string& context) {
    try {
        // Throws for a path that leaves the data folder; the catch below turns that into a logged
        // false, like a failed write.
        std::string target = PathInsideFolder(engine::Folders::ApplicationData(), path, "CSTool.SaveTextToFile");
        std::string error;
        if (!engine::WriteFileAtomic(target, reinterpret_cast<const uint8_t*>(context.data()), context.size(), error)) {
            engine::Log::Error("CSTool.SaveTextToFile: cannot write " + path + ": " + error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

}  // namespace Marrowby
