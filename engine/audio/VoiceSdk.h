#pragma once
// The voice-messaging SDK: push-to-talk voice messages recorded into Ogg Opus files, kept in a
// voice cloud reached over HTTP (upload answering a file id, download by id, speech to text),
// and played back through the mixer's "voice" group.
//
// Everything runs on the main thread and nothing blocks the frame loop: recording feeds the
// microphone's new samples to the Opus encoder in every Poll, files are read and written on
// workers, HTTP goes through the engine's web requests. Every completion is delivered inside
// Poll (never inside the call that asked for it), so callers see one order of events whatever
// the timing.
//
// Each request call returns a request id and its completion event carries it: events are
// broadcast to every subscriber of their kind, and a subscriber that waits for one request
// takes the completion whose id is its own.
//
// The cloud's HTTP interface (apps/devserver/VoiceCloud.h is its loopback stand-in):
//   POST <service>/voice/v1/files                  body: the Ogg Opus file -> {"fileId": "<id>"}
//   POST <service>/voice/v1/files/<id>/content     -> the file's bytes
//   POST <service>/voice/v1/files/<id>/text?language=<tag>   -> {"text": "<recognised text>"}
// Every request carries "X-Voice-App" (application id), "X-Voice-User" (user id) and
// "X-Voice-Auth" (the authentication buffer in hexadecimal); the authentication key itself
// never leaves the process. Errors answer {"error": "<why>"} with 400 (malformed), 401 (bad
// authentication), 404 (no such file) or 413 (file too large).
#include <cstdint>
#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine::voice {

// Result codes of the SDK (0 is success).
enum Code : int {
    OK = 0,
    NOT_INITIALISED = 4097,   // Init has not succeeded
    INVALID_ARGUMENT = 4098,  // an empty or unusable application id, user id, path or language
    NO_MICROPHONE = 4099,     // no recording device, or the microphone is not enabled
    BUSY = 4100,              // a recording is already under way
    FILE_ERROR = 4101,        // a local file could not be read, written or encoded
    TOO_SHORT = 4102,         // the recording is shorter than MIN_RECORD_MS
    CANCELLED = 4103,         // the recording was cancelled
    NETWORK_ERROR = 4104,     // the cloud could not be reached, or its answer was unreadable
    AUTH_FAILED = 4105,       // the cloud refused the authentication
    NOT_FOUND = 4106,         // the cloud has no file of that id
    INVALID_FILE_ID = 4107,   // a file id outside the allowed form (refused before any request)
    SERVICE_ERROR = 4108,     // any other refusal of the cloud
    DECODE_ERROR = 4109,      // a file to play is not an Ogg Opus file
};

inline constexpr int SAMPLE_RATE = 16000;         // recordings are mono at this rate
inline constexpr int MIN_RECORD_MS = 200;
inline constexpr int DEFAULT_MAX_MESSAGE_MS = 60000;
inline constexpr int MAX_MESSAGE_MS = 600000;
inline constexpr size_t MAX_FILE_ID_LENGTH = 64;
inline constexpr size_t MAX_FILE_BYTES = 8u * 1024 * 1024;  // largest file uploaded or downloaded
inline constexpr int REQUEST_TIMEOUT_SECONDS = 30;

// A file id as the cloud issues them: 1..MAX_FILE_ID_LENGTH letters, digits, "_" and "-". Ids
// reach a player from other players, so nothing else is ever put into a URL or a path.
bool IsValidFileId(const std::string& id);

// The authentication buffer: HMAC-SHA-256 keyed with `authKey` over the application id, room
// id and user id (each as decimal or text, separated by newlines). The cloud computes the same
// buffer from the key it holds for the application.
std::vector<uint8_t> GenAuthBuffer(uint64_t appId, const std::string& roomId, const std::string& userId,
                                   const std::string& authKey);

