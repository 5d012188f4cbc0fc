/*
 * Records voice clips, stores and uploads them, and plays them or turns them into text. StopRecord
 * cuts the recorded part out of the microphone buffer, names and stores it, and queues its WAV
 * bytes, which Update uploads one entry at a time. In the other direction Fetch looks in the
 * memory store, then the local folder, then the file server; GetRecord, PlayRecord and VoiceToText
 * build on it. InitMicrophone makes the stores and is called wherever they are first needed.
 * Callbacks that may outlive the manager hold a handle to it and test that first.
 */
#include "framework/audio/MicrophoneManager.h"

#include <charconv>
#include <cmath>
#include <random>

#include "engine/audio/Microphone.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/audio/WavUtil.h"
#include "framework/net/ServerFileManager.h"

namespace Marrowby {

namespace {
const std::string DEFAULT_DEVICE;  // the empty name: the first device listed

void Info(const std::string& text) { engine::Log::Info(MicrophoneManager::LOG_PREFIX + text); }
void Error(const std::string& text) { engine::Log::Error(MicrophoneManager::LOG_PREFIX + text); }

// True when the name may not be used, after logging it. The logged name is cut to MAX_NAME_LENGTH
// bytes, so an overlong one still gives a short line.
bool Refused(const std::string& clipName) {
    if (LocalAudioSaver::IsValidName(clipName)) return false;
    Error("refused clip name \"" + clipName.substr(0, LocalAudioSaver::MAX_NAME_LENGTH) + "\"");
    return true;
}
}  // namespace

void MicrophoneManager::Awake() {
    ins_ = this;
    localPath = engine::Folders::Persistent();
    // A source assigned beforehand wins, then one already on the object; a new one is added last.
    // Only an added source has playOnAwake turned off, a found one keeps its settings.
    if (!audioSource) {
        auto* source = GetSceneObject()->GetComponent<engine::AudioSource>();
        if (!source) {
            source = GetSceneObject()->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
        }
        audioSource = source;
    }
}

void MicrophoneManager::Start() { GetDevices(); }

void MicrophoneManager::OnDestroy() {
    // The stores are emptied and not just released, because scripts may still hold them through
    // shared pointers.
    if (saver) saver->Disposed();
    if (voiceTextSaver) voiceTextSaver->Disposed();
    localAudioSaver.reset();
    // Another manager's Awake may have taken over ins_ by now, so only this manager's own entry is
    // cleared.
    if (ins_.Get() == this) ins_.Reset();
}

void MicrophoneManager::InitDataFromLua(int32_t minTimes, int32_t maxCount) {
    audiClip_min_times = minTimes;
    audioClip_max_count = maxCount;
    // Comes after the limits are set, because new stores take their size from audioClip_max_count;
    // stores that exist already keep their old size.
    InitMicrophone();
}

// Makes only what is missing, so it can be called before every use without losing clips or texts
// already held.
void MicrophoneManager::InitMicrophone() {
    if (!saver) saver = std::make_shared<AudioClipSaver>(audioClip_max_count);
    if (!localAudioSaver) localAudioSaver = std::make_shared<LocalAudioSaver>(localPath);
    if (!voiceTextSaver) voiceTextSaver = std::make_shared<VoiceTextSaver>(audioClip_max_count);
}

void MicrophoneManager::InitBaiduAip(const std::string& apiKey, const std::string& secretKey) {
    _asr = std::make_shared<Asr>(apiKey, secretKey);
}

void MicrophoneManager::GetDevices() {
    list_devicesName = engine::Microphone::Devices();
    if (list_devicesName.empty()) engine::Log::Error("no mic devices");
}

void MicrophoneManager::StartRecord(std::function<void()> callBackAction) {
    if (!HasDevice()) return;
    engine::Microphone::End(DEFAULT_DEVICE);
    // The recording does not loop: it ends by itself once record_time is full, a case StopRecord
    // handles separately.
    currentAudioClip = engine::Microphone::Start(DEFAULT_DEVICE, false, record_time, record_rate);
    // Marks the current clip as a raw microphone buffer. StopRecord needs this to tell a recording
    // that ran full from a finished clip left in currentAudioClip.
    recordingBuffer_ = static_cast<bool>(currentAudioClip);
    if (callBackAction) callBackAction();
    // The frame loop must not stop for the device: the first sample is awaited by a task.
    StartTask(WaitForFirstSample());
}

// Waits until the device's position leaves 0, and gives up after START_WAIT_SECONDS. Stopping or
// cancelling in the meantime makes IsRecording false, which ends the loop without the warning.
engine::Task MicrophoneManager::WaitForFirstSample() {
    double waited = 0;
    while (engine::Microphone::IsRecording(DEFAULT_DEVICE) && engine::Microphone::GetPosition(DEFAULT_DEVICE) <= 0) {
        if (waited >= START_WAIT_SECONDS) {
            engine::Log::Warning(std::string(LOG_PREFIX) + "the microphone gave no sound, recording ended");
            engine::Microphone::End(DEFAULT_DEVICE);
            if (auto* clip = currentAudioClip.Get()) engine::Destroy(clip);
            currentAudioClip.Reset();
            co_return;
        }
        co_await engine::NextFrame{};
        // Counts unscaled time, so a slowed or paused game does not stretch the wait.
        waited += engine::Time::UnscaledDeltaTime();
    }
    if (engine::Microphone::IsRecording(DEFAULT_DEVICE)) engine::Log::Info("start record.");
}

void MicrophoneManager::CancelRecord() {
    if (!HasDevice() || !engine::Microphone::IsRecording(DEFAULT_DEVICE)) return;
    engine::Microphone::End(DEFAULT_DEVICE);
    if (auto* clip = currentAudioClip.Get()) engine::Destroy(clip);
    currentAudioClip.Reset();
    recordingBuffer_ = false;
    engine::Log::Info("cancel record.");
}

// Copies the first `frames` frames into a new clip with the same name, channels and frequency,
// leaving the unfilled rest of the buffer behind. The vector holds samples of all channels: 16000
// frames of 2 channels make 32000 floats. Gives null for no clip, no frames or failed reading;
// otherwise the new clip is the caller's to keep or destroy.
engine::AudioClip* MicrophoneManager::ProcessAudioClip(engine::AudioClip* clip, int frames) const {
    if (!clip || frames <= 0) return nullptr;
    std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(clip->Channels()));
    if (!clip->GetData(data, 0)) return nullptr;
    engine::PcmBuffer pcm;
    pcm.channels = clip->Channels();
    pcm.frequency = clip->Frequency();
    pcm.samples = std::move(data);
    return engine::AudioClip::FromPcm(clip->GetName(), std::move(pcm));
}

