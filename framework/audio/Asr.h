#pragma once
// Speech recognition: 16-bit little-endian PCM sent to the service's recognition endpoint,
// the recognised sentences handed to a callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "framework/audio/Base.h"

namespace Marrowby {

struct AsrResponse {
    int32_t err_no = 0;
    std::string err_msg;
    std::string sn;
    std::vector<std::string> result;
    // The fields of the service's JSON answer (missing or mistyped ones keep their defaults).
    static AsrResponse FromJson(const std::string& text);
};

class Asr : public Base {
public:
    static constexpr const char* PATH = "/server_api";
    static constexpr int DEFAULT_RATE = 16000;
    using Callback = std::function<void(const AsrResponse&)>;

    using Base::Base;
    // The recognition endpoint: the recognition host with PATH.
    static std::string UrlAsr() { return AsrHost() + PATH; }

    // A task for the caller to run: makes sure of the token, then POSTs `data` as the body with
    // the type "audio/pcm;rate=<rate>" (the rate of the sound in `data`). The callback is called
    // with the service's answer; not at all after a failed token fetch or a transport error,
    // where `failed` (if given) is called instead, with the reason.
    using FailureCallback = std::function<void(const std::string& why)>;
    engine::Task Recognize(std::vector<uint8_t> data, Callback callback, int rate = DEFAULT_RATE,
                           FailureCallback failed = nullptr);
    // Every value of every channel as trunc(sample × 32767) (held to -1..1), little-endian.
    static std::vector<uint8_t> ConvertAudioClipToPCM16(const engine::AudioClip* clip);
};

}  // namespace Marrowby
