#pragma once
// The voice-messaging SDK's settings, kept in the persistent key-value settings ("TestEnv",
// "AppID", "UserID", "strRoomID", "RoomType"), with the deployment's values (builder.json) as
// the defaults of the application id, the room id and the test-environment switch.
//
// The authentication key is a secret of the deployment: it is held in the process (the
// stand-in of the platform's protected credential storage), never written to the plain settings
// and never logged. The user id, when none is stored, is drawn once from the system's secure
// random source and stored, so a player keeps one id and two players do not share one by chance.
#include <cstdint>
#include <string>
#include <vector>

namespace Marrowby {

class BuilderHelper;

class UserConfig {
public:
    // What builder.json says ("voiceAppId", "voiceAuthKey", "voiceRoomId", "voiceTestEnv").
    static constexpr const char* DEFAULT_SERVICE_URL = "http://127.0.0.1:8090";
    struct Deployment {
        std::string appId;
        std::string authKey;
        std::string roomId;
        bool testEnv = false;
    };
    static void SetDeployment(Deployment deployment);
    // Reads the voice settings of builder.json: "voiceAppId" (10 decimal digits), "voiceAuthKey"
    // (16 lowercase hexadecimal digits), "voiceRoomId" (6 letters), "voiceTestEnv" (true/false,
    // default false), "voiceServiceUrl" and "voiceTestServiceUrl" (the cloud's base URLs, default
    // "http://127.0.0.1:8090"). A value of another form is still used, with a warning that names
    // the setting and never shows its value.
    static void ApplyDeploymentSettings(const BuilderHelper& helper);
    static const Deployment& GetDeployment();

    static bool GetTestEnv();
    static void SetTestEnv(bool test);
    static std::string GetAppID();
    static void SetAppID(const std::string& appID);
    // The stored id, or a new one (18 decimal digits) drawn and stored now.
    static std::string GetUserID();
    static void SetUserID(const std::string& userID);
    static std::string GetAuthKey();
    static void SetAuthKey(const std::string& authKey);
    static std::string GetRoomID();
    static void SetRoomID(const std::string& roomID);
    static int GetRoomType();
    static void SetRoomType(int roomType);
    // The SDK's authentication buffer; an application id that is not a decimal number below 2^64 counts as 0.
    static std::vector<uint8_t> GetAuthBuffer(const std::string& sdkAppID, const std::string& userID,
                                              const std::string& roomID, const std::string& authKey);
};

}  // namespace Marrowby
