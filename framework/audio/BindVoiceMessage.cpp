/*
 * Registers the voice-messaging classes with the script state: the message manager, the user
 * settings, the poll helper and the timer. A script sets the limits, folder and key on the
 * manager, then records, uploads, converts, downloads or plays. Results come back through
 * callbacks, and the file id an upload delivers is what conversion and download take. Files to
 * upload, play or copy pass the scripts' file rule before the manager sees them. The voice service
 * delivers its completions while EnginePollHelper polls, so that helper has to be alive for them
 * to arrive.
 */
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

// Adapts a script callback, which takes its string by value, to the manager's PathHandler. It
// serves file paths, file ids and recognised text alike, since all of them are plain strings.
VoiceMessageManager::PathHandler Text(TextCallback f) {
    // An empty callback has to stay an empty handler. Wrapped in the lambda below it would test
    // true, and calling it would throw std::bad_function_call.
    if (!f) return nullptr;
    // The function is moved into the lambda because the handler is used after this call has
    // returned. Each call copies the text for the callback's by-value parameter.
    return [f = std::move(f)](const std::string& text) { f(text); };
}
}  // namespace

// The manager is reached through its static `Ins`, and the helper and timer through their own
// static functions, so no constructors are registered here. UserConfig is bound as a namespace
// because its functions need no object.
void BindVoiceMessage(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;
    // Scripts can read the recording state and limits here but not assign them: max_length and
    // save_path change through InitDataFromLua, the two flags through recording and playing.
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
        .Doc("Sets the longest recording and the folder recordings go to.", {"maxLength", "savePath"})
        .Method("StardRecord",
                [](VoiceMessageManager& m, TextCallback onSuccessed, CodeCallback onFail) {
                    // Only the success callback needs adapting; the failure callback already takes
                    // the error code as an int and is handed on as it is.
                    m.StardRecord(Text(std::move(onSuccessed)), std::move(onFail));
                })
        .Doc("Starts recording a voice message; the callbacks get the file or an error code.", {"onSuccessed", "onFail"})
        .Method("StopRecord", &VoiceMessageManager::StopRecord)
        .Doc("Stops recording and hands the file to the success callback.")
        .Method("CancelRecord", &VoiceMessageManager::CancelRecord)
        .Doc("Cancels the recording.")
        .Method("UpLoadAudioFile",
                [](VoiceMessageManager& m, const std::string& file, TextCallback onSuccessed) {
                    // The manager gets the path that ScriptFilePath returns, not the script's own
                    // string, so the file that was checked is the file that is uploaded.
                    m.UpLoadAudioFile(engine::lua::ScriptFilePath("Marrowby.VoiceMessageManager:UpLoadAudioFile", file,
                                                                  engine::lua::FileAccess::Read),
                                      Text(std::move(onSuccessed)));
                })
        .Doc("Uploads a voice file; the callback gets its file id.", {"file", "onSuccessed"})
        .Method("AudioConvertToText",
                [](VoiceMessageManager& m, const std::string& fileId, TextCallback onSuccessed) {
                    // `fileId` is the id that the callback of UpLoadAudioFile delivered, not a
                    // local path, so no file rule applies to it.
                    m.AudioConvertToText(fileId, Text(std::move(onSuccessed)));
                })
        .Doc("Converts an uploaded voice file to text; the callback gets the text.", {"fileId", "onSuccessed"})
        .Method("DownloadAudioFile",
                [](VoiceMessageManager& m, const std::string& fileId, const std::string& savePath,
                   TextCallback onSuccessed) { m.DownloadAudioFile(fileId, savePath, Text(std::move(onSuccessed))); })
        .Doc("Downloads a voice file by id to a path; the callback gets the path.", {"fileId", "savePath", "onSuccessed"})
        .Method("PlayAudio",
                [](VoiceMessageManager& m, const std::string& path) {
                    // As with uploads, the path returned by the check is the one that is played.
                    m.PlayAudio(engine::lua::ScriptFilePath("Marrowby.VoiceMessageManager:PlayAudio", path,
                                                            engine::lua::FileAccess::Read));
                })
        .Doc("Plays a voice file.", {"path"})
        // The copy reads the install folder and writes the application data folder: both ends
        // pass the scripts' file rule (the deployment settings are never copied out).
        .Method("CopyFileFromAssetsToPersistent", [](VoiceMessageManager& m, const std::string& fileName) {
            constexpr const char* op = "Marrowby.VoiceMessageManager:CopyFileFromAssetsToPersistent";
            // One relative name stands for both ends: "a/b.wav" is checked as "<install>/a/b.wav"
            // for reading and as "<application data>/a/b.wav" for writing. The returned paths are
            // dropped because the manager takes the bare name, so these joins have to match the
            // folders it copies between.
            engine::lua::ScriptFilePath(op, engine::Folders::Install() + "/" + fileName, engine::lua::FileAccess::Read);
            engine::lua::ScriptFilePath(op, engine::Folders::ApplicationData() + "/" + fileName,
                                        engine::lua::FileAccess::Write);
            // Comes after both checks, so that nothing is copied before source and target have
            // each been looked at.
            m.CopyFileFromAssetsToPersistent(fileName);
        })
        .Doc("Copies a file of the install folder to the persistent folder.", {"fileName"});

    // The authentication key and buffer stay on the host side: scripts may set a key but not
    // read one back.
    Namespace(lua, "Marrowby.UserConfig")
        .Function("GetTestEnv", &UserConfig::GetTestEnv)
        .Doc("True in the test environment.")
        .Function("SetTestEnv", &UserConfig::SetTestEnv)
        .Doc("Chooses the test environment.", {"test"})
        .Function("GetAppID", &UserConfig::GetAppID)
        .Doc("The app id of the settings.")
        .Function("SetAppID", &UserConfig::SetAppID)
        .Doc("Sets the app id.", {"appID"})
        .Function("GetUserID", &UserConfig::GetUserID)
        .Doc("The stored user id, or a new one (18 decimal digits) drawn and stored now.")
        .Function("SetUserID", &UserConfig::SetUserID)
        .Doc("Sets the user id.", {"userID"})
        .Function("SetAuthKey", &UserConfig::SetAuthKey)
        .Doc("Sets the authorisation key.", {"authKey"})
        .Function("GetRoomID", &UserConfig::GetRoomID)
        .Doc("The room id.")
        .Function("SetRoomID", &UserConfig::SetRoomID)
        .Doc("Sets the room id.", {"roomID"})
        .Function("GetRoomType", &UserConfig::GetRoomType)
        .Doc("The room type.")
        .Function("SetRoomType", &UserConfig::SetRoomType)
        .Doc("Sets the room type.", {"roomType"});

    // The script keeps the helper that CreateEnginePollHelper returns and hands it back to
    // DestroyEnginePollHelper. The polling itself is not bound, since the engine calls Update and
    // OnApplicationFocus.
    Class<EnginePollHelper, engine::Component>(lua, EnginePollHelper::kTypeName)
        .Function("CreateEnginePollHelper", &EnginePollHelper::CreateEnginePollHelper)
        .Doc("Makes the helper that polls the voice service each frame.")
        .Function("DestroyEnginePollHelper", &EnginePollHelper::DestroyEnginePollHelper)
        .Doc("Destroys the helper's object (nothing when there is none).", {"helper"});

    // StartTimer is registered twice under one name, and the leading id tells the forms apart:
    // StartTimer(2, f) waits 2 seconds, while StartTimer(7, 2, f) waits 2 seconds under the id 7.
    Class<VoiceTimer, engine::Component>(lua, VoiceTimer::kTypeName)
        .Function("GetInstance", &VoiceTimer::GetInstance)
        .Doc("The voice timer, made on first use.")
        .Method("StartTimer",
                [](VoiceTimer& t, double time, std::function<void()> endFunction) {
                    // This form returns nothing to the script, so a timer that may have to be
                    // stopped is better started with the form below, where the caller picks the
                    // id.
                    t.StartTimer(time, std::move(endFunction));
                })
        .Doc("Calls `endFunction` once after `time` seconds of game time (under an id to stop it by).", {"time", "endFunction"})
        .Method("StartTimer",
                [](VoiceTimer& t, int timerid, double time, std::function<void()> endFunction) {
                    // The id given here is the one StopTimer takes. Scripts share a single timer
                    // object through GetInstance, so ids should not be picked carelessly.
                    t.StartTimer(timerid, time, std::move(endFunction));
                })
        .Doc("Calls `endFunction` once after `time` seconds of game time (a negative or NaN time counts as 0.", {"timerId", "time", "endFunction"})
        .Method("StopTimer", &VoiceTimer::StopTimer)
        .Doc("Stops the timer kept under `timerId` (nothing when none is).", {"timerId"});
}

}  // namespace Marrowby
