/*
 * Resolves each voice setting in layers. A value of the expected type in engine::Settings wins;
 * otherwise the application id and room id come from the deployment held in one process-wide
 * Store, which ApplyDeploymentSettings fills from the builder values. The authentication key takes
 * its own path: it lives in the Store alone and never passes through engine::Settings. Until a
 * deployment is applied those fallbacks are empty strings, so apply it before the getters are
 * relied on.
 */
#include "framework/audio/UserConfig.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>

#include "engine/audio/VoiceSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/boot/BuilderHelper.h"

namespace Marrowby {

namespace {
struct Store {
    UserConfig::Deployment deployment;
    // The credential store: the key set at run time, kept for the process only.
    std::string authKey;
    // A separate flag rather than a test for an empty key, so that an empty key set at run time
    // still overrides the deployment's one.
    bool authKeySet = false;
};

// Built on first use, which also registers the reset hook exactly once. The Store is never
// deleted, so it stays usable during shutdown, whatever the order in which other statics are
// destroyed.
Store& St() {
    static Store* store = [] {
        auto* s = new Store();
        // The key set by scripts belongs to one run of the engine; the deployment stays.
        engine::Engine::AddResetHook([] {
            St().authKey.clear();
            St().authKeySet = false;
        });
        return s;
    }();
    return *store;
}

// A missing key and a value of another type both give the fallback. A stored empty string is a
// value of the right type and is returned as it is.
std::string Text(const char* key, const std::string& fallback) {
    auto v = engine::Settings::Get(key);
    if (const auto* s = v ? std::get_if<std::string>(&*v) : nullptr) return *s;
    return fallback;
}

int64_t Integer(const char* key, int64_t fallback) {
    auto v = engine::Settings::Get(key);
    if (const auto* i = v ? std::get_if<int64_t>(&*v) : nullptr) return *i;
    return fallback;
}
}  // namespace

void UserConfig::ApplyDeploymentSettings(const BuilderHelper& helper) {
    // Starts from a blank Deployment, so a setting absent from the builder values ends up empty or
    // false instead of keeping what an earlier deployment held.
    Deployment d;
    // A text setting; `form` checks its shape (a warning when it does not hold).
    auto text = [&](const char* name, std::string& out, size_t length, auto form, const char* what) {
        auto value = helper.Setting(name);
        if (!value) return false;
        if (!value->is_string()) {
            engine::Log::Warning(std::string("builder values: ") + name + " is not a text");
            return false;
        }
        out = value->get<std::string>();
        // A length of 0 turns the check off, as for the URLs. A 9-digit voiceAppId fails the size
        // test, is warned about and stays in d.appId.
        if (length && (out.size() != length || !std::all_of(out.begin(), out.end(), form)))
            engine::Log::Warning(std::string("builder values: ") + name + " must be " + what);
        return true;
    };
    auto none = [](char) { return true; };
    text("voiceAppId", d.appId, 10, [](char c) { return c >= '0' && c <= '9'; }, "10 decimal digits");
    text("voiceAuthKey", d.authKey, 16, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); },
         "16 lowercase hexadecimal digits");
    text("voiceRoomId", d.roomId, 6, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); },
         "6 letters");
    if (auto test = helper.Setting("voiceTestEnv")) {
        if (test->is_boolean()) d.testEnv = test->get<bool>();
        else engine::Log::Warning("builder values: voiceTestEnv is not true or false");
    }
    // The defaults go in first because `text` leaves its output untouched when the setting is
    // absent or not a string.
    std::string production = DEFAULT_SERVICE_URL, testUrl = DEFAULT_SERVICE_URL;
    text("voiceServiceUrl", production, 0, none, "");
    text("voiceTestServiceUrl", testUrl, 0, none, "");
    engine::voice::Context::SetServiceUrls(production, testUrl);
    SetDeployment(std::move(d));
}

void UserConfig::SetDeployment(Deployment deployment) { St().deployment = std::move(deployment); }
const UserConfig::Deployment& UserConfig::GetDeployment() { return St().deployment; }

bool UserConfig::GetTestEnv() { return Integer("TestEnv", 0) != 0; }
void UserConfig::SetTestEnv(bool test) { engine::Settings::Set("TestEnv", int64_t(test ? 1 : 0)); }

std::string UserConfig::GetAppID() { return Text("AppID", St().deployment.appId); }
void UserConfig::SetAppID(const std::string& appID) { engine::Settings::Set("AppID", appID); }

std::string UserConfig::GetUserID() {
    if (auto v = engine::Settings::Get("UserID"); v && std::holds_alternative<std::string>(*v))
        return std::get<std::string>(*v);
    uint64_t r = 0;
    // RAND_bytes reports success as 1. On failure nothing is stored, so the caller gets an empty
    // id and the next call draws again.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return {};
    // 10^17 .. 10^18 - 1: always 18 digits.
    std::string id = std::to_string(100000000000000000ull + r % 900000000000000000ull);
    engine::Settings::Set("UserID", id);
    return id;
}
void UserConfig::SetUserID(const std::string& userID) { engine::Settings::Set("UserID", userID); }

std::string UserConfig::GetAuthKey() { return St().authKeySet ? St().authKey : St().deployment.authKey; }
void UserConfig::SetAuthKey(const std::string& authKey) {
    St().authKey = authKey;
    St().authKeySet = true;
}

std::string UserConfig::GetRoomID() { return Text("strRoomID", St().deployment.roomId); }
void UserConfig::SetRoomID(const std::string& roomID) { engine::Settings::Set("strRoomID", roomID); }

int UserConfig::GetRoomType() {
    int64_t v = Integer("RoomType", 1);
    // Settings hold 64 bits. A value outside the int range becomes the default 1, since a plain
    // cast would turn 4294967298 into 2.
    return v < INT32_MIN || v > INT32_MAX ? 1 : static_cast<int>(v);
}
void UserConfig::SetRoomType(int roomType) { engine::Settings::Set("RoomType", int64_t(roomType)); }

std::vector<uint8_t> UserConfig::GetAuthBuffer(const std::string& sdkAppID, const std::string& userID,
                                               const std::string& roomID, const std::string& authKey) {
    uint64_t app = 0;
    auto [end, ec] = std::from_chars(sdkAppID.data(), sdkAppID.data() + sdkAppID.size(), app);
    // from_chars stops at the first non-digit and still reports success, so "12a" would pass as 12
    // without the test that the whole text was consumed.
    if (ec != std::errc() || end != sdkAppID.data() + sdkAppID.size()) app = 0;
    return engine::voice::GenAuthBuffer(app, roomID, userID, authKey);
}

}  // namespace Marrowby
