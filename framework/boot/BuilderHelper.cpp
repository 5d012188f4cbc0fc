/*
 * Holds the build's configuration and fills it from two places: a JSON values file and the text
 * file appID.txt. ApplyValues sorts the JSON members into typed fields and a settings object,
 * which Setting and PositiveSetting read later. Initialize keeps the object alive across scenes,
 * records the header info and starts the read of appID.txt. Reads from the install folder end in
 * callbacks that hold a handle to the helper, so they do nothing once it is gone.
 */
#include "framework/boot/BuilderHelper.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "framework/boot/HeaderInfo.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/STREAMINGASSETS.h"
#include "framework/boot/Version.h"

namespace Marrowby {

namespace {
// A missing member leaves the field as it is, so defaults and earlier values survive.
template <class T>
void Take(const nlohmann::json& values, const char* name, T& field) {
    auto it = values.find(name);
    if (it == values.end()) return;
    try {
        // The conversion throws before the assignment, so the field keeps its value: "appID": "7"
        // is text, not a number, and appID stays 1.
        field = it->get<T>();
    } catch (const std::exception&) {
        engine::Log::Warning(std::string("builder values: member ") + name + " has the wrong type");
    }
}
}  // namespace

engine::Sprite* SpriteFromPng(const std::vector<uint8_t>& png, int initialWidth, int initialHeight) {
    if (png.empty()) return nullptr;
    auto* texture = engine::Texture2D::Create(initialWidth, initialHeight);
    std::string error;
    if (!texture->LoadImage(png, &error)) {
        engine::Log::Warning("boot image is not a valid PNG: " + error);
        // No sprite has taken the texture yet, so it must be destroyed here or it would stay
        // behind.
        engine::DestroyImmediate(texture);
        return nullptr;
    }
    // Measured after loading, because the decoded PNG sets the size: an 800 x 400 image in a 1024
    // x 512 texture gives a rectangle of 800 x 400.
    engine::Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return engine::Sprite::Create(texture, rect, {0, 0});
}

void BuilderHelper::Initialize() {
    // The configuration serves the whole run: scripts switch scenes right after the boot, and
    // install reads, signature checks and the debug log still need it then.
    engine::Scenes().DontDestroyOnLoad(GetSceneObject());
    // Uses ABHeadInfo as it stands now, so the builder values have to be applied before
    // registration to count here.
    RecordHeaderInfo(ABHeadInfo);
    engine::Handle<BuilderHelper> self(this);
    STREAMINGASSETS::Get(QENPath::Streaming() + "/appID.txt", [self](const std::vector<uint8_t>& bytes) {
        if (BuilderHelper* helper = self.Get()) helper->ApplyAppIdText(bytes);
    });
}

void BuilderHelper::ApplyAppIdText(const std::vector<uint8_t>& bytes) {
    if (!engine::Text::IsValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        engine::Log::Error("Get AppID Error");
        return;
    }
    // A UTF-8 byte order mark passes the check above but would stand in front of the digits, so it
    // is cut: EF BB BF 31 32 becomes "12".
    std::string text(bytes.begin(), bytes.end());
    if (text.size() >= 3 && static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
        static_cast<uint8_t>(text[2]) == 0xBF)
        text.erase(0, 3);
    // Zero stands for both unreadable text and a written 0; either way appID keeps the value it
    // had.
    int32_t value = ParseInt32(text).value_or(0);
    if (value != 0) appID = value;
    engine::Log::Info("appID: " + std::to_string(appID));
}

void BuilderHelper::GetLogo(std::function<void()> callback) {
    engine::Handle<BuilderHelper> self(this);
    STREAMINGASSETS::Get(QENPath::Streaming() + "/logo.png", [self, callback](const std::vector<uint8_t>& bytes) {
        BuilderHelper* helper = self.Get();
        if (!helper) return;
        // Set before the callback runs, so the callback can read it. Empty or undecodable data
        // make it null, and the callback still runs.
        helper->logoSprite = SpriteFromPng(bytes, 1024, 512);
        if (callback) callback();
    });
}

void BuilderHelper::GetLoginBG(std::function<void()> callback) {
    engine::Handle<BuilderHelper> self(this);
    STREAMINGASSETS::Get(QENPath::Streaming() + "/loginbg.png", [self, callback](const std::vector<uint8_t>& bytes) {
        BuilderHelper* helper = self.Get();
        if (!helper) return;
        // Same course as GetLogo, with another file, field and initial size.
        helper->loginBGSprite = SpriteFromPng(bytes, 1024, 576);
        if (callback) callback();
    });
}

void BuilderHelper::ApplyValues(const nlohmann::json& values) {
    if (!values.is_object()) {
        engine::Log::Warning("builder values: not a JSON object");
        return;
    }
    Take(values, "supportLoginBGSprite", supportLoginBGSprite);
    Take(values, "Index", Index);
    Take(values, "appID", appID);
    Take(values, "openDebug", openDebug);
    Take(values, "openLog", openLog);
    Take(values, "SkipBattle", SkipBattle);
    Take(values, "skipPrelude", skipPrelude);
    Take(values, "skipGuider", skipGuider);
    Take(values, "InvalidSDK", InvalidSDK);
    Take(values, "version", version);
    Take(values, "isLoginSDKShare", isLoginSDKShare);
    Take(values, "sharePlatforms", sharePlatforms);
    Take(values, "EditorLoadBundle", EditorLoadBundle);
    Take(values, "ABHeadInfo", ABHeadInfo);
    Take(values, "release", release);
    // Must name the same members as the Take calls above. A field left out here would also land in
    // the settings and become readable through Setting().
    static const char* fields[] = {"supportLoginBGSprite", "Index", "appID", "openDebug", "openLog",
                                   "SkipBattle", "skipPrelude", "skipGuider", "InvalidSDK", "version",
                                   "isLoginSDKShare", "sharePlatforms", "EditorLoadBundle", "ABHeadInfo",
                                   "release"};
    for (auto it = values.begin(); it != values.end(); ++it) {
        bool isField = false;
        for (const char* f : fields) isField = isField || it.key() == f;
        // A later values object replaces settings of the same name and leaves the others. A field
        // of the wrong type is not stored here either.
        if (!isField) settings_[it.key()] = it.value();
    }
}

std::optional<nlohmann::json> BuilderHelper::ReadValuesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json values = engine::ParseBoundedJson(text.str());
    // A parse failure arrives as a discarded value, not as an exception. Valid JSON that is no
    // object, such as [1], is returned and refused later by ApplyValues.
    if (values.is_discarded()) {
        engine::Log::Error("builder values: " + path + " is not valid JSON");
        return std::nullopt;
    }
    return values;
}

void BuilderHelper::LoadValuesFile(const std::string& path) {
    if (auto values = ReadValuesFile(path)) ApplyValues(*values);
}

// Leaves `out` untouched when it returns false, so a caller can put its default there first.
bool BuilderHelper::PositiveSetting(const std::string& name, double max, double& out) const {
    auto value = Setting(name);
    if (!value) return false;
    // The type test comes first because get<double> throws on text. With max 60, the number 60
    // passes, while 0, 61 and "60" are refused.
    if (value->is_number() && std::isfinite(value->get<double>()) && value->get<double>() > 0 &&
        value->get<double>() <= max) {
        out = value->get<double>();
        return true;
    }
    engine::Log::Warning("builder values: " + name + " must be a positive number");
    return false;
}

std::optional<nlohmann::json> BuilderHelper::Setting(const std::string& name) const {
    auto it = settings_.find(name);
    if (it == settings_.end()) return std::nullopt;
    // Returns a copy, so changing it does not alter the stored setting. Names of fields, such as
    // "appID", are not found here.
    return *it;
}

}  // namespace Marrowby
