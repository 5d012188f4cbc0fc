/*
 * Records voice messages to Ogg Opus files, and uploads, downloads, transcribes and plays them.
 * One State, reached through St(), holds the settings, the recording in progress and the list of
 * unfinished requests. Each controller call that makes a request gives it a number and leaves it
 * in that list, and Context::Poll moves it on through Advance until its event fires. Poll must
 * therefore be called regularly: it also feeds the running recording to the encoder. Files are
 * read and written outside the frame, and Advance only checks whether they are done.
 */
#include "engine/audio/VoiceSdk.h"

#include <nlohmann/json.hpp>
#include <openssl/hmac.h>
#include <opusenc.h>
#include <opusfile.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/net/WebRequest.h"

namespace engine::voice {

namespace {

constexpr const char* LOG_PREFIX = "VoiceSdk-----------> ";
// In bits per second: 24000 makes about 3000 bytes for each second of speech, so a message of 60 s
// takes roughly 180 kB, plus the Ogg framing.
constexpr int OPUS_BITRATE = 24000;

// Decodes an Ogg Opus file held in memory for the mixer (48 kHz, the file's channels).
class OpusStream : public AudioStream {
public:
    // The only way to make a stream, so file_ is never null in the other methods. None is returned
    // when the bytes are not Opus or the sound has more than two channels.
    static std::unique_ptr<OpusStream> Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
        int error = 0;
        OggOpusFile* file = op_open_memory(bytes->data(), bytes->size(), &error);
        if (!file) return nullptr;
        int channels = op_channel_count(file, -1);
        if (channels < 1 || channels > 2) {
            op_free(file);
            return nullptr;
        }
        // opusfile reads from the block it was given without copying it, so the stream keeps a
        // share of the bytes for as long as the file is open.
        return std::unique_ptr<OpusStream>(new OpusStream(std::move(bytes), file, channels));
    }
    // Runs before the members are destroyed, so the file is closed while bytes_ still holds its
    // memory.
    ~OpusStream() override { op_free(file_); }
    int Channels() const override { return channels_; }
    int Frequency() const override { return 48000; }
    // opusfile answers a negative code when it cannot tell the length; that becomes 0 here.
    int64_t Frames() const {
        ogg_int64_t total = op_pcm_total(file_, -1);
        return total > 0 ? total : 0;
    }
    // Returns fewer frames than asked for at the end of the sound or on a decoding error. One call
    // of the library may deliver less than requested, hence the loop.
    size_t Read(float* out, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            int link = 0;
            size_t want = std::min<size_t>(frames - done, 5760);
            // The library takes the room in single values but answers in frames per channel. For
            // stereo, 1000 wanted frames are passed as 2000 values, and an answer of 960 moves the
            // output on by 1920 values.
            int got = op_read_float(file_, out + done * channels_, static_cast<int>(want * channels_), &link);
            if (got <= 0) break;
            // A chained file whose later link has another channel count ends here.
            if (op_channel_count(file_, link) != channels_) break;
            done += static_cast<size_t>(got);
        }
        return done;
    }
    bool Seek(int64_t frame) override { return op_pcm_seek(file_, frame) == 0; }

private:
    OpusStream(std::shared_ptr<const std::vector<uint8_t>> bytes, OggOpusFile* file, int channels)
        : bytes_(std::move(bytes)), file_(file), channels_(channels) {}
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    OggOpusFile* file_;
    int channels_;
};

