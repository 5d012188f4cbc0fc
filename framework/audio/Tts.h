#pragma once
// Speech synthesis: a text sent to the service's synthesis endpoint, the speech received as an
// audio clip (or the service's error answer).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "framework/audio/Base.h"

namespace Marrowby {

enum class Pronouncer { Female = 0, Male = 1, Duxiaoyao = 2, Duyaya = 3 };

struct TtsResponse {
    int32_t err_no = 0;
    std::string err_msg;
    std::string sn;
    int32_t idx = 0;
    // The speech, when audio came back. The clip was made for the caller, who destroys it
    // when done with it.
    engine::Handle<engine::AudioClip> clip;
    bool Success() const { return err_no == 0; }
    static TtsResponse FromJson(const std::string& text);
};

class Tts : public Base {
public:
    static constexpr const char* PATH = "/text2audio";
    using Callback = std::function<void(const TtsResponse&)>;

    using Base::Base;
    static std::string UrlTts() { return TtsHost() + PATH; }

    // A task for the caller to run: makes sure of the token, then GETs the speech of `text`
    // with speed 0..9, pitch 0..9 and volume 0..15 (values outside are held to the range).
    // An audio answer reaches the callback as a clip; a JSON answer as the service's error;
    // after a failed token fetch the callback gets err_no -1 on the next frame (never inside
    // the call); a transport error is logged and the callback is not called. The audio may be
    // WAV, Ogg Vorbis or MPEG (the service's usual answer).
    engine::Task Synthesis(std::string text, Callback callback, int32_t speed = 5, int32_t pit = 5, int32_t vol = 5,
                           int32_t per = static_cast<int32_t>(Pronouncer::Female));
    // The query of a request (the token as given), in the service's field order.
    static std::string Query(const std::string& text, const std::string& token, int32_t speed, int32_t pit,
                             int32_t vol, int32_t per);
};

}  // namespace Marrowby
