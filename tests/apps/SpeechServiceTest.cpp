// The speech clients and the voice-clip round trip against the development server's file
// server and speech service on loopback: one token fetch shared by concurrent requests,
// clamped synthesis parameters, error answers, a failed token, the servers' refusals, and a
// clip recorded from the WAV-fed microphone, uploaded, downloaded, played on the null device in
// game time and turned into text.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "apps/devserver/FileServer.h"
#include "apps/devserver/SpeechServer.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Microphone.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/Asr.h"
#include "framework/audio/MicrophoneManager.h"
#include "framework/audio/Tts.h"
#include "framework/audio/WavUtil.h"
#include "framework/net/ServerFileManager.h"
#include "support/EngineFixture.h"
#include "support/NetTestUtil.h"

using namespace Marrowby;

namespace {

// Runs the recognition and synthesis clients, the microphone manager and the upload path against a
// speech server and a file server started inside the test process. The fixture starts both and
// points the static endpoints in Base at the speech server. A test then starts a client's task,
// steps the engine until the callback has filled a local variable, and compares the answer with
// what the server counted or recorded. Callbacks capture those locals by reference, so a test has
// to wait for them before its scope ends. The plain TESTs need no engine loop and check encoding,
// URL redaction and server logging directly.
devserver::SpeechOptions Options(const std::string& program = "espeak-ng") {
    devserver::SpeechOptions o;
    o.apiKey = "app-key";
    o.secretKey = "app-secret";
    o.recognitionText = "你好世界";
    o.espeakProgram = program;
    return o;
}

class SpeechServiceTest : public testsupport::EngineTest {
protected:
    // The base set-up comes first because audio and logging belong to the engine it brings up.
    // Both servers are started with port 0, so their addresses are known only after Start and
    // Url() must not be read earlier.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Audio::Open(engine::AudioOutput::Null);
        std::string error;
        ASSERT_TRUE(speech.Start(0, error)) << error;
        ASSERT_TRUE(files.Start(0, error)) << error;
        Base::Configure(speech.Url(), speech.Url(), speech.Url());
    }
    // The endpoints and the WAV devices are static state that outlives the fixture object, so they
    // are cleared here or the next test would inherit them. The servers are members and go away
    // later, with the fixture itself.
    void TearDown() override {
        Base::Configure("", "", "");
        engine::Microphone::RemoveWavDevices();
        EngineTest::TearDown();
    }
    // Steps frames until the predicate holds or the limit of 20 is reached. The answers come over
    // real sockets, so no fixed number of frames would be enough; callers assert on the result
    // before they read what the callback stored.
    template <class Pred>
    bool Until(Pred done) {
        return testsupport::StepUntilReal(done, 20);
    }
    // No log line carries the secret key or the token.
    void ExpectNoSecretsLogged(const Base& client) {
        // Only lines logged so far are examined, so this belongs at the end of a test, once the
        // client has done its work.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find("app-secret"), std::string::npos) << line.text;
            // Searching for an empty string matches at position 0 of any line, so a client that
            // never got a token would fail here without this guard.
            if (!client.Token().empty()) {
                EXPECT_EQ(line.text.find(client.Token()), std::string::npos) << line.text;
            }
        }
    }
    devserver::SpeechServer speech{Options()};
    devserver::FileServer files;
};