// The Opus encoder of one recording, writing the Ogg stream into memory.
class OpusWriter {
public:
    OpusWriter() {
        comments_ = ope_comments_create();
        // The encoder hands its output to Write with `this` as the user pointer. The object must
        // stay at its address, which is why it cannot be copied and Recording holds it by pointer.
        OpusEncCallbacks callbacks{&OpusWriter::Write, &OpusWriter::Close};
        int error = 0;
        if (comments_) encoder_ = ope_encoder_create_callbacks(&callbacks, this, comments_, SAMPLE_RATE, 1, 0, &error);
        if (encoder_) ope_encoder_ctl(encoder_, OPUS_SET_BITRATE(OPUS_BITRATE));
    }
    ~OpusWriter() {
        if (encoder_) ope_encoder_destroy(encoder_);
        if (comments_) ope_comments_destroy(comments_);
    }
    OpusWriter(const OpusWriter&) = delete;
    OpusWriter& operator=(const OpusWriter&) = delete;
    bool Ok() const { return encoder_ != nullptr; }
    // An empty block counts as success and does not reach the encoder. Call it only when Ok() is
    // true: the encoder is not checked again here.
    bool Add(const std::vector<float>& mono) {
        return mono.empty() || ope_encoder_write_float(encoder_, mono.data(), static_cast<int>(mono.size())) == OPE_OK;
    }
    // Drains what the encoder still buffers and ends the Ogg stream, through further calls of
    // Write. Bytes() is complete only after this, and nothing may be added afterwards.
    bool Finish() { return ope_encoder_drain(encoder_) == OPE_OK; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    // 0 tells the library that the write succeeded.
    static int Write(void* self, const unsigned char* data, opus_int32 length) {
        auto& bytes = static_cast<OpusWriter*>(self)->bytes_;
        bytes.insert(bytes.end(), data, data + length);
        return 0;
    }
    static int Close(void*) { return 0; }
    OggOpusComments* comments_ = nullptr;
    OggOpusEnc* encoder_ = nullptr;
    std::vector<uint8_t> bytes_;
};

// The recording in progress; State has at most one. When it ends, FeedRecording replaces it by a
// Pending entry that carries its request number and path.
struct Recording {
    uint32_t request = 0;
    std::string path;
    std::string device;
    Handle<AudioClip> clip;
    std::unique_ptr<OpusWriter> writer;
    int64_t consumed = 0;  // frames of the clip already given to the encoder
};

enum class Kind { Record, Upload, Download, Text, Play };

// A file written on a worker (the write is flushed to disk, which must not hold up a frame).
struct FileWrite {
    // Set last by the worker. Once it reads true, `error` is final and the main thread may read
    // it; before that, `error` belongs to the worker.
    std::atomic<bool> done{false};
    std::string error;
};

std::shared_ptr<FileWrite> StartWrite(std::string path, std::vector<uint8_t> bytes) {
    auto write = std::make_shared<FileWrite>();
    // The job holds its own share of the FileWrite, so the result still has a place to go if Reset
    // drops the request while the write is running.
    Workers::Run([write, path = std::move(path), bytes = std::move(bytes)] {
        WriteFileAtomic(path, bytes, write->error);
        write->done = true;
    });
    return write;
}

// One unfinished request. Which pointer is set tells its stage: an upload goes from `read` to
// `http`, a download from `http` to `write`, a play from `read` to `clip` and `voice`. Moving a
// pointer out is what ends its stage.
struct Pending {
    Kind kind;
    uint32_t request = 0;
    std::string path;
    std::string fileId;
    std::string language;
    int failCode = OK;  // not OK: completes with this code at the next poll
    std::shared_ptr<FileReadOperation> read;
    std::shared_ptr<WebRequest> http;
    std::shared_ptr<FileWrite> write;
    std::unique_ptr<AudioClip> clip;
    uint32_t voice = 0;
    bool stopRequested = false;
};

struct State {
    std::string productionUrl = "http://127.0.0.1:8090";
    std::string testUrl = "http://127.0.0.1:8090";
    bool testEnv = false;
    std::string appVersion;
    std::string appId;
    std::string userId;
    bool initialised = false;
    bool paused = false;
    bool micEnabled = false;
    std::vector<uint8_t> authBuffer;
    int maxMessageMs = DEFAULT_MAX_MESSAGE_MS;
    uint32_t lastRequest = 0;
    std::unique_ptr<Recording> recording;
    std::vector<std::unique_ptr<Pending>> pending;
    PttController ptt;
    AudioController audio;
    Context context;
};

State& St();

// Brings the service back to its start when the engine resets, without firing the events of
// dropped requests. lastRequest is kept, so numbers handed out before the reset do not come round
// again straight after it.
void Reset() {
    State& s = St();
    for (auto& p : s.pending) {
        if (p->http) p->http->Abort();
        // Voices are stopped before the list is cleared, because each entry owns the clip its
        // voice plays.
        if (p->voice) Audio::Stop(p->voice);
    }
    s.pending.clear();
    if (s.recording) Microphone::End(s.recording->device);
    s.recording.reset();
    s.ptt.onRecordComplete.Clear();
    s.ptt.onUploadComplete.Clear();
    s.ptt.onDownloadComplete.Clear();
    s.ptt.onSpeechToTextComplete.Clear();
    s.ptt.onPlayComplete.Clear();
    s.testEnv = false;
    s.appVersion.clear();
    s.appId.clear();
    s.userId.clear();
    s.initialised = false;
    s.paused = false;
    s.micEnabled = false;
    s.authBuffer.clear();
    s.maxMessageMs = DEFAULT_MAX_MESSAGE_MS;
    // The service URLs are the deployment's and outlive the engine.
}

// Made at first use, which also registers the reset hook, once. The state is never deleted, so it
// can still be reached while other static objects are being destroyed.
State& St() {
    static State* state = [] {
        auto* s = new State();
        Engine::AddResetHook(Reset);
        return s;
    }();
    return *state;
}

uint32_t NextRequest() {
    State& s = St();
    // 0 means "no request" (StartRecording hands it out on failure), so the counter skips it:
    // 4294967295 is followed by 1.
    if (++s.lastRequest == 0) s.lastRequest = 1;
    return s.lastRequest;
}

WebRequest::Headers AuthHeaders() {
    State& s = St();
    return {{"X-Voice-App", s.appId}, {"X-Voice-User", s.userId}, {"X-Voice-Auth", Hex::Encode(s.authBuffer)}};
}

// The code of a failed HTTP request.
int HttpFailure(const WebRequest& http) {
    // Code 0 is a request that got no HTTP answer at all. Anything without a case of its own, such
    // as 500, counts as an error of the service.
    switch (http.ResponseCode()) {
        case 0: return NETWORK_ERROR;
        case 401:
        case 403: return AUTH_FAILED;
        case 404: return NOT_FOUND;
        default: return SERVICE_ERROR;
    }
}

// A text field of a JSON answer; none when the answer is not such an object.
std::optional<std::string> JsonText(const WebRequest& http, const char* field) {
    auto json = engine::ParseBoundedJson(http.Data().begin(), http.Data().end());
    // The three checks go from outside in: asking for the field is only valid on an object, and
    // reading it as text only on a string.
    if (!json.is_object() || !json.contains(field) || !json[field].is_string()) return std::nullopt;
    return json[field].get<std::string>();
}

void LogFailure(const std::string& what, const WebRequest& http) {
    Log::Info(LOG_PREFIX + http.Method() + " " + http.Uri() + " " + what + ": " + http.Error());
}

// Address and headers are taken from the state at the moment of sending. An upload gets here only
// after its file was read, so a change of environment or user in between applies to it.
std::shared_ptr<WebRequest> Post(const std::string& path, std::vector<uint8_t> body) {
    return WebRequest::Post(St().context.ServiceUrl() + path, std::move(body), AuthHeaders(), REQUEST_TIMEOUT_SECONDS);
}

std::string FileUrlPath(const std::string& fileId, const char* what) {
    return "/voice/v1/files/" + PercentEncode(fileId) + "/" + what;
}

// Moves a request on; true when it has completed (its event fired).
bool Advance(Pending& p) {
    State& s = St();
    PttController& ptt = s.ptt;
    // Fires the event that belongs to the kind and returns true, so that `return complete(...)`
    // also tells Poll to drop the request. The entry is still in the list while the handlers run.
    auto complete = [&](int code, std::string fileId = {}, std::string text = {}) {
        switch (p.kind) {
            case Kind::Record: ptt.onRecordComplete.Fire({p.request, code, code == OK ? p.path : std::string()}); break;
            case Kind::Upload: ptt.onUploadComplete.Fire({p.request, code, p.path, std::move(fileId)}); break;
            case Kind::Download: ptt.onDownloadComplete.Fire({p.request, code, p.path, p.fileId}); break;
            case Kind::Text: ptt.onSpeechToTextComplete.Fire({p.request, code, p.fileId, std::move(text)}); break;
            case Kind::Play: ptt.onPlayComplete.Fire({p.request, code, p.path}); break;
        }
        return true;
    };
    // Comes before everything else: a request refused when it was made has neither a read nor an
    // HTTP request, and the stages below would use a null pointer.
    if (p.failCode != OK) return complete(p.failCode);

    // A file being written: the request completes when it is on disk.
    if (p.write) {
        // Checked before the switch because recordings and downloads share this last stage. A
        // download still holds its finished `http` here, which must not be looked at again.
        if (!p.write->done) return false;
        auto write = std::move(p.write);
        if (!write->error.empty()) {
            Log::Info(LOG_PREFIX + std::string("cannot write ") + p.path + ": " + write->error);
            return complete(FILE_ERROR);
        }
        return complete(OK);
    }

    switch (p.kind) {
        case Kind::Record: return complete(OK);  // not reached: a recording completes through its write
        case Kind::Upload:
            if (p.read) {
                if (!p.read->IsDone()) return false;
                // Taking the read out makes the next poll go on to the HTTP stage.
                auto read = std::move(p.read);
                if (!read->Error().empty() || read->Bytes().empty() || read->Bytes().size() > MAX_FILE_BYTES) {
                    Log::Info(LOG_PREFIX + std::string("cannot upload ") + p.path);
                    return complete(FILE_ERROR);
                }
                p.http = Post("/voice/v1/files", read->TakeBytes());
                return false;
            }
            if (!p.http->IsDone()) return false;
            if (!p.http->IsSuccess()) {
                LogFailure("failed", *p.http);
                return complete(HttpFailure(*p.http));
            }
            // The id from the service passes the same check as one given by a caller, so an id
            // reported by an upload is accepted by DownloadFile and SpeechToText.
            if (auto id = JsonText(*p.http, "fileId"); id && IsValidFileId(*id)) return complete(OK, *id);
            LogFailure("answered no usable file id", *p.http);
            return complete(NETWORK_ERROR);

        case Kind::Download: {
            if (!p.http->IsDone()) return false;
            if (!p.http->IsSuccess()) {
                LogFailure("failed", *p.http);
                return complete(HttpFailure(*p.http));
            }
            const auto& bytes = p.http->Data();
            if (bytes.empty() || bytes.size() > MAX_FILE_BYTES) return complete(FILE_ERROR);
            // The body is copied for the worker, since the HTTP request keeps its own. From the
            // next poll on, the write stage above decides the result.
            p.write = StartWrite(p.path, bytes);
            return false;
        }

        case Kind::Text: {
            if (!p.http->IsDone()) return false;
            if (!p.http->IsSuccess()) {
                LogFailure("failed", *p.http);
                return complete(HttpFailure(*p.http));
            }
            // An empty text is a valid answer and completes with OK; only a missing or non-text
            // field fails.
            if (auto text = JsonText(*p.http, "text")) return complete(OK, {}, *text);
            LogFailure("answered no text", *p.http);
            return complete(NETWORK_ERROR);
        }

        case Kind::Play: {
            if (p.read) {
                if (!p.read->IsDone()) return false;
                auto read = std::move(p.read);
                if (!read->Error().empty()) return complete(FILE_ERROR);
                auto bytes = std::make_shared<const std::vector<uint8_t>>(read->TakeBytes());
                // Opened only to learn whether the bytes decode, the channel count and the length.
                // The clip opens a fresh stream over the same shared bytes whenever it needs one.
                auto probe = OpusStream::Open(bytes);
                if (!probe) return complete(DECODE_ERROR);
                int channels = probe->Channels();
                int64_t frames = probe->Frames();
                p.clip = std::make_unique<AudioClip>(
                    p.path, [bytes]() -> std::unique_ptr<AudioStream> { return OpusStream::Open(bytes); }, channels,
                    48000, frames);
                VoiceStart start;
                start.group = "voice";
                // Poll does nothing here while paused, but a handler run earlier in the same poll
                // may have called Pause. Pause reaches only voices that exist already, so one
                // started after it must begin paused.
                start.paused = s.paused;
                p.voice = Audio::Play(*p.clip, start);
                if (!p.voice) return complete(DECODE_ERROR);
                return false;
            }
            // Both a sound that ended and one stopped by StopPlaying complete with OK. The voice
            // is released before the entry, and with it the clip, goes away.
            if (p.stopRequested || !Audio::State(p.voice)) {
                Audio::Stop(p.voice);
                p.voice = 0;
                return complete(OK);
            }
            return false;
        }
    }
    return false;
}

// Gives the encoder what the microphone recorded since the last poll; finishes the recording
// when it has reached the maximum length or the microphone stopped.
void FeedRecording(bool stopping, bool cancelled) {
    State& s = St();
    Recording& r = *s.recording;
    // The completion follows at the next poll: at once for a failure, once the file is on disk
    // for a success.
    auto finish = [&](int code, std::shared_ptr<FileWrite> write = nullptr) {
        Microphone::End(r.device);
        auto p = std::make_unique<Pending>();
        p->kind = Kind::Record;
        p->request = r.request;
        p->path = r.path;
        p->failCode = code;
        p->write = std::move(write);
        s.pending.push_back(std::move(p));
        s.recording.reset();
    };
    // Tested first, so a cancelled recording is neither encoded further nor written to disk.
    if (cancelled) return finish(CANCELLED);
    AudioClip* clip = r.clip.Get();
    // The handle gives null once the clip was destroyed, for instance by other code while
    // recording.
    if (!clip) return finish(FILE_ERROR);
    int64_t maxFrames = int64_t(s.maxMessageMs) * SAMPLE_RATE / 1000;
    // A non-looping recording ends by itself when the clip is full, and its position then reads 0.
    // The whole clip counts as recorded in that case.
    int64_t available = Microphone::IsRecording(r.device) ? Microphone::GetPosition(r.device) : clip->Samples();
    // The clip is whole seconds long and may exceed the limit: with 1500 ms it holds 2 s, but no
    // more than 1.5 s of it goes to the encoder.
    available = std::min(available, maxFrames);
    if (available > r.consumed) {
        std::vector<float> samples(static_cast<size_t>(available - r.consumed));
        if (!clip->GetData(samples, static_cast<int>(r.consumed)) || !r.writer->Add(samples))
            return finish(FILE_ERROR);
        r.consumed = available;
    }
    bool full = r.consumed >= maxFrames || !Microphone::IsRecording(r.device);
    if (!stopping && !full) return;
    // Both sides are multiplied out instead of dividing, so no part of a millisecond is lost to
    // rounding. A message that is too short fails even when the caller stopped it properly.
    if (r.consumed * 1000 < int64_t(MIN_RECORD_MS) * SAMPLE_RATE) return finish(TOO_SHORT);
    if (!r.writer->Finish()) return finish(FILE_ERROR);
    // The write is started before `finish` runs, while `r` still exists; the encoded bytes are
    // moved out of the writer, not copied.
    finish(OK, StartWrite(r.path, std::move(r.writer->Bytes())));
}

// Being uninitialised is stored as the request's failure instead of being returned, so the caller
// gets a number and learns the reason from the event. Callers test failCode before their own
// checks, which keeps the first reason found.
std::unique_ptr<Pending> MakePending(Kind kind) {
    auto p = std::make_unique<Pending>();
    p->kind = kind;
    p->request = NextRequest();
    if (!St().initialised) p->failCode = NOT_INITIALISED;
    return p;
}

uint32_t Queue(std::unique_ptr<Pending> p) {
    uint32_t id = p->request;
    St().pending.push_back(std::move(p));
    return id;
}

}  // namespace

