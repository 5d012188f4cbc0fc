// Script bindings of voice recording and the speech service clients.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/audio/Asr.h"
#include "framework/audio/AudioClipSaver.h"
#include "framework/audio/BindAudio.h"
#include "framework/audio/LocalAudioSaver.h"
#include "framework/audio/MicrophoneManager.h"
#include "framework/audio/Tts.h"
#include "framework/audio/VoiceTextSaver.h"

namespace Marrowby {

namespace {
using Bytes = std::vector<uint8_t>;
// Turns a callback the script left out into an empty std::function: value_or(nullptr) gives the
// held function, or one built from nullptr that tests false. The MicrophoneManager methods test a
// callback before calling it, so an empty one is simply skipped.
template <class Opt>
auto OrNone(Opt&& callback) {
    // Forwarding keeps the argument an rvalue, so the function is moved out of the optional
    // instead of copied.
    return std::forward<Opt>(callback).value_or(nullptr);
}
}  // namespace

// Member pointers are bound directly where the C++ signature suits a script. The lambdas stand in
// where it does not: optional arguments, an out parameter, handles to resolve, paths to check
// first, and coroutines that must be started as tasks.
void BindRecording(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // The constructor makes the store with make_shared, as MicrophoneManager does for its own, but
    // a store made by a script is separate from the manager's and sees none of its recordings.
    Class<AudioClipSaver>(lua, "Marrowby.AudioClipSaver")
        .Constructor([](std::optional<int32_t> max) {
            // An omitted maximum falls back to the class's own default, so scripts need no copy of
            // that number.
            return std::make_shared<AudioClipSaver>(max.value_or(AudioClipSaver::DEFAULT_MAX_NUMBER));
        })
        .Doc("A store of up to `max` recorded clips by name.", {"max"})
        .ReadOnlyField("saver_max_number", &AudioClipSaver::saver_max_number)
        .Property("listAudioNames", [](const AudioClipSaver& s) {
            // Copies the names into a new vector, so the script gets a snapshot: clips added later
            // do not show up in a list it already holds.
            return std::vector<std::string>(s.listAudioNames.begin(), s.listAudioNames.end());
        })
        .Method("AddAudioClip", &AudioClipSaver::AddAudioClip)
        .Doc("Keeps a clip under a name (nothing when disposed, for no clip, or for a name held already).", {"clipName", "clip"})
        .Method("GetAudioClip", &AudioClipSaver::GetAudioClip)
        .Doc("The clip kept under a name, or none.", {"clipName"})
        .Method("Disposed", &AudioClipSaver::Disposed)
        .Doc("Empties the store for good.");

    // No constructor is registered here. Scripts reach a saver through the localAudioSaver
    // property of MicrophoneManager, which holds none until InitMicrophone has run and again after
    // the manager is destroyed.
    Class<LocalAudioSaver>(lua, "Marrowby.LocalAudioSaver")
        .ReadOnlyField("_savePath", &LocalAudioSaver::_savePath)
        // The saver keeps names inside its folder; the scripts' file rule also keeps links in it
        // from leading to what scripts may not read.
        .Method("IsExsitAudioFile", [](const LocalAudioSaver& s, const std::string& name) {
            // The access rule comes first and cuts the test short, so the disk is not asked about
            // a path scripts may not read. A refused path answers false, just like a missing file.
            // _savePath ends in "/audio/", so the name is appended without a separator.
            return engine::lua::ScriptMayUseFile(s._savePath + name, engine::lua::FileAccess::Read) &&
                   s.IsExsitAudioFile(name);
        })
        .Doc("True when a saved audio file of that name exists.", {"name"})
        .Method("FileToBytes", [](const LocalAudioSaver& s, const std::string& name) {
            // Called for its check alone: the returned path is dropped, because FileToBytes joins
            // _savePath and the name itself. Both must build the same path, or the check would
            // cover a different file from the one read.
            engine::lua::ScriptFilePath("Marrowby.LocalAudioSaver:FileToBytes", s._savePath + name,
                                        engine::lua::FileAccess::Read);
            return s.FileToBytes(name);
        })
        .Doc("The bytes of a saved audio file, or nil.", {"name"})
        .Method("ByteToFile", [](const LocalAudioSaver& s, const std::string& name, const std::vector<uint8_t>& bytes) {
            // Asks for Write access, since an existing file is replaced, and must stay ahead of
            // ByteToFile, which writes at once.
            engine::lua::ScriptFilePath("Marrowby.LocalAudioSaver:ByteToFile", s._savePath + name,
                                        engine::lua::FileAccess::Write);
            // The script gets the saver's own result: false for a refused name or a failed write,
            // with the reason in the info log.
            return s.ByteToFile(name, bytes);
        })
        .Doc("Writes (replaces) a saved audio file.", {"name", "bytes"})
        .Method("DeleteOutOdData", &LocalAudioSaver::DeleteOutOdData)
        .Doc("Removes saved audio files past their age.");

    // Unlike the clip store, this one has no default size: the maximum is a required argument.
    Class<VoiceTextSaver>(lua, "Marrowby.VoiceTextSaver")
        .Constructor([](int32_t max) { return std::make_shared<VoiceTextSaver>(max); })
        .Doc("A store of up to `max` voice texts by clip name.", {"max"})
        .ReadOnlyField("maxSaveCount", &VoiceTextSaver::maxSaveCount)
        .Method("Save", &VoiceTextSaver::Save)
        .Doc("Keeps the recognised text of a clip.", {"clipName", "voiceText"})
        // TryGet(name) -> found, text (the out parameter as a second result)
        .Method("TryGet", [](const VoiceTextSaver& s, const std::string& name) {
            // The text is returned whether or not the name was found, so a script has to look at
            // the first result to tell a miss from a clip whose recognised text is empty.
            std::string text;
            bool found = s.TryGet(name, text);
            return std::make_tuple(found, text);
        })
        .Doc("True with the text for a held name.", {"name"})
        .Method("Disposed", &VoiceTextSaver::Disposed)
        .Doc("Empties the store for good.");

    // The writable fields take effect at different moments: record_time and record_rate at the
    // next StartRecord, audiClip_min_times at the next StopRecord, and audioClip_max_count only
    // when InitMicrophone makes a store that does not exist yet.
    engine::lua::ComponentClass<MicrophoneManager>(lua)
        .StaticProperty("Ins", [] { return MicrophoneManager::Ins(); })
        .Field("audioSource", &MicrophoneManager::audioSource)
        .Field("record_time", &MicrophoneManager::record_time)
        .Field("record_rate", &MicrophoneManager::record_rate)
        .Field("audiClip_min_times", &MicrophoneManager::audiClip_min_times)
        .Field("audioClip_max_count", &MicrophoneManager::audioClip_max_count)
        .ReadOnlyField("list_devicesName", &MicrophoneManager::list_devicesName)
        .ReadOnlyField("isUpLoading", &MicrophoneManager::isUpLoading)
        .ReadOnlyField("localPath", &MicrophoneManager::localPath)
        .Property("currentAudioClip", [](const MicrophoneManager& m) { return m.currentAudioClip.Get(); })
        .Property("Saver", [](const MicrophoneManager& m) { return m.Saver(); })
        .Property("localAudioSaver", [](const MicrophoneManager& m) { return m.localAudioSaver; })
        .Property("voiceTextSaver", [](const MicrophoneManager& m) { return m.voiceTextSaver; })
        .Method("InitDataFromLua", &MicrophoneManager::InitDataFromLua)
        .Doc("Sets the recording limits: shortest time and most clips kept.", {"minTimes", "maxCount"})
        .Method("InitMicrophone", &MicrophoneManager::InitMicrophone)
        .Doc("Opens the microphone.")
        .Method("InitBaiduAip", &MicrophoneManager::InitBaiduAip)
        .Doc("Sets the speech service's keys.", {"apiKey", "secretKey"})
        .Method("GetDevices", &MicrophoneManager::GetDevices)
        .Doc("Lists the recording devices (logged).")
        .Method("StartRecord", [](MicrophoneManager& m, std::optional<std::function<void()>> callBackAction) {
            // The callback runs inside this call, right after the microphone was started and
            // before the first sample has been seen. Without a recording device the method returns
            // early and the callback does not run.
            m.StartRecord(OrNone(std::move(callBackAction)));
        })
        .Doc("Starts recording; calls the function when it starts.", {"callBackAction"})
        .Method("IsRecorded", &MicrophoneManager::IsRecorded)
        .Doc("True when a recording is held.")
        .Method("CancelRecord", &MicrophoneManager::CancelRecord)
        .Doc("Cancels the recording.")
        .Method("StopRecord",
                [](MicrophoneManager& m, const std::string& clipName, int32_t time, const std::string& token,
                   std::optional<std::function<void(std::optional<std::string>)>> isAllowUpload) {
                    // The callback gets the clip's final name once the upload has succeeded, or
                    // nil when the clip was refused or the upload failed. It is not called when
                    // there was no recording to stop.
                    m.StopRecord(clipName, time, token, OrNone(std::move(isAllowUpload)));
                })
        .Doc("Stops recording and keeps the clip under a name; asks `isAllowUpload` before uploading.", {"clipName", "time", "token", "isAllowUpload"})
        .Method("GetAudioClipLength", &MicrophoneManager::GetAudioClipLength)
        .Doc("The length in seconds of a kept clip.", {"clipName"})
        .Method("GetRecord",
                [](MicrophoneManager& m, const std::string& clipName,
                   std::optional<std::function<void(engine::AudioClip*)>> callBackAction) {
                    // For a clip in memory or on disk the callback runs before this call returns;
                    // a clip that has to be downloaded arrives some frames later, so scripts must
                    // not count on either order.
                    m.GetRecord(clipName, OrNone(std::move(callBackAction)));
                })
        .Doc("Gives a kept clip (or nil) to the callback.", {"clipName", "callBackAction"})
        .Method("PlayRecord", &MicrophoneManager::PlayRecord)
        .Doc("Plays a kept clip.", {"clipName"})
        .Method("PlayRecordWithClip", &MicrophoneManager::PlayRecordWithClip)
        .Doc("Plays a clip.", {"clip"})
        .Method("VoiceToText",
                [](MicrophoneManager& m, const std::string& clipName,
                   std::optional<std::function<void(std::optional<std::string>)>> callBackAction) {
                    // Nil and an empty string mean different things here: nil when the clip could
                    // not be had or the service could not be asked, an empty string when the
                    // service answered without any result.
                    m.VoiceToText(clipName, OrNone(std::move(callBackAction)));
                })
        .Doc("Recognises a kept clip's speech; the callback gets the text or nil.", {"clipName", "callBackAction"});

    // The enum values go over as int64_t numbers. Base converts tokenFetchStatus the same way, so
    // a script can compare that property with these constants.
    Namespace(lua, "Marrowby.TokenFetchStatus")
        .Constant("NotFetched", int64_t(TokenFetchStatus::NotFetched))
        .Constant("Fetching", int64_t(TokenFetchStatus::Fetching))
        .Constant("Success", int64_t(TokenFetchStatus::Success))
        .Constant("Failed", int64_t(TokenFetchStatus::Failed));
    // Listed by hand from the C++ enum: a voice added there has no name in scripts until it gets a
    // line here.
    Namespace(lua, "Marrowby.Pronouncer")
        .Constant("Female", int64_t(Pronouncer::Female))
        .Constant("Male", int64_t(Pronouncer::Male))
        .Constant("Duxiaoyao", int64_t(Pronouncer::Duxiaoyao))
        .Constant("Duyaya", int64_t(Pronouncer::Duyaya));

    Class<TokenResponse>(lua, "Marrowby.TokenResponse").ByValue().Field("access_token", &TokenResponse::access_token);
    // What the callback of Asr's Recognize receives. `result` is a list, of which
    // MicrophoneManager uses the first entry; it can be empty, so scripts should check before
    // indexing it.
    Class<AsrResponse>(lua, "Marrowby.AsrResponse")
        .ByValue()
        .Field("err_no", &AsrResponse::err_no)
        .Field("err_msg", &AsrResponse::err_msg)
        .Field("sn", &AsrResponse::sn)
        .Field("result", &AsrResponse::result);
    // What the callback of Tts's Synthesis receives. The clip is held through a handle that is
    // resolved at each read, so the property gives none once the clip has been destroyed.
    Class<TtsResponse>(lua, "Marrowby.TtsResponse")
        .ByValue()
        .Field("err_no", &TtsResponse::err_no)
        .Field("err_msg", &TtsResponse::err_msg)
        .Field("sn", &TtsResponse::sn)
        .Field("idx", &TtsResponse::idx)
        .Property("clip", [](const TtsResponse& r) { return r.clip.Get(); })
        .Property("Success", &TtsResponse::Success);

    // The token is the client's own: scripts see its state, never its value.
    Class<Base>(lua, "Marrowby.Base")
        .Property("APIKey", [](const Base& b) { return b.APIKey(); })
        .Property("tokenFetchStatus", [](const Base& b) { return int64_t(b.tokenFetchStatus()); })
        .Method("GetAccessToken", [](Base& b) { engine::StartTask(b.GetAccessToken()); })
        .Doc("Fetches the token (one GET of the token endpoint) and sets the state.");
    // Requests start at once as per-frame tasks; their callbacks run on later frames.
    Class<Asr, Base>(lua, "Marrowby.Asr")
        .Constructor([](const std::string& apiKey, const std::string& secretKey) {
            // A recogniser made here is separate from the one MicrophoneManager makes in
            // InitBaiduAip, so its token state is its own too.
            return std::make_shared<Asr>(apiKey, secretKey);
        })
        .Doc("A speech recogniser with the service's keys.", {"apiKey", "secretKey"})
        .StaticProperty("UrlAsr", [] { return Asr::UrlAsr(); })
        .Function("ConvertAudioClipToPCM16", &Asr::ConvertAudioClipToPCM16)
        .Doc("The clip as 16-bit little-endian PCM.", {"clip"})
        .Method("Recognize", [](Asr& a, Bytes data, std::function<void(const AsrResponse&)> callback,
                                std::optional<int> rate) {
            // The speech data and the callback are moved into the coroutine, because the request
            // goes on after this call has returned. A script should pass the real rate of its PCM
            // data when it differs from DEFAULT_RATE, as raw PCM does not carry one;
            // MicrophoneManager passes the clip's frequency.
            engine::StartTask(a.Recognize(std::move(data), std::move(callback), rate.value_or(Asr::DEFAULT_RATE)));
        })
        .Doc("Sends PCM speech for recognition; the callback gets the response.", {"data", "callback", "rate"});
    Class<Tts, Base>(lua, "Marrowby.Tts")
        .Constructor([](const std::string& apiKey, const std::string& secretKey) {
            return std::make_shared<Tts>(apiKey, secretKey);
        })
        .Doc("A speech synthesiser with the service's keys.", {"apiKey", "secretKey"})
        .StaticProperty("UrlTts", [] { return Tts::UrlTts(); })
        .Method("Synthesis", [](Tts& t, const std::string& text, std::function<void(const TtsResponse&)> callback,
                                std::optional<int32_t> speed, std::optional<int32_t> pit, std::optional<int32_t> vol,
                                std::optional<int32_t> per) {
            // Synthesis(text, callback) alone runs with 5, 5, 5 and 0 for speed, pitch, volume and
            // person. The arguments are positional, so a script that wants only another volume
            // passes nil for speed and pitch.
            engine::StartTask(t.Synthesis(text, std::move(callback), speed.value_or(5), pit.value_or(5), vol.value_or(5),
                                          per.value_or(0)));
        })
        .Doc("Synthesises text to speech; the callback gets the response.", {"text", "callback", "speed", "pitch", "volume", "person"});
}

}  // namespace Marrowby
