/*
 * Turns sound into recognised sentences: ConvertAudioClipToPCM16 makes the bytes, Recognize wraps
 * them in a task, and FromJson reads the service's answer for the callback. The task shares the
 * client's token state, so several requests of one client can use the same token. A run ends with
 * a token failure, a transport error or an answer, and the first two never reach the callback.
 */
#include "framework/audio/Asr.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "framework/audio/WavUtil.h"

namespace Marrowby {

namespace {
// A free coroutine with its parameters by value: the frame owns them, so neither the Asr nor the
// caller's variables need to live until the answer comes.
engine::Task RecognizeTask(std::shared_ptr<Base::State> state, std::vector<uint8_t> data, Asr::Callback callback,
                           int rate, Asr::FailureCallback failed) {
    // A final state goes on in this frame (awaiting a task always takes one).
    if (!Base::TokenFinal(*state)) co_await Base::EnsureToken(state);
    if (state->status == TokenFetchStatus::Failed) {
        engine::Log::Error("Token fetched failed, please check your APIKey and SecretKey");
        if (failed) failed("token fetch failed");
        co_return;
    }
    const std::string url = Asr::UrlAsr() + "?lan=zh&cuid=" + engine::PercentEncode(engine::Device::UniqueIdentifier()) +
                            "&token=" + engine::PercentEncode(state->token);
    auto request = engine::WebRequest::Post(url, std::move(data),
                                            {{"Content-Type", "audio/pcm;rate=" + std::to_string(rate)}});
    co_await std::shared_ptr<engine::AsyncOperation>(request);
    if (!request->Error().empty()) {
        engine::Log::Error(request->Error());
        if (failed) failed(request->Error());
        co_return;
    }
    engine::Log::Info(std::string(Base::LOG_PREFIX) + request->Text());
    // An error that the service reports inside its JSON also comes this way, so the callback has
    // to look at err_no.
    if (callback) callback(AsrResponse::FromJson(request->Text()));
}
}  // namespace

AsrResponse AsrResponse::FromJson(const std::string& text) {
    AsrResponse out;
    auto json = engine::ParseBoundedJson(text);
    if (!json.is_object()) return out;
    if (auto it = json.find("err_no"); it != json.end() && it->is_number_integer()) {
        // Read at 64 bits and held to the 32-bit range before narrowing: 3000000000 becomes
        // 2147483647 instead of wrapping to a negative number.
        const int64_t v = it->get<int64_t>();
        out.err_no = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    if (auto it = json.find("err_msg"); it != json.end() && it->is_string()) out.err_msg = it->get<std::string>();
    if (auto it = json.find("sn"); it != json.end() && it->is_string()) out.sn = it->get<std::string>();
    if (auto it = json.find("result"); it != json.end() && it->is_array())
        for (const auto& s : *it)
            if (s.is_string()) out.result.push_back(s.get<std::string>());
    return out;
}

engine::Task Asr::Recognize(std::vector<uint8_t> data, Callback callback, int rate, FailureCallback failed) {
    return RecognizeTask(state_, std::move(data), std::move(callback), rate, std::move(failed));
}

std::vector<uint8_t> Asr::ConvertAudioClipToPCM16(const engine::AudioClip* clip) {
    if (!clip || clip->IsStreamed() || clip->Samples() <= 0) return {};
    std::vector<float> samples(static_cast<size_t>(clip->Samples()) * static_cast<size_t>(clip->Channels()));
    if (!clip->GetData(samples, 0)) return {};
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (float s : samples) {
        // NaN is the one value unequal to itself; clamp would let it through, and converting it to
        // an integer is undefined, so it becomes silence.
        const float held = s == s ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // 0.5 gives 16383.5, cut to 16383 (0x3FFF) and stored as FF 3F; -1 gives -32767, stored as
        // 01 80.
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::trunc(held * WavUtil::RescaleFactor)));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

}  // namespace Marrowby
