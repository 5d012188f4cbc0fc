#include "framework/audio/BindVoiceMessage.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/lua/ComponentClass.h"
#include "engine/core/Folders.h"
#include "engine/lua/Lua.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/audio/EnginePollHelper.h"
#include "framework/audio/UserConfig.h"
#include "framework/audio/VoiceMessageManager.h"
#include "framework/audio/VoiceTimer.h"

namespace Marrowby {

namespace {
using TextCallback = std::function<void(std::string)>;
using CodeCallback = std::function<void(int)>;

VoiceMessageManager::PathHandler Text(TextCallback f) {
    if (!f) return nullptr;
    return [f = std::move(f)](const std::string& text) { f(text); };
}
}  // namespace

void BindVoiceMessage(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;
    engine::lua::ComponentClass<VoiceMessageManager>(lua)
        .StaticProperty("Ins", [] { return VoiceMessageManager::Ins(); })
        .ReadOnlyField("mIsRecording", &VoiceMessageManager::mIsRecording)
        .ReadOnlyField("mIsPlaying", &VoiceMessageManager::mIsPlaying)
        .ReadOnlyField("sUid", &VoiceMessageManager::sUid)
        .ReadOnlyField("max_length", &VoiceMessageManager::max_length)
        .ReadOnlyField("save_path", &VoiceMessageManager::save_path)
        // Write-only: the key is a secret, reading it gives nil.
        .Property(
            "authKey", [](const VoiceMessageManager&) { return std::optional<std::string>(); },
            [](VoiceMessageManager& m, const std::string& key) { m.SetAuthKey(key); })
        .Method("InitDataFromLua", &VoiceMessageManager::InitDataFromLua)
        .Method("StardRecord",
                [](VoiceMessageManager& m, TextCallback onSuccessed, CodeCallback onFail) {
                    m.StardRecord(Text(std::move(onSuccessed)), std::move(onFail));
                })
        .Method("StopRecord", &VoiceMessageManager::StopRecord)
        .Method("CancelRecord", &VoiceMessageManager::CancelRecord)
        .Method("UpLoadAudioFile",
                [](VoiceMessageManager& m, const std::string& file, TextCallback onSuccessed) {
                    m.UpLoadAudioFile(engine::lua::ScriptFilePath("Marrowby.VoiceMessageManager:UpLoadAudioFile", file,
                                                                  engine::lua::FileAccess::Read),
                                      Text(std::move(onSuccessed)));
                })
        .Method("AudioConvertToText",
                [](VoiceMessageManager& m, const std::string& fileId, TextCallback onSuccessed) {
                    m.AudioConvertToText(fileId, Text(std::move(onSuccessed)));
                })
        .Method("DownloadAudioFile",
                [](VoiceMessageManager& m, const std::string& fileId, const std::string& savePath,
                   TextCallback onSuccessed) { m.DownloadAudioFile(fileId, savePath, Text(std::move(onSuccessed))); })
        .Method("PlayAudio",
                [](VoiceMessageManager& m, const std::string& path) {
                    m.PlayAudio(engine::lua::ScriptFilePath("Marrowby.VoiceMessageManager:PlayAudio", path,
                                                            engine::lua::FileAccess::Read));
                })
        // The copy reads the install folder and writes the application data folder: both ends
        // pass the scripts' file rule (the deployment settings are never copied out).
        .Method("CopyFileFromAssetsToPersistent", [](VoiceMessageManager& m, const std::string& fileName) {
            constexpr const char* op = "Marrowby.VoiceMessageManager:CopyFileFromAssetsToPersistent";
            engine::lua::ScriptFilePath(op, engine::Folders::Install() + "/" + fileName, engine::lua::FileAccess::Read);
            engine::lua::ScriptFilePath(op, engine::Folders::ApplicationData() + "/" + fileName,
                                        engine::lua::FileAccess::Write);
            m.CopyFileFromAssetsToPersistent(fileName);
        });

    // The authentication key and buffer stay on the host side: scripts may set a key but not
    // read one back.
    Namespace(lua, "Marrowby.UserConfig")
        .Function("GetTestEnv", &UserConfig::GetTestEnv)
        .Function("SetTestEnv", &UserConfig::SetTestEnv)
        .Function("GetAppID", &UserConfig::GetAppID)
        .Function("SetAppID", &UserConfig::SetAppID)
        .Function("GetUserID", &UserConfig::GetUserID)
        .Function("SetUserID", &UserConfig::SetUserID)
        .Function("SetAuthKey", &UserConfig::SetAuthKey)
        .Function("GetRoomID", &UserConfig::GetRoomID)
        .Function("SetRoomID", &UserConfig::SetRoomID)
        .Function("GetRoomType", &UserConfig::GetRoomType)
        .Function("SetRoomType", &UserConfig::SetRoomType);

    Class<EnginePollHelper, engine::Component>(lua, EnginePollHelper::kTypeName)
        .Function("CreateEnginePollHelper", &EnginePollHelper::CreateEnginePollHelper)
        .Function("DestroyEnginePollHelper", &EnginePollHelper::DestroyEnginePollHelper);

    Class<VoiceTimer, engine::Component>(lua, VoiceTimer::kTypeName)
        .Function("GetInstance", &VoiceTimer::GetInstance)
        .Method("StartTimer",
                [](VoiceTimer& t, double time, std::function<void()> endFunction) {
                    t.StartTimer(time, std::move(endFunction));
                })
        .Method("StartTimer",
                [](VoiceTimer& t, int timerid, double time, std::function<void()> endFunction) {
                    t.StartTimer(timerid, time, std::move(endFunction));
                })
        .Method("StopTimer", &VoiceTimer::StopTimer);
}

}  // namespace Marrowby
