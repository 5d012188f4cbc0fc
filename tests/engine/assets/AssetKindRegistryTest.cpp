#include <gtest/gtest.h>

#include "engine/assets/AssetKindRegistry.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

AssetKindInfo Entry(uint32_t kind, const char* name) {
    AssetKindInfo k;
    k.kind = static_cast<AssetKind>(kind);
    k.name = name;
    k.decode = [](std::span<const uint8_t>, std::string&) { return std::make_unique<DecodedAsset>(); };
    k.materialize = [](DecodedAsset&, const MaterializeContext&, std::string&) { return std::make_unique<Asset>(); };
    return k;
}

TEST(AssetKindRegistry, ClashingEntriesAreRefused) {
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        AssetKindInfo entry;
    };
    const std::vector<Case> cases = {
        {"taken number", Entry(static_cast<uint32_t>(AssetKind::Text), "Notes")},
        {"taken name", Entry(101, "Sprite")},
        {"the filter's number", Entry(0, "Nothing")},
        {"the filter's name", Entry(102, "Any")},
        {"no name", Entry(103, "")},
        {"reserved number under another name", Entry(static_cast<uint32_t>(AssetKind::Timeline), "Clip")},
    };
    for (auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(AssetKinds::Register(c.entry)) << c.what;
        EXPECT_FALSE(log.Lines().empty()) << c.what;
    }
    EXPECT_EQ(AssetKinds::Find(AssetKind::Text)->name, "Text");
    EXPECT_EQ(AssetKinds::Find(static_cast<AssetKind>(101)), nullptr);
    EXPECT_FALSE(IsStoredKind(101));
    EXPECT_EQ(AssetKindName(static_cast<AssetKind>(101)), "Unknown");
}

}  // namespace