TEST_F(SpeechServiceTest, TwoRecognitionsStartedTogetherShareOneTokenFetch) {
    Asr asr("app-key", "app-secret");
    std::vector<AsrResponse> answers;
    // 3200 bytes are 1600 samples of 16 bits, which is 0.2 s at the 8000 Hz given to the second
    // request.
    const std::vector<uint8_t> pcm(3200, 0);
    engine::StartTask(asr.Recognize(pcm, [&](const AsrResponse& r) { answers.push_back(r); }));
    // Started before any frame is stepped, so the first request's token fetch is still under way
    // and this one has to wait for it instead of starting its own. The two log counts below tell
    // the two paths apart.
    engine::StartTask(asr.Recognize(pcm, [&](const AsrResponse& r) { answers.push_back(r); }, 8000));
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(speech.TokenRequests(), 1);
    EXPECT_EQ(speech.RecognitionRequests(), 2);
    EXPECT_EQ(asr.tokenFetchStatus(), TokenFetchStatus::Success);
    for (const auto& a : answers) {
        EXPECT_EQ(a.err_no, 0);
        EXPECT_EQ(a.result, std::vector<std::string>{"你好世界"});
    }
    EXPECT_EQ(log.Count("[SpeechClient] Token has not been fetched, now fetching..."), 1u);
    EXPECT_EQ(log.Count("[SpeechClient] Token is still being fetched, waiting..."), 1u);
    EXPECT_TRUE(log.Contains("[SpeechClient] Token has been fetched successfully"));
    // Only the part before the rate is compared: the two requests use different rates and either
    // may reach the server last.
    EXPECT_TRUE(speech.LastRecognitionType().rfind("audio/pcm;rate=", 0) == 0);
    ExpectNoSecretsLogged(asr);
}

TEST_F(SpeechServiceTest, RecognitionErrorsArePassedOnInTheResponse) {
    Asr asr("app-key", "app-secret");
    // The optional keeps "no answer yet" apart from an answer that carries an error, which a plain
    // AsrResponse could not do.
    std::optional<AsrResponse> answer;
    engine::StartTask(asr.Recognize({1, 2, 3}, [&](const AsrResponse& r) { answer = r; }));  // odd: not 16-bit
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    // An error from the service itself reaches the callback with its code. That differs from a
    // failed token fetch, after which Asr does not call back at all.
    EXPECT_EQ(answer->err_no, devserver::SpeechServer::ERR_AUDIO);
    EXPECT_FALSE(answer->err_msg.empty());
    EXPECT_TRUE(answer->result.empty());
}

TEST_F(SpeechServiceTest, SynthesisSendsClampedParametersAndGetsAClip) {
    // With espeak-ng missing the service answers a tone; either way a clip comes back, as MPEG
    // audio the way the real service answers, or as WAV when asked to.
    struct Case {
        std::string program;
        bool wav;
    };
    for (const Case& c : {Case{"espeak-ng", false}, Case{"/nonexistent/espeak-ng", false}, Case{"espeak-ng", true}}) {
        const std::string& program = c.program;
        SCOPED_TRACE(program + (c.wav ? " wav" : " mp3"));
        // Log lines of the previous case would otherwise satisfy the Contains checks below.
        log.Clear();
        auto options = Options(program);
        options.wavAnswers = c.wav;
        // The options are handed over at construction, so each case gets a server of its own.
        devserver::SpeechServer service(options);
        std::vector<std::string> notices;
        std::string error;
        ASSERT_TRUE(service.Start(0, error)) << error;
        // Replaces the fixture's endpoints. This server ends with the iteration, so the endpoints
        // are set again at the start of each case and cleared in TearDown.
        Base::Configure(service.Url(), service.Url(), service.Url());
        Tts tts("app-key", "app-secret");
        std::optional<TtsResponse> answer;
        // The four numbers are speed, pitch, volume and voice as the query names them: 12 is
        // lowered to 9, -1 raised to 0, 20 lowered to 15, and 1 is in range and goes out
        // unchanged.
        engine::StartTask(tts.Synthesis("你好", [&](const TtsResponse& r) { answer = r; }, 12, -1, 20, 1));
        ASSERT_TRUE(Until([&] { return answer.has_value(); }));
        auto query = service.LastSynthesisQuery();
        EXPECT_EQ(query["spd"], "9");
        EXPECT_EQ(query["pit"], "0");
        EXPECT_EQ(query["vol"], "15");
        EXPECT_EQ(query["per"], "1");
        // The server sees the original text again after decoding the query, so the client's URL
        // encoding keeps multi-byte characters intact.
        EXPECT_EQ(query["tex"], "你好");
        EXPECT_TRUE(answer->Success());
        ASSERT_TRUE(answer->clip);
        EXPECT_GT(answer->clip->Samples(), 0);
        EXPECT_TRUE(log.Contains(c.wav ? "[SpeechClient] response type: audio/wav" : "[SpeechClient] response type: audio/mp3"));
        // The request URL is logged, but with the token's value replaced. Finding cuid right after
        // the stars shows that the replacement stops at the end of that one value.
        EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
            return l.text.rfind("[SpeechClient] http://", 0) == 0 && l.text.find("tok=***&cuid=") != std::string::npos;
        }));
        ExpectNoSecretsLogged(tts);
    }
}

