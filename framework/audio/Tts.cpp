/*
 * Turns text into speech over HTTP. A coroutine waits until the token state is final, builds the
 * request address from the token and the voice settings, sends a GET and sorts the answer by its
 * Content-Type. Audio is decoded to PCM and becomes a clip; other bodies are parsed as JSON into
 * the error fields of the same response type. The coroutine owns its text and callback and shares
 * the token state, so it does not depend on the Tts object or the caller's variables.
 */
#include "framework/audio/Tts.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDecoders.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"

namespace Marrowby {

namespace {
constexpr const char* FAILED_TOKEN = "Token was fetched failed. Please check your APIKey and SecretKey";

// Reads 64 bits before narrowing, so 3000000000 is held at 2147483647 instead of wrapping. A
// missing field, a string "5" or a 5.0 gives 0.
int32_t Int32Of(const nlohmann::json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_number_integer()) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX));
}

engine::Task SynthesisTask(std::shared_ptr<Base::State> state, std::string text, Tts::Callback callback, int32_t speed,
                           int32_t pit, int32_t vol, int32_t per) {
    // A final state goes on in this frame (awaiting a task always takes one).
    const bool waited = !Base::TokenFinal(*state);
    if (waited) co_await Base::EnsureToken(state);
    if (state->status == TokenFetchStatus::Failed) {
        // The callback never runs inside the call that asked: a token that failed before
        // answers on the next frame.
        if (!waited) co_await engine::NextFrame{};
        engine::Log::Error(FAILED_TOKEN);
        TtsResponse failed;
        failed.err_no = -1;
        failed.err_msg = FAILED_TOKEN;
        if (callback) callback(failed);
        co_return;
    }
    // The token is read only now, after the wait, because it may not have existed when the task
    // was made.
    const std::string url = Tts::UrlTts() + Tts::Query(text, state->token, speed, pit, vol, per);
    // The address carries the token in its "tok" field, hence the redacted form in the log.
    engine::Log::Info(std::string(Base::LOG_PREFIX) + Base::Redacted(url));
    auto request = engine::WebRequest::Get(url);
    co_await std::shared_ptr<engine::AsyncOperation>(request);
    if (!request->Error().empty()) {
        engine::Log::Error(request->Error());
        co_return;
    }
    const std::string type = request->GetResponseHeader("Content-Type");
    engine::Log::Info(std::string(Base::LOG_PREFIX) + "response type: " + type);
    TtsResponse response;
    if (type.find("audio") != std::string::npos) {
        engine::PcmBuffer pcm;
        std::string why;
        // Decoding must come first: it fills in the frames, channels and frequency that CheckShape
        // judges, where an empty answer means acceptable. The buffer is moved into the clip only
        // once both have passed.
        if (engine::DecodeSound(request->Data(), pcm, why) &&
            engine::AudioClip::CheckShape(pcm.Frames(), pcm.channels, pcm.frequency).empty()) {
            response.clip = engine::AudioClip::FromPcm("tts", std::move(pcm));
        } else {
            // Audio we cannot play is no speech: reported like a failure of the service.
            engine::Log::Error(std::string(Base::LOG_PREFIX) + "undecodable audio: " + why);
            response.err_no = -1;
            response.err_msg = "undecodable audio";
        }
    } else {
        const std::string body = request->Text();
        engine::Log::Error(std::string(Base::LOG_PREFIX) + body);
        response = TtsResponse::FromJson(body);
    }
    // The response is a local of this coroutine, so a callback that needs it later must copy it.
    if (callback) callback(response);
}
}  // namespace

TtsResponse TtsResponse::FromJson(const std::string& text) {
    TtsResponse out;
    auto json = engine::ParseBoundedJson(text);
    if (!json.is_object()) {
        // Neither audio nor an error answer: still not a success.
        out.err_no = -1;
        out.err_msg = "unreadable answer";
        return out;
    }
    out.err_no = Int32Of(json, "err_no");
    out.idx = Int32Of(json, "idx");
    if (auto it = json.find("err_msg"); it != json.end() && it->is_string()) out.err_msg = it->get<std::string>();
    if (auto it = json.find("sn"); it != json.end() && it->is_string()) out.sn = it->get<std::string>();
    return out;
}

std::string Tts::Query(const std::string& text, const std::string& token, int32_t speed, int32_t pit, int32_t vol,
                       int32_t per) {
    const std::pair<const char*, std::string> fields[] = {
        {"tex", text},
        {"tok", token},
        {"cuid", engine::Device::UniqueIdentifier()},
        {"ctp", "1"},
        {"lan", "zh"},
        {"spd", std::to_string(std::clamp(speed, 0, 9))},
        {"pit", std::to_string(std::clamp(pit, 0, 9))},
        {"vol", std::to_string(std::clamp(vol, 0, 15))},
        {"per", std::to_string(per)},
    };
    std::string query;
    // Percent-encoding keeps a value inside its field: the text "a&b" travels as "a%26b" and
    // cannot begin a new one.
    for (const auto& [name, value] : fields) query += (query.empty() ? "?" : "&") + std::string(name) + "=" + engine::PercentEncode(value);
    return query;
}

engine::Task Tts::Synthesis(std::string text, Callback callback, int32_t speed, int32_t pit, int32_t vol, int32_t per) {
    // Passing the shared pointer keeps the token state alive even if this object goes before the
    // task ends.
    return SynthesisTask(state_, std::move(text), std::move(callback), speed, pit, vol, per);
}

}  // namespace Marrowby
