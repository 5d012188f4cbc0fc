// Voice recording on a WAV-fed microphone and game time: which recordings are accepted and how
// they are named, the local copy of kind-4 clips, refused names, and the three stores.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/AudioClipSaver.h"
#include "framework/audio/LocalAudioSaver.h"
#include "framework/audio/MicrophoneManager.h"
#include "framework/audio/VoiceTextSaver.h"
#include "framework/audio/WavUtil.h"
#include "framework/net/ServerFileManager.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/NetTestUtil.h"

using namespace Marrowby;

namespace {

// `seconds` of a 300 Hz tone at 8000 Hz, as a WAV file (made through a clip and WavUtil).
std::vector<uint8_t> ToneFile(double seconds) {
    // One sample per frame at 8000 Hz: 4.0 seconds give 32000.
    const int frames = static_cast<int>(seconds * 8000);
    std::vector<float> samples(static_cast<size_t>(frames));
    // The phase advances by 2 * pi * 300 / 8000 = 0.2356 radians per sample, and the factor 0.5
    // keeps the tone at half of full scale.
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(i * 0.2356));
    engine::PcmBuffer pcm;
    pcm.frequency = 8000;
    pcm.samples = samples;
    auto* clip = engine::AudioClip::FromPcm("tone", std::move(pcm));
    uint32_t length = 0;
    auto bytes = WavUtil::GetWav(clip, length, false);
    // The WAV bytes are a separate vector, so the clip can go before they are returned.
    engine::DestroyImmediate(clip);
    return bytes;
}

// Puts a MicrophoneManager on a WAV device with four seconds of tone. The device is added before
// InitMicrophone so that the manager can find it, and one frame runs before the test body starts.
// Recording length follows from the number of frames stepped, not from real time.
class VoiceRecordingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Audio::Open(engine::AudioOutput::Null);
        std::string error;
        ASSERT_TRUE(engine::Microphone::AddWavDevice("wav-mic", ToneFile(4.0), error)) << error;
        mic = engine::SceneObject::Create("Mic")->AddComponent<MicrophoneManager>();
        mic->InitMicrophone();
        Step();
    }
    void TearDown() override {
        engine::Microphone::RemoveWavDevices();
        EngineTest::TearDown();
    }
    // Records `seconds` of game time in frames of 10 ms and stops under `name`; the name the
    // upload callback would receive is not known yet, so the queue is what is looked at.
    std::optional<std::optional<std::string>> Record(const std::string& name, double seconds) {
        mic->StartRecord(nullptr);
        // Rounding matters because a product such as 2.49 * 100 may land just below 249, and a
        // plain cast would then lose a frame.
        Step(static_cast<int>(std::lround(seconds * 100)), 0.01);
        // The outer optional tells whether the callback ran during StopRecord, the inner one which
        // name it got. A rejection is thus an outer value holding an empty inner one, and an
        // accepted recording leaves the outer one empty.
        std::optional<std::optional<std::string>> rejected;
        mic->StopRecord(name, 7, "tok", [&](std::optional<std::string> n) { rejected = n; });
        return rejected;
    }
    MicrophoneManager* mic = nullptr;
};