TEST_F(SpeechServiceTest, SynthesisErrorAnswerReachesTheCallback) {
    Tts tts("app-key", "app-secret");
    std::optional<TtsResponse> answer;
    // The 2000-character text is what makes the service refuse with a parameter error; the token
    // fetch before it succeeds.
    engine::StartTask(tts.Synthesis(std::string(2000, 'a'), [&](const TtsResponse& r) { answer = r; }));
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->err_no, devserver::SpeechServer::ERR_PARAMETER);
    EXPECT_FALSE(answer->err_msg.empty());
    EXPECT_FALSE(answer->Success());
    // A refused synthesis leaves the clip empty, so callers must look at Success() before they use
    // it.
    EXPECT_FALSE(answer->clip);
}

TEST_F(SpeechServiceTest, AFailedTokenFetchIsFinalForTheClient) {
    Tts tts("app-key", "wrong-secret");
    std::vector<TtsResponse> answers;
    engine::StartTask(tts.Synthesis("a", [&](const TtsResponse& r) { answers.push_back(r); }));
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    EXPECT_EQ(tts.tokenFetchStatus(), TokenFetchStatus::Failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[SpeechClient] Token was fetched failed. Please check your APIKey and SecretKey"));
    // The next request answers on the next frame (never inside the call), without asking the
    // service anything.
    engine::StartTask(tts.Synthesis("b", [&](const TtsResponse& r) { answers.push_back(r); }));
    // Still one answer right after the call: even when the failure is already known, the callback
    // waits for a frame, so callers never see it run inside their own StartTask.
    EXPECT_EQ(answers.size(), 1u);
    Step();
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& a : answers) {
        EXPECT_EQ(a.err_no, -1);
        EXPECT_EQ(a.err_msg, "Token was fetched failed. Please check your APIKey and SecretKey");
    }
    // Checked before the Asr client below is made, because that one fetches a token of its own and
    // would raise the count.
    EXPECT_EQ(speech.TokenRequests(), 1);
    EXPECT_EQ(speech.SynthesisRequests(), 0);

    Asr asr("", "");  // no deployment keys configured: the service refuses the empty pair
    bool called = false;
    engine::StartTask(asr.Recognize({0, 0}, [&](const AsrResponse&) { called = true; }));
    // Asr reports a failed token only through its status and the log, so there is no answer to
    // wait for. The five further frames give a stray callback the chance to show up.
    ASSERT_TRUE(Until([&] { return asr.tokenFetchStatus() == TokenFetchStatus::Failed; }));
    Step(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Token fetched failed, please check your APIKey and SecretKey"));
    EXPECT_EQ(speech.RecognitionRequests(), 0);
    ExpectNoSecretsLogged(tts);
}

// The service's MPEG answer decodes to the sound it was made from: the tone's length and
// loudness survive the round trip through LAME and libmpg123.
TEST(SpeechMpeg, EncodedAnswerDecodesToTheSameSound) {
    // Empty input gives empty output, not an MPEG stream without sound.
    std::vector<uint8_t> wav = devserver::SpeechServer::EncodeMp3({});
    EXPECT_TRUE(wav.empty());
    engine::PcmBuffer tone;
    tone.frequency = 16000;
    // 16000 samples at 16000 Hz make exactly one second, which the frame counts below rely on.
    tone.samples.resize(16000);
    for (size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(i) / 16000));
    auto* clip = engine::AudioClip::FromPcm("tone", tone);
    uint32_t length = 0;
    // GetWav reads the samples from the clip, so the clip may be destroyed only after this line.
    std::vector<uint8_t> mp3 = devserver::SpeechServer::EncodeMp3(WavUtil::GetWav(clip, length, false));
    engine::DestroyImmediate(clip);
    ASSERT_FALSE(mp3.empty());
    EXPECT_EQ(engine::SniffSoundFormat(mp3), engine::SoundFormat::Mpeg);
    engine::PcmBuffer decoded;
    std::string error;
    ASSERT_TRUE(engine::DecodeSound(mp3, decoded, error)) << error;
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.frequency, 16000);
    // The encoder's delay and padding add at most a few frames of 1152 samples.
    EXPECT_GE(decoded.Frames(), 16000);
    // The upper bound is 16000 + 3456 = 19456 frames.
    EXPECT_LE(decoded.Frames(), 16000 + 3 * 1152);
    double sum = 0;
    for (float v : decoded.samples) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / static_cast<double>(decoded.samples.size()));
    // A sine of amplitude 0.5 has an RMS of about 0.354. Silent padding up to the longest accepted
    // length lowers that to about 0.354 * sqrt(16000 / 19456) = 0.321, still within the tolerance
    // of 0.05.
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.05);
    // Cut short or damaged, it is refused with a reason, never read past its end.
    for (size_t keep : {size_t(2), size_t(3), size_t(40)}) {
        std::vector<uint8_t> cut(mp3.begin(), mp3.begin() + static_cast<long>(keep));
        EXPECT_FALSE(engine::DecodeSound(cut, decoded, error)) << keep;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SpeechUrls, SecretQueryValuesAreRedacted) {
    // A parameter is matched by its whole name: "tokenish" begins with "token" and keeps its
    // value. A name without "=" has no value to hide and stays as it is, while an empty value
    // still becomes stars, so the log does not reveal that it was empty.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/oauth/2.0/token?grant_type=client_credentials&client_id=K&client_secret=S",
         "http://h/oauth/2.0/token?grant_type=client_credentials&client_id=***&client_secret=***"},
        {"http://h/text2audio?tex=a&tok=T&cuid=c", "http://h/text2audio?tex=a&tok=***&cuid=c"},
        {"http://h/server_api?lan=zh&token=T", "http://h/server_api?lan=zh&token=***"},
        {"http://h/x?token", "http://h/x?token"},
        {"http://h/x?tokenish=1&tok=", "http://h/x?tokenish=1&tok=***"},
        {"http://h/plain", "http://h/plain"},
    };
    for (const auto& [url, redacted] : cases) EXPECT_EQ(Base::Redacted(url), redacted);
}