// Reads the number in the fourth "_" field of a clip name, or gives -1 when there is none. For
// "a_b_c_2_9" the loop steps over three underscores to index 6, the field ends at index 7, and the
// result is 2.
int MicrophoneManager::ClipKind(const std::string& clipName) {
    size_t start = 0;
    for (int field = 0; field < 3; ++field) {
        start = clipName.find('_', start);
        if (start == std::string::npos) return -1;
        ++start;
    }
    // When the field is the last one, find gives npos and the size of the name ends it instead. So
    // "a_b_c_2" and "a_b_c_2_9" are the same kind, which matters because StopRecord asks before
    // the seconds are appended and Download asks with them.
    const size_t end = std::min(clipName.find('_', start), clipName.size());
    int kind = -1;
    auto [ptr, ec] = std::from_chars(clipName.data() + start, clipName.data() + end, kind);
    // The whole field has to be a number: "2x" stops at the "x" and gives -1, as do an empty field
    // and a value too large for an int.
    if (ec != std::errc() || ptr != clipName.data() + end) return -1;
    return kind;
}

// Rounds halves up: 2.4 gives 2 and 2.5 gives 3.
int64_t MicrophoneManager::RoundedSeconds(float lengthSeconds) {
    return static_cast<int64_t>(std::floor(static_cast<double>(lengthSeconds) + 0.5));
}

