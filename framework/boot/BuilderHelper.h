#pragma once
// The boot configuration object: per-build flags and texts, placed in the start-up scene and kept
// for the whole run (it moves its object to the survivor scene when it registers).
//
// The build's values come from the install folder's "builder.json": a JSON object whose members
// are the field names below ("appID", "openDebug", "ABHeadInfo", ...). Members that are missing
// keep the defaults. Further members are deployment settings (keys, limits) that other
// subsystems read through Setting(); they are never logged.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Texture.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class BuilderHelper : public ExistedSceneSinglton<BuilderHelper> {
public:
    static constexpr const char* FullTypeName = "Marrowby.BuilderHelper";
    // Name of the values file in the install folder.
    static constexpr const char* VALUES_FILE = "builder.json";

    engine::Handle<engine::Sprite> logoSprite;
    bool supportLoginBGSprite = true;
    engine::Handle<engine::Sprite> loginBGSprite;
    int32_t Index = 0;
    int32_t appID = 1;
    bool openDebug = false;
    bool openLog = false;
    bool SkipBattle = false;
    bool skipPrelude = false;
    bool skipGuider = false;
    bool InvalidSDK = false;
    std::string version = "1.0.0.1";
    bool isLoginSDKShare = false;
    std::string sharePlatforms;
    bool EditorLoadBundle = false;
    std::string ABHeadInfo;
    // A release build: development features (the player's --live) are refused.
    bool release = false;
    std::function<void()> OnInited;

    // Registration: moves its object to the survivor scene (the configuration lives for the
    // whole run), records the header info in force, then reads "appID.txt" of the install folder.
    void Initialize() override;
    void GetLogo(std::function<void()> callback);
    void GetLoginBG(std::function<void()> callback);

    // Applies the members of a values object; a member of the wrong type is logged and skipped.
    void ApplyValues(const nlohmann::json& values);
    // Reads a values file; a missing file changes nothing, a malformed one is logged.
    void LoadValuesFile(const std::string& path);
    // The values object of a file; none when it is missing or malformed (logged).
    static std::optional<nlohmann::json> ReadValuesFile(const std::string& path);
    // A deployment setting from the values file, or none.
    std::optional<nlohmann::json> Setting(const std::string& name) const;
    // A number setting that must be positive, finite and at most `max`: true with `out` set when
    // present and valid; when present and not valid, a warning names it (never its value).
    bool PositiveSetting(const std::string& name, double max, double& out) const;

    // Handles the bytes of "appID.txt" (public so the rule can be checked on its own).
    void ApplyAppIdText(const std::vector<uint8_t>& bytes);

private:
    nlohmann::json settings_ = nlohmann::json::object();
};

// The image rule of the boot images: a texture of the given initial size takes the decoded
// PNG's size, and a sprite covers all of it with its pivot at (0, 0). None when the data are
// empty or not a PNG.
engine::Sprite* SpriteFromPng(const std::vector<uint8_t>& png, int initialWidth, int initialHeight);

}  // namespace Marrowby
