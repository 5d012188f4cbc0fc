/*
 * Records, uploads, downloads, plays and transcribes voice messages through the voice SDK, with a
 * one-shot delegate carrying each result back to its callback. Awake registers the instance and
 * fills empty identity fields from UserConfig; Initialise then starts the SDK and gives it the
 * authentication buffer. The record and play handlers reach the manager through a Handle, since it
 * may be destroyed before the SDK answers, and clear the busy flags set when the request was made.
 * A failed result is logged and does not reach the success callback.
 */
#include "framework/audio/VoiceMessageManager.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "framework/audio/EnginePollHelper.h"
#include "framework/audio/UserConfig.h"
#include "framework/audio/VoiceDelegateImpl.h"

namespace Marrowby {

namespace {
engine::Handle<VoiceMessageManager>& Instance() {
    static engine::Handle<VoiceMessageManager> instance;
    return instance;
}

void LogFailure(const char* what, int code) { engine::Log::Info(what + std::to_string(code)); }

// A relative path of plain segments (no "", ".", "..", no "\" or NUL).
bool StaysInFolder(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // The `<=` lets a trailing slash show up as an empty last segment: for "a/" the second pass
    // starts at 2, equal to the size, finds "" and refuses the name. For "a/b" the passes see "a"
    // and "b", then start is 4 and the loop ends.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

engine::Task CopyFromInstall(std::string fileName) {
    std::string target = engine::Folders::ApplicationData() + "/" + fileName;
    std::error_code ec;
    // A target already there is left untouched, so repeated calls neither read nor overwrite. If
    // the test itself fails it counts as absent and the copy goes on.
    if (std::filesystem::exists(target, ec)) co_return;
    auto request = engine::WebRequest::Get(engine::FileUri(engine::Folders::Install() + "/" + fileName));
    co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    if (!request->IsSuccess()) {
        engine::Log::Info("CopyFileFromAssetsToPersistent: cannot read " + fileName + ": " + request->Error());
        co_return;
    }
    // The write has to be atomic because of the existence test above: a half-written target would
    // pass for a finished copy on the next call.
    std::string error;
    if (!engine::WriteFileAtomic(target, request->Data(), error))
        engine::Log::Info("CopyFileFromAssetsToPersistent: cannot write " + fileName + ": " + error);
}
}  // namespace

VoiceMessageManager* VoiceMessageManager::Ins() { return Instance().Get(); }

void VoiceMessageManager::Awake() {
    Instance() = this;
    if (appId.empty()) appId = UserConfig::GetAppID();
    if (userId.empty()) userId = UserConfig::GetUserID();
    // An authored key counts as set when the manager is made.
    if (authKey.empty()) authKey = UserConfig::GetAuthKey();
    else UserConfig::SetAuthKey(authKey);
    // Remembers the key both sides agree on, so that Initialise can tell a later write to the
    // field from a change made in UserConfig.
    syncedAuthKey_ = authKey;
}

// Sets the field, the synced copy and UserConfig together, so Initialise sees no pending field
// write and a later change in UserConfig still counts.
void VoiceMessageManager::SetAuthKey(const std::string& key) {
    authKey = syncedAuthKey_ = key;
    UserConfig::SetAuthKey(key);
}

void VoiceMessageManager::OnDestroy() {
    // If a second manager awoke after this one, the instance is already that one and must survive
    // this destruction.
    if (Instance().Get() == this) Instance().Reset();
}

std::string VoiceMessageManager::VoiceFolder() {
    std::string folder = engine::Folders::Persistent() + FOLDER;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string VoiceMessageManager::NextFileName(const char* suffix) {
    // The suffix follows the extension: with sUid at 7 a recording becomes "7.silk", and a
    // download after it "8.silk_down".
    std::string path = VoiceFolder() + "/" + std::to_string(sUid) + ".silk" + suffix;
    // Wraps explicitly rather than overflowing (the names only need to differ within a run).
    sUid = sUid == INT32_MAX ? 0 : sUid + 1;
    return path;
}

void VoiceMessageManager::InitDataFromLua(int32_t maxLength, const std::string& savePath) {
    max_length = maxLength;
    save_path = savePath;
    Initialise();
}

void VoiceMessageManager::Initialise() {
    auto& sdk = engine::voice::Context::Get();
    UserConfig::SetTestEnv(UserConfig::GetDeployment().testEnv);
    if (appId.empty() || userId.empty()) {
        engine::Log::Info("AppInfo||userID不可为空");
        return;
    }
    // One poller for the rest of the run, however often the scripts initialise.
    if (!poller_) poller_ = EnginePollHelper::CreateEnginePollHelper();
    sdk.SetTestEnv(UserConfig::GetTestEnv());
    sdk.SetAppVersion(APP_VERSION);
    // A failed Init returns before the lines below, so it writes no ids or key back to UserConfig.
    int code = sdk.Init(appId, userId);
    if (code != engine::voice::OK) {
        engine::Log::Info("Init Failed " + std::to_string(code));
        return;
    }
    UserConfig::SetAppID(appId);
    UserConfig::SetUserID(userId);
    // A field written since the last sync is the later setting; otherwise UserConfig's key is.
    if (authKey != syncedAuthKey_) UserConfig::SetAuthKey(authKey);
    // With key A synced, writing B to the field makes the test above differ, and all copies end as
    // B. If UserConfig was changed to C instead, the test finds no difference and the field takes
    // C. If both changed, the field wins.
    authKey = syncedAuthKey_ = UserConfig::GetAuthKey();
    std::string app = UserConfig::GetAppID(), user = UserConfig::GetUserID(), key = UserConfig::GetAuthKey();
    sdk.GetPtt().ApplyAuthBuffer(UserConfig::GetAuthBuffer(app, user, "", key));
    // The answer is not used here; StardRecord asks again before each recording and reports a
    // refusal through onFail.
    sdk.CheckMicPermission();
    sdk.GetAudio().EnableMic(true);
    sdk.GetPtt().SetMaxMessageLength(MAX_MESSAGE_MS);
}

void VoiceMessageManager::StardRecord(PathHandler onSuccessed, CodeHandler onFail) {
    int permission = engine::voice::Context::Get().CheckMicPermission();
    if (permission != engine::voice::OK) {
        if (onFail) onFail(permission);
        return;
    }
    if (mIsRecording) return;
    // Must be set before start: when the SDK refuses the recording, the delegate runs the handler
    // inside that call, and setting the flag afterwards would leave it true with nothing
    // recording.
    mIsRecording = true;
    engine::Handle<VoiceMessageManager> self(this);
    auto record = AudioRecordDelegateImpl::Create([self, onSuccessed](const engine::voice::RecordResult& r) {
        VoiceMessageManager* manager = self.Get();
        if (!manager) return;
        // Cleared before onSuccessed runs, so that callback can start the next recording straight
        // away.
        manager->mIsRecording = false;
        // A cancelled recording ends quietly, with neither a log line nor a callback.
        if (r.code == engine::voice::CANCELLED) return;
        if (r.code != engine::voice::OK) return LogFailure("录制失败", r.code);
        if (onSuccessed) onSuccessed(r.path);
    });
    record->start(NextFileName(""));
}

// Only asks the SDK to stop; the path arrives through the handler made in StardRecord, which also
// clears mIsRecording.
void VoiceMessageManager::StopRecord() { engine::voice::Context::Get().GetPtt().StopRecording(); }

void VoiceMessageManager::CancelRecord() {
    mIsRecording = false;
    engine::voice::Context::Get().GetPtt().CancelRecording();
}

void VoiceMessageManager::UpLoadAudioFile(const std::string& fileToUpload, PathHandler onSuccessed) {
    // Captures the callback but not the manager: the delegate lives on through its own
    // subscription, so the result is delivered even if the manager is gone by then.
    auto upload = FileUploadDelegateImpl::Create([onSuccessed](const engine::voice::UploadResult& r) {
        if (r.code != engine::voice::OK) return LogFailure("上传失败", r.code);
        if (onSuccessed) onSuccessed(r.fileId);
    });
    upload->start(fileToUpload);
}

void VoiceMessageManager::AudioConvertToText(const std::string& fileToConvert, PathHandler onSuccessed) {
    auto convert = ConvertTextDelegateImpl::Create([onSuccessed](const engine::voice::TextResult& r) {
        if (r.code != engine::voice::OK) return LogFailure("转换失败", r.code);
        if (onSuccessed) onSuccessed(r.text);
    });
    // The argument goes to the SDK as a file id, the kind of value UpLoadAudioFile hands to its
    // callback, not as a local path.
    convert->start(fileToConvert, LANGUAGE);
}

void VoiceMessageManager::DownloadAudioFile(const std::string& uploadUrl, const std::string& savePath,
                                            PathHandler onSuccessed) {
    (void)savePath;  // the file is always named by the manager
    auto download = FileDownloadDelegateImpl::Create([onSuccessed](const engine::voice::DownloadResult& r) {
        if (r.code != engine::voice::OK) return LogFailure("下载失败", r.code);
        if (onSuccessed) onSuccessed(r.path);
    });
    download->start(uploadUrl, NextFileName("_down"));
}

void VoiceMessageManager::PlayAudio(const std::string& downloadFilePath) {
    // Works as a toggle: a call during playback only stops it and ignores the path given, even a
    // different one. The flag stays set until the completion arrives, and a call after that plays
    // again.
    if (mIsPlaying) {
        engine::voice::Context::Get().GetPtt().StopPlaying();
        return;
    }
    mIsPlaying = true;
    engine::Handle<VoiceMessageManager> self(this);
    auto play = AudioPlayDelegateImpl::Create([self](const engine::voice::PlayResult& r) {
        VoiceMessageManager* manager = self.Get();
        if (!manager) return;
        manager->mIsPlaying = false;
        if (r.code != engine::voice::OK) LogFailure("播放失败", r.code);
    });
    play->start(downloadFilePath);
}

void VoiceMessageManager::CopyFileFromAssetsToPersistent(const std::string& fileName) {
    // The same name is appended to both the install folder and the data folder, so "../x" would
    // lead out of each.
    if (!StaysInFolder(fileName)) {
        engine::Log::Error("CopyFileFromAssetsToPersistent: refused file name \"" + fileName + "\"");
        return;
    }
    engine::Tasks().Start(CopyFromInstall(fileName), this);
}

}  // namespace Marrowby