// Only ASCII letters, digits, '_' and '-' pass. The ranges are spelled out so that the result does
// not depend on the locale.
bool IsValidFileId(const std::string& id) {
    if (id.empty() || id.size() > MAX_FILE_ID_LENGTH) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::vector<uint8_t> GenAuthBuffer(uint64_t appId, const std::string& roomId, const std::string& userId,
                                   const std::string& authKey) {
    std::string message = std::to_string(appId) + "\n" + roomId + "\n" + userId;
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), authKey.data(), static_cast<int>(authKey.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &length))
        return {};
    // The buffer was made for the largest digest; SHA-256 fills 32 bytes of it.
    out.resize(length);
    return out;
}

// ---- PttController ----

int PttController::ApplyAuthBuffer(const std::vector<uint8_t>& buffer) {
    if (buffer.empty()) return INVALID_ARGUMENT;
    St().authBuffer = buffer;
    return OK;
}

std::vector<uint8_t> PttController::AuthBuffer() const { return St().authBuffer; }

// The lower limit of one second matches the shortest clip the microphone makes. A running
// recording follows a new limit from its next feed, but its clip keeps the length it was started
// with.
int PttController::SetMaxMessageLength(int milliseconds) {
    if (milliseconds < 1000 || milliseconds > MAX_MESSAGE_MS) return INVALID_ARGUMENT;
    St().maxMessageMs = milliseconds;
    return OK;
}

