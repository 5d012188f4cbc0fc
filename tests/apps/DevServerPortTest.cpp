// The development servers refuse a port another server already listens on: two content servers
// on one port would answer a player's requests in turn, mixing two content trees in one update.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FileServer.h"
#include "apps/devserver/VoiceCloud.h"

namespace {

TEST(DevServerPorts, ASecondServerOnAPortInUseIsRefused) {
    const std::string root = std::filesystem::temp_directory_path().string();
    devserver::ContentServer first(root);
    std::string error;
    ASSERT_TRUE(first.Start("127.0.0.1", 0, error)) << error;
    const int port = first.Port();

    devserver::ContentServer second(root);
    EXPECT_FALSE(second.Start("127.0.0.1", port, error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << error;

    devserver::FileServer files;
    EXPECT_FALSE(files.Start(port, error));
    devserver::VoiceCloud voice({});
    EXPECT_FALSE(voice.Start("127.0.0.1", port, error));

    // Once the first is gone the port can be taken again at once.
    first.Stop();
    devserver::ContentServer third(root);
    EXPECT_TRUE(third.Start("127.0.0.1", port, error)) << error;
}

}  // namespace