TEST_F(VoiceRecordingTest, RecordingsAreNamedWithTheirRoundedLengthAndQueued) {
    struct Case {
        double seconds;
        std::string name;
        std::string finalName;  // empty: rejected
        bool local;
    };
    // 0.9 s would round to 1 but is rejected, so the minimum applies to the real length. 2.5
    // becomes 3 and 2.49 becomes 2: halves round up. Only the name whose fourth field is 4 is also
    // written to the local folder.
    const Case cases[] = {
        {0.9, "1_2_3_1", "", false},
        {1.6, "1_2_3_1", "1_2_3_1_2", false},
        {1.6, "1_2_3_4", "1_2_3_4_2", true},
        {2.5, "9_9_9_1", "9_9_9_1_3", false},
        {2.49, "8_8_8_1", "8_8_8_1_2", false},
        {1.6, "a_b", "a_b_2", false},  // no kind field: not kept locally
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.seconds));
        // Leftovers of the previous case are dropped so that the size check counts this recording
        // alone. Record steps no frame after stopping, so the new entry is still in the queue when
        // it is examined.
        mic->uploadQueue.clear();
        auto rejected = Record(c.name, c.seconds);
        if (c.finalName.empty()) {
            ASSERT_TRUE(rejected.has_value());
            EXPECT_FALSE(rejected->has_value());  // called with no name
            EXPECT_TRUE(mic->uploadQueue.empty());
            EXPECT_FALSE(mic->IsRecorded());
            continue;
        }
        EXPECT_FALSE(rejected.has_value());  // called later, when the upload has finished
        ASSERT_EQ(mic->uploadQueue.size(), 1u);
        const UpLoadingData& queued = mic->uploadQueue.front();
        EXPECT_EQ(queued.ClipName, c.finalName);
        EXPECT_EQ(queued.time, 7);
        EXPECT_EQ(queued.token, "tok");
        // The queued WAV holds exactly the recorded part, not the ten-second buffer.
        EXPECT_EQ(queued.Bytes.size(), 44u + 2u * static_cast<size_t>(std::lround(c.seconds * 8000)));
        ASSERT_NE(mic->Saver()->GetAudioClip(c.finalName), nullptr);
        // The reported length is cut to whole seconds while the name carries the rounded one: 1.6
        // s gives 1 here and _2 in the name.
        EXPECT_EQ(mic->GetAudioClipLength(c.finalName), static_cast<int32_t>(c.seconds));
        const auto file = temp.Path() / "persistent" / "audio" / c.finalName;
        EXPECT_EQ(std::filesystem::exists(file), c.local);
        if (c.local) {
            // The local copy has the same size as the upload; for 1.6 s that is 44 + 2 * 12800 =
            // 25644 bytes.
            EXPECT_EQ(std::filesystem::file_size(file), queued.Bytes.size());
        }
    }
    EXPECT_TRUE(log.Contains("start record."));
}