int PttController::MaxMessageLength() const { return St().maxMessageMs; }

// Unlike the other requests, a refusal is returned at once with `request` 0 and no event follows.
// After OK, the result arrives through onRecordComplete.
int PttController::StartRecording(const std::string& path, uint32_t& request) {
    State& s = St();
    request = 0;
    if (!s.initialised) return NOT_INITIALISED;
    if (path.empty()) return INVALID_ARGUMENT;
    if (s.recording) return BUSY;
    auto devices = Microphone::Devices();
    if (!s.micEnabled || devices.empty()) return NO_MICROPHONE;
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    // A failure to make the folder is not reported here; it shows when the finished recording is
    // written.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    auto r = std::make_unique<Recording>();
    r->writer = std::make_unique<OpusWriter>();
    if (!r->writer->Ok()) return FILE_ERROR;
    r->device = devices.front();
    // Rounded up to whole seconds, as the microphone takes no less: 1500 ms gives 2 and 2000 ms
    // gives 2. FeedRecording cuts at the exact limit.
    int seconds = (s.maxMessageMs + 999) / 1000;
    AudioClip* clip = Microphone::Start(r->device, false, seconds, SAMPLE_RATE);
    if (!clip) return NO_MICROPHONE;
    r->clip = clip;
    r->path = path;
    r->request = NextRequest();
    request = r->request;
    s.recording = std::move(r);
    return OK;
}