TEST(SpeechServerLogTest, QueryValuesCannotForgeLogLines) {
    std::vector<std::string> lines;
    devserver::SpeechOptions o = Options();
    // The vector is declared before the server, so it is still there for as long as the server can
    // call this.
    o.log = [&lines](const std::string& line) { lines.push_back(line); };
    devserver::SpeechServer server(o);
    std::string error;
    ASSERT_TRUE(server.Start(0, error)) << error;
    httplib::Client client("127.0.0.1", std::stoi(server.Url().substr(server.Url().rfind(':') + 1)));
    // %0A decodes to a line feed, which would begin a new log line if it were written out raw.
    auto res = client.Get("/oauth/2.0/token?grant_type=x%0A[info]%20forged&client_id=a%5Cb");
    ASSERT_TRUE(res);
    // The server logs while it handles requests, so it is stopped before the vector is read here.
    server.Stop();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The line feed has to appear as the four characters \x0a, while the decoded space stays a
    // space.
    EXPECT_NE(lines[0].find("grant_type=x\\x0a[info] forged"), std::string::npos) << lines[0];
}

TEST_F(SpeechServiceTest, FileServerRefusesIncompleteOrUnsafeUploads) {
    httplib::Client client("127.0.0.1", std::stoi(files.Url().substr(files.Url().rfind(':') + 1)));
    auto post = [&](httplib::MultipartFormDataItems items) {
        auto res = client.Post("/upload", items);
        // -1 stands for no response at all, so a connection failure cannot pass for one of the
        // expected statuses.
        return res ? res->status : -1;
    };
    const std::string wav = "RIFF....";
    struct Case {
        httplib::MultipartFormDataItems items;
        int status;
    };
    // Only the first form is complete. The others each change one thing: no time, a time that is
    // no number, an empty token, which alone gives 403, and a file name that leads out of the
    // upload folder.
    const Case cases[] = {
        {{{"time", "1", "", ""}, {"token", "t", "", ""}, {"uploadFile", wav, "a_1_2_3_2", "application/octet-stream"}}, 200},
        {{{"token", "t", "", ""}, {"uploadFile", wav, "a_1_2_3_2", "application/octet-stream"}}, 400},
        {{{"time", "x", "", ""}, {"token", "t", "", ""}, {"uploadFile", wav, "a_1_2_3_2", "application/octet-stream"}}, 400},
        {{{"time", "1", "", ""}, {"token", "", "", ""}, {"uploadFile", wav, "a_1_2_3_2", "application/octet-stream"}}, 403},
        {{{"time", "1", "", ""}, {"token", "t", "", ""}, {"uploadFile", wav, "../a", "application/octet-stream"}}, 400},
    };
    for (const auto& c : cases) EXPECT_EQ(post(c.items), c.status);
    // The four refused forms must not count as uploads or leave a file behind.
    EXPECT_EQ(files.Uploads(), 1);
    EXPECT_EQ(client.Get("/files/a_1_2_3_2")->body, wav);
    EXPECT_EQ(client.Get("/files/missing")->status, 404);
}

