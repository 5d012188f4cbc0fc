#pragma once
// The speech service stand-in, on loopback:
//   GET  /oauth/2.0/token?grant_type=client_credentials&client_id=K&client_secret=S
//        200 {"access_token": "<token>", "expires_in": 2592000} for the configured keys (with no
//        keys configured, any non-empty pair); 400 {"error": "unsupported_grant_type"} or
//        401 {"error": "invalid_client"} otherwise.
//   POST /server_api?lan=..&cuid=..&token=T   body: 16-bit PCM, type "audio/pcm;rate=N"
//        200 {"err_no": 0, "err_msg": "success.", "sn": "..", "result": ["<recognition text>"]}
//   GET  /text2audio?tex=..&tok=T&cuid=..&ctp=1&lan=..&spd=0..9&pit=0..9&vol=0..15&per=0..3
//        200 "audio/mp3" (MPEG layer III, as the real service answers; "audio/wav" with
//        SpeechOptions::wavAnswers): the text spoken by espeak-ng (run as a child process), or
//        a short tone when espeak-ng cannot be run (logged).
// Errors of recognition and synthesis answer 200 with {"err_no": <code>, "err_msg": "<why>",
// "sn": ".."} (and "idx" for synthesis), the codes below. Request lines are logged with the
// keys and tokens in them redacted.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "apps/devserver/LoopbackServer.h"

namespace devserver {

struct SpeechOptions {
    std::string apiKey;     // empty: any non-empty key pair is accepted
    std::string secretKey;
    std::string recognitionText = "你好";
    std::string espeakProgram = "espeak-ng";
    bool wavAnswers = false;  // synthesis answers WAV instead of MPEG audio
    std::function<void(const std::string&)> log;  // request lines and notices; none: quiet
};

class SpeechServer {
public:
    enum Error : int32_t {
        ERR_TOKEN = 1,       // no token, or one this server did not issue
        ERR_PARAMETER = 2,   // a missing or out-of-range parameter
        ERR_AUDIO = 3,       // no audio, not 16-bit PCM, or not declared as "audio/pcm"
        ERR_SYNTHESIS = 4,   // the text could not be spoken
    };
    static constexpr size_t MAX_TEXT_BYTES = 1024;
    static constexpr uint64_t MAX_AUDIO_BYTES = 16ull * 1024 * 1024;
    explicit SpeechServer(SpeechOptions options);

    bool Start(int port, std::string& error) { return http_.Start(port, error); }
    void Stop() { http_.Stop(); }
    std::string Url() const { return http_.Url(); }

    int TokenRequests() const;
    int RecognitionRequests() const;
    int SynthesisRequests() const;
    // The Content-Type of the last recognition request, and the query of the last synthesis.
    std::string LastRecognitionType() const;
    std::map<std::string, std::string> LastSynthesisQuery() const;

    // The WAV file of `text` spoken by espeak-ng at the service's speed, pitch and volume; a
    // tone when espeak-ng cannot be run or fails (`spoken` tells which).
    std::vector<uint8_t> Speak(const std::string& text, int speed, int pitch, int volume, int person, bool& spoken) const;
    // A WAV file as MPEG layer III audio (mono or stereo, the file's rate); empty when the WAV
    // does not decode or the encoder fails.
    static std::vector<uint8_t> EncodeMp3(const std::vector<uint8_t>& wav);

private:
    void Log(const std::string& line) const;
    bool Issued(const std::string& token) const;

    SpeechOptions options_;
    LoopbackServer http_;
    mutable std::mutex mutex_;
    std::set<std::string> tokens_;
    int tokenRequests_ = 0, recognitionRequests_ = 0, synthesisRequests_ = 0;
    uint64_t serial_ = 0;
    std::string lastRecognitionType_;
    std::map<std::string, std::string> lastSynthesisQuery_;
};

// The keys the service accepts: the members "speechApiKey" and "speechSecretKey" of `file` (a
// build's builder.json), or without a file the environment variables MARROWBY_SPEECH_API_KEY
// and MARROWBY_SPEECH_SECRET_KEY (keys are never given on a command line, where any user of
// the machine can read them). False with `error` for a file that cannot be read.
bool ReadSpeechKeys(const std::string& file, SpeechOptions& options, std::string& error);

// A mono 16-bit WAV file of a sine tone.
std::vector<uint8_t> ToneWav(double seconds, double frequency, int rate);

}  // namespace devserver