// OK says only that the stop was taken. Whether the message was long enough and got written is
// told by the event; with no recording running there is none.
int PttController::StopRecording() {
    if (!St().recording) return OK;
    FeedRecording(true, false);
    return OK;
}

int PttController::CancelRecording() {
    if (!St().recording) return OK;
    FeedRecording(true, true);
    return OK;
}

bool PttController::IsRecording() const { return St().recording != nullptr; }

uint32_t PttController::UploadFile(const std::string& path) {
    auto p = MakePending(Kind::Upload);
    p->path = path;
    if (p->failCode == OK && path.empty()) p->failCode = INVALID_ARGUMENT;
    if (p->failCode == OK) p->read = FileReadOperation::Start(path);
    return Queue(std::move(p));
}

// The checks run in order and only while no failure is set, so an uninitialised service is
// reported before a bad id, and a bad id before an empty path. Nothing is sent for a refused
// request.
uint32_t PttController::DownloadFile(const std::string& fileId, const std::string& path) {
    auto p = MakePending(Kind::Download);
    p->path = path;
    p->fileId = fileId;
    if (p->failCode == OK && !IsValidFileId(fileId)) p->failCode = INVALID_FILE_ID;
    if (p->failCode == OK && path.empty()) p->failCode = INVALID_ARGUMENT;
    if (p->failCode == OK) p->http = Post(FileUrlPath(fileId, "content"), {});
    return Queue(std::move(p));
}