// When nothing was being recorded the callback is not called. A clip that is too short or badly
// named calls it at once with none; otherwise it travels with the queue entry and is called when
// the upload ends.
void MicrophoneManager::StopRecord(const std::string& clipName, int32_t time, const std::string& token,
                                   NameCallback isAllowUpload) {
    // A recording that filled its buffer has ended by itself: its buffer is still the current
    // clip, and all of it was recorded.
    const bool recording = HasDevice() && engine::Microphone::IsRecording(DEFAULT_DEVICE);
    engine::AudioClip* buffer = currentAudioClip.Get();
    if (!HasDevice() || (!recording && (!buffer || !recordingBuffer_))) return;
    // The position is read, and the frames copied below, before End is called, while the device
    // still reports on this recording.
    const int frames = recording ? engine::Microphone::GetPosition(DEFAULT_DEVICE) : (buffer ? buffer->Samples() : 0);
    engine::AudioClip* clip = ProcessAudioClip(buffer, frames);
    engine::Microphone::End(DEFAULT_DEVICE);
    recordingBuffer_ = false;
    // The recording buffer is done with once its recorded part is copied out.
    if (buffer) engine::Destroy(buffer);
    currentAudioClip = clip;
    InitMicrophone();

    // The clip must be strictly longer than the minimum: with a minimum of 1, a clip of exactly
    // 1.0 seconds is refused.
    const bool accepted = clip && clip->Length() > static_cast<float>(audiClip_min_times);
    // The final name becomes a file name here and on the file server: only safe names pass.
    const std::string finalName = clipName + "_" + std::to_string(clip ? RoundedSeconds(clip->Length()) : 0);
    if (!accepted || Refused(finalName)) {
        if (clip) engine::Destroy(clip);
        currentAudioClip.Reset();
        if (isAllowUpload) isAllowUpload(std::nullopt);
        return;
    }
    clip->SetName(finalName);
    saver->AddAudioClip(finalName, clip);
    uint32_t length = 0;
    std::vector<uint8_t> bytes = WavUtil::GetWav(clip, length, false);
    // Cuts the vector to the length GetWav reported, so only those bytes are saved and uploaded.
    bytes.resize(length);
    if (!bytes.empty()) {
        // Only names of LOCAL_KIND are also written to disk. A failed write is logged, and the
        // upload goes ahead all the same.
        if (ClipKind(clipName) == LOCAL_KIND && !localAudioSaver->ByteToFile(finalName, bytes)) Error("文件写入失败");
        uploadQueue.emplace_back(finalName, time, token, std::move(bytes), std::move(isAllowUpload));
        // Drops only the handle; the clip itself is not destroyed, as the saver was given it under
        // its final name.
        currentAudioClip.Reset();
    }
}

void MicrophoneManager::Update() {
    if (saver) saver->ReleaseUnused();
    if (isUpLoading || uploadQueue.empty()) return;
    // Set before PostFile, whose callback clears it: set afterwards, it would overwrite the result
    // of a callback that ran at once, and the queue would stand still.
    isUpLoading = true;
    // Shared with the callback, which needs the name and the script's function after this method
    // has returned.
    auto entry = std::make_shared<UpLoadingData>(std::move(uploadQueue.front()));
    uploadQueue.pop_front();
    engine::Handle<MicrophoneManager> self(this);
    ServerFileManager::Instance()->PostFile(
        entry->ClipName, entry->Bytes, entry->time, entry->token,
        [self, entry](std::shared_ptr<engine::WebRequest> request) {
            // The manager is done with this upload before the callback runs: the callback may
            // destroy it.
            if (auto* manager = self.Get()) manager->isUpLoading = false;
            const bool uploaded = request->IsSuccess();
            if (!uploaded) Error("upload of " + entry->ClipName + " failed: " + request->Error());
            // The entry left the queue before the upload began, so a failed one is reported to its
            // callback and not tried again.
            if (entry->CallBack) entry->CallBack(uploaded ? std::optional<std::string>(entry->ClipName) : std::nullopt);
        });
}

// Cuts to whole seconds, so 3.9 gives 3 although the clip's name carries the rounded 4. Looks only
// in memory: a clip not loaded yet gives 0.
int32_t MicrophoneManager::GetAudioClipLength(const std::string& clipName) const {
    auto* clip = saver ? saver->GetAudioClip(clipName) : nullptr;
    return clip ? static_cast<int32_t>(clip->Length()) : 0;
}

void MicrophoneManager::GetRecord(const std::string& clipName, ClipCallback callBackAction) {
    // No failure function is passed, so the callback runs only when a clip was found.
    Fetch(clipName, std::move(callBackAction), nullptr);
}

void MicrophoneManager::Fetch(const std::string& clipName, ClipCallback callBackAction, std::function<void()> failed) {
    InitMicrophone();
    engine::AudioClip* clip = saver->GetAudioClip(clipName);
    if (!clip) {
        // The name is checked only after the memory store has missed, because from here on it
        // serves as a file name and a download name.
        if (Refused(clipName)) {
            if (failed) failed();
            return;
        }
        if (localAudioSaver->IsExsitAudioFile(clipName)) {
            Info("本地读取");
            // If the file cannot be read or decoded, clip stays null and the test below reports
            // the failure; the server is not asked in that case.
            if (auto bytes = localAudioSaver->FileToBytes(clipName)) clip = WavUtil::ToAudioClip(*bytes, 0, "wav");
            saver->AddAudioClip(clipName, clip);
        } else {
            // Both callbacks go to the task, which will call one of them, so this method must
            // return without touching them again.
            StartTask(Download(clipName, std::move(callBackAction), std::move(failed)));
            return;
        }
    }
    if (!clip) {
        if (failed) failed();
        return;
    }
    if (callBackAction) callBackAction(clip);
}

