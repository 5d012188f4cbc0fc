#pragma once
// The shared part of the speech service clients: the access token, fetched once per client
// object from its API key and secret key and kept in memory (never logged, never stored).
//
// The service's addresses and the application's keys are deployment settings (builder.json):
//   "speechApiKey", "speechSecretKey"  the keys a client uses when it is made with empty ones
//   "speechTokenHost"                  token endpoint host ("/oauth/2.0/token" is appended)
//   "speechAsrHost", "speechTtsHost"   recognition and synthesis hosts
// Every host defaults to DEFAULT_HOST, the development server's speech service.
//
// Requests are per-frame tasks. A task holds the client's state, not the client, so a task
// that outlives the object that started it (a script dropping its client) stays sound.
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace Marrowby {

class BuilderHelper;

enum class TokenFetchStatus { NotFetched = 0, Fetching = 1, Success = 2, Failed = 3 };

struct TokenResponse {
    std::string access_token;
};

class Base {
public:
    // Log lines of the clients that carry the tag begin with it.
    static constexpr const char* LOG_PREFIX = "[SpeechClient] ";
    static constexpr const char* DEFAULT_HOST = "http://127.0.0.1:8083";
    static constexpr const char* TOKEN_PATH = "/oauth/2.0/token";

    // Empty keys stand for the deployment's keys.
    Base(const std::string& apiKey, const std::string& secretKey);
    virtual ~Base() = default;

    const std::string& APIKey() const { return state_->apiKey; }
    const std::string& SecretKey() const { return state_->secretKey; }
    const std::string& Token() const { return state_->token; }
    TokenFetchStatus tokenFetchStatus() const { return state_->status; }

    // What a client's tasks share with it.
    struct State {
        std::string apiKey;
        std::string secretKey;
        std::string token;
        TokenFetchStatus status = TokenFetchStatus::NotFetched;
    };

    // Fetches the token (one GET of the token endpoint) and sets the state.
    engine::Task GetAccessToken();

    // Reads the speech settings of builder.json (once, at boot).
    static void ApplySettings(const BuilderHelper& helper);
    // Sets the hosts and keys directly (tests, tools); empty texts restore the defaults.
    static void Configure(const std::string& tokenHost, const std::string& asrHost, const std::string& ttsHost,
                          const std::string& apiKey = "", const std::string& secretKey = "");
    static std::string TokenHost();
    static std::string AsrHost();
    static std::string TtsHost();
    // `url` with the values of its secret query fields (client_id, client_secret, tok, token)
    // replaced by "***", for log lines.
    static std::string Redacted(const std::string& url);

    // The first step of every request: fetches the token, or waits for the fetch another
    // request started; once the state is final it ends without waiting a frame.
    static engine::Task EnsureToken(std::shared_ptr<State> state);
    static bool TokenFinal(const State& state) {
        return state.status == TokenFetchStatus::Success || state.status == TokenFetchStatus::Failed;
    }

protected:
    static engine::Task FetchToken(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace Marrowby