uint32_t PttController::SpeechToText(const std::string& fileId, const std::string& language) {
    auto p = MakePending(Kind::Text);
    p->fileId = fileId;
    p->language = language;
    if (p->failCode == OK && !IsValidFileId(fileId)) p->failCode = INVALID_FILE_ID;
    if (p->failCode == OK && language.empty()) p->failCode = INVALID_ARGUMENT;
    if (p->failCode == OK) p->http = Post(FileUrlPath(fileId, "text") + "?language=" + PercentEncode(language), {});
    return Queue(std::move(p));
}

// Does not go through MakePending: playing a local file needs neither Init nor the service.
uint32_t PttController::PlayFile(const std::string& path) {
    auto p = std::make_unique<Pending>();
    p->kind = Kind::Play;
    p->request = NextRequest();
    p->path = path;
    if (path.empty()) p->failCode = INVALID_ARGUMENT;
    else p->read = FileReadOperation::Start(path);
    return Queue(std::move(p));
}

// Only marks the requests; the voices are stopped, and their events fired, by later polls.
int PttController::StopPlaying() {
    for (auto& p : St().pending)
        if (p->kind == Kind::Play) p->stopRequested = true;
    return OK;
}

// True from the call of PlayFile on, also while the file is still being read and no sound is heard
// yet.
bool PttController::IsPlaying() const {
    const auto& pending = St().pending;
    return std::any_of(pending.begin(), pending.end(), [](const auto& p) { return p->kind == Kind::Play; });
}