// Completion events, one kind per operation.
struct RecordResult {
    uint32_t request = 0;
    int code = OK;
    std::string path;
};
struct UploadResult {
    uint32_t request = 0;
    int code = OK;
    std::string path;
    std::string fileId;
};
struct DownloadResult {
    uint32_t request = 0;
    int code = OK;
    std::string path;
    std::string fileId;
};
struct TextResult {
    uint32_t request = 0;
    int code = OK;
    std::string fileId;
    std::string text;
};
struct PlayResult {
    uint32_t request = 0;
    int code = OK;
    std::string path;
};

// Subscribers of one completion kind. Subscribing or unsubscribing while the event fires is
// allowed: the firing reaches the subscribers of its start that are still subscribed.
template <class Result>
class Event {
public:
    using Handler = std::function<void(const Result&)>;
    int Subscribe(Handler handler) {
        int id = ++lastId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Unsubscribe(int id) { std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }); }
    size_t Count() const { return handlers_.size(); }
    void Fire(const Result& result) {
        auto snapshot = handlers_;
        for (const Entry& e : snapshot) {
            bool still = std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& h) { return h.id == e.id; });
            if (still) (*e.handler)(result);
        }
    }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

// The push-to-talk controller: recording, the cloud, playback.
class PttController {
public:
    Event<RecordResult> onRecordComplete;
    Event<UploadResult> onUploadComplete;
    Event<DownloadResult> onDownloadComplete;
    Event<TextResult> onSpeechToTextComplete;
    Event<PlayResult> onPlayComplete;

    int ApplyAuthBuffer(const std::vector<uint8_t>& buffer);
    // The buffer applied last (empty before the first).
    std::vector<uint8_t> AuthBuffer() const;
    // 1000..MAX_MESSAGE_MS; a recording ends by itself (successfully) at this length.
    int SetMaxMessageLength(int milliseconds);
    int MaxMessageLength() const;

    // Starts recording from the default microphone into `path` (an Ogg Opus file written when
    // the recording ends). A code other than OK: nothing started and no completion follows;
    // otherwise `request` is the id of the record completion to come.
    int StartRecording(const std::string& path, uint32_t& request);
    // Ends the recording: the file is written and the completion follows (TOO_SHORT below the
    // minimum length). Nothing when no recording runs.
    int StopRecording();
    // Ends the recording without a file: the completion follows with CANCELLED.
    int CancelRecording();
    bool IsRecording() const;

    // Requests of the cloud. Each returns its request id; the completion follows in a later Poll
    // (refusals too: an invalid file id, a missing initialisation).
    uint32_t UploadFile(const std::string& path);
    uint32_t DownloadFile(const std::string& fileId, const std::string& path);
    uint32_t SpeechToText(const std::string& fileId, const std::string& language);

    // Plays an Ogg Opus file through the "voice" group; the completion follows when it has
    // ended or was stopped (OK both), or at once with DECODE_ERROR/FILE_ERROR.
    uint32_t PlayFile(const std::string& path);
    int StopPlaying();
    bool IsPlaying() const;
};

// The audio controller: the microphone switch.
class AudioController {
public:
    int EnableMic(bool enabled);
    bool IsMicEnabled() const;
};

// The SDK context (one per process). Reset with the engine.
class Context {
public:
    static Context& Get();

    // The cloud's base URLs ("http://127.0.0.1:8090"); the test environment uses the second.
    static void SetServiceUrls(std::string production, std::string test);
    int SetTestEnv(bool test);
    bool TestEnv() const;
    int SetAppVersion(const std::string& version);
    // OK, or INVALID_ARGUMENT for an empty id.
    int Init(const std::string& appId, const std::string& userId);
    bool IsInitialised() const;
    // OK when a recording device exists, else NO_MICROPHONE.
    int CheckMicPermission();
    // Advances recordings, requests and playback and delivers completions.
    int Poll();
    // While paused, playback holds and Poll delivers nothing; recording goes on.
    int Pause();
    int Resume();
    bool IsPaused() const;

    PttController& GetPtt();
    AudioController& GetAudio();

    // The base URL requests go to now.
    std::string ServiceUrl() const;
    // Requests of the cloud in flight (for tests and diagnostics).
    size_t PendingRequests() const;
};

}  // namespace engine::voice
