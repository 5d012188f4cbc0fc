#include "framework/resources/SRC.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/GameUtility.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/QENPath.h"
#include "framework/boot/STREAMINGASSETS.h"

namespace Marrowby {

SRCEnv SRC::Source;
SRCEnv SRC::Local;
std::optional<ABMap> SRC::abMap;
uint64_t SRC::abStartIndex = 0;

void from_json(const nlohmann::json& j, ABMap& map) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "abcast.json is not a JSON object", &j);
    map = ABMap();
    if (j.contains("headInfo") && !j.at("headInfo").is_null()) map.headInfo = j.at("headInfo").get<std::string>();
    if (j.contains("origin") && !j.at("origin").is_null()) map.origin = j.at("origin").get<std::vector<std::string>>();
    if (j.contains("now") && !j.at("now").is_null()) map.now = j.at("now").get<std::vector<std::string>>();
}

namespace {
std::string Text(const std::vector<uint8_t>& bytes) { return DecodeTextWithBom(bytes.data(), bytes.size()); }

// Reads the bundle-name map; a broken map is logged and the previous map stays.
void ReadNameMap(std::function<void()> then) {
    STREAMINGASSETS::Get(QENPath::Streaming() + "/" + DEFINE::ABCAST, [then](const std::vector<uint8_t>& bytes) {
        try {
            ABMap map = nlohmann::json::parse(Text(bytes)).get<ABMap>();
            SRC::abStartIndex = map.headInfo.size();  // UTF-8 bytes, not characters
            SRC::abMap = std::move(map);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("abcast.json: ") + e.what());
            engine::Log::Error("  at SRC.InitEnv reading the bundle-name map");
        }
        then();
    });
}
}  // namespace

void SRC::InitEnv(std::function<void()> endAction) {
    Source = SRCEnv{QENPath::Streaming(), ::Version(), nullptr, {}};
    Local = SRCEnv{QENPath::Src(), ::Version(), nullptr, {}};
    std::string installVersion = Source.folder + "/" + DEFINE::VERSION;
    STREAMINGASSETS::Get(installVersion, [endAction](const std::vector<uint8_t>& bytes) {
        Source.version = ::Version(Text(bytes));
        std::string localText = QENIOSync::Read(QENPath::Src() + "/" + DEFINE::VERSION);
        Local.version = localText.empty() ? ::Version(Source.version.m_Series[0], Source.version.m_Series[1],
                                                      Source.version.m_Series[2], Source.version.m_Series[3])
                                          : ::Version(localText);
        if (GameUtility::Compare(Local.version, Source.version) == CompareValue::greater) {
            // The install copy is newer (an application update): the local copy is stale.
            QENIOSync::Delete(QENPath::Src(), nullptr);
        }
        auto finish = [endAction] {
            InitABEnv();
            if (endAction) endAction();
        };
        BuilderHelper* helper = BuilderHelper::Instance();
        if (helper && !helper->ABHeadInfo.empty()) {
            ReadNameMap(finish);
        } else {
            finish();
        }
    });
}

void SRC::InitABEnv() {}

void SRC::Update() {}

void SRC::Clean() {}

}  // namespace Marrowby