TEST_F(SpeechServiceTest, RecordedClipGoesToTheFileServerAndComesBackAsSoundAndText) {
    // A microphone fed from a WAV file: 2 s of a tone at 8000 Hz.
    std::vector<float> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.4f * static_cast<float>(std::sin(static_cast<double>(i) * 0.3));
    engine::PcmBuffer pcm;
    pcm.frequency = 8000;
    pcm.samples = tone;
    auto* source = engine::AudioClip::FromPcm("src", std::move(pcm));
    uint32_t length = 0;
    std::string error;
    ASSERT_TRUE(engine::Microphone::AddWavDevice("wav-mic", WavUtil::GetWav(source, length, false), error)) << error;
    ServerFileManager::Instance()->Init(files.UploadUrl(), files.DownloadUrl());

    auto* mic = engine::SceneObject::Create("Mic")->AddComponent<MicrophoneManager>();
    mic->InitMicrophone();
    mic->InitBaiduAip("app-key", "app-secret");
    // One frame lets the new component start before recording begins.
    Step();
    mic->StartRecord(nullptr);
    Step(150, 0.01);  // 1.5 s of game time
    std::optional<std::string> uploaded;
    // The manager appends a suffix to the name it is given, here "_2", so everything after this
    // uses the name handed to the callback.
    mic->StopRecord("7_1_2_1", 99, "player-token", [&](std::optional<std::string> name) { uploaded = name.value_or("<none>"); });
    ASSERT_TRUE(Until([&] { return uploaded.has_value(); }));
    EXPECT_EQ(*uploaded, "7_1_2_1_2");
    // 1.5 s at 8000 Hz are 12000 samples of two bytes, 24000 bytes, plus the 44-byte WAV header.
    EXPECT_EQ(files.File("7_1_2_1_2").size(), 24044u);
    EXPECT_EQ(files.LastFields(), (std::pair<std::string, std::string>{"99", "player-token"}));

    // Another player's manager has nothing in memory or on disk: it downloads and plays.
    engine::Destroy(mic->GetSceneObject());
    Step();
    std::filesystem::remove_all(temp.Path() / "persistent" / "audio");
    mic = engine::SceneObject::Create("Mic2")->AddComponent<MicrophoneManager>();
    mic->InitBaiduAip("app-key", "app-secret");
    Step();
    mic->PlayRecord("7_1_2_1_2");
    engine::AudioSource* player = mic->audioSource.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Until([&] { return player->IsPlaying(); }));
    // The logged text says "network download", which shows that the clip came from the server and
    // not from memory or disk.
    EXPECT_TRUE(log.Contains("MicrophoneManager---------------> 网络下载"));
    ASSERT_NE(player->GetClip(), nullptr);
    EXPECT_EQ(player->GetClip()->Samples(), 12000);
    Step(100, 0.01);  // 1 s into the 1.5 s clip
    EXPECT_TRUE(player->IsPlaying());
    // 160 frames of 0.01 s make 1.6 s since playback was seen, past the clip's 1.5 s.
    Step(60, 0.01);
    EXPECT_FALSE(player->IsPlaying());

    std::vector<std::string> texts;
    mic->VoiceToText("7_1_2_1_2", [&](std::optional<std::string> t) { texts.push_back(t.value_or("<none>")); });
    ASSERT_TRUE(Until([&] { return texts.size() == 1; }));
    EXPECT_EQ(texts[0], "你好世界");
    // The rate sent is that of the downloaded clip, not a fixed default.
    EXPECT_EQ(speech.LastRecognitionType(), "audio/pcm;rate=8000");
    // The saved text answers the second call at once.
    mic->VoiceToText("7_1_2_1_2", [&](std::optional<std::string> t) { texts.push_back(t.value_or("<none>")); });
    // No frame is stepped between the call and this check, so the callback has to run inside
    // VoiceToText when the text is already saved.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "你好世界");
    EXPECT_EQ(speech.RecognitionRequests(), 1);
    EXPECT_EQ(speech.TokenRequests(), 1);
}

