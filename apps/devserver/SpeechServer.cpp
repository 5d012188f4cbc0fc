/*
 * Imitates a speech service over HTTP: it issues tokens, answers posted audio with a configured
 * text and turns text into sound. The constructor registers three routes; a client first gets a
 * token, and the other two routes check it through Issued. Synthesis passes through Speak, which
 * runs an external program or falls back to a tone, and then EncodeMp3 unless WAV answers are
 * chosen. Handlers run on server threads, so tokens, counters and the last-request fields are
 * shared under mutex_.
 */
#include "apps/devserver/SpeechServer.h"

#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include <lame/lame.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDecoders.h"
#include "framework/audio/Base.h"

// POSIX leaves this declaration to the program; RunChild passes it on so the child gets the same
// environment.
extern char** environ;

namespace devserver {

namespace {
constexpr double SPEAK_TIMEOUT_SECONDS = 10;

std::string RandomToken() {
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string out = "dev-";
    // 32 hex digits of 4 bits each make 128 random bits. Since 16 divides the generator's range
    // evenly, the remainder favours no digit.
    for (int i = 0; i < 32; ++i) out += hex[random() % 16];
    return out;
}

// Control characters and backslashes of a request's own text as \xNN: a decoded newline in a
// query value would otherwise start a forged line of the log.
std::string ForLog(const std::string& text) {
    std::string out;
    // Read as unsigned: where char is signed, the bytes of UTF-8 text would be negative, fall
    // below 0x20 and be escaped. A newline (0x0A) becomes \x0a, its high and low four bits picking
    // one digit each.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '\\') {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string RequestLine(const httplib::Request& req) {
    std::string query;
    for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
    // Redacted gets the text before ForLog escapes it, so it works on the plain names and values.
    return ForLog(req.method + " " + Marrowby::Base::Redacted(req.path + query));
}

// An integer parameter within min..max.
bool IntParam(const httplib::Request& req, const char* name, int min, int max, int& out) {
    if (!req.has_param(name)) return false;
    const std::string text = req.get_param_value(name);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be the number: "7x" stops early and is refused, and a value too large
    // for int sets ec. `out` may hold a refused value (12 for a maximum of 9), so use it only
    // after true.
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && out >= min && out <= max;
}

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    // Lowest byte first, as WAV files store numbers: 0x0102 in two bytes is written as 02 01.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A temporary file that is removed when it goes out of scope.
struct TempFile {
    std::string path;
    explicit TempFile(const char* suffix) {
        // mkstemps replaces the six X in place, hence the writable copy, and must be told how many
        // characters follow them: 4 for ".txt".
        std::string pattern = (std::filesystem::temp_directory_path() / "marrowby-speech-XXXXXX").string() + suffix;
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        int fd = mkstemps(buffer.data(), static_cast<int>(std::string(suffix).size()));
        if (fd >= 0) {
            // Only the name is needed, since the file is reopened by path. It stays on disk, which
            // reserves the name; `path` remains empty when creation failed, and callers test that.
            close(fd);
            path = buffer.data();
        }
    }
    ~TempFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Runs `argv` (no shell), output to /dev/null, for at most SPEAK_TIMEOUT_SECONDS; its exit
// status, or -1 when it could not be started or had to be killed.
int RunChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers refer to the strings of `argv`, which outlive the child's start; the list must
    // end with a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number directly, so anything but 0 is a failure and there is
    // no child to wait for.
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(SPEAK_TIMEOUT_SECONDS);
    int status = 0;
    while (true) {
        // Polled without blocking, every 5 ms, so that the deadline can be checked between looks.
        // A child ended by a signal has no exit status and counts as -1.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child; otherwise it would stay in the process table as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
}  // namespace

bool ReadSpeechKeys(const std::string& file, SpeechOptions& options, std::string& error) {
    if (file.empty()) {
        const char* key = std::getenv("MARROWBY_SPEECH_API_KEY");
        const char* secret = std::getenv("MARROWBY_SPEECH_SECRET_KEY");
        // Unset variables give empty keys, and this still succeeds: with an empty apiKey the token
        // route accepts any nonempty id and secret.
        options.apiKey = key ? key : "";
        options.secretKey = secret ? secret : "";
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    // The last argument turns exceptions off, so a missing file or broken JSON yields a value that
    // is no object and ends in the error below. Both members are checked before either is stored,
    // so a failure leaves `options` unchanged.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) json = nlohmann::json();
    if (!json.is_object() || !json.contains("speechApiKey") || !json["speechApiKey"].is_string() ||
        !json.contains("speechSecretKey") || !json["speechSecretKey"].is_string()) {
        error = file + " holds no text members speechApiKey and speechSecretKey";
        return false;
    }
    options.apiKey = json["speechApiKey"].get<std::string>();
    options.secretKey = json["speechSecretKey"].get<std::string>();
    return true;
}

std::vector<uint8_t> ToneWav(double seconds, double frequency, int rate) {
    // Half a second at 16000 Hz is 8000 frames of 2 bytes: 16000 bytes of samples, 16044 with the
    // 44-byte header. The size field at the start leaves out its own first 8 bytes, hence 36 +
    // 16000 = 16036.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> out;
    out.reserve(44 + 2 * frames);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put(out, 36 + 2 * frames, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, 2 * frames, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = 0.3 * std::sin(2 * M_PI * frequency * i / rate);
        // Goes through int16_t first, because converting a negative floating-point value straight
        // to an unsigned type is undefined. The peak is 0.3 * 32767, about 9830.
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
    }
    return out;
}

SpeechServer::SpeechServer(SpeechOptions options) : options_(std::move(options)) {
    auto& routes = http_.Routes();
    routes.set_payload_max_length(MAX_AUDIO_BYTES);
    routes.Get("/oauth/2.0/token", [this](const httplib::Request& req, httplib::Response& res) {
        Log(RequestLine(req));
        // Held to the end of the handler, covering the counter and the token set. Issued takes the
        // same mutex and must not be called from here.
        std::lock_guard lock(mutex_);
        ++tokenRequests_;
        if (req.get_param_value("grant_type") != "client_credentials") {
            res.status = 400;
            res.set_content(nlohmann::json{{"error", "unsupported_grant_type"}}.dump(), "application/json");
            return;
        }
        const std::string id = req.get_param_value("client_id"), secret = req.get_param_value("client_secret");
        // Without a configured key any nonempty pair will do; with one, both parts must match
        // exactly.
        const bool known = options_.apiKey.empty() ? !id.empty() && !secret.empty()
                                                   : id == options_.apiKey && secret == options_.secretKey;
        if (!known) {
            res.status = 401;
            res.set_content(nlohmann::json{{"error", "invalid_client"}}.dump(), "application/json");
            return;
        }
        const std::string token = RandomToken();
        tokens_.insert(token);
        // The lifetime is only told to the client: the set keeps just the token's text, and Issued
        // checks no age.
        res.set_content(nlohmann::json{{"access_token", token}, {"expires_in", 2592000}}.dump(), "application/json");
    });

    routes.Post("/server_api", [this](const httplib::Request& req, httplib::Response& res) {
        Log(RequestLine(req));
        const std::string type = req.get_header_value("Content-Type");
        std::string sn;
        {
            // The block ends before Issued is called below, which locks the same mutex. Requests
            // are counted before they are checked, so refused ones count too, and the serial
            // number is shared with synthesis.
            std::lock_guard lock(mutex_);
            ++recognitionRequests_;
            lastRecognitionType_ = type;
            sn = std::to_string(++serial_);
        }
        // Errors travel in err_no with the HTTP status left at 200; `result` is present only on
        // success.
        auto answer = [&](int32_t err, const std::string& why, nlohmann::json result) {
            nlohmann::json body{{"err_no", err}, {"err_msg", why}, {"sn", sn}};
            if (!result.is_null()) body["result"] = std::move(result);
            res.set_content(body.dump(), "application/json");
        };
        if (!Issued(req.get_param_value("token"))) return answer(ERR_TOKEN, "token is not valid", nullptr);
        if (!req.has_param("cuid") || !req.has_param("lan")) return answer(ERR_PARAMETER, "cuid and lan are required", nullptr);
        // A prefix test, so a type with parameters such as "audio/pcm;rate=16000" passes. The next
        // check refuses an odd byte count, as each sample takes two bytes. The sound itself does
        // not affect the answer.
        if (type.rfind("audio/pcm", 0) != 0) return answer(ERR_AUDIO, "the audio must be audio/pcm", nullptr);
        if (req.body.empty() || req.body.size() % 2 != 0) return answer(ERR_AUDIO, "the audio is not 16-bit PCM", nullptr);
        answer(0, "success.", nlohmann::json::array({options_.recognitionText}));
    });

    routes.Get("/text2audio", [this](const httplib::Request& req, httplib::Response& res) {
        Log(RequestLine(req));
        std::string sn;
        {
            std::lock_guard lock(mutex_);
            ++synthesisRequests_;
            // Emptied first so that no parameter of an earlier request lingers; if a name is
            // repeated, the last value is kept.
            lastSynthesisQuery_.clear();
            for (const auto& [k, v] : req.params) lastSynthesisQuery_[k] = v;
            sn = std::to_string(++serial_);
        }
        // A refusal is JSON where success is audio, so the client tells them apart by content
        // type, not by status.
        auto refuse = [&](int32_t err, const std::string& why) {
            res.set_content(nlohmann::json{{"err_no", err}, {"err_msg", why}, {"sn", sn}, {"idx", 1}}.dump(),
                            "application/json");
        };
        if (!Issued(req.get_param_value("tok"))) return refuse(ERR_TOKEN, "token is not valid");
        const std::string text = req.get_param_value("tex");
        // Counts bytes, not characters: one that takes three bytes in UTF-8 counts three times.
        if (text.empty() || text.size() > MAX_TEXT_BYTES) return refuse(ERR_PARAMETER, "tex must hold 1 to 1024 bytes");
        int speed = 0, pitch = 0, volume = 0, person = 0;
        if (!IntParam(req, "spd", 0, 9, speed) || !IntParam(req, "pit", 0, 9, pitch) ||
            !IntParam(req, "vol", 0, 15, volume) || !IntParam(req, "per", 0, 3, person) ||
            req.get_param_value("ctp") != "1" || !req.has_param("cuid") || !req.has_param("lan"))
            return refuse(ERR_PARAMETER, "spd 0-9, pit 0-9, vol 0-15, per 0-3, ctp 1, cuid and lan are required");
        bool spoken = false;
        std::vector<uint8_t> wav = Speak(text, speed, pitch, volume, person, spoken);
        if (wav.empty()) return refuse(ERR_SYNTHESIS, "the text could not be spoken");
        if (options_.wavAnswers) return res.set_content(std::string(wav.begin(), wav.end()), "audio/wav");
        std::vector<uint8_t> mp3 = EncodeMp3(wav);
        if (mp3.empty()) return refuse(ERR_SYNTHESIS, "the speech could not be encoded");
        res.set_content(std::string(mp3.begin(), mp3.end()), "audio/mp3");
    });
}

// Decodes the WAV and encodes it with LAME at the same sample rate and channel count. Every
// failure gives an empty result, which the route turns into a synthesis error.
std::vector<uint8_t> SpeechServer::EncodeMp3(const std::vector<uint8_t>& wav) {
    engine::PcmBuffer pcm;
    std::string error;
    if (!engine::DecodeWav(wav, pcm, error) || (pcm.channels != 1 && pcm.channels != 2)) return {};
    // The deleter runs lame_close on each return below.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) return {};
    lame_set_in_samplerate(lame.get(), pcm.frequency);
    lame_set_out_samplerate(lame.get(), pcm.frequency);
    lame_set_num_channels(lame.get(), pcm.channels);
    lame_set_mode(lame.get(), pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame.get(), 5);
    // Fixes the settings made above, so it has to follow them and come before any encoding.
    if (lame_init_params(lame.get()) < 0) return {};
    const auto frames = static_cast<int>(pcm.Frames());
    // LAME's worst case, 1.25 bytes per sample plus 7200: 8000 frames reserve 17200 bytes. It must
    // also hold what the flush adds.
    std::vector<uint8_t> out(static_cast<size_t>(frames) * 5 / 4 + 7200);
    // The interleaved form takes two channels: mono goes through the one-channel form.
    const int written = pcm.channels == 2
                            ? lame_encode_buffer_interleaved_ieee_float(lame.get(), pcm.samples.data(), frames,
                                                                        out.data(), static_cast<int>(out.size()))
                            : lame_encode_buffer_ieee_float(lame.get(), pcm.samples.data(), pcm.samples.data(), frames,
                                                            out.data(), static_cast<int>(out.size()));
    if (written < 0) return {};
    // The encoder holds back samples that do not yet fill a frame; without the flush the end of
    // the speech would be lost. The output goes right after the bytes already written.
    const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) return {};
    out.resize(static_cast<size_t>(written + flushed));
    return out;
}

std::vector<uint8_t> SpeechServer::Speak(const std::string& text, int speed, int pitch, int volume, int person,
                                         bool& spoken) const {
    spoken = false;
    // The text goes to espeak-ng in a file, never on its command line.
    TempFile input(".txt"), output(".wav");
    if (!input.path.empty() && !output.path.empty()) {
        // The unnamed stream is closed at the end of this statement, so the text is fully written
        // before the child opens the file.
        std::ofstream(input.path, std::ios::binary) << text;
        static const char* const voices[] = {"cmn+f3", "cmn+m3", "cmn+m1", "cmn+f1"};
        // Maps the request's scales to the program's: speed 5 gives 200, pitch 5 gives 55 and
        // volume 5 gives 65. The mask keeps the voice index within the four entries.
        const int status = RunChild({options_.espeakProgram, "-f", input.path, "-w", output.path, "-s",
                                     std::to_string(100 + 20 * speed), "-p", std::to_string(11 * pitch), "-a",
                                     std::to_string(13 * volume), "-v", voices[person & 3]});
        std::ifstream in(output.path, std::ios::binary);
        std::vector<uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A result of 44 bytes or fewer has no room for samples beyond a plain header. The output
        // file already exists, empty, so a program that wrote nothing is caught here as well.
        if (status == 0 && wav.size() > 44) {
            spoken = true;
            return wav;
        }
    }
    Log("speech: " + options_.espeakProgram + " could not speak the text, answering a tone");
    return ToneWav(0.5, 440, 16000);
}

void SpeechServer::Log(const std::string& line) const {
    // Called from request handlers, so the callback may run on several threads at once; no lock is
    // held around it.
    if (options_.log) options_.log(line);
}

bool SpeechServer::Issued(const std::string& token) const {
    std::lock_guard lock(mutex_);
    // A missing parameter arrives as empty text and is refused. Callers must not hold mutex_.
    return !token.empty() && tokens_.count(token) > 0;
}

int SpeechServer::TokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}
int SpeechServer::RecognitionRequests() const {
    std::lock_guard lock(mutex_);
    return recognitionRequests_;
}
int SpeechServer::SynthesisRequests() const {
    std::lock_guard lock(mutex_);
    return synthesisRequests_;
}
std::string SpeechServer::LastRecognitionType() const {
    std::lock_guard lock(mutex_);
    return lastRecognitionType_;
}
std::map<std::string, std::string> SpeechServer::LastSynthesisQuery() const {
    // The copy is made while the lock is held, so a request arriving meanwhile cannot change it
    // halfway.
    std::lock_guard lock(mutex_);
    return lastSynthesisQuery_;
}

}  // namespace devserver