// A recording that fills its buffer ends by itself; stopping it then delivers the whole buffer
// like any other recording instead of losing it.
TEST_F(VoiceRecordingTest, ARecordingThatFilledItsBufferIsDeliveredWhole) {
    mic->record_time = 2;
    auto rejected = Record("f_1_1_1", 3.0);
    EXPECT_FALSE(rejected.has_value());
    ASSERT_EQ(mic->uploadQueue.size(), 1u);
    EXPECT_EQ(mic->uploadQueue.front().ClipName, "f_1_1_1_2");
    EXPECT_EQ(mic->uploadQueue.front().Bytes.size(), 44u + 2u * 16000u);
    EXPECT_FALSE(mic->IsRecorded());
    // Stopping again has nothing left to deliver.
    bool called = false;
    mic->StopRecord("f_1_1_1", 0, "", [&](std::optional<std::string>) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(mic->uploadQueue.size(), 1u);
}

TEST_F(VoiceRecordingTest, CancelAndStopWithoutARecordingDoNothingMore) {
    bool called = false;
    // With no recording running the callback is not called at all, unlike a recording that is too
    // short, which calls it without a name.
    mic->StopRecord("1_2_3_1", 0, "", [&](std::optional<std::string>) { called = true; });
    EXPECT_FALSE(called);  // nothing was recording
    mic->StartRecord(nullptr);
    Step(50, 0.01);
    mic->CancelRecord();
    EXPECT_TRUE(log.Contains("cancel record."));
    EXPECT_FALSE(mic->IsRecorded());
    // A cancelled recording counts as none: stopping afterwards leaves the callback uncalled.
    mic->StopRecord("1_2_3_1", 0, "", [&](std::optional<std::string>) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(VoiceRecordingTest, NamesThatAreNotPlainAreRefusedBeforeTheyTouchFilesOrAddresses) {
    // A recording under a name that would leave the audio folder is rejected like a short one.
    auto rejected = Record("../../x_1_1_4", 1.6);
    ASSERT_TRUE(rejected.has_value());
    EXPECT_FALSE(rejected->has_value());
    EXPECT_TRUE(mic->uploadQueue.empty());
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x_1_1_4_2"));

    // A name from another player reaches neither the local store nor the file server.
    bool called = false;
    for (const std::string& name : std::vector<std::string>{"../secret", "a/b", "", std::string(200, 'a'), "a\nb"}) {
        mic->GetRecord(name, [&](engine::AudioClip*) { called = true; });
    }
    Step(120, 0.01);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MicrophoneManager---------------> refused clip name \"../secret\""));
    EXPECT_FALSE(log.Contains("网络下载"));
}

TEST_F(VoiceRecordingTest, LocalCopiesAreReadBackWhenTheClipIsNoLongerInMemory) {
    // The fourth field is 4, so this recording also leaves a file, which the second manager needs.
    Record("5_5_5_4", 1.6);
    ASSERT_EQ(mic->uploadQueue.size(), 1u);
    // A fresh manager (as after a restart) has an empty clip store and reads the local file.
    engine::Destroy(mic->GetSceneObject());
    // The frame lets the old manager go away before the new one is created.
    Step();
    mic = engine::SceneObject::Create("Mic2")->AddComponent<MicrophoneManager>();
    engine::AudioClip* got = nullptr;
    mic->GetRecord("5_5_5_4_2", [&](engine::AudioClip* clip) { got = clip; });
    // No frame is stepped after GetRecord, so a local file must be delivered within the call
    // itself. Its 12800 samples are 1.6 s at 8000 Hz.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Samples(), 12800);
    EXPECT_EQ(got->Frequency(), 8000);
    EXPECT_TRUE(log.Contains("MicrophoneManager---------------> 本地读取"));
    // A second fetch comes from memory.
    log.Clear();
    // The clip loaded from the file was put into the store, so the second call returns the same
    // object and logs no local read.
    mic->GetRecord("5_5_5_4_2", [&](engine::AudioClip* clip) { EXPECT_EQ(clip, got); });
    EXPECT_FALSE(log.Contains("本地读取"));
}

TEST_F(VoiceRecordingTest, UploadsRunOneAtATimeInQueueOrderAndReportFailuresToo) {
    // The server holds every upload until the test lets them go.
    testsupport::HttpServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    int running = 0;
    std::vector<std::string> received;
    server.server.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++running;
        received.push_back(req.get_file_value("uploadFile").filename);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        --running;
        // The server refuses the second: it is reported finished all the same, with no name.
        if (received.size() == 2) res.status = 403;
    });
    ServerFileManager::Instance()->Init(server.Url("/upload"), "");
    std::vector<std::string> finished;
    for (const char* name : {"u_1_1_1", "u_1_1_2", "u_1_1_3"}) {
        mic->StartRecord(nullptr);
        Step(120, 0.01);
        mic->StopRecord(name, 1, "t", [&](std::optional<std::string> n) { finished.push_back(n.value_or("<none>")); });
    }
    auto holding = [&] {
        std::lock_guard lock(mutex);
        return running;
    };
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return holding() == 1; }));
    Step(30);
    EXPECT_EQ(holding(), 1);
    EXPECT_TRUE(mic->isUpLoading);
    EXPECT_EQ(mic->uploadQueue.size(), 2u);
    EXPECT_TRUE(finished.empty());
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    cv.notify_all();
    ASSERT_TRUE(testsupport::StepUntilReal([&] { return finished.size() == 3; }));
    const std::vector<std::string> order = {"u_1_1_1_1", "u_1_1_2_1", "u_1_1_3_1"};
    EXPECT_EQ(finished, (std::vector<std::string>{"u_1_1_1_1", "<none>", "u_1_1_3_1"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MicrophoneManager---------------> upload of u_1_1_2_1 failed: HTTP error 403"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, order);
    EXPECT_FALSE(mic->isUpLoading);
}

TEST_F(VoiceRecordingTest, KindIsTheFourthFieldAsAnInteger) {
    // The whole fourth field must be a number: "4x" gives -1, not 4. A missing or empty field also
    // gives -1, and a fifth field, such as the appended length, is ignored.
    const std::pair<const char*, int> cases[] = {{"1_2_3_4", 4}, {"1_2_3_4_5", 4}, {"a_b_c_12", 12}, {"1_2_3", -1},
                                                 {"1_2_3_x", -1}, {"1_2_3_", -1}, {"1_2_3_4x_1", -1}};
    for (const auto& [name, kind] : cases) EXPECT_EQ(MicrophoneManager::ClipKind(name), kind) << name;
}

class VoiceStoresTest : public testsupport::EngineTest {};

TEST_F(VoiceStoresTest, ClipStoreKeepsTheMostRecentAndIgnoresKnownNames) {
    AudioClipSaver saver(15);
    std::vector<engine::AudioClip*> clips;
    // 17 clips go into a store for 15, so the two oldest, c0 and c1, are dropped.
    for (int i = 0; i < 17; ++i) {
        clips.push_back(engine::AudioClip::Create("c" + std::to_string(i), 100, 1, 8000));
        saver.AddAudioClip("c" + std::to_string(i), clips.back());
    }
    EXPECT_EQ(saver.Count(), 15u);
    EXPECT_EQ(saver.GetAudioClip("c0"), nullptr);
    EXPECT_EQ(saver.GetAudioClip("c1"), nullptr);
    EXPECT_EQ(saver.GetAudioClip("c2"), clips[2]);
    EXPECT_EQ(saver.GetAudioClip("c16"), clips[16]);
    auto* other = engine::AudioClip::Create("other", 100, 1, 8000);
    // Adding a known name neither replaces its clip nor changes the order, so c2 stays at the
    // front.
    saver.AddAudioClip("c5", other);
    EXPECT_EQ(saver.GetAudioClip("c5"), clips[5]);
    EXPECT_EQ(saver.listAudioNames.front(), "c2");
    EXPECT_EQ(saver.GetAudioClip(""), nullptr);
    // Dropped clips belong to nobody any more: they are destroyed (at the frame's end).
    engine::Handle<engine::AudioClip> dropped(clips[0]), kept(clips[2]);
    Step();
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept);
    // After Disposed the store is empty and stays so: a later add is ignored.
    saver.Disposed();
    EXPECT_EQ(saver.GetAudioClip("c16"), nullptr);
    saver.AddAudioClip("late", other);
    EXPECT_EQ(saver.Count(), 0u);
}

// A clip the store drops while an audio source plays it lives on until the sound is over.
TEST_F(VoiceStoresTest, ADroppedClipLivesWhileItPlays) {
    engine::Audio::Open(engine::AudioOutput::Null);
    auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
    AudioClipSaver saver(1);
    auto* first = engine::AudioClip::Create("first", 8000, 1, 8000);  // 1 s
    saver.AddAudioClip("first", first);
    source->SetClip(first);
    source->Play();
    engine::Handle<engine::AudioClip> playing(first);
    saver.AddAudioClip("second", engine::AudioClip::Create("second", 100, 1, 8000));
    EXPECT_EQ(saver.GetAudioClip("first"), nullptr);
    Step(50, 0.01);
    saver.ReleaseUnused();
    Step();
    ASSERT_TRUE(playing);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetClip(), first);
    Step(60, 0.01);
    EXPECT_FALSE(source->IsPlaying());
    saver.ReleaseUnused();
    Step();
    EXPECT_FALSE(playing);
}

