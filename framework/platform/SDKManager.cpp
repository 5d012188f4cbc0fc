#include "framework/platform/SDKManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/NativeBridge.h"
#include "framework/platform/SDKPlatform_Windows.h"

namespace Marrowby {

namespace {
using Json = nlohmann::ordered_json;

// Member names whose values are credentials the native side hands back after a login.
bool IsSecretName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"token", "password", "passwd", "pwd", "ticket", "sign", "secret", "session", "credential"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Whether any member, at any depth, is named like a credential.
bool HasSecret(const Json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items())
            if (IsSecretName(key) || HasSecret(member)) return true;
    } else if (value.is_array()) {
        for (auto& element : value)
            if (HasSecret(element)) return true;
    }
    return false;
}

void Redact(Json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (IsSecretName(key))
                member = "***";
            else
                Redact(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value) Redact(element);
    }
}

// The answer as logged: its own text unless a credential must be hidden.
std::string ForLog(const std::string& answer, const Json& doc) {
    if (doc.is_discarded() || !HasSecret(doc)) return answer;
    Json copy = doc;
    Redact(copy);
    return copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The operation number of an answer: a decimal text within signed 32 bits.
bool ParseOpid(const Json& opid, int32_t& n) {
    if (!opid.is_string()) return false;
    const std::string& text = opid.get_ref<const std::string&>();
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size();
}

// A short quoted form of a value for a warning line (never the whole answer).
std::string Brief(const Json* value) {
    if (!value) return "(none)";
    std::string text = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}
}  // namespace

std::string SDKManager::RedactedForLog(const std::string& answer) {
    return ForLog(answer, Json::parse(answer, nullptr, false));
}

void SDKManager::Initialize() {
    if (!platform) platform = std::make_unique<SDKPlatform_Windows>();
    engine::NativeBridge::SetReceiver([](const std::string& text) {
        if (SDKManager* manager = Instance()) manager->NativeCall(text);
    });
}

void SDKManager::Terminate() {
    // A second manager destroys itself without having become the instance: the receiver stays.
    if (Instance() == this) engine::NativeBridge::SetReceiver({});
}

int32_t SDKManager::CallNative(SDKCommand& map, Callback fun, Owner owner) {
    if (!platform) platform = std::make_unique<SDKPlatform_Windows>();
    // Operation numbers wrap around after the largest signed 32-bit number.
    _opid = static_cast<int32_t>(static_cast<uint32_t>(_opid) + 1u);
    const int32_t n = _opid;
    map.Set("opid", std::to_string(n));
    std::string json = map.ToJson();
    if (fun) HandleList[n] = Entry{fun, std::move(owner)};
    platform->CallNative(json, fun);
    return n;
}

void SDKManager::NativeCall(const std::string& str) {
    Json doc = Json::parse(str, nullptr, false);
    engine::Log::Info("NativeCall -----> " + ForLog(str, doc));
    if (!doc.is_object()) return;
    const Json* type = doc.contains("type") ? &doc["type"] : nullptr;
    const Json* opid = doc.contains("opid") ? &doc["opid"] : nullptr;
    int32_t n = 0;
    if (!opid || !ParseOpid(*opid, n)) {
        engine::Log::Warning("SDKManager.NativeCall: answer dropped, type " + Brief(type) + ", opid " + Brief(opid) +
                             " is not a 32-bit decimal text");
        return;
    }
    auto it = HandleList.find(n);
    if (it == HandleList.end()) return;
    if (it->second.owner.isObject && !it->second.owner.object) {
        HandleList.erase(it);  // its owner was destroyed
        return;
    }
    // The callback may send commands and add or remove callbacks (itself included): run a copy,
    // after the entry has been settled.
    Callback callback = it->second.callback;
    bool once = true;
    if (auto lifetime = doc.find("lifetime"); lifetime != doc.end())
        once = lifetime->is_string() && lifetime->get<std::string>() == "once";
    if (once) HandleList.erase(it);
    if (callback) callback(str);
}

void SDKManager::DonotListern(const void* ownerKey) {
    if (!ownerKey) return;  // callbacks registered without an owner belong to nobody
    for (auto it = HandleList.begin(); it != HandleList.end();) {
        if (it->second.owner.key == ownerKey)
            it = HandleList.erase(it);
        else
            ++it;
    }
}

void SDKManager::OnApplicationFocus(bool focused) {
    SDKManager* manager = Instance();
    if (!manager) return;
    SDKCommand cmd;
    cmd.Set("type", "appfocus");
    cmd.Set("status", focused ? "1" : "2");
    manager->CallNative(cmd);
}

}  // namespace Marrowby