// VoiceToText calls back exactly once whatever happens: none when the clip cannot be had or the
// service cannot be asked.
TEST_F(SpeechServiceTest, VoiceToTextCallsBackOnceWhenTheClipOrTheServiceFails) {
    ServerFileManager::Instance()->Init(files.UploadUrl(), files.DownloadUrl());
    // A file on the file server that is no WAV.
    httplib::Client client("127.0.0.1", std::stoi(files.Url().substr(files.Url().rfind(':') + 1)));
    // The file server stores the bytes without checking that they are sound, so the failure
    // appears only when the manager decodes the download.
    ASSERT_EQ(client.Post("/upload", httplib::MultipartFormDataItems{{"time", "1", "", ""}, {"token", "t", "", ""},
                                                                     {"uploadFile", "not a wav", "junk_1", ""}})
                  ->status,
              200);
    auto* mic = engine::SceneObject::Create("Mic")->AddComponent<MicrophoneManager>();
    Step();
    // A clip in memory for the failing token case.
    auto* clip = engine::AudioClip::Create("held_1", 8000, 1, 8000);
    mic->InitMicrophone();
    // With the clip held in memory no download is needed, so the token fetch is the only step that
    // can fail.
    mic->Saver()->AddAudioClip("held_1", clip);
    struct Case {
        std::string name;
        std::string secret;
    };
    const Case cases[] = {
        {"missing_1", "app-secret"},  // the file server answers 404
        {"junk_1", "app-secret"},     // undecodable
        {"../x", "app-secret"},       // refused name
        {"held_1", "wrong-secret"},   // the token fetch fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mic->InitBaiduAip("app-key", c.secret);
        std::vector<std::optional<std::string>> answers;
        mic->VoiceToText(c.name, [&](std::optional<std::string> t) { answers.push_back(t); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        // 130 frames of 0.01 s are 1.3 s of game time. The callback refers to this iteration's
        // vector, so a second call must show up before the vector goes out of scope.
        Step(130, 0.01);  // past the download's random wait: nothing more comes
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].has_value());
    }
    // The first three cases fail before there is any sound to send and the last one before there
    // is a token, so no recognition request goes out.
    EXPECT_EQ(speech.RecognitionRequests(), 0);
}

}  // namespace
