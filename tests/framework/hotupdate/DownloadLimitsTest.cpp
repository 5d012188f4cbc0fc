// The download limits as builder.json sets them, and the time-out a text download gets.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "framework/boot/BuilderHelper.h"
#include "framework/hotupdate/DownloadLimits.h"
#include "support/EngineFixture.h"

using Marrowby::DownloadLimits;

namespace {
class DownloadLimitsTest : public testsupport::EngineTest {
protected:
    // Builds a fresh configuration object for each call, so Apply sees just the given values.
    // Whatever an earlier Apply stored in the static limits stays in force.
    Marrowby::BuilderHelper* Helper(const nlohmann::json& values) {
        auto* object = engine::SceneObject::Create("BuilderHelper");
        object->SetActive(false);
        auto* helper = object->AddComponent<Marrowby::BuilderHelper>();
        helper->ApplyValues(values);
        return helper;
    }
};
}  // namespace

TEST_F(DownloadLimitsTest, SettingsReplaceTheDefaultsAndBadValuesAreNamed) {
    DownloadLimits::Apply(*Helper({{"textDownloadLimit", 4096},
                                   {"webRequestBodyLimit", 8192},
                                   {"textDownloadTimeout", 2.5},
                                   {"downloadLowSpeedLimit", 10},
                                   {"downloadLowSpeedTime", 3},
                                   {"downloadStallMinBytes", "many"}}));
    EXPECT_EQ(DownloadLimits::textDownloadLimit, 4096u);
    // This setting does not land in DownloadLimits: Apply passes it on to the engine as the
    // default for web requests.
    EXPECT_EQ(engine::WebRequest::DefaultBodyLimit(), 8192u);
    EXPECT_EQ(DownloadLimits::downloadLowSpeedLimit, 10u);
    EXPECT_EQ(DownloadLimits::downloadLowSpeedTime, 3u);
    // A value of the wrong type is skipped on its own; the five good ones in the same object still
    // take effect.
    EXPECT_EQ(DownloadLimits::downloadStallMinBytes, DownloadLimits::DEFAULT_STALL_MIN_BYTES);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: downloadStallMinBytes must be a positive number"));

    // The callers' hours-long time-outs give way to the setting; a shorter one stays.
    EXPECT_EQ(DownloadLimits::Text(15000).timeoutSeconds, 2.5);
    // The smaller time-out wins, except that 0 from the caller counts as "none given" and takes
    // the setting: 15000 and 0 both become 2.5, while 1 stays 1.
    EXPECT_EQ(DownloadLimits::Text(0).timeoutSeconds, 2.5);
    EXPECT_EQ(DownloadLimits::Text(1).timeoutSeconds, 1);
    EXPECT_EQ(DownloadLimits::Text(1).maxBodyBytes, 4096u);
    // A file download is limited to its expected size instead of the text limit. A negative size
    // becomes 0; converted straight to unsigned it would turn into a huge limit.
    EXPECT_EQ(DownloadLimits::File(371, 15000).maxBodyBytes, 371u);
    EXPECT_EQ(DownloadLimits::File(-5, 15000).maxBodyBytes, 0u);

    // Zero, a negative number, a quoted number and null are all refused. The 2.5 comes from the
    // first Apply above, so a bad value keeps the last good one and does not bring back the
    // default. Clearing the log makes sure the warning belongs to this round.
    for (const nlohmann::json& bad : {nlohmann::json(0), nlohmann::json(-1), nlohmann::json("30"), nlohmann::json(nullptr)}) {
        log.Clear();
        DownloadLimits::Apply(*Helper({{"textDownloadTimeout", bad}}));
        EXPECT_EQ(DownloadLimits::textDownloadTimeout, 2.5) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "builder values: textDownloadTimeout must be a positive number"));
    }
}
