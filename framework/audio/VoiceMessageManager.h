#pragma once
// Push-to-talk voice messages for the scripts, over the voice SDK (engine/audio/VoiceSdk.h):
// initialises the SDK with the application's credentials, names the local files, keeps one
// recording and one playback at a time, and turns the SDK's completions into single callbacks.
//
// Local files live in "<persistent>/chatvoice" (made when first needed): a recording is
// "<n>.silk", a download "<n>.silk_down", n = sUid, a running number of the run shared by both.
// Failures log an info line (the text followed by the SDK's code in decimal) and call nothing,
// except a refused microphone, which calls StardRecord's onFail with the code.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Marrowby {

class EnginePollHelper;

class VoiceMessageManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.VoiceMessageManager";
    static constexpr const char* FOLDER = "/chatvoice";
    static constexpr const char* LANGUAGE = "cmn-Hans-CN";
    static constexpr const char* APP_VERSION = "marrowby-voice-1";
    static constexpr int MAX_MESSAGE_MS = 15000;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("appId", &VoiceMessageManager::appId);
        d.Field("userId", &VoiceMessageManager::userId);
    }

    using PathHandler = std::function<void(const std::string&)>;
    using CodeHandler = std::function<void(int)>;

    // The instance made last (none once it is destroyed).
    static VoiceMessageManager* Ins();

    // Empty ones are filled from UserConfig when the manager is made.
    std::string appId;
    std::string userId;
    // A secret of the deployment (UserConfig::GetAuthKey); scripts may set it (SetAuthKey) but
    // never read it. The key in force is UserConfig's: the later of SetAuthKey here and
    // UserConfig::SetAuthKey wins, and initialising applies it without putting an older one
    // back (a write to the field itself counts as set when the manager next initialises).
    std::string authKey;
    void SetAuthKey(const std::string& key);
    bool mIsRecording = false;
    bool mIsPlaying = false;
    int32_t sUid = 0;
    int32_t max_length = 0;
    std::string save_path;

    void InitDataFromLua(int32_t maxLength, const std::string& savePath);
    void StardRecord(PathHandler onSuccessed, CodeHandler onFail);
    void StopRecord();
    void CancelRecord();
    void UpLoadAudioFile(const std::string& fileToUpload, PathHandler onSuccessed);
    void AudioConvertToText(const std::string& fileToConvert, PathHandler onSuccessed);
    void DownloadAudioFile(const std::string& uploadUrl, const std::string& savePath, PathHandler onSuccessed);
    void PlayAudio(const std::string& downloadFilePath);
    // A per-frame task: copies "<install>/<fileName>" to "<application data>/<fileName>" unless
    // the target exists. A name that leaves its folder (absolute, "..", "\") is refused.
    void CopyFileFromAssetsToPersistent(const std::string& fileName);

    // "<persistent>/chatvoice", made when missing.
    static std::string VoiceFolder();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string syncedAuthKey_;  // authKey as last agreed with UserConfig
    void Initialise();
    std::string NextFileName(const char* suffix);
    engine::Handle<EnginePollHelper> poller_;
};

}  // namespace Marrowby