// ---- AudioController ----

int AudioController::EnableMic(bool enabled) {
    // Only StartRecording looks at this; switching it off does not end a recording that is
    // running.
    St().micEnabled = enabled;
    return OK;
}

bool AudioController::IsMicEnabled() const { return St().micEnabled; }

// ---- Context ----

Context& Context::Get() { return St().context; }

void Context::SetServiceUrls(std::string production, std::string test) {
    State& s = St();
    s.productionUrl = std::move(production);
    s.testUrl = std::move(test);
}

int Context::SetTestEnv(bool test) {
    St().testEnv = test;
    return OK;
}

bool Context::TestEnv() const { return St().testEnv; }

int Context::SetAppVersion(const std::string& version) {
    St().appVersion = version;
    return OK;
}

// May be called again with other ids; requests sent from then on carry the new ones. Empty ids are
// refused and leave the former ones in place.
int Context::Init(const std::string& appId, const std::string& userId) {
    State& s = St();
    if (appId.empty() || userId.empty()) return INVALID_ARGUMENT;
    s.appId = appId;
    s.userId = userId;
    s.initialised = true;
    return OK;
}

bool Context::IsInitialised() const { return St().initialised; }

int Context::CheckMicPermission() { return Microphone::Devices().empty() ? NO_MICROPHONE : OK; }

int Context::Poll() {
    State& s = St();
    // Comes before the pause check: a recording goes on and keeps being encoded while paused, and
    // only its completion waits for Resume.
    if (s.recording) FeedRecording(false, false);
    if (s.paused) return OK;
    // Completions reach their subscribers in the order their requests were made; requests made
    // by a handler during this poll wait for the next one.
    std::vector<Pending*> now;
    // Handlers may add requests and so make the list reallocate. The entries themselves stay where
    // they are, so plain pointers to them remain good while iterators would not.
    for (auto& p : s.pending) now.push_back(p.get());
    for (Pending* p : now) {
        if (!Advance(*p)) continue;
        // Looked up again by address, because the entry's index may have changed through earlier
        // removals.
        std::erase_if(s.pending, [p](const std::unique_ptr<Pending>& q) { return q.get() == p; });
    }
    return OK;
}

// Stops completions from being delivered and pauses the voices already playing. Transfers under
// way are not aborted; their results are picked up after Resume.
int Context::Pause() {
    State& s = St();
    if (s.paused) return OK;
    s.paused = true;
    for (auto& p : s.pending)
        if (p->voice) Audio::SetPaused(p->voice, true);
    return OK;
}

int Context::Resume() {
    State& s = St();
    if (!s.paused) return OK;
    s.paused = false;
    for (auto& p : s.pending)
        if (p->voice) Audio::SetPaused(p->voice, false);
    return OK;
}

bool Context::IsPaused() const { return St().paused; }
PttController& Context::GetPtt() { return St().ptt; }
AudioController& Context::GetAudio() { return St().audio; }

// Chosen anew for each request, so SetTestEnv and SetServiceUrls affect what is sent later, not
// what is already under way.
std::string Context::ServiceUrl() const {
    const State& s = St();
    return s.testEnv ? s.testUrl : s.productionUrl;
}

size_t Context::PendingRequests() const { return St().pending.size(); }

}  // namespace engine::voice
