/*
 * Holds the deployment's speech settings for the whole process and runs the token fetch that the
 * service clients wait on. A client copies its keys into a State when it is made; FetchToken
 * writes the token and status there, and EnsureToken decides by that status whether to fetch, wait
 * or go on. Hosts are looked up when asked for, but keys only at construction, so the settings
 * must be applied before a client that relies on the deployment's keys is made.
 */
#include "framework/audio/Base.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/BuilderHelper.h"

namespace Marrowby {

namespace {
struct Settings {
    std::string tokenHost, asrHost, ttsHost, apiKey, secretKey;
};
Settings& Current() {
    static Settings settings;
    return settings;
}
std::string OrDefault(const std::string& host) { return host.empty() ? Base::DEFAULT_HOST : host; }

void Prefixed(engine::LogLevel level, const std::string& text) {
    const std::string line = std::string(Base::LOG_PREFIX) + text;
    if (level == engine::LogLevel::Error) engine::Log::Error(line);
    else engine::Log::Info(line);
}
}  // namespace

// Each key is chosen on its own: an empty secret key takes the configured one even beside a given
// API key. Later Configure calls leave this client's keys as they are.
Base::Base(const std::string& apiKey, const std::string& secretKey) : state_(std::make_shared<State>()) {
    state_->apiKey = apiKey.empty() ? Current().apiKey : apiKey;
    state_->secretKey = secretKey.empty() ? Current().secretKey : secretKey;
}

void Base::Configure(const std::string& tokenHost, const std::string& asrHost, const std::string& ttsHost,
                     const std::string& apiKey, const std::string& secretKey) {
    // Replaces all five at once: a key left out of the call is cleared, not kept.
    Current() = Settings{tokenHost, asrHost, ttsHost, apiKey, secretKey};
}

std::string Base::TokenHost() { return OrDefault(Current().tokenHost); }
std::string Base::AsrHost() { return OrDefault(Current().asrHost); }
std::string Base::TtsHost() { return OrDefault(Current().ttsHost); }

void Base::ApplySettings(const BuilderHelper& helper) {
    // A missing or non-text setting becomes empty, which for a host means DEFAULT_HOST.
    auto text = [&](const char* name) -> std::string {
        auto value = helper.Setting(name);
        if (!value) return "";
        if (!value->is_string()) {
            engine::Log::Warning(std::string("builder values: ") + name + " is not a text");
            return "";
        }
        return value->get<std::string>();
    };
    Configure(text("speechTokenHost"), text("speechAsrHost"), text("speechTtsHost"), text("speechApiKey"),
              text("speechSecretKey"));
}

// Walks the query field by field: "h/t?tok=ab&lan=zh" becomes "h/t?tok=***&lan=zh". Names must
// match exactly, case included; a field without '=' is copied as it stands.
std::string Base::Redacted(const std::string& url) {
    static const char* const secret[] = {"client_id", "client_secret", "tok", "token"};
    const size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::string out = url.substr(0, query + 1);
    size_t start = query + 1;
    while (start <= url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        std::string pair = url.substr(start, end - start);
        const size_t eq = pair.find('=');
        const std::string name = pair.substr(0, eq);
        bool hide = eq != std::string::npos;
        if (hide) {
            hide = false;
            for (const char* s : secret) hide = hide || name == s;
        }
        out += hide ? name + "=***" : pair;
        if (end < url.size()) out += '&';
        // After the last field end is url.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return out;
}

engine::Task Base::GetAccessToken() { return FetchToken(state_); }

engine::Task Base::FetchToken(std::shared_ptr<State> state) {
    Prefixed(engine::LogLevel::Info, "Start fetching token...");
    // Set before the wait, so that a request arriving meanwhile sees Fetching and waits in
    // EnsureToken rather than sending a second GET.
    state->status = TokenFetchStatus::Fetching;
    const std::string url = TokenHost() + TOKEN_PATH + "?grant_type=client_credentials&client_id=" +
                            engine::PercentEncode(state->apiKey) +
                            "&client_secret=" + engine::PercentEncode(state->secretKey);
    auto request = engine::WebRequest::Get(url);
    co_await std::shared_ptr<engine::AsyncOperation>(request);
    if (request->Error().empty()) {
        // The body carries the token: it is read, never written to the log.
        auto json = engine::ParseBoundedJson(request->Text());
        TokenResponse response;
        if (json.is_object() && json.contains("access_token") && json["access_token"].is_string())
            response.access_token = json["access_token"].get<std::string>();
        if (!response.access_token.empty()) {
            // Stored before the status turns to Success, which is the sign for waiting requests to
            // read it.
            state->token = response.access_token;
            Prefixed(engine::LogLevel::Info, "Token has been fetched successfully");
            state->status = TokenFetchStatus::Success;
            co_return;
        }
        // An answer without a token leaves nothing to send: counted as a failed fetch.
        Prefixed(engine::LogLevel::Error, "the token answer holds no access_token");
    } else {
        Prefixed(engine::LogLevel::Error, request->Error());
    }
    Prefixed(engine::LogLevel::Error, "Token was fetched failed. Please check your APIKey and SecretKey");
    // Final for EnsureToken, which does not retry: a new attempt takes a call of GetAccessToken.
    state->status = TokenFetchStatus::Failed;
}

engine::Task Base::EnsureToken(std::shared_ptr<State> state) {
    if (state->status == TokenFetchStatus::NotFetched) {
        Prefixed(engine::LogLevel::Info, "Token has not been fetched, now fetching...");
        co_await FetchToken(state);
    } else if (state->status == TokenFetchStatus::Fetching) {
        // The wait ends on success and failure alike, so the caller must still check for Failed.
        Prefixed(engine::LogLevel::Info, "Token is still being fetched, waiting...");
        while (state->status == TokenFetchStatus::Fetching) co_await engine::NextFrame{};
    }
}

}  // namespace Marrowby