TEST_F(VoiceStoresTest, TextStoreKeepsFirstTextsAndDropsTheOldest) {
    VoiceTextSaver texts(2);
    texts.Save("a", "one");
    texts.Save("a", "again");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VoiceTextSaver--------------------> 语音文字Key重复"));
    texts.Save("b", "two");
    // The third name exceeds the limit of two, so the oldest, "a", is dropped.
    texts.Save("c", "three");
    // The starting value shows that a failed lookup clears the output instead of leaving it alone.
    std::string text = "x";
    EXPECT_FALSE(texts.TryGet("a", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(texts.TryGet("b", text));
    EXPECT_EQ(text, "two");
    EXPECT_TRUE(texts.TryGet("c", text));
    EXPECT_EQ(texts.Count(), 2u);
}

TEST_F(VoiceStoresTest, LocalStoreCreatesItsFolderAndTakesOnlyPlainNames) {
    LocalAudioSaver store(temp / "persistent");
    EXPECT_EQ(store._savePath, temp / "persistent" + "/audio/");
    ASSERT_FALSE(std::filesystem::exists(temp.Path() / "persistent" / "audio"));
    EXPECT_TRUE(store.ByteToFile("p1_2_3_4_5", {1, 2, 3}));
    EXPECT_TRUE(store.IsExsitAudioFile("p1_2_3_4_5"));
    EXPECT_EQ(store.FileToBytes("p1_2_3_4_5"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(store.FileToBytes("missing").has_value());

    // Only what is unsafe as a file name is refused.
    const std::pair<std::string, bool> names[] = {
        {"Ab-9_z", true},  {std::string(128, 'a'), true}, {"a.wav", true},   {"a:b", true},
        {"a b", true},     {"é", true},                   {"语音_1", true},  {".hidden", true},
        {std::string(129, 'a'), false}, {"", false},      {".", false},      {"..", false},
        {"a..b", false},   {"a/b", false},                {"a\\b", false},   {std::string("a\0b", 3), false},
        {"a\nb", false},   {"a\x7f", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(LocalAudioSaver::IsValidName(name), ok) << name;
    EXPECT_FALSE(store.ByteToFile("../escape", {1}));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "persistent" / "escape"));
}

}  // namespace
