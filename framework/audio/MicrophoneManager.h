#pragma once
// Voice clips from the microphone: records from the default device, cuts the clip to what was
// recorded, rejects clips that are too short, names the clip with its length in whole seconds
// ("<name>_<seconds>"), queues its WAV file for upload to the file server (ServerFileManager),
// keeps a local copy of clips whose name's fourth "_"-field is 4, and fetches any clip by name
// (memory, local store, file server) to play it or turn it into text (Asr).
//
// Clip names of other players reach GetRecord, PlayRecord and VoiceToText: a name that is not
// safe as a file name (LocalAudioSaver::IsValidName) is refused with an error line, before it
// can become a file name or a download address (where it is percent-encoded).
//
// A recording that fills its record_time buffer ends by itself and is delivered whole by the
// next StopRecord. The upload callback gets the final name once the file server accepted the
// file, none when it refused it or the upload failed.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "framework/audio/Asr.h"
#include "framework/audio/AudioClipSaver.h"
#include "framework/audio/LocalAudioSaver.h"
#include "framework/audio/VoiceTextSaver.h"
#include "framework/net/UpLoadingData.h"

namespace Marrowby {

class MicrophoneManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.MicrophoneManager";
    static constexpr const char* LOG_PREFIX = "MicrophoneManager---------------> ";
    // The kind field value of clips that are also kept on local storage.
    static constexpr int LOCAL_KIND = 4;
    // How long StartRecord waits (unscaled time) for the device's first sample.
    static constexpr double START_WAIT_SECONDS = 2.0;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("record_time", &MicrophoneManager::record_time);
        d.Field("record_rate", &MicrophoneManager::record_rate);
        d.Field("audiClip_min_times", &MicrophoneManager::audiClip_min_times);
        d.Field("audioClip_max_count", &MicrophoneManager::audioClip_max_count);
    }
    using ClipCallback = std::function<void(engine::AudioClip*)>;
    using NameCallback = std::function<void(std::optional<std::string>)>;  // none: rejected
    // The recognised text ("" when nothing was recognised); none when the clip could not be had
    // (refused name, failed download, undecodable file) or the service could not be asked.
    using TextCallback = std::function<void(std::optional<std::string>)>;

    // The instance last created (none once it is destroyed).
    static MicrophoneManager* Ins() { return ins_.Get(); }

    // Plays clips back; when none is set, an AudioSource of the manager's object (added if
    // missing) when it is created.
    engine::Handle<engine::AudioSource> audioSource;
    int32_t record_time = 10;
    int32_t record_rate = 8000;
    int32_t audiClip_min_times = 1;
    int32_t audioClip_max_count = 15;
    std::vector<std::string> list_devicesName;
    engine::Handle<engine::AudioClip> currentAudioClip;
    std::deque<UpLoadingData> uploadQueue;
    bool isUpLoading = false;
    std::string localPath;
    std::shared_ptr<AudioClipSaver> saver;
    std::shared_ptr<LocalAudioSaver> localAudioSaver;
    std::shared_ptr<VoiceTextSaver> voiceTextSaver;
    std::shared_ptr<Asr> _asr;

    const std::shared_ptr<AudioClipSaver>& Saver() const { return saver; }

    void InitDataFromLua(int32_t minTimes, int32_t maxCount);
    void InitMicrophone();
    void InitBaiduAip(const std::string& apiKey, const std::string& secretKey);
    void GetDevices();
    void StartRecord(std::function<void()> callBackAction);
    bool IsRecorded() const { return static_cast<bool>(currentAudioClip); }
    void CancelRecord();
    void StopRecord(const std::string& clipName, int32_t time, const std::string& token, NameCallback isAllowUpload);
    int32_t GetAudioClipLength(const std::string& clipName) const;
    void GetRecord(const std::string& clipName, ClipCallback callBackAction);
    void PlayRecord(const std::string& clipName);
    void PlayRecordWithClip(engine::AudioClip* clip);
    void VoiceToText(const std::string& clipName, TextCallback callBackAction);

    // The fourth "_"-field of a clip name as an integer; -1 when it is missing or not one.
    static int ClipKind(const std::string& clipName);
    // Whole seconds of a length, a half going up.
    static int64_t RoundedSeconds(float lengthSeconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The recorded part of the clip: as many frames as the device has written.
    engine::AudioClip* ProcessAudioClip(engine::AudioClip* clip, int frames) const;
    bool HasDevice() const { return !list_devicesName.empty(); }
    engine::Task WaitForFirstSample();
    // GetRecord, calling `failed` (if given) where GetRecord gives no clip.
    void Fetch(const std::string& clipName, ClipCallback callBackAction, std::function<void()> failed);
    engine::Task Download(std::string clipName, ClipCallback callBackAction, std::function<void()> failed);

    // currentAudioClip is the microphone's buffer of a recording not yet stopped (it may have
    // ended by itself, full).
    bool recordingBuffer_ = false;

    static inline engine::Handle<MicrophoneManager> ins_;
};

}  // namespace Marrowby