// Takes its arguments by value because the coroutine runs on after the caller has returned;
// references would dangle after the first co_await.
engine::Task MicrophoneManager::Download(std::string clipName, ClipCallback callBackAction, std::function<void()> failed) {
    // Spread the downloads of many clips shown at once over a second.
    static std::mt19937 random{std::random_device{}()};
    co_await engine::WaitForSeconds{std::uniform_real_distribution<double>(0.0, 1.0)(random)};
    // Shared with the callback, which may outlive this task when the manager goes first.
    auto finished = std::make_shared<std::shared_ptr<engine::WebRequest>>();
    // The callback only stores the response, and the loop below looks for it once a frame. That
    // way the code that uses the manager's members runs in its own task and not in a callback that
    // may come after it is gone.
    ServerFileManager::Instance()->GetFile(clipName, [finished](std::shared_ptr<engine::WebRequest> r) { *finished = r; });
    while (!*finished) co_await engine::NextFrame{};
    std::shared_ptr<engine::WebRequest> response = *finished;
    Info("网络下载");
    if (!response->IsSuccess() || response->Data().empty()) {
        if (failed) failed();
        co_return;
    }
    // Here a failed write fails the whole fetch, whereas StopRecord only logs it and carries on.
    if (ClipKind(clipName) == LOCAL_KIND && !localAudioSaver->ByteToFile(clipName, response->Data())) {
        Error("文件写入失败");
        if (failed) failed();
        co_return;
    }
    engine::AudioClip* clip = WavUtil::ToAudioClip(response->Data(), 0, "wav");
    if (!clip) {
        Error("undecodable clip " + clipName);
        if (failed) failed();
        co_return;
    }
    // Stored before the callback runs, so that a callback asking for the same name finds the clip
    // in memory.
    saver->AddAudioClip(clipName, clip);
    if (callBackAction) callBackAction(clip);
}

void MicrophoneManager::PlayRecord(const std::string& clipName) {
    engine::Handle<MicrophoneManager> self(this);
    GetRecord(clipName, [self](engine::AudioClip* clip) {
        if (auto* manager = self.Get()) manager->PlayRecordWithClip(clip);
    });
}

void MicrophoneManager::PlayRecordWithClip(engine::AudioClip* clip) {
    auto* source = audioSource.Get();
    if (!clip || !source) return;
    // One source plays all clips, so a clip still playing is cut off by the next one.
    if (source->IsPlaying()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    source->SetClip(clip);
    source->Play();
}

void MicrophoneManager::VoiceToText(const std::string& clipName, TextCallback callBackAction) {
    InitMicrophone();
    std::string text;
    // A text recognised earlier is answered from the store, without loading the clip or asking the
    // service again.
    if (voiceTextSaver->TryGet(clipName, text)) {
        if (callBackAction) callBackAction(text);
        return;
    }
    // Makes a recogniser if InitBaiduAip has not been called, because the clip callback below uses
    // _asr without testing it.
    if (!_asr) InitBaiduAip("", "");
    engine::Handle<MicrophoneManager> self(this);
    // Every way this can end calls back once: with the text, or with none when the clip cannot
    // be had or the service cannot be asked.
    auto failed = [callBackAction] {
        if (callBackAction) callBackAction(std::nullopt);
    };
    Fetch(
        clipName,
        [self, clipName, callBackAction, failed](engine::AudioClip* clip) {
            auto* manager = self.Get();
            if (!manager) return failed();
            // Raw PCM has no header to state its rate, so the clip's own frequency is passed to
            // Recognize along with it.
            std::vector<uint8_t> pcm = Asr::ConvertAudioClipToPCM16(clip);
            manager->StartTask(manager->_asr->Recognize(
                std::move(pcm),
                [self, clipName, callBackAction](const AsrResponse& response) {
                    std::string sentence;
                    // Only the first result is used and saved. An answer without results saves
                    // nothing, so a later call asks the service again, and the callback gets an
                    // empty string, not none.
                    if (!response.result.empty()) {
                        sentence = response.result.front();
                        if (auto* m = self.Get(); m && m->voiceTextSaver) m->voiceTextSaver->Save(clipName, sentence);
                    }
                    if (callBackAction) callBackAction(sentence);
                },
                clip->Frequency(), [failed](const std::string&) { failed(); }));
        },
        failed);
}

}  // namespace Marrowby
